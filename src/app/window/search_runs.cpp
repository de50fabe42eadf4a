/*
 * Takes a word from the entry field or from elsewhere to a result on view, by a saved correction,
 * a search on the site or, when that fails, a result kept in the history. search() goes through
 * corrections_step(), which may settle the request by itself, and then start_run(), which hands
 * the job to a worker. Stored results come in by show_held() and show_loaded() and meet in
 * build_held(). Requests of both kinds take their number from latest_, and a reply that would
 * change the view first checks that its number is still the newest, so that an overtaken request
 * cannot replace a newer result.
 */
#include "app/window/search_runs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>

#include "app/run/gui_queue.h"
#include "app/run/search_worker.h"
#include "app/run/result_documents.h"
#include "app/view/result_view.h"
#include "app/view/view_colours.h"
#include "app/widgets/return_key.h"
#include "app/widgets/row_layout.h"
#include "app/window/dictionary_box.h"
#include "app/window/forms_source.h"
#include "app/window/html_export.h"
#include "app/window/option_rows.h"
#include "app/window/result_display.h"
#include "app/window/word_forms.h"
#include "core/local_time.h"
#include "lookup/corrections_file.h"
#include "lookup/form_corrections.h"
#include "lookup/set_aside_notice.h"
#include "lookup/history_client.h"
#include "lookup/result_key.h"
#include "lookup/search_status.h"
#include "lookup/search_word.h"
#include "lookup/site_address.h"
#include "site/searcher.h"
#include "translate/translator.h"

