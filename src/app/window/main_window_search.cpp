// The search run, the display of a result and the HTML export.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QCheckBox>
#include <QTextDocument>

#include <iostream>

#include "app/window/main_window.h"
#include "app/view/result_view.h"
#include "app/run/gui_queue.h"
#include "app/widgets/return_key.h"
#include "lookup/search_status.h"
#include "app/run/search_worker.h"
#include "lookup/site_address.h"
#include "app/widgets/status_line.h"
#include "app/run/stored_document.h"
#include "core/control_chars.h"
#include "core/files.h"
#include "core/whitespace.h"
#include "site/searcher.h"
#include "translate/translator.h"

namespace vokra {

void MainWindow::connect_actions() {
    connect(btn_, &QPushButton::clicked, this, [this] { run_search(); });
    connect(edit_btn_, &QPushButton::clicked, this, [this] { do_edit_toggle(); });
    connect(save_edit_btn_, &QPushButton::clicked, this, [this] { do_save_edits(); });
    txt_->setReadOnly(true);
    connect(save_btn_, &QPushButton::clicked, this, [this] { save_html(); });
    on_return_key(entry_, [this] { run_search(); });
    btn_->setToolTip("Return で検索、Esc で中止");
    // A QShortcut acts for the whole window by default, so Escape stops a search whichever control
    // has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { abandon_latest_run(); });
}

// The worker shares this flag through its SearchJob. Dropping latest_run_ makes a second Escape do
// nothing. The search button stays disabled until the worker's last reply, which counts the run
// off.
void MainWindow::abandon_latest_run() {
    if (!latest_run_) return;
    latest_run_->abandoned->store(true);
    latest_run_.reset();
    set_status("中止しました");
}

// Outside text (a word, a server's reason phrase) stays on the one line, shown as written.
void MainWindow::set_status(const std::string& text) {
    status_->setText(QString::fromStdString(escape_control_characters(text)));
}

// Snapshots the controls into a job, numbers the run and starts a worker. Every exit before the
// counters change leaves the button and the run count as they were.
void MainWindow::run_search() {
    const std::string word(trim(entry_->text().toStdString()));
    if (word.empty()) return;
    // Comes before the address check, so a saved correction can be shown even when no site address
    // is set.
    const std::optional<std::string> key = corrections_step(word);
    if (!key) return;
    if (site_address_unset(searcher_->base_url())) {
        set_status(UNSET_SITE_STATUS);
        return;
    }

    translator_->set_settings(std::string(trim(key_entry_->text().toStdString())),
                              std::string(trim(gkey_entry_->text().toStdString())), std::string(selected_engine()));
    save_settings();
    // Replacing latest_run_ makes an earlier run's replies stale. The Return key can start a
    // second run while the button is disabled, so several workers may overlap.
    const std::uint64_t run = ++runs_started_;
    latest_run_ = LatestRun{run, std::make_shared<std::atomic<bool>>(false)};
    // Counts workers that have not finished, stale ones included. With runs 3 and 4 under way it
    // is 2; the end of run 3 makes it 1, and the end of run 4 makes it 0 and enables the button.
    ++runs_left_;
    // Taken once, so that the worker's document and the view that receives it use the same colours
    // even if the palette changes meanwhile.
    const ViewColours colours = result_colours();
    SearchJob job{word, cur_dict(), *key, keep_en_->isChecked(), latest_run_->abandoned};

    btn_->setEnabled(false);
    set_status(searching_status(word));
    SearchReplies replies{
        [this, run](const std::string& text) {
            if (is_latest(run)) set_status(text);
        },
        [this, run, key = *key, word, dict = job.dict_value, colours](std::shared_ptr<QTextDocument> document,
                                                                       std::vector<ResultRow> rows,
                                                                       const std::string& text, const std::string& engine) {
            if (!is_latest(run)) return;
            // Must come before shown_ is set, because show() clears the word for an empty result.
            // Such a result gets no key to save under and does not enter the history.
            show(std::move(document), !rows.empty(), colours);
            if (!rows.empty()) {
                shown_ = {key, word};
                result_shown({word, dict, key, now_seconds(), std::make_shared<const std::vector<ResultRow>>(std::move(rows))},
                             ResultSource::Search, engine);
            }
            set_status(text);
        },
        [this, run, key = *key, word, dict = job.dict_value](const std::string& kind, const std::string& message) {
            if (is_latest(run)) answer_offline(run, word, dict, key, kind, message);
        },
        [this] { retry_dict_list(); },
        [this, run] {
            // A stale run must not reset its successor's latest_run_, but it has to be counted off
            // all the same, or the button would stay disabled.
            if (is_latest(run)) latest_run_.reset();
            if (--runs_left_ == 0) btn_->setEnabled(true);
        },
    };
    start_search_worker(std::move(job), colours, {searcher_, translator_, paths_.error_log}, gui_queue_, std::move(replies));
}

// Takes a run number as a search does, so replies of a search still under way are dropped once
// this has begun. runs_left_ is not raised, since no search worker is started. The callback runs
// after show(), and not at all if something newer has taken over.
void MainWindow::show_stored(std::shared_ptr<const std::vector<ResultRow>> rows, std::function<void()> then) {
    const std::uint64_t run = ++runs_started_;
    latest_run_ = LatestRun{run, std::make_shared<std::atomic<bool>>(false), true};
    const ViewColours colours = result_colours();
    // Read before the rows are moved into the call below.
    const bool found = !rows->empty();
    build_stored_document(std::move(rows), colours, gui_queue_,
                          [this, run, found, colours, then = std::move(then)](std::shared_ptr<QTextDocument> document) {
                              if (!is_latest(run)) return;
                              latest_run_.reset();
                              show(std::move(document), found, colours);
                              then();
                          });
}

// Puts a finished document on view. The count lets answer_offline notice that the view has changed
// since it asked the store.
void MainWindow::show(std::shared_ptr<QTextDocument> document, bool found, const ViewColours& colours) {
    ++views_shown_;
    if (!found) shown_.word.clear();
    // A new document comes unmodified and with nothing to undo, so no undo in edit mode can take
    // the view back to what it showed before.
    txt_->set_colours(colours);
    txt_->show_document(std::move(document));
    // Set again from the flag, as the mode may have been switched while the document was being
    // built.
    txt_->setReadOnly(!edit_mode_);
}

// Uses the application's palette for the widget, not the widget's own, which set_edit tints in
// edit mode.
ViewColours MainWindow::result_colours() const {
    return view_colours(QApplication::palette(txt_).color(QPalette::Base));
}

// Exports the HTML that the searcher holds, not the text on view, so corrections made in the view
// do not reach the file.
void MainWindow::save_html() {
    const std::string html = searcher_->last_html();
    if (html.empty()) {
        dialogs_->information("保存", "まだ検索結果がありません。");
        return;
    }
    const auto path =
        dialogs_->save_file({"HTMLを書き出す", export_folder_ / "vokra_result.html", "HTML (*.html *.htm)", ".html"});
    if (!path) return;
    // Kept so that the next export starts in the same folder; a cancelled dialog leaves the old
    // one.
    export_folder_ = path->parent_path();
    // A line feed is the line ending of the platforms that the program is built for.
    if (!write_file_atomically(*path, html)) std::cerr << "vokra-ja: cannot write " << path->string() << '\n';
}

}  // namespace vokra
