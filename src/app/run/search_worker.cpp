#include "app/run/search_worker.h"

#include <QTextDocument>

#include <thread>

#include "app/run/gui_queue.h"
#include "app/run/result_documents.h"

namespace vokra {

void start_search_worker(SearchJob job, ViewColours colours, SearchServices services, std::shared_ptr<GuiQueue> queue,
                         SearchReplies replies) {
    std::thread([job = std::move(job), colours, services = std::move(services), queue = std::move(queue),
                 replies = std::move(replies)] {
        SearchSteps steps{replies.status, nullptr, replies.network_failure, replies.fetched, replies.finished};
        steps.converted = [&](std::vector<ResultRow> rows, std::string status, std::string engine, FormsOutcome forms) {
            // Built here, so that the GUI thread only swaps them in.
            auto held = std::make_shared<const std::vector<ResultRow>>(std::move(rows));
            DocumentHandOver on_window{[complete = replies.complete, held, status = std::move(status),
                                        engine = std::move(engine),
                                        forms = std::move(forms)](std::shared_ptr<QTextDocument> first,
                                                                  bool partial) {
                                           complete(std::move(first), partial, held, status, engine, forms);
                                       },
                                       replies.whole};
            build_result_documents(*queue, *held, colours, posted(queue, std::move(on_window)));
        };
        run_search_job(job, services, *queue, steps);
    }).detach();
}

}  // namespace vokra
