#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"

namespace vokra {

// One result shown in this session, with its rows, so that going back needs neither the site
// nor the store.
struct Visit {
    std::string word;
    std::optional<std::string> dict;
    std::string key;
    std::int64_t time = 0;  // when the rows were fetched or saved, seconds since the epoch
    std::shared_ptr<const std::vector<ResultRow>> rows;
};

std::int64_t now_seconds();

// Back and forward through the session's results, as a browser does: a new result cuts the
// part ahead of the current one.
class SessionTrail {
public:
    void push(Visit visit);
    bool can_go_back() const { return current_ > 0; }
    bool can_go_forward() const { return current_ + 1 < visits_.size(); }
    // The visit moved to, or nothing at either end.
    const Visit* back();
    const Visit* forward();
    const Visit* current() const { return visits_.empty() ? nullptr : &visits_[current_]; }

private:
    std::vector<Visit> visits_;
    std::size_t current_ = 0;
};

}  // namespace vokra
