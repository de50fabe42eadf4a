/*
 * Ties the session's trail of results and the history store to the window. record() puts a new
 * result on the trail and in the store, and go() steps along the trail, taking the rows from the
 * store when the trail no longer has them. Results come back on screen through SearchRuns, and the
 * word field, status and buttons follow in its callbacks. Store answers arrive through callbacks
 * too, so they are matched by serial or by the field's text before they are used.
 * add_nav_buttons() must come before anything that calls refresh(), add_completion() included.
 */
#include "app/window/history_controls.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

#include "app/widgets/dialogs.h"
#include "app/widgets/entry_list_dialog.h"
#include "app/widgets/history_bindings.h"
#include "app/widgets/return_key.h"
#include "app/widgets/row_layout.h"
#include "app/widgets/symbol_button.h"
#include "app/widgets/ui_style.h"
#include "app/window/list_rows.h"
#include "app/window/search_runs.h"
#include "app/window/store_gate.h"
#include "app/window/window_context.h"
#include "core/free_elsewhere.h"
#include "core/local_time.h"
#include "lookup/history_client.h"
#include "lookup/result_key.h"
#include "lookup/search_status.h"
#include "lookup/search_word.h"

namespace vokra {

namespace {

std::string shown_from_history_status(const Visit& visit) {
    return "「" + visit.word + "」履歴から表示（" + local_minutes(visit.time) + "）";
}

const QString LIST_TIP = "履歴の一覧（Ctrl+H）";

// An entry opened from the list is in the store already, so its id goes in at once; a fresh search
// gets its id later, in record().
Visit visit_of(const StoredResult& stored) {
    return {stored.entry.word, stored.entry.dict, edit_key(stored.entry.word, stored.entry.dict), stored.entry.time,
            std::make_shared<const std::vector<ResultRow>>(stored.rows), stored.entry.id};
}

}  // namespace

// Rows that the trail releases are moved straight on to free_elsewhere, so no reference to them
// stays here.
HistoryControls::HistoryControls(WindowContext& context, Parts parts)
    : QObject(context.window),
      context_(context),
      parts_(parts),
      trail_(SessionTrail::KEPT_UNSTORED, [](SessionTrail::Released rows) { free_elsewhere(std::move(rows)); }) {}

std::pair<QToolButton*, QToolButton*> HistoryControls::add_nav_buttons(QHBoxLayout* row) {
    QWidget* window = context_.window;
    back_btn_ = new SymbolButton(window, "←", "back_btn", "戻る（Alt+←）", context_.style);
    forward_btn_ = new SymbolButton(window, "→", "forward_btn", "進む（Alt+→）", context_.style);
    add_spaced(row, back_btn_, 0, 0);
    add_spaced(row, forward_btn_, 0, 4);
    connect(back_btn_, &QToolButton::clicked, this, [this] { go_back(); });
    connect(forward_btn_, &QToolButton::clicked, this, [this] { go_forward(); });
    // The same three actions as the buttons. Since Control+H does not go through the list button,
    // show_list() checks the store for itself.
    install_history_bindings(window, {[this] { go_back(); }, [this] { go_forward(); }, [this] { show_list(); }});
    return {back_btn_, forward_btn_};
}

void HistoryControls::add_list_button(QHBoxLayout* row) {
    list_btn_ = new QPushButton("履歴", context_.window);
    list_btn_->setObjectName("history_btn");
    list_btn_->setToolTip(LIST_TIP);
    connect(list_btn_, &QPushButton::clicked, this, [this] { show_list(); });
    add_spaced(row, list_btn_, 4, 4);
    parts_.history.watch_use([this](const StoreUse&) { follow_store(); });
}

// Reading and writing are gated apart: the list can open on a store that is readable but not
// writable, and then removing and clearing are disabled. The dialog's controls do not exist before
// the first show_list(), which calls this again once it has made them.
void HistoryControls::follow_store() {
    const StoreUse& use = parts_.history.use();
    gate_on_store(list_btn_, use.readable, LIST_TIP, use.why);
    if (!list_) return;
    gate_on_store(clear_btn_, use.writable, QString(), use.why);
    list_->set_removable(use.writable, QString::fromStdString(use.why));
}

void HistoryControls::add_completion() {
    QLineEdit* entry = context_.entry;
    completions_ = new QStringListModel(this);
    completer_ = new QCompleter(completions_, this);
    completer_->setObjectName("completer");
    // The store matches the prefix, folding case as the result key does; the list then filters
    // the same way, and nothing in it is chosen until the user moves into it.
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    // The field's own completion works on its raw text; ask_completions() sets the prefix itself
    // before it opens the list.
    entry->setCompleter(completer_);
    // Return in the open list searches too: the chosen word, or what was typed when none is.
    on_return_key(completer_->popup(), [this, entry] {
        const QModelIndex chosen = completer_->popup()->currentIndex();
        // setText() does not emit textEdited, so taking over the chosen word asks the store for no
        // further completions.
        if (chosen.isValid()) entry->setText(chosen.data().toString());
        completer_->popup()->hide();
        parts_.runs.run_search();
    });
    connect(entry, &QLineEdit::textEdited, this, [this](const QString& text) { ask_completions(text); });
    // Gives the buttons their first state and tells the listener of the trail's current visit, so
    // on_moved() has to be called before this method.
    refresh();
}

void HistoryControls::ask_completions(const QString& text) {
    // Without stress marks, and never a whole page pasted into the field.
    const QString prefix = QString::fromStdString(search_word(text.toStdString()).text);
    // The raw text is kept beside the prefix because the answer is checked against the field,
    // which may still hold a stress mark that the prefix has lost.
    parts_.history.completions(prefix.toStdString(), [this, text, prefix](std::vector<std::string> words) {
        if (context_.entry->text() != text) return;  // typed on since: a newer answer is on its way
        QStringList list;
        for (const std::string& word : words) list.push_back(QString::fromStdString(word));
        completions_->setStringList(list);
        // A list that only repeats the prefix offers nothing. With the prefix "кіт", the answer
        // {"кіт"} closes the list, while {"кіт", "кітка"} opens it.
        if (list.isEmpty() || (list.size() == 1 && list.front() == prefix)) {
            completer_->popup()->hide();
        } else {
            // The list in the word field's size, whatever the text size is now.
            completer_->popup()->setFont(context_.entry->font());
            // Set by hand, since a stress mark in the typed text would keep the model's plain
            // words from matching.
            completer_->setCompletionPrefix(prefix);
            completer_->complete();
        }
    });
}

// The store record is built before the visit is moved into the trail, and the rows are shared by
// both, not copied. The store's id comes back later, when the user may already have stepped
// elsewhere, so the serial tells the trail which visit it belongs to. go() needs that id to load
// the rows again.
void HistoryControls::record(Visit visit, ResultSource source, const std::string& engine) {
    SearchRecord record{{visit.word, visit.dict, visit.time, engine, source}, {}};
    auto rows = visit.rows;
    const std::uint64_t serial = trail_.push(std::move(visit));
    parts_.history.record(std::move(record), std::move(rows),
                          [this, serial](std::int64_t id) { trail_.stored(serial, id); });
    refresh();
}

void HistoryControls::show_visit(Visit visit, std::string status, bool new_visit) {
    // Rows, key and word are copied out first, because the visit itself moves into the callback
    // below.
    auto rows = visit.rows;
    Shown record{visit.key, visit.word};
    parts_.runs.show_held(std::move(rows), std::move(record),
                          [this, visit = std::move(visit), status = std::move(status), new_visit]() mutable {
        context_.entry->setText(QString::fromStdString(visit.word));
        context_.set_status(status);
        // A step along the trail passes false: the visit is on the trail already and would be
        // added a second time.
        if (new_visit) trail_.push(std::move(visit));
        refresh();
    });
}

// The caller works out `can` before the step, and the step's result is used without a null check,
// so it must be true only when there is a visit to go to. The question comes before the step too:
// if the user keeps the edits, the trail has not moved.
void HistoryControls::go(const Visit* (SessionTrail::*step)(), bool can) {
    if (!can || !parts_.edit.may_drop_edit("履歴", "破棄して移動しますか？")) return;
    const Visit* visit = (trail_.*step)();
    if (visit->rows) {
        show_visit(*visit, shown_from_history_status(*visit), false);
    } else {
        // The store holds the rows that the trail let go.
        const std::uint64_t serial = visit->serial;
        const std::int64_t id = visit->stored_id;
        // The callbacks run later, when the visit pointer may no longer hold, so they capture the
        // serial and the id by value. An entry that the store no longer has is given on as null
        // rows.
        parts_.runs.show_loaded({
            [this, id](std::function<void(SearchRuns::HeldRows)> give) {
                parts_.history.result(id, [give](std::optional<StoredResult> stored) {
                    give(stored ? std::make_shared<const std::vector<ResultRow>>(std::move(stored->rows)) : nullptr);
                });
            },
            visit->beginning,
            {visit->key, visit->word},
            [this, serial] {
                const Visit& shown = *trail_.current();
                // The user may have stepped on while the rows were loading; a late result must not
                // put its word and status over the newer visit's.
                if (shown.serial != serial) return;
                context_.entry->setText(QString::fromStdString(shown.word));
                context_.set_status(shown_from_history_status(shown));
                refresh();
            },
            [this, serial](SearchRuns::HeldRows rows) { trail_.hold(serial, std::move(rows)); },
        });
    }
    // The trail has moved even if the rows are still loading, so the buttons and the listener
    // follow at once; the callbacks refresh again when the result shows.
    refresh();
}

void HistoryControls::go_back() { go(&SessionTrail::back, trail_.can_go_back()); }

void HistoryControls::go_forward() { go(&SessionTrail::forward, trail_.can_go_forward()); }

void HistoryControls::refresh() {
    back_btn_->setEnabled(trail_.can_go_back());
    forward_btn_->setEnabled(trail_.can_go_forward());
    if (moved_) moved_(trail_.current());
}

void HistoryControls::show_list() {
    if (!parts_.history.use().readable) {
        context_.set_status(parts_.history.use().why);
        return;
    }
    // Made at the first use and then kept, so a later call only fills it again and brings it up.
    if (!list_) {
        list_ = new EntryListDialog(
            context_.window, "履歴", {"単語", "辞書", "日時"},
            {[this](std::int64_t id) {
                 parts_.history.result(id, [this](std::optional<StoredResult> stored) {
                     // The question comes after the store's answer, so an entry that is gone asks
                     // nothing and leaves edit mode alone.
                     if (!stored || !parts_.edit.may_drop_edit("履歴", "破棄して表示しますか？")) return;
                     Visit visit = visit_of(*stored);
                     // Made before the call, since arguments have no fixed order of evaluation and
                     // the visit could be moved away first.
                     const std::string status = shown_from_history_status(visit);
                     show_visit(std::move(visit), status, true);
                 });
             },
             [this](std::vector<std::int64_t> ids) { parts_.history.remove(std::move(ids), [this] { refresh_list(); }); },
             [this](const QString&) { refresh_list(); }});
        list_->setObjectName("history_list");
        clear_btn_ = list_->add_button("すべて消去", [this] {
            if (!context_.dialogs->ask("すべて消去", "履歴をすべて消去しますか？（単語帳は残ります）", DefaultAnswer::No)) return;
            parts_.history.clear([this] { refresh_list(); });
        });
        // Has to follow add_button(), as it gates the clear button.
        follow_store();
    }
    refresh_list();
    list_->present();
}

// Needs the dialog, so it is called from show_list() and from the dialog's own actions. Removing
// and clearing call it from their callbacks, and each answer replaces the whole list.
void HistoryControls::refresh_list() {
    parts_.history.entries(list_->filter_text().toStdString(), [this](std::vector<HistoryEntry> entries) {
        std::vector<ListRow> rows;
        for (const HistoryEntry& entry : entries) rows.push_back(entry_row(entry.id, entry.word, entry.dict, entry.time, parts_.dicts));
        list_->set_rows(rows);
    });
}

}  // namespace vokra
