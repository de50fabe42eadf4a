// The word book: marking the shown word, its list and its exports.
#include <QToolButton>

#include "app/entry_list_dialog.h"
#include "app/history_client.h"
#include "app/main_window.h"
#include "app/result_key.h"
#include "history/book_export.h"

namespace vokra {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The star's label is the state being toggled: while it shows ★ this takes the word out of the
// book, and with any other label it adds it. Does nothing while the trail has no current visit.
void MainWindow::toggle_word_book() {
    const Visit* current = trail_.current();
    if (!current) return;
    const bool add = star_btn_->text() != "★";
    // The reply may come after the window has moved on, so the key is captured by value and the
    // star changes only if the current visit still has it. The list, once created, is refreshed
    // either way.
    history_->set_in_book({{current->word, current->dict, now_seconds(), "", ResultSource::Search}, *current->rows}, add,
                          [this, key = current->key](bool in_book) {
                              if (trail_.current() && trail_.current()->key == key) star_btn_->setText(in_book ? "★" : "☆");
                              if (word_book_) refresh_word_book();
                          });
}

// The dialog is built on the first call and reused after that; each call asks for the rows again
// before raising it.
void MainWindow::show_word_book() {
    if (!word_book_) {
        word_book_ = new EntryListDialog(
            this, "単語帳", {"単語", "辞書", "追加日時"},
            {[this](std::int64_t id) {
                 history_->book([this, id](std::vector<BookEntry> book) {
                     for (BookEntry& entry : book) {
                         // The id is tested first, so leaving edit mode is only asked about for
                         // the chosen entry, and a refusal leaves the view as it is. An id no
                         // longer in the book matches nothing.
                         if (entry.id != id || !leave_edit_mode("単語帳", "破棄して表示しますか？")) continue;
                         Visit visit{entry.word, entry.dict, edit_key(entry.word, entry.dict), entry.added,
                                     std::make_shared<const std::vector<ResultRow>>(std::move(entry.rows))};
                         // Built before the visit is moved into show_visit, since it reads the
                         // visit's word and time.
                         const std::string status = "「" + visit.word + "」単語帳から表示（" + local_minutes(visit.time) + "）";
                         show_visit(std::move(visit), status, true);
                     }
                 });
             },
             [this](std::vector<std::int64_t> ids) {
                 history_->remove_from_book(std::move(ids), [this] {
                     refresh_word_book();
                     refresh_history_controls();
                 });
             },
             nullptr});
        word_book_->setObjectName("word_book");
        word_book_->add_button("TSVで書き出す", [this] { export_word_book(true); });
        word_book_->add_button("CSVで書き出す", [this] { export_word_book(false); });
    }
    refresh_word_book();
    word_book_->show();
    word_book_->raise();
    word_book_->activateWindow();
}

// Needs word_book_ to exist, because the reply fills it: toggle_word_book tests for it and
// show_word_book creates it first.
void MainWindow::refresh_word_book() {
    history_->book([this](std::vector<BookEntry> book) {
        std::vector<ListRow> rows;
        for (const BookEntry& entry : book) {
            rows.push_back({entry.id, {q(entry.word), q(dict_label(entry.dict)), q(local_minutes(entry.added))}});
        }
        word_book_->set_rows(rows);
    });
}

void MainWindow::export_word_book(bool tsv) {
    const auto path = dialogs_->save_file({"単語帳を書き出す", export_folder_ / (tsv ? "vokra_wordbook.tsv" : "vokra_wordbook.csv"),
                                           tsv ? "TSV (*.tsv *.txt)" : "CSV (*.csv)", tsv ? ".tsv" : ".csv"});
    if (!path) return;
    // Remembered before the write, so that the next dialog starts in this folder even when this
    // export fails.
    export_folder_ = path->parent_path();
    // The labels as the list shows them now: the export runs on the store's thread.
    DictLabels labels{{std::nullopt, dict_label(std::nullopt)}};
    for (const DictionaryEntry& pair : dict_values_) labels.emplace(pair.value, dict_label(pair.value));
    std::function<std::string(const std::vector<BookEntry>&)> render = book_tsv;
    // The closure takes the labels with it, since the local map ends with this call; the TSV form
    // uses none.
    if (!tsv) render = [labels = std::move(labels)](const std::vector<BookEntry>& book) { return book_csv(book, labels); };
    history_->export_book(*path, std::move(render), [this, path = *path](bool written) {
        if (written) {
            set_status("単語帳を書き出しました: " + path.string());
        } else {
            dialogs_->error("単語帳", "書き出せませんでした: " + path.string());
        }
    });
}

}  // namespace vokra
