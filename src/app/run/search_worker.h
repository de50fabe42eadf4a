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

// The run's effects on the window; each is posted to the GUI thread and runs there. Whether
// they still reach the view and the status line is the window's decision.
struct SearchReplies {
    std::function<void(std::string status)> status;
    // A long page's first screen, made from its beginning before the whole is read: a partial
    // document, whose whole comes with `complete`. The worker goes on once this has returned,
    // which draws it.
    std::function<void(std::shared_ptr<QTextDocument> first_screen)> first_screen;
    // The result's document, built on the worker, with the rows it holds and what the forms
    // step found; a partial one holds a long result's first screen, and `whole` follows.
    // `completes`: the first screen shown before, when this document is its whole.
    std::function<void(std::shared_ptr<QTextDocument> document, bool partial,
                       std::shared_ptr<const std::vector<ResultRow>> rows, std::string status, std::string engine,
                       FormsOutcome forms, std::weak_ptr<QTextDocument> completes)>
        complete;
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
