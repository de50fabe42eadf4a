/*
 * Carries one search from the fetch to the shown result on the worker's thread. run_search_job
 * fetches the page, extracts its lines and lets the forms step try base forms, then either hands
 * over a saved correction or translates the lines. The first screen and the outcome are handed
 * over directly on the worker, while status texts and the remaining effects are posted to the
 * owner's queue. A failure in any of these steps ends in the handlers at the bottom, which log it
 * with the stage reached.
 */
#include "lookup/search_run.h"

#include <chrono>
#include <exception>

#include "core/failure.h"
#include "lookup/error_log.h"
#include "lookup/first_screen.h"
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
    // The stage and the detail go to the log alone; the status line gets the kind and the message.
    append_error_log(services.error_log,
                     error_log_entry(std::chrono::system_clock::now(), job.word, stage, kind, message, detail));
    queue.post([status = steps.status, text = failure_status(kind, message)] { status(text); });
}

// A long page's first screen goes on view before the whole page is read.
void post_first_screen(const std::string& html, const SearchJob& job, const SearchServices& services,
                       const SearchSteps& steps) {
    if (!steps.first_screen) return;
    if (auto first = first_screen_rows(html, *services.translator, job.keep_english)) {
        steps.first_screen(std::move(*first));
    }
}

// The forms step's searches of base forms: each says so on the status line; one that fails is
// logged and counts as not found, unless the run was abandoned.
std::vector<PageLine> fetch_base_form(const std::string& form, const SearchJob& job, const SearchServices& services,
                                      OwnerQueue& queue, const SearchSteps& steps,
                                      const std::function<bool()>& abandoned) {
    queue.post([status = steps.status, text = searching_status(form)] { status(text); });
    try {
        const std::string html = services.searcher->search(form, job.dict_value, abandoned);
        // A page with rows in its beginning is the one shown, since it has rows.
        post_first_screen(html, job, services, steps);
        return extract_lines(html);
    } catch (const Failure& failure) {
        // Rethrown, so that a cut fetch is not taken for a form without a result.
        if (abandoned()) throw;
        append_error_log(services.error_log, error_log_entry(std::chrono::system_clock::now(), form, "base_form",
                                                             failure.kind(), failure.what(), failure.detail()));
    }
    return {};
}

}  // namespace

void run_search_job(const SearchJob& job, const SearchServices& services, OwnerQueue& queue, const SearchSteps& steps) {
    // Set ahead of each step, because the handlers below log it as the place of the failure.
    const char* stage = "search";
    // A job without a flag never counts as abandoned.
    const auto abandoned = [flag = job.abandoned] { return flag && flag->load(); };
    try {
        const std::string html = services.searcher->search(job.word, job.dict_value, abandoned);
        // Posted for the page of the searched word only; fetches of base forms do not repeat it.
        queue.post(steps.fetched);
        stage = "extract_lines";
        post_first_screen(html, job, services, steps);
        std::vector<PageLine> lines = extract_lines(html);
        FormsOutcome forms{job.word, {}, {}};
        FormCorrections corrections;
        if (job.forms) {
            stage = "base_forms";
            // Saved corrections are asked for only when the page gave no lines. Otherwise the map
            // stays empty and no form counts as corrected.
            if (lines.empty() && job.form_corrections) corrections = job.form_corrections();
            forms = forms_step(
                *job.forms, job.word, lines,
                [&](const std::string& form) { return fetch_base_form(form, job, services, queue, steps, abandoned); },
                {[&](const std::string& form) { return corrections.contains(form); }, abandoned});
        }
        if (forms.corrected) {
            stage = "show";
            const SavedCorrection& correction = corrections.at(forms.shown);
            std::string status = saved_correction_status(forms.shown, correction.saved);
            // The engine is empty because convert has not run for these rows.
            steps.converted({correction.rows, std::move(status), "", std::move(forms)});
            // This path returns before the common end, so it has to post `finished` itself.
            queue.post(steps.finished);
            return;
        }
        queue.post([status = steps.status] { status("英語部分を翻訳中…"); });
        stage = "convert";
        std::vector<ResultRow> rows = convert(lines, *services.translator, job.keep_english);
        const TranslatorStatus outcome = services.translator->status();
        // For "went" shown as "go" with no warning and no respelling, the status is
        // base_form_status("went", "go"). With a warning it is completion_status for "go", which
        // is given the warning. Without lines the word is reported as not found, and the text
        // depends on whether there are suggestions.
        stage = "show";
        // A partly untranslated result says so before anything else.
        std::string status = lines.empty() ? not_found_status(job.word, !forms.suggestions.empty())
                             : forms.shown != job.word && !forms.respelled && outcome.warning.empty()
                                 ? base_form_status(job.word, forms.shown)
                                 : completion_status(forms.shown, outcome.warning, outcome.last_engine);
        steps.converted({std::move(rows), std::move(status), outcome.last_engine, std::move(forms)});
    } catch (const Failure& failure) {
        // Only the cancellation of an abandoned run is passed over in silence; a failure of
        // another kind is reported even then.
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
