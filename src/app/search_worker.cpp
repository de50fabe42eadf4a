/*
 * Carries one search from the word to a finished document on a detached thread. The worker never
 * calls a reply itself: it posts each to the GUI queue, in the order the window should see them.
 * Failures thrown by any step end up in one place, where they become a log entry and a status
 * text.
 */
#include "app/search_worker.h"

#include <QTextDocument>

#include <chrono>
#include <exception>
#include <thread>

#include "app/error_log.h"
#include "app/gui_queue.h"
#include "app/search_status.h"
#include "app/stored_document.h"
#include "core/failure.h"
#include "site/searcher.h"
#include "translate/convert.h"
#include "text/lines.h"
#include "translate/translator.h"

namespace vokra {

namespace {

// Writes the log entry first, on the calling thread, then posts the status. The posted closure
// holds its own copies, since the job and replies may be gone when it runs.
void report_failure(const SearchJob& job, const SearchServices& services, const SearchReplies& replies,
                    const char* stage, const std::string& kind, const std::string& message,
                    const std::string& detail = {}) {
    append_error_log(services.error_log,
                     error_log_entry(std::chrono::system_clock::now(), job.word, stage, kind, message, detail));
    services.queue->post([status = replies.status, text = failure_status(kind, message)] { status(text); });
}

}  // namespace

void run_search_job(const SearchJob& job, const SearchServices& services, const SearchReplies& replies) {
    // Names the step under way for the handlers below, so it must change before each step starts:
    // a throw from `convert` is logged under "convert".
    const char* stage = "search";
    // A job without a flag counts as never abandoned.
    const auto abandoned = [flag = job.abandoned] { return flag && flag->load(); };
    try {
        const std::string html = services.searcher->search(job.word, job.dict_value, abandoned);
        services.queue->post(replies.fetched);
        stage = "extract_lines";
        const std::vector<PageLine> lines = extract_lines(html);
        services.queue->post([status = replies.status] { status("英語部分を翻訳中…"); });
        stage = "convert";
        std::vector<ResultRow> rows = convert(lines, *services.translator, job.keep_english);
        // Read after the conversion, so that its warning and engine can reflect these rows.
        const TranslatorStatus outcome = services.translator->status();
        stage = "show";
        // Built here, so that the GUI thread only swaps it in; never once the window (and with it
        // the application that a document needs) is going.
        std::shared_ptr<QTextDocument> document = document_for_window(*services.queue, rows, job.colours);
        if (!document) return;
        // The rows can be moved only now, as building the document still read them.
        services.queue->post([complete = replies.complete, document = std::move(document), rows = std::move(rows),
                              text = completion_status(job.word, outcome.warning, outcome.last_engine),
                              engine = outcome.last_engine]() mutable {
            complete(std::move(document), std::move(rows), std::move(text), std::move(engine));
        });
    } catch (const Failure& failure) {
        // Both conditions are needed: an abandoned run that fails for another reason is still
        // reported.
        if (!(abandoned() && failure.kind() == "Cancelled")) {
            report_failure(job, services, replies, stage, failure.kind(), failure.what(), failure.detail());
            // The site could not be reached at all (an HTTP status is an answer).
            if (dynamic_cast<const NetworkError*>(&failure)) {
                // Copies the texts, because `failure` ends with this handler.
                services.queue->post([network_failure = replies.network_failure, kind = failure.kind(),
                                      message = std::string(failure.what())] { network_failure(kind, message); });
            }
        }
    } catch (const std::exception& failure) {
        report_failure(job, services, replies, stage, "Error", failure.what());
    }
    // Reached after success, a reported failure and a cancelled fetch alike.
    services.queue->post(replies.finished);
}

void start_search_worker(SearchJob job, SearchServices services, SearchReplies replies) {
    // The closure owns all three arguments, which `run_search_job` takes by reference.
    std::thread([job = std::move(job), services = std::move(services), replies = std::move(replies)] {
        run_search_job(job, services, replies);
    }).detach();
}

}  // namespace vokra
