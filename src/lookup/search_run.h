#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"
#include "lookup/form_corrections.h"
#include "lookup/forms_step.h"

namespace vokra {

class FormsDictionary;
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
    // The word-form dictionary once it is loaded, nothing before: an empty result then tries
    // the word's base forms on the worker, and the outcome goes to `converted`.
    std::shared_ptr<const FormsDictionary> forms;
    // The saved corrections of the base forms it tries: the first form that has one shows it,
    // in place of fetching and translating that form's page.
    FindFormCorrections form_corrections;
};

// What a run found: the translated rows, the completion status, the translator's last engine and
// what the forms step found (`forms.shown` is the word whose rows these are). A new thing that a
// run tells its owner is a new member here.
struct RunOutcome {
    std::vector<ResultRow> rows;
    std::string status;
    std::string engine;
    FormsOutcome forms;
};

// The run's effects. All but `converted` are posted to the owner's thread and run there;
// whether they still reach the view and the status line is the owner's decision.
struct SearchSteps {
    std::function<void(std::string status)> status;
    // Called on the worker with what the run found: builds what the owner shows and posts it.
    std::function<void(RunOutcome outcome)> converted;
    // After the failure status, when the site could not be reached at all.
    std::function<void(std::string kind, std::string message)> network_failure;
    std::function<void()> fetched;   // the result page has come from the site
    std::function<void()> finished;  // posted last, whatever happened
    // Called on the worker before the whole page is read, with a long page's first screen
    // (first_screen_rows), when it has one: the word's page, or the base form's shown in place of
    // its empty one; `converted` follows as ever. Null: none is made.
    std::function<void(std::vector<ResultRow> rows)> first_screen;
};

struct SearchServices {
    std::shared_ptr<VokraSearcher> searcher;
    std::shared_ptr<Translator> translator;
    std::filesystem::path error_log;
};

// The worker's body: search, line extraction, the forms step when the job has a dictionary
// (further searches of base forms, logged and skipped when they fail), conversion, then
// `converted` or, on any
// failure, an entry in the error log and the failure status; `finished` is posted last to
// `queue`. A fetch cut because the run was abandoned is no failure of the site and is not logged.
void run_search_job(const SearchJob& job, const SearchServices& services, OwnerQueue& queue, const SearchSteps& steps);

}  // namespace vokra
