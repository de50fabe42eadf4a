#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/view/view_colours.h"
#include "core/types.h"
#include "lookup/search_run.h"

class QTextDocument;

namespace vokra {

class GuiQueue;

// A result's document as the worker hands it over: a partial one holds a long result's first
// screen, and its whole follows (SearchReplies::whole). `completes`: the first screen shown
// before, when this document is its whole.
struct ResultDocument {
    std::shared_ptr<QTextDocument> document;
    bool partial = false;
    std::weak_ptr<QTextDocument> completes;
};

// The run's effects on the window; each is posted to the GUI thread and runs there. Whether
// they still reach the view and the status line is the window's decision.
struct SearchReplies {
    std::function<void(std::string status)> status;
    // A long page's first screen, made from its beginning before the whole is read: a partial
    // document, whose whole comes with `complete`. The worker goes on once this has returned,
    // which draws it.
    std::function<void(std::shared_ptr<QTextDocument> first_screen)> first_screen;
    // What the run found, with the result's document built on the worker.
    std::function<void(std::shared_ptr<const RunOutcome> outcome, ResultDocument document)> complete;
    std::function<void(std::weak_ptr<QTextDocument> part, std::shared_ptr<QTextDocument> whole)> whole;
    std::function<void(std::string kind, std::string message)> network_failure;
    std::function<void()> fetched;
    std::function<void()> finished;
};

// Runs the job on a new detached thread, which keeps the services alive while it runs, and
// builds the result's document there in `colours`.
void start_search_worker(SearchJob job, ViewColours colours, SearchServices services, std::shared_ptr<GuiQueue> queue,
                         SearchReplies replies);

}  // namespace vokra
