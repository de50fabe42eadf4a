#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"

namespace vokra {

class OwnerQueue;
class Translator;
class VokraSearcher;

// What one search run hands to its worker, taken on the owner's thread when the run starts.
struct SearchJob {
    std::string word;
    std::optional<std::string> dict_value;
    std::string key;
    bool keep_english = false;
    // Set on the owner's thread when the user abandons the run: a fetch in progress is cut.
    std::shared_ptr<const std::atomic<bool>> abandoned;
};

// The run's effects. All but `converted` are posted to the owner's thread and run there;
// whether they still reach the view and the status line is the owner's decision.
struct SearchSteps {
    std::function<void(std::string status)> status;
    // Called on the worker with the translated rows and the completion status: builds what the
    // owner shows and posts it.
    std::function<void(std::vector<ResultRow> rows, std::string status, std::string engine)> converted;
    // After the failure status, when the site could not be reached at all.
    std::function<void(std::string kind, std::string message)> network_failure;
    std::function<void()> fetched;   // the result page has come from the site
    std::function<void()> finished;  // posted last, whatever happened
};

struct SearchServices {
    std::shared_ptr<VokraSearcher> searcher;
    std::shared_ptr<Translator> translator;
    std::filesystem::path error_log;
};

// The worker's body: search, line extraction and conversion, then `converted` or, on any
// failure, an entry in the error log and the failure status; `finished` is posted last to
// `queue`. A fetch cut because the run was abandoned is no failure of the site and is not logged.
void run_search_job(const SearchJob& job, const SearchServices& services, OwnerQueue& queue, const SearchSteps& steps);

}  // namespace vokra
