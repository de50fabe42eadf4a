/*
 * Builds the text documents of a result away from the GUI thread and hands them to the window. The
 * two build_..._document functions start a detached thread, which calls build_result_documents
 * with a hand-over wrapped by posted, so that the finished documents arrive through the queue. A
 * long result goes over in two steps, first screen and then whole, and the queue's order keeps
 * them so. Once the queue is closed, building stops and nothing more is shown.
 */
#include "app/run/result_documents.h"

#include <QTextDocument>

#include <exception>
#include <thread>

#include "app/run/gui_queue.h"
#include "app/view/view_content.h"
#include "history/row_codec.h"

namespace vokra {

std::shared_ptr<QTextDocument> document_for_window(GuiQueue& queue, std::span<const ResultRow> rows,
                                                   const ViewColours& colours) {
    std::shared_ptr<QTextDocument> document;
    // The queue stays open while the document is built, so a closing window waits for it. If it is
    // closed already, the task does not run and the pointer stays null.
    queue.while_open([&](QThread* gui_thread) { document = result_document(rows, colours, gui_thread); });
    return document;
}

void build_result_documents(GuiQueue& queue, const std::vector<ResultRow>& rows, const ViewColours& colours,
                            const DocumentHandOver& hand_over, bool at_once) {
    const bool in_two = !at_once && shown_in_two(rows.size());
    const std::span<const ResultRow> first_rows(rows.data(), in_two ? FIRST_SCREEN_ROWS : rows.size());
    std::shared_ptr<QTextDocument> first = document_for_window(queue, first_rows, colours);
    if (!first) return;
    // Taken before `first` is moved away. Being weak, it does not keep the part alive, so the
    // receiver can tell whether the part still exists when the whole arrives.
    std::weak_ptr<QTextDocument> part = first;
    hand_over.first(std::move(first), in_two);
    if (!in_two) return;
    std::shared_ptr<QTextDocument> whole = document_for_window(queue, rows, colours);
    if (whole) hand_over.whole(std::move(part), std::move(whole));
}

DocumentHandOver posted(std::shared_ptr<GuiQueue> queue, DocumentHandOver on_window) {
    return {[queue, show = std::move(on_window.first)](std::shared_ptr<QTextDocument> first, bool partial) {
                // Mutable, so that the captured pointer can be moved on into show instead of
                // leaving a second owner in the closure.
                queue->post([show, first = std::move(first), partial]() mutable { show(std::move(first), partial); });
            },
            [queue, show = std::move(on_window.whole)](std::weak_ptr<QTextDocument> part,
                                                       std::shared_ptr<QTextDocument> whole) {
                queue->post([show, part = std::move(part), whole = std::move(whole)]() mutable {
                    show(std::move(part), std::move(whole));
                });
            }};
}

void build_stored_document(std::shared_ptr<const std::vector<ResultRow>> rows, ViewColours colours,
                           std::shared_ptr<GuiQueue> queue, DocumentHandOver hand_over, bool at_once) {
    // Nothing joins this thread, so it holds its own share of the rows and the queue; the span and
    // references used while building stay valid until it ends.
    std::thread([rows = std::move(rows), colours, queue = std::move(queue), hand_over = std::move(hand_over), at_once] {
        build_result_documents(*queue, *rows, colours, posted(queue, hand_over), at_once);
    }).detach();
}

void build_packed_document(std::shared_ptr<const std::string> packed, ViewColours colours,
                           std::shared_ptr<GuiQueue> queue, DocumentHandOver hand_over,
                           std::function<void()> unreadable) {
    std::thread([packed = std::move(packed), colours, queue = std::move(queue), hand_over = std::move(hand_over),
                 unreadable = std::move(unreadable)] {
        std::vector<ResultRow> rows;
        try {
            rows = unpack_rows(*packed);
        } catch (const std::exception&) {
            // Caught here because an exception leaving the thread would end the program. The
            // return makes this reply take the place of the documents.
            queue->post(unreadable);
            return;
        }
        build_result_documents(*queue, rows, colours, posted(queue, hand_over));
    }).detach();
}

}  // namespace vokra
