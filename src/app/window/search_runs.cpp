#include "app/window/search_runs.h"

#include <QApplication>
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
#include "app/widgets/dialogs.h"
#include "app/widgets/return_key.h"
#include "app/widgets/row_layout.h"
#include "app/window/dictionary_box.h"
#include "app/window/option_rows.h"
#include "app/window/word_forms.h"
#include "core/files.h"
#include "core/local_time.h"
#include "lookup/corrections_file.h"
#include "lookup/set_aside_notice.h"
#include "lookup/history_client.h"
#include "lookup/result_key.h"
#include "lookup/search_status.h"
#include "lookup/search_word.h"
#include "lookup/site_address.h"
#include "lookup/write_failure.h"
#include "site/searcher.h"
#include "translate/translator.h"

namespace vokra {

SearchRuns::SearchRuns(WindowContext& context, Parts parts, Shown& shown)
    : QObject(context.window),
      context_(context),
      parts_(std::move(parts)),
      shown_(shown) {}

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

void SearchRuns::add_export_button(QHBoxLayout* row) {
    auto* save = new QPushButton("HTMLを書き出す", context_.window);
    save->setObjectName("save_btn");
    connect(save, &QPushButton::clicked, this, [this] { save_html(); });
    add_spaced(row, save);
}

void SearchRuns::abandon() {
    // The answer is on view already; only its last rows are still coming.
    if (first_screen_on_view()) return;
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
    context_.entry->setText(QString::fromStdString(word.cut ? word.text : handed_over));
    search(word);
}

void SearchRuns::search(const SearchWord& typed) {
    const std::string& word = typed.text;
    if (word.empty()) return;
    if (typed.cut) context_.entry->setText(QString::fromStdString(word));
    std::string notice = typed.cut ? std::string(WORD_CUT_NOTICE) + "　" : std::string();
    const std::optional<std::string> key = corrections_step(word, notice);
    if (!key) return;
    if (site_address_unset(parts_.searcher->base_url())) {
        context_.set_status(notice + UNSET_SITE_STATUS);
        return;
    }
    start_run(word, *key, notice);
}

std::optional<std::string> SearchRuns::corrections_step(const std::string& word, std::string& notice) {
    if (!parts_.edit.may_drop_edit("検索", "破棄して検索しますか？")) return std::nullopt;
    // Whatever happens next, an earlier request no longer reaches the view.
    latest_.forget();
    const std::optional<std::string> dict = parts_.dicts.current();
    std::string key = edit_key(word, dict);
    if (!parts_.options.use_saved()) return key;
    const LoadedEdits loaded = load_edits(context_.paths.edits);
    if (loaded.set_aside) notice += corrections_set_aside_notice(*loaded.set_aside) + "　";
    const auto correction = find_search_correction(loaded.edits, word, dict, parts_.dicts.current_is_default());
    if (!correction) return key;
    auto rows = std::make_shared<const std::vector<ResultRow>>(correction->rows);
    show_held(rows, [this, key, word, dict, rows, saved = correction->saved] {
        shown_ = {key, word};
        found_({word, dict, key, now_seconds(), rows}, ResultSource::Correction, "");
        context_.set_status("「" + word + "」：保存した修正データを表示しています（" + saved +
                            "）　※元のデータを取得し直すには、［保存した修正データを使う］のチェックを外して検索");
    });
    return std::nullopt;
}

void SearchRuns::start_run(const std::string& word, const std::string& key, const std::string& notice) {
    parts_.options.hand_to(*parts_.translator);
    parts_.options.save();
    const LatestRequest::Ticket ticket = latest_.start(false);
    const std::uint64_t run = ticket.id;
    latest_.run_started(run);
    const ViewColours colours = result_colours();
    SearchJob job{word, parts_.dicts.current(), key, parts_.options.keep_english(), ticket.abandoned,
                  parts_.forms.dictionary()};

    btn_->setEnabled(false);
    context_.set_status(notice + searching_status(word));
    SearchReplies replies{
        [this, run, notice](const std::string& text) {
            if (latest_.is_latest(run)) context_.set_status(notice + text);
        },
        [this, run, colours](std::shared_ptr<QTextDocument> document) {
            show_first_screen(run, std::move(document), colours);
        },
        [this, run, key, word, notice, dict = job.dict_value, colours](
            std::shared_ptr<QTextDocument> document, bool partial, std::shared_ptr<const std::vector<ResultRow>> rows,
            const std::string& text, const std::string& engine, const FormsOutcome& forms,
            const std::weak_ptr<QTextDocument>& completes) {
            if (!latest_.is_latest(run)) return;
            show_or_complete(completes, std::move(document), !rows->empty(), colours, partial);
            parts_.forms.show(forms, !rows->empty());
            if (!rows->empty()) {
                // A base form shown in place of the word is kept under that form.
                const std::string shown_key = forms.shown == word ? key : edit_key(forms.shown, dict);
                shown_ = {shown_key, forms.shown};
                found_({forms.shown, dict, shown_key, now_seconds(), std::move(rows)}, ResultSource::Search, engine);
            }
            context_.set_status(notice + text);
        },
        show_whole(),
        [this, run, key, word, dict = job.dict_value](const std::string& kind, const std::string& message) {
            if (latest_.is_latest(run)) answer_offline(run, word, dict, key, kind, message);
        },
        [this] { parts_.dicts.retry(); },
        [this, run] {
            clear_first_screen(run);
            latest_.finish(run);
            latest_.run_finished(run);
            if (!latest_.runs_working()) btn_->setEnabled(true);
        },
    };
    start_search_worker(std::move(job), colours, {parts_.searcher, parts_.translator, context_.paths.error_log},
                        context_.queue, std::move(replies));
}

void SearchRuns::answer_offline(std::uint64_t run, const std::string& word, const std::optional<std::string>& dict,
                                const std::string& key, const std::string& kind, const std::string& message) {
    const std::uint64_t views = views_shown_;
    parts_.history.latest(word, dict, [=, this](std::optional<StoredResult> stored) {
        // Only while nothing newer has started or been shown: it has taken over otherwise.
        if (!stored || !latest_.none_since(run) || views_shown_ != views) return;
        if (!parts_.edit.may_drop_edit("検索", "破棄して表示しますか？")) return;
        Visit visit{word, dict, key, stored->entry.time, std::make_shared<const std::vector<ResultRow>>(std::move(stored->rows))};
        const std::string status = "オフライン: " + local_minutes(visit.time) + " に保存した結果を表示しています（" +
                                   kind + ": " + message + "）";
        show_visit_(std::move(visit), status, true);
    });
}

void SearchRuns::show_held(std::shared_ptr<const std::vector<ResultRow>> rows, std::function<void()> then) {
    build_held(latest_.start(true).id, std::move(rows), std::move(then));
}

void SearchRuns::show_loaded(Loading loading) {
    const std::uint64_t run = latest_.start(true).id;
    if (!loading.beginning) {
        loading.load([this, run, on_view = std::move(loading.on_view), held = std::move(loading.held)](HeldRows rows) {
            if (!latest_.is_latest(run)) return;
            if (!rows) {
                latest_.finish(run);
                return;
            }
            build_held(run, rows, [on_view, held, rows] {
                held(rows);
                on_view();
            });
        });
        return;
    }
    const ViewColours colours = result_colours();
    HeldRows beginning = std::move(loading.beginning);
    build_stored_document(
        std::move(beginning), colours, context_.queue,
        {[this, run, colours, loading = std::move(loading)](std::shared_ptr<QTextDocument> document, bool) {
             if (!latest_.is_latest(run)) return;
             std::weak_ptr<QTextDocument> part = document;
             show_part(run, std::move(document), colours);
             loading.on_view();
             loading.load([this, run, part, held = loading.held](HeldRows rows) {
                 if (!latest_.is_latest(run)) return;
                 if (!rows) {
                     clear_first_screen(run);
                     latest_.finish(run);
                     return;
                 }
                 build_held(run, rows, [held, rows] { held(rows); }, part);
             });
         },
         show_whole()});
}

void SearchRuns::build_held(std::uint64_t run, HeldRows rows, std::function<void()> then,
                            std::weak_ptr<QTextDocument> completes) {
    const ViewColours colours = result_colours();
    const bool found = !rows->empty();
    const bool at_once = !completes.expired();
    build_stored_document(std::move(rows), colours, context_.queue,
                          {[this, run, found, colours, completes, then = std::move(then)](
                               std::shared_ptr<QTextDocument> document, bool partial) {
                               if (!latest_.is_latest(run)) return;
                               latest_.finish(run);
                               show_or_complete(completes, std::move(document), found, colours, partial);
                               then();
                           },
                           show_whole()},
                          at_once);
}

void SearchRuns::show_or_complete(const std::weak_ptr<QTextDocument>& completes,
                                  std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours,
                                  bool partial) {
    if (context_.view->shows_part(completes)) {
        context_.view->show_whole(completes, std::move(document));
    } else {
        show(std::move(document), found, colours, partial);
    }
}

void SearchRuns::show(std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours, bool partial) {
    ++views_shown_;
    parts_.forms.clear();
    if (!found) shown_.word.clear();
    // A new document comes unmodified and with nothing to undo, so no undo in edit mode can take
    // the view back to what it showed before.
    context_.view->set_colours(colours);
    context_.view->show_document(std::move(document), partial);
    context_.view->set_editable(parts_.edit.editing());
}

void SearchRuns::show_first_screen(std::uint64_t run, std::shared_ptr<QTextDocument> document,
                                   const ViewColours& colours) {
    if (!latest_.is_latest(run)) return;
    show_part(run, std::move(document), colours);
    // Drawn now, before the worker reads the rest of the page.
    context_.view->viewport()->repaint();
}

void SearchRuns::show_part(std::uint64_t run, std::shared_ptr<QTextDocument> document, const ViewColours& colours) {
    first_screen_ = {run, document};
    show(std::move(document), true, colours, true);
}

bool SearchRuns::first_screen_on_view() const {
    return latest_.is_latest(first_screen_.run) && context_.view->shows_part(first_screen_.document);
}

void SearchRuns::clear_first_screen(std::uint64_t run) {
    if (first_screen_.run != run || !context_.view->shows_part(first_screen_.document)) return;
    show(std::make_shared<QTextDocument>(), false, result_colours());
}

SearchRuns::ShowWhole SearchRuns::show_whole() {
    return [this](std::weak_ptr<QTextDocument> part, std::shared_ptr<QTextDocument> whole) {
        context_.view->show_whole(part, std::move(whole));
    };
}

ViewColours SearchRuns::result_colours() const {
    return view_colours(QApplication::palette(context_.view).color(QPalette::Base));
}

void SearchRuns::save_html() {
    const std::string html = parts_.searcher->last_html();
    if (html.empty()) {
        context_.dialogs->information("保存", "まだ検索結果がありません。");
        return;
    }
    const auto path = context_.dialogs->save_file(
        {"HTMLを書き出す", context_.export_folder / "vokra_result.html", "HTML (*.html *.htm)", ".html"});
    if (!path) return;
    context_.export_folder = path->parent_path();
    if (const WriteResult written = write_file_atomically(*path, html); !written) {
        context_.dialogs->error("HTMLを書き出す", export_failure_text(*path, written.error));
        return;
    }
    context_.set_status("HTMLを書き出しました: " + path->filename().string());
}

}  // namespace vokra
