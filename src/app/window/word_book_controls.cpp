/*
 * Keeps the star button, the book button and a list dialog built on first use in step with the
 * shown visit and with what the history store allows. Clicks become requests to parts_.history,
 * whose callbacks repaint the star or refill the list. An answer may come after the user has moved
 * on, so the star's callbacks carry the key of the visit they were asked for. add_star() has to
 * run before follow() or toggle(), which lead to unchecked uses of star_.
 */
#include "app/window/word_book_controls.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/widgets/dialogs.h"
#include "app/widgets/entry_list_dialog.h"
#include "app/widgets/row_layout.h"
#include "app/widgets/symbol_button.h"
#include "app/widgets/ui_style.h"
#include "app/window/dictionary_box.h"
#include "app/window/history_controls.h"
#include "app/window/list_rows.h"
#include "app/window/store_gate.h"
#include "app/window/window_context.h"
#include "core/local_time.h"
#include "history/book_export.h"
#include "lookup/history_client.h"
#include "lookup/result_key.h"
#include "lookup/write_failure.h"

namespace vokra {

namespace {

constexpr const char* STAR_TIP = "単語帳に入れる／外す";
constexpr const char* LIST_TIP = "単語帳の一覧と書き出し";

}  // namespace

WordBookControls::WordBookControls(WindowContext& context, Parts parts)
    : QObject(context.window), context_(context), parts_(parts) {}

QToolButton* WordBookControls::add_star(QHBoxLayout* row) {
    star_ = new SymbolButton(context_.window, "☆", "star_btn", STAR_TIP, context_.style);
    connect(star_, &QToolButton::clicked, this, [this] { toggle(); });
    add_spaced(row, star_, 0, 0);
    return star_;
}

void WordBookControls::add_list_button(QHBoxLayout* row) {
    book_btn_ = new QPushButton("単語帳", context_.window);
    book_btn_->setObjectName("book_btn");
    book_btn_->setToolTip(LIST_TIP);
    connect(book_btn_, &QPushButton::clicked, this, [this] { show_list(); });
    add_spaced(row, book_btn_, 4, 12);
    parts_.history.watch_use([this](const StoreUse&) { follow_store(); });
}

// The star needs a writable store, while the list and the exports need only a readable one; a
// store that can be read but not written leaves those usable.
void WordBookControls::follow_store() {
    const StoreUse& use = parts_.history.use();
    const Visit* current = parts_.trail.trail().current();
    gate_on_store(star_, use.writable, STAR_TIP, use.why);
    // Placed after the gate so that it has the last word: with no visit shown there is nothing to
    // put in, even in a writable store.
    if (star_ && !current) star_->setEnabled(false);
    gate_on_store(book_btn_, use.readable, LIST_TIP, use.why);
    // The export buttons are made together with the dialog, so their pointers are null until list_
    // is set.
    if (!list_) return;
    gate_on_store(tsv_btn_, use.readable, QString(), use.why);
    gate_on_store(csv_btn_, use.readable, QString(), use.why);
    list_->set_removable(use.writable, QString::fromStdString(use.why));
}

void WordBookControls::mark(const std::string& key, bool in_book) {
    const Visit* current = parts_.trail.trail().current();
    if (!current || current->key != key) return;  // moved on since the store was asked
    in_book_ = in_book;
    star_->setText(in_book ? "★" : "☆");
}

// Empties the star at once and fills it only when the store answers for this same visit. Without
// the reset, the previous word's star would stay during the wait, or for good when the store is
// not writable.
void WordBookControls::follow(const Visit* current) {
    follow_store();
    in_book_ = false;
    star_->setText("☆");
    if (!current || !parts_.history.use().writable) return;
    parts_.history.in_book(current->word, current->dict,
                           [this, key = current->key](bool in_book) { mark(key, in_book); });
}

void WordBookControls::toggle() {
    const Visit* current = parts_.trail.trail().current();
    // Without rows while they are read from the store, a moment after back or forward.
    if (!current || !current->rows || !parts_.history.use().writable) return;
    parts_.history.set_in_book({{current->word, current->dict, now_seconds(), "", ResultSource::Search}, *current->rows},
                               !in_book_, [this, key = current->key](bool in_book) {
                                   mark(key, in_book);
                                   // Done even when mark() ignored the answer, because the book's
                                   // entries do not depend on which visit is shown.
                                   if (list_) refresh_list();
                               });
}

void WordBookControls::show_list() {
    if (!parts_.history.use().readable) {
        context_.set_status(parts_.history.use().why);
        return;
    }
    if (!list_) {
        list_ = new EntryListDialog(
            context_.window, "単語帳", {"単語", "辞書", "追加日時"},
            {[this](std::int64_t id) {
                 // Only the id arrives here, so the book is read again to get the entry's rows; an
                 // id no longer in it opens nothing.
                 parts_.history.book([this, id](std::vector<BookEntry> book) {
                     for (BookEntry& entry : book) {
                         // The id is compared first, so the question about dropping an edit comes
                         // up only for the chosen entry.
                         if (entry.id != id || !parts_.edit.may_drop_edit("単語帳", "破棄して表示しますか？")) continue;
                         Visit visit{entry.word, entry.dict, edit_key(entry.word, entry.dict), entry.added,
                                     std::make_shared<const std::vector<ResultRow>>(std::move(entry.rows))};
                         // Built before the call below, which moves the visit away and with it the
                         // word used here.
                         const std::string status = "「" + visit.word + "」単語帳から表示（" + local_minutes(visit.time) + "）";
                         parts_.trail.show_visit(std::move(visit), status, true);
                     }
                 });
             },
             [this](std::vector<std::int64_t> ids) {
                 parts_.history.remove_from_book(std::move(ids), [this] {
                     refresh_list();
                     // The shown word may be among those removed, so its star is asked for again.
                     follow(parts_.trail.trail().current());
                 });
             },
             nullptr});
        list_->setObjectName("word_book");
        tsv_btn_ = list_->add_button("TSVで書き出す", [this] { export_book(true); });
        csv_btn_ = list_->add_button("CSVで書き出す", [this] { export_book(false); });
        // Earlier calls returned before reaching the dialog's controls, so the new buttons and the
        // removal setting get their state now.
        follow_store();
    }
    refresh_list();
    list_->present();
}

// Needs list_ to be set, since the callback uses it unchecked: show_list() creates it first and
// toggle() tests it.
void WordBookControls::refresh_list() {
    parts_.history.book([this](std::vector<BookEntry> book) {
        std::vector<ListRow> rows;
        for (const BookEntry& entry : book) rows.push_back(entry_row(entry.id, entry.word, entry.dict, entry.added, parts_.dicts));
        list_->set_rows(rows);
    });
}

void WordBookControls::export_book(bool tsv) {
    const auto path = context_.dialogs->save_file({"単語帳を書き出す",
                                                   context_.export_folder / (tsv ? "vokra_wordbook.tsv" : "vokra_wordbook.csv"),
                                                   tsv ? "TSV (*.tsv *.txt)" : "CSV (*.csv)", tsv ? ".tsv" : ".csv"});
    if (!path) return;
    // Remembered before the export runs, so the next dialog starts in this folder even if the
    // writing fails.
    context_.export_folder = path->parent_path();
    // Both formats have to fit one signature that takes only the entries, so the CSV variant
    // carries its labels in the lambda.
    std::function<std::string(const std::vector<BookEntry>&)> render = book_tsv;
    // The labels as the list shows them now: the export runs on the store's thread.
    if (!tsv) render = [labels = parts_.dicts.labels()](const std::vector<BookEntry>& book) { return book_csv(book, labels); };
    // The path is copied into the callback because the local one is gone once this method returns.
    parts_.history.export_book(*path, std::move(render), [this, path = *path](int error) {
        if (error == 0) {
            context_.set_status("単語帳を書き出しました: " + path.string());
        } else {
            context_.dialogs->error("単語帳", export_failure_text(path, error));
        }
    });
}

}  // namespace vokra
