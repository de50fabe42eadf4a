/*
 * Builds a result's document off the GUI thread, then hands it over through the queue.
 */
#include "app/run/stored_document.h"

#include <QTextDocument>

#include <thread>

#include "app/run/gui_queue.h"
#include "app/view/view_content.h"

namespace vokra {

std::shared_ptr<QTextDocument> document_for_window(GuiQueue& queue, const std::vector<ResultRow>& rows,
                                                   const ViewColours& colours) {
    // Stays null unless the queue runs the callback, which callers must check for.
    std::shared_ptr<QTextDocument> document;
    queue.while_open([&](QThread* gui_thread) { document = result_document(rows, colours, gui_thread); });
    return document;
}

void build_stored_document(std::shared_ptr<const std::vector<ResultRow>> rows, ViewColours colours,
                           std::shared_ptr<GuiQueue> queue, std::function<void(std::shared_ptr<QTextDocument>)> done) {
    // The closure owns the rows and the queue, so both outlive the caller on the detached thread.
    std::thread([rows = std::move(rows), colours, queue = std::move(queue), done = std::move(done)]() mutable {
        std::shared_ptr<QTextDocument> document = document_for_window(*queue, *rows, colours);
        // Without a document `done` is never called.
        if (!document) return;
        queue->post([done = std::move(done), document = std::move(document)]() mutable { done(std::move(document)); });
    }).detach();
}

}  // namespace vokra
