// The search run, the display of a result and the HTML export.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTextEdit>

#include <fstream>
#include <iostream>

#include "app/main_window.h"
#include "app/gui_queue.h"
#include "app/return_key.h"
#include "app/search_status.h"
#include "app/search_worker.h"
#include "app/site_address.h"
#include "app/view_content.h"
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
}

void MainWindow::set_status(const std::string& text) { status_->setText(QString::fromStdString(text)); }

// Each early return stands before the button is disabled, because here only the last reply enables
// it again. Blank input, no key from corrections_step and an unset site address all end the run
// without a worker.
void MainWindow::run_search() {
    const std::string word(trim(entry_->text().toStdString()));
    if (word.empty()) return;
    const std::optional<std::string> key = corrections_step(word);
    if (!key) return;
    if (site_address_unset(searcher_->base_url())) {
        set_status(UNSET_SITE_STATUS);
        return;
    }

    // Set before the worker starts, since it is given this same translator object. The job below
    // likewise copies what the controls hold now, so later changes to them do not reach it.
    translator_->set_settings(std::string(trim(key_entry_->text().toStdString())),
                              std::string(trim(gkey_entry_->text().toStdString())), std::string(selected_engine()));
    save_settings();
    SearchJob job{word, cur_dict(), *key, keep_en_->isChecked()};

    btn_->setEnabled(false);
    set_status(searching_status(word));
    SearchReplies replies{
        [this](const std::string& text) { set_status(text); },
        [this, key = *key, word](const std::vector<ResultRow>& rows, const std::string& text) {
            show(rows);
            // Done after show, which clears shown_.word for an empty result: a search without rows
            // leaves no word recorded, and one with rows records its own key and word.
            if (!rows.empty()) shown_ = {key, word};
            set_status(text);
        },
        [this] { btn_->setEnabled(true); },
    };
    start_search_worker(std::move(job), {searcher_, translator_, gui_queue_, paths_.error_log}, std::move(replies));
}

// Restore's destructor runs on every way out, also when fill_document throws, so the view cannot
// stay writable outside edit mode.
void MainWindow::show(const std::vector<ResultRow>& rows) {
    txt_->setReadOnly(false);
    // Whatever happens while filling, the view ends unmodified and in the state of the mode,
    // and no undo in edit mode can take it back to what it showed before.
    struct Restore {
        MainWindow& w;
        ~Restore() {
            w.txt_->document()->clearUndoRedoStacks();
            w.txt_->document()->setModified(false);
            w.txt_->setReadOnly(!w.edit_mode_);
        }
    } restore{*this};
    if (rows.empty()) shown_.word.clear();
    fill_document(*txt_->document(), rows);
}

// Writes the string kept by the searcher, not the text of the view, so edits made in the view do
// not reach the file.
void MainWindow::save_html() {
    const std::string html = searcher_->last_html();
    if (html.empty()) {
        dialogs_->information("保存", "まだ検索結果がありません。");
        return;
    }
    const auto path = dialogs_->save_file("vokra_result.html", ".html");
    if (!path) return;
    // Opened in text mode, line feeds become the platform's line ending.
    std::ofstream out(*path, std::ios::trunc);
    out << html;
    // Closed before the test below: closing flushes what is still buffered and marks the stream on
    // failure, so that one test covers opening, writing and flushing.
    out.close();
    if (!out) std::cerr << "vokra-ja: cannot write " << path->string() << '\n';
}

}  // namespace vokra
