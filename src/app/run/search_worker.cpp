#include "app/run/search_worker.h"

#include <QTextDocument>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "app/run/gui_queue.h"
#include "app/run/result_documents.h"
#include "lookup/first_screen.h"

namespace vokra {

namespace {

constexpr std::chrono::milliseconds FIRST_SCREEN_WAIT{100};

// A first screen handed to the window, while the whole page is read.
struct ShownFirstScreen {
    std::vector<ResultRow> rows;
    std::weak_ptr<QTextDocument> document;
};

}  // namespace

void start_search_worker(SearchJob job, ViewColours colours, SearchServices services, std::shared_ptr<GuiQueue> queue,
                         SearchReplies replies) {
    std::thread([job = std::move(job), colours, services = std::move(services), queue = std::move(queue),
                 replies = std::move(replies)] {
        SearchSteps steps{replies.status, nullptr, replies.network_failure, replies.fetched, replies.finished, nullptr};
        std::optional<ShownFirstScreen> shown_first;
        steps.first_screen = [&](std::vector<ResultRow> rows) {
            std::shared_ptr<QTextDocument> document = document_for_window(*queue, rows, colours);
            if (!document) return;
            shown_first = ShownFirstScreen{std::move(rows), document};
            auto drawn = std::make_shared<std::promise<void>>();
            std::future<void> on_screen = drawn->get_future();
            queue->post([show = replies.first_screen, document = std::move(document), drawn]() mutable {
                show(std::move(document));
                drawn->set_value();
            });
            // Reading the whole page at once would take turns with the window's drawing of the
            // first screen whenever the two share a processor. A window that is going or busy
            // is not waited for long.
            on_screen.wait_for(FIRST_SCREEN_WAIT);
        };
        steps.converted = [&](RunOutcome found) {
            // Built here, so that the GUI thread only swaps them in.
            auto outcome = std::make_shared<const RunOutcome>(std::move(found));
            // The whole takes the first screen's place, keeping the user's place in it, only when
            // the first screen is its beginning.
            std::weak_ptr<QTextDocument> completes;
            if (shown_first && begins_with(outcome->rows, shown_first->rows)) completes = shown_first->document;
            const bool at_once = !completes.expired();
            DocumentHandOver on_window{
                [complete = replies.complete, outcome, completes](std::shared_ptr<QTextDocument> first, bool partial) {
                    complete(outcome, {std::move(first), partial, completes});
                },
                replies.whole};
            build_result_documents(*queue, outcome->rows, colours, posted(queue, std::move(on_window)), at_once);
        };
        run_search_job(job, services, *queue, steps);
    }).detach();
}

}  // namespace vokra
