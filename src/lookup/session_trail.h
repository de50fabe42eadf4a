#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"

namespace vokra {

// A long result's first screen in the store's packed form (pack_rows): about a tenth of the
// rows' memory. Unpacked off the GUI thread.
using PackedBeginning = std::shared_ptr<const std::string>;

// One result shown in this session. Its rows stay while it is shown; once the store holds it
// (`stored_id`), going back loads them from there, and a visit the store does not hold keeps
// them for going back without the site.
struct Visit {
    std::string word;
    std::optional<std::string> dict;
    std::string key;
    std::int64_t time = 0;  // when the rows were fetched or saved, seconds since the epoch
    std::shared_ptr<const std::vector<ResultRow>> rows;
    std::int64_t stored_id = 0;  // the store's search, 0 while it holds none
    std::uint64_t serial = 0;    // given by the trail: names the visit while the trail changes
    // The first screen of a long result whose rows the trail let go: on view at once while the
    // store reads the rest.
    PackedBeginning beginning = nullptr;
};

std::int64_t now_seconds();

// Back and forward through the session's results, as a browser does: a new result cuts the
// part ahead of the current one. Only the current visit and those the store does not hold keep
// their rows, and of the latter only the newest `kept_unstored`: older ones leave the trail.
// A stored long result (shown_in_two) keeps its beginning, packed, so that a step to it at any
// distance shows its first screen at once: the newest visits' first, as long as all beginnings
// together stay within `beginnings_budget` bytes; older ones load from the store alone. The rows
// it lets go go to `release`, where they are freed (at once when there is none): a long
// result's rows take milliseconds to free. The visit shown before the current one keeps its
// rows when they are few.
class SessionTrail {
public:
    using Released = std::vector<std::shared_ptr<const std::vector<ResultRow>>>;
    static constexpr std::size_t KEPT_UNSTORED = 20;
    // A first screen's 30 KB or so of text packs to a few KB (1.3 KB for the benchmarks' pages):
    // the newest long results by the hundred.
    static constexpr std::size_t BEGINNINGS_BUDGET = 2 * 1024 * 1024;
    explicit SessionTrail(std::size_t kept_unstored = KEPT_UNSTORED, std::function<void(Released)> release = {},
                          std::size_t beginnings_budget = BEGINNINGS_BUDGET)
        : kept_unstored_(kept_unstored), beginnings_budget_(beginnings_budget), release_(std::move(release)) {}

    // Gives the visit's serial.
    std::uint64_t push(Visit visit);
    // The store holds the visit of `serial` as `stored_id`.
    void stored(std::uint64_t serial, std::int64_t stored_id);

    bool can_go_back() const { return current_ > 0; }
    bool can_go_forward() const { return current_ + 1 < visits_.size(); }
    // The visit moved to, which may be without rows (hold gives them); nothing at either end.
    const Visit* back();
    const Visit* forward();
    // Gives the visit of `serial` the rows loaded for it from the store, while it is the current
    // one (its beginning stays); false otherwise.
    bool hold(std::uint64_t serial, std::shared_ptr<const std::vector<ResultRow>> rows);

    const Visit* current() const { return visits_.empty() ? nullptr : &visits_[current_]; }
    std::size_t size() const { return visits_.size(); }

private:
    void let_go();
    // A stored visit other than the current one lets its rows go, keeping its beginning when they
    // are many; the visit just left keeps few.
    void keep_beginning(Visit& visit);

    std::vector<Visit> visits_;
    std::size_t current_ = 0;
    std::size_t kept_unstored_;
    std::size_t beginnings_budget_;
    std::function<void(Released)> release_;
    Released released_;  // let go since the last release
    std::uint64_t next_serial_ = 1;
    std::uint64_t left_ = 0;  // the visit that was current before the current one
};

}  // namespace vokra
