#include "app/run/search_worker.h"

#include <QTextDocument>

#include <thread>

#include "app/run/gui_queue.h"
#include "app/run/stored_document.h"

namespace vokra {

void start_search_worker(SearchJob job, ViewColours colours, SearchServices services, std::shared_ptr<GuiQueue> queue,
                         SearchReplies replies) {
    std::thread([job = std::move(job), colours, services = std::move(services), queue = std::move(queue),
                 replies = std::move(replies)] {
        SearchSteps steps{replies.status, nullptr, replies.network_failure, replies.fetched, replies.finished};
        steps.converted = [&](std::vector<ResultRow> rows, std::string status, std::string engine, FormsOutcome forms) {
            // Built here, so that the GUI thread only swaps it in; never once the window (and
            // with it the application that a document needs) is going.
            std::shared_ptr<QTextDocument> document = document_for_window(*queue, rows, colours);
            if (!document) return;
            queue->post([complete = replies.complete, document = std::move(document), rows = std::move(rows),
                         status = std::move(status), engine = std::move(engine), forms = std::move(forms)]() mutable {
                complete(std::move(document), std::move(rows), std::move(status), std::move(engine), std::move(forms));
            });
        };
        run_search_job(job, services, *queue, steps);
    }).detach();
}

}  // namespace vokra
