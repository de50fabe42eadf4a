#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/types.h"
#include "translate/translator.h"

namespace vokra {

// A page with a translator whose cache holds every English text of the page, read from a file
// of its own as the program reads its cache.
class CachedPage {
public:
    explicit CachedPage(int entries);

    std::vector<ResultRow> run();
    const std::string& page() const { return page_; }
    Translator& translator() { return *translator_; }
    std::size_t rows() const { return rows_; }
    bool all_cached() const { return translator_->status().last_engine == "cache"; }

private:
    std::string page_;
    std::unique_ptr<Translator> translator_;
    std::size_t rows_ = 0;
};

}  // namespace vokra
