#include "lookup/search_run.h"

#include <chrono>
#include <exception>

#include "core/failure.h"
#include "lookup/error_log.h"
#include "lookup/owner_queue.h"
#include "lookup/search_status.h"
#include "site/searcher.h"
#include "text/lines.h"
#include "translate/convert.h"
#include "translate/translator.h"

namespace vokra {

namespace {

void report_failure(const SearchJob& job, const SearchServices& services, OwnerQueue& queue, const SearchSteps& steps,
                    const char* stage, const std::string& kind, const std::string& message,
                    const std::string& detail = {}) {
    append_error_log(services.error_log,
                     error_log_entry(std::chrono::system_clock::now(), job.word, stage, kind, message, detail));
    queue.post([status = steps.status, text = failure_status(kind, message)] { status(text); });
}

}  // namespace

void run_search_job(const SearchJob& job, const SearchServices& services, OwnerQueue& queue, const SearchSteps& steps) {
    const char* stage = "search";
    const auto abandoned = [flag = job.abandoned] { return flag && flag->load(); };
    try {
        const std::string html = services.searcher->search(job.word, job.dict_value, abandoned);
        queue.post(steps.fetched);
        stage = "extract_lines";
        const std::vector<PageLine> lines = extract_lines(html);
        queue.post([status = steps.status] { status("英語部分を翻訳中…"); });
        stage = "convert";
        std::vector<ResultRow> rows = convert(lines, *services.translator, job.keep_english);
        const TranslatorStatus outcome = services.translator->status();
        stage = "show";
        steps.converted(std::move(rows), completion_status(job.word, outcome.warning, outcome.last_engine),
                        outcome.last_engine);
    } catch (const Failure& failure) {
        if (!(abandoned() && failure.kind() == "Cancelled")) {
            report_failure(job, services, queue, steps, stage, failure.kind(), failure.what(), failure.detail());
            // The site could not be reached at all (an HTTP status is an answer).
            if (dynamic_cast<const NetworkError*>(&failure)) {
                queue.post([network_failure = steps.network_failure, kind = failure.kind(),
                                      message = std::string(failure.what())] { network_failure(kind, message); });
            }
        }
    } catch (const std::exception& failure) {
        report_failure(job, services, queue, steps, stage, "Error", failure.what());
    }
    queue.post(steps.finished);
}

}  // namespace vokra