namespace vokra {

SearchRuns::SearchRuns(WindowContext& context, Parts parts, ResultDisplay& display)
    : QObject(context.window),
      context_(context),
      parts_(std::move(parts)),
      display_(display) {}

QPushButton* SearchRuns::add_search_button(QHBoxLayout* row) {
    btn_ = new QPushButton("検索", context_.window);
    btn_->setObjectName("btn");
    btn_->setToolTip("Enter キーで検索、Esc キーで中止");
    connect(btn_, &QPushButton::clicked, this, [this] { run_search(); });
    add_spaced(row, btn_, 4, 4);
    on_return_key(context_.entry, [this] { run_search(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), context_.window);
    connect(escape, &QShortcut::activated, this, [this] { abandon(); });
    return btn_;
}

void SearchRuns::abandon() {
    // The answer is on view already; only its last rows are still coming.
    if (first_screen_on_view()) return;
    // With no request to give up, the status line keeps its text.
    if (!latest_.abandon()) return;
    context_.set_status("検索を中止しました");
    // The abandoned run may stay busy unseen for a while; it no longer holds the button.
    if (!latest_.runs_working()) btn_->setEnabled(true);
}

void SearchRuns::run_search() { search(vokra::search_word(context_.entry->text().toStdString())); }

void SearchRuns::look_up(const std::string& handed_over) {
    // Cut before the field ever holds it: a selection may be megabytes long.
    if (handed_over.empty()) return;
    const SearchWord word = vokra::search_word(handed_over);
    // The field shows the text as it was handed over unless it had to be cut; the search goes on
    // with word.text in both cases.
    context_.entry->setText(QString::fromStdString(word.cut ? word.text : handed_over));
    search(word);
}

void SearchRuns::search(const SearchWord& typed) {
    const std::string& word = typed.text;
    if (word.empty()) return;
    if (typed.cut) context_.entry->setText(QString::fromStdString(word));
    std::string notice = typed.cut ? std::string(WORD_CUT_NOTICE) + "　" : std::string();
    std::optional<RunStart> begun = corrections_step(word, notice);
    // Nothing is left to do: the user kept an unsaved edit, or a saved correction is being shown.
    if (!begun) return;
    // Checked after the corrections, which can be shown without a site.
    if (site_address_unset(parts_.searcher->base_url())) {
        context_.set_status(notice + UNSET_SITE_STATUS);
        return;
    }
    start_run(word, std::move(*begun), notice);
}

// Answers nothing when the request ends here. Otherwise it gives the start of a run: the key of
// the word and, if the form dictionary is loaded, a function that looks for corrections saved
// under a base form. `notice` grows by a message if the corrections file was set aside.
std::optional<SearchRuns::RunStart> SearchRuns::corrections_step(const std::string& word, std::string& notice) {
    if (!parts_.edit.may_drop_edit("検索", "破棄して検索しますか？")) return std::nullopt;
    // Whatever happens next, an earlier request no longer reaches the view.
    latest_.forget();
    const std::optional<std::string> dict = parts_.dicts.current();
    std::string key = edit_key(word, dict);
    if (!parts_.options.use_saved()) return RunStart{key, {}};
    LoadedEdits loaded = load_edits(context_.paths.edits);
    if (loaded.set_aside) notice += corrections_set_aside_notice(*loaded.set_aside) + "　";
    const bool dict_is_default = parts_.dicts.current_is_default();
    const auto correction = find_search_correction(loaded.edits, word, dict, dict_is_default);
    if (!correction) {
        // Shown only if the word's own page turns out empty, as its base form's page would be.
        const std::shared_ptr<const FormsDictionary> forms = parts_.forms_source.dictionary();
        // The search does not wait for a dictionary that is not there yet; it goes without the
        // base forms.
        if (!forms) return RunStart{key, {}};
        // The function travels in the SearchJob and can be called after this method has returned,
        // so it owns all that it uses. Behind a shared pointer, copies of it share one JSON tree.
        auto edits = std::make_shared<const nlohmann::ordered_json>(std::move(loaded.edits));
        return RunStart{key, [edits, forms, word, dict, dict_is_default] {
                            return base_form_corrections(*edits, *forms, word, dict, dict_is_default);
                        }};
    }
    // Shared between the builder of the document and found_, which gets the rows once they are on
    // view.
    auto rows = std::make_shared<const std::vector<ResultRow>>(correction->rows);
    show_held(rows, {key, word}, [this, key, word, dict, rows, saved = correction->saved] {
        found_({word, dict, key, now_seconds(), rows}, ResultSource::Correction, "");
        context_.set_status(saved_correction_status(word, saved));
    });
    return std::nullopt;
}

void SearchRuns::start_run(const std::string& word, RunStart begun, const std::string& notice) {
    const std::string& key = begun.key;
    // Before the worker starts, so that this run translates with the keys and the engine as they
    // stand in the window now.
    parts_.options.hand_to(*parts_.translator);
    parts_.options.save();
    const LatestRequest::Ticket ticket = latest_.start_run();
    const std::uint64_t run = ticket.id;
    // Taken once, so that the first screen and the whole are built and shown in the same colours
    // even if the palette changes during the search.
    const ViewColours colours = display_.result_colours();
    SearchJob job{word,
                  parts_.dicts.current(),
                  key,
                  parts_.options.keep_english(),
                  ticket.abandoned,
                  parts_.forms_source.dictionary(),
                  std::move(begun.form_corrections)};

    // The Return key still starts a search while the button is off, so several runs can be working
    // at a time.
    btn_->setEnabled(false);
    context_.set_status(notice + searching_status(word));
    // The replies are given by position: progress text, first screen, result, the whole of a long
    // result, failure, page fetched, end of the run. The captures copy job.dict_value here, before
    // the job is moved to the worker below.
    SearchReplies replies{
        [this, run, notice](const std::string& text) {
            if (latest_.is_latest(run)) context_.set_status(notice + text);
        },
        [this, run, colours](std::shared_ptr<QTextDocument> document) {
            show_first_screen(run, std::move(document), colours);
        },
        [this, run, key, word, notice, dict = job.dict_value, colours](std::shared_ptr<const RunOutcome> outcome,
                                                                       ResultDocument result) {
            if (!latest_.is_latest(run)) return;
            const FormsOutcome& forms = outcome->forms;
            const bool found = !outcome->rows.empty();
            // A base form shown in place of the word is kept under that form.
            const std::string shown_key = forms.shown == word ? key : edit_key(forms.shown, dict);
            display_.show_or_complete(result.completes, std::move(result.document), found, colours, result.partial,
                                      Shown{shown_key, forms.shown});
            // After the display, because ResultDisplay::show() clears the forms line and would
            // wipe out what is set here.
            parts_.forms.show(forms, found);
            if (forms.corrected) parts_.page_export.shows_correction_of(forms.shown);
            if (found) {
                // The rows live as long as the outcome that holds them.
                std::shared_ptr<const std::vector<ResultRow>> rows(outcome, &outcome->rows);
                // A result without rows changes the view and the status but is not passed on to
                // found_.
                found_({forms.shown, dict, shown_key, now_seconds(), std::move(rows)},
                       forms.corrected ? ResultSource::Correction : ResultSource::Search, outcome->engine);
            }
            context_.set_status(notice + outcome->status);
        },
        display_.show_whole(),
        [this, run, key, word, dict = job.dict_value](const std::string& kind, const std::string& message) {
            if (latest_.is_latest(run)) answer_offline(run, word, dict, key, kind, message);
        },
        [this] {
            // No check for the newest run: a page fetched for an overtaken one counts here too.
            parts_.dicts.retry();
            parts_.page_export.page_fetched();
        },
        [this, run] {
            // Does something only while this run's first screen is still on view, as after a
            // failure halfway; a result that has been completed stays.
            display_.withdraw_first_screen(run, ResultDisplay::Withdrawal::back);
            latest_.end_run(run);
            // If a second search began while this one worked, the button waits for that one too.
            if (!latest_.runs_working()) btn_->setEnabled(true);
        },
    };
    start_search_worker(std::move(job), colours, {parts_.searcher, parts_.translator, context_.paths.error_log},
                        context_.queue, std::move(replies));
}

void SearchRuns::answer_offline(std::uint64_t run, const std::string& word, const std::optional<std::string>& dict,
                                const std::string& key, const std::string& kind, const std::string& message) {
    const std::uint64_t views = display_.views_shown();
    // The parameters are references that may be gone when the history answers, so the capture
    // copies them.
    parts_.history.latest(word, dict, [=, this](std::optional<StoredResult> stored) {
        // Only while nothing newer has started or been shown: it has taken over otherwise.
        if (!stored || !latest_.none_since(run) || display_.views_shown() != views) return;
        // Asked last, so that the user is not troubled about a result that would not be shown.
        if (!parts_.edit.may_drop_edit("検索", "破棄して表示しますか？")) return;
        Visit visit{word, dict, key, stored->entry.time, std::make_shared<const std::vector<ResultRow>>(std::move(stored->rows))};
        const std::string status = "オフライン: " + local_minutes(visit.time) + " に保存した結果を表示しています（" +
                                   kind + ": " + message + "）";
        show_visit_(std::move(visit), status, true);
    });
}

void SearchRuns::show_held(std::shared_ptr<const std::vector<ResultRow>> rows, Shown record,
                           std::function<void()> then) {
    build_held(latest_.start(true).id, std::move(rows), record, std::move(then));
}

// Shows a stored result in two steps if its beginning is at hand: the beginning as a first screen,
// then the whole once load() has brought the rows. Without a beginning it goes straight to
// load_and_show().
void SearchRuns::show_loaded(Loading loading) {
    const std::uint64_t run = latest_.start(true).id;
    // The replies below outlive this call and use the same Loading.
    auto shared = std::make_shared<Loading>(std::move(loading));
    if (!shared->beginning) {
        load_and_show(run, shared);
        return;
    }
    const ViewColours colours = display_.result_colours();
    build_packed_document(
        shared->beginning, colours, context_.queue,
        {[this, run, colours, shared](std::shared_ptr<QTextDocument> document, bool) {
             if (!latest_.is_latest(run)) return;
             // Taken before the document is moved away. It names the first screen to the later
             // steps without keeping it alive.
             std::weak_ptr<QTextDocument> part = document;
             display_.show_part(run, std::move(document), colours, shared->record);
             // The result counts as on view from its first screen, so the last step below calls
             // only held().
             shared->on_view();
             shared->load([this, run, part, record = shared->record, held = shared->held](HeldRows rows) {
                 if (!latest_.is_latest(run)) return;
                 if (!rows) {
                     // The trail has moved on to the result that is gone.
                     display_.withdraw_first_screen(run, ResultDisplay::Withdrawal::blank);
                     latest_.finish(run);
                     return;
                 }
                 build_held(run, rows, record, [held, rows] { held(rows); }, part);
             });
         },
         display_.show_whole()},
        [this, run, shared] {
            // Goes on as if there had been no beginning.
            if (latest_.is_latest(run)) load_and_show(run, shared);
        });
}

void SearchRuns::load_and_show(std::uint64_t run, const std::shared_ptr<const Loading>& loading) {
    loading->load([this, run, loading](HeldRows rows) {
        if (!latest_.is_latest(run)) return;
        // Nothing of this result was shown yet, so there is nothing to withdraw and the view stays
        // as it is.
        if (!rows) {
            latest_.finish(run);
            return;
        }
        build_held(run, rows, loading->record, [loading, rows] {
            loading->held(rows);
            loading->on_view();
        });
    });
}

void SearchRuns::build_held(std::uint64_t run, HeldRows rows, const Shown& record, std::function<void()> then,
                            std::weak_ptr<QTextDocument> completes) {
    const ViewColours colours = display_.result_colours();
    // Read before the rows are moved. They must not be null here; the callers that load them check
    // that first.
    const bool found = !rows->empty();
    // True if there is a first screen to complete and it still exists. The default `completes` is
    // empty and counts as expired.
    const bool at_once = !completes.expired();
    build_stored_document(std::move(rows), colours, context_.queue,
                          {[this, run, found, colours, completes, record, then = std::move(then)](
                               std::shared_ptr<QTextDocument> document, bool partial) {
                               // An overtaken result is dropped together with its `then`, so no
                               // record is made of something that was not shown.
                               if (!latest_.is_latest(run)) return;
                               latest_.finish(run);
                               display_.show_or_complete(completes, std::move(document), found, colours, partial,
                                                         record);
                               then();
                           },
                           display_.show_whole()},
                          at_once);
}

void SearchRuns::show_first_screen(std::uint64_t run, std::shared_ptr<QTextDocument> document,
                                   const ViewColours& colours) {
    if (!latest_.is_latest(run)) return;
    // Without a record: which word the result stands for is known only with the outcome, and until
    // then shown() keeps the earlier one.
    display_.show_part(run, std::move(document), colours);
    // Drawn now, before the worker reads the rest of the page.
    context_.view->viewport()->repaint();
}

bool SearchRuns::first_screen_on_view() const {
    const std::optional<std::uint64_t> run = display_.first_screen_run();
    // The first screen of an overtaken run does not count, so Esc still stops the newer search
    // that has shown nothing yet.
    return run && latest_.is_latest(*run);
}

}  // namespace vokra
