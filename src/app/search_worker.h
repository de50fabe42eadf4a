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

class GuiQueue;
class Translator;
class VokraSearcher;

// What one search run hands to its worker, taken on the GUI thread when the run starts.
struct SearchJob {
    std::string word;
    std::optional<std::string> dict_value;
    std::string key;
    bool keep_english = false;
    // Set on the GUI thread when the user abandons the run: a fetch in progress is cut.
    std::shared_ptr<const std::atomic<bool>> abandoned;
};

// The run's effects on the window; each is posted to the GUI thread and runs there. Whether
// they still reach the view and the status line is the window's decision.
struct SearchReplies {
    std::function<void(std::string status)> status;
    std::function<void(std::vector<ResultRow> rows, std::string status)> complete;
    std::function<void()> fetched;   // the result page has come from the site
    std::function<void()> finished;  // posted last, whatever happened
};

struct SearchServices {
    std::shared_ptr<VokraSearcher> searcher;
    std::shared_ptr<Translator> translator;
    std::shared_ptr<GuiQueue> queue;
    std::filesystem::path error_log;
};

// The worker's body: search, line extraction, conversion, then the completion or, on any
// failure, an entry in the error log and the failure status; `finished` is posted last. A fetch
// cut because the run was abandoned is no failure of the site and is not logged.
void run_search_job(const SearchJob& job, const SearchServices& services, const SearchReplies& replies);

// Runs the job on a new detached thread, which keeps the services alive while it runs.
void start_search_worker(SearchJob job, SearchServices services, SearchReplies replies);

}  // namespace vokra
