// History: the session's back and forward, completion from the store, the stored list and the
// answers without the network.
#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

#include "app/run/gui_queue.h"
#include "app/widgets/entry_list_dialog.h"
#include "app/widgets/history_bindings.h"
#include "lookup/history_client.h"
#include "app/window/main_window.h"
#include "lookup/result_key.h"
#include "app/widgets/return_key.h"
#include "app/widgets/row_layout.h"
#include "lookup/search_status.h"
#include "history/book_export.h"

namespace vokra {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The parent given to the constructor owns the button, so nobody deletes it by hand. The object
// name is how the widget can be found from outside.
template <typename Button>
Button* button(QWidget* parent, const char* text, const char* name, const char* tip) {
    auto* made = new Button(parent);
    made->setText(text);
    made->setObjectName(name);
    made->setToolTip(tip);
    return made;
}

// A square button for one symbol, so that the top row keeps its room for the word field and the
// dictionaries; in the focus chain like the other controls.
class SymbolButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // The width is cut to the height but never raised to it: a hint of 40 by 28 becomes 28 by 28,
    // while 20 by 28 stays as it is.
    QSize sizeHint() const override {
        const QSize hint = QToolButton::sizeHint();
        return {std::min(hint.width(), hint.height()), hint.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QToolButton* tool_button(QWidget* parent, const char* text, const char* name, const char* tip) {
    auto* made = button<SymbolButton>(parent, text, name, tip);
    // QToolButton by itself takes focus by Tab only; this adds focus by click.
    made->setFocusPolicy(Qt::StrongFocus);
    return made;
}

std::string shown_from_history_status(const Visit& visit) {
    return "「" + visit.word + "」履歴から表示（" + local_minutes(visit.time) + "）";
}

// The key is rebuilt with edit_key, the function that corrections_step uses, so a correction saved
// on a result from the history is found by a later search for the same word and dictionary.
Visit visit_of(const StoredResult& stored) {
    return {stored.entry.word, stored.entry.dict, edit_key(stored.entry.word, stored.entry.dict), stored.entry.time,
            std::make_shared<const std::vector<ResultRow>>(stored.rows)};
}

}  // namespace

// Creates the buttons without connecting them. connect_history does that, so this and build_star
// must run before it.
void MainWindow::build_nav_buttons(QHBoxLayout* row) {
    back_btn_ = tool_button(this, "←", "back_btn", "戻る（Alt+←）");
    forward_btn_ = tool_button(this, "→", "forward_btn", "進む（Alt+→）");
    add_spaced(row, back_btn_, 0, 0);
    add_spaced(row, forward_btn_, 0, 4);
}

void MainWindow::build_star(QHBoxLayout* row) {
    star_btn_ = tool_button(this, "☆", "star_btn", "単語帳に入れる／外す");
    add_spaced(row, star_btn_, 0, 0);
}

void MainWindow::build_list_buttons(QHBoxLayout* row) {
    auto* history = button<QPushButton>(this, "履歴", "history_btn", "履歴の一覧（Ctrl+H）");
    connect(history, &QPushButton::clicked, this, [this] { show_history_list(); });
    add_spaced(row, history, 4, 4);
    auto* book = button<QPushButton>(this, "単語帳", "book_btn", "単語帳の一覧と書き出し");
    connect(book, &QPushButton::clicked, this, [this] { show_word_book(); });
    add_spaced(row, book, 4, 12);
}

// Needs the back, forward and star buttons and the word field to exist. The client is created
// first because the bindings below, and the refresh at the end, reach history_.
void MainWindow::connect_history() {
    history_ = std::make_unique<HistoryClient>(paths_.history, gui_queue_, [this](const std::string& text) { set_status(text); });
    connect(back_btn_, &QToolButton::clicked, this, [this] { go_back(); });
    connect(forward_btn_, &QToolButton::clicked, this, [this] { go_forward(); });
    connect(star_btn_, &QToolButton::clicked, this, [this] { toggle_word_book(); });
    install_history_bindings(this, {[this] { go_back(); }, [this] { go_forward(); }, [this] { show_history_list(); }});

    completions_ = new QStringListModel(this);
    completer_ = new QCompleter(completions_, this);
    completer_->setObjectName("completer");
    // The store matches the prefix, folding case as the result key does; the list then filters
    // the same way, and nothing in it is chosen until the user moves into it.
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    entry_->setCompleter(completer_);
    // Return in the open list searches too: the chosen word, or what was typed when none is.
    on_return_key(completer_->popup(), [this] {
        const QModelIndex chosen = completer_->popup()->currentIndex();
        // With no row chosen the field keeps what was typed, and run_search reads the field in
        // both cases.
        if (chosen.isValid()) entry_->setText(chosen.data().toString());
        completer_->popup()->hide();
        run_search();
    });
    // textEdited is emitted for the user's typing but not for setText, so a word put into the
    // field by show_visit or look_up opens no completion list.
    connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) { ask_completions(text); });
    refresh_history_controls();
}

// The answer arrives through a callback, so the text that was asked for travels with it and is
// compared with the field before the list is touched.
void MainWindow::ask_completions(const QString& text) {
    history_->completions(text.toStdString(), [this, text](std::vector<std::string> words) {
        if (entry_->text() != text) return;  // typed on since: a newer answer is on its way
        QStringList list;
        for (const std::string& word : words) list.push_back(q(word));
        completions_->setStringList(list);
        // A list that holds just the typed text offers nothing: with "run" in the field and "run"
        // as the sole match, the popup is hidden.
        if (list.isEmpty() || (list.size() == 1 && list.front() == text)) {
            completer_->popup()->hide();
        } else {
            completer_->setCompletionPrefix(text);
            completer_->complete();
        }
    });
}

// Enters a result in both the stored history and the session's trail. The record call comes first
// because the push moves the visit away.
void MainWindow::result_shown(Visit visit, ResultSource source, const std::string& engine) {
    history_->record({{visit.word, visit.dict, visit.time, engine, source}, {}}, visit.rows);
    trail_.push(std::move(visit));
    refresh_history_controls();
}

// Shows a visit again without calling record, so moving about adds nothing to the stored history.
// new_visit is false for back and forward, whose visit is already on the trail, and true for a
// result from the list or the offline answer, which is pushed as a new step.
void MainWindow::show_visit(Visit visit, std::string status, bool new_visit) {
    // Taken out beforehand, since the visit is moved into the callback within the same call and
    // the order in which arguments are evaluated is not fixed.
    auto rows = visit.rows;
    show_stored(std::move(rows), [this, visit = std::move(visit), status = std::move(status), new_visit]() mutable {
        shown_ = {visit.key, visit.word};
        entry_->setText(q(visit.word));
        set_status(status);
        if (new_visit) trail_.push(std::move(visit));
        refresh_history_controls();
    });
}

// The trail is checked before the question, so the user is not asked when there is nowhere to go,
// and its position changes only after the user agrees. show_visit takes a copy of the visit, so
// the pointer need not outlive this call.
void MainWindow::go_back() {
    if (!trail_.can_go_back() || !leave_edit_mode("履歴", "破棄して移動しますか？")) return;
    const Visit* visit = trail_.back();
    show_visit(*visit, shown_from_history_status(*visit), false);
    // Updates the buttons at once; show_visit refreshes them again when the document is ready.
    refresh_history_controls();
}

void MainWindow::go_forward() {
    if (!trail_.can_go_forward() || !leave_edit_mode("履歴", "破棄して移動しますか？")) return;
    const Visit* visit = trail_.forward();
    show_visit(*visit, shown_from_history_status(*visit), false);
    refresh_history_controls();
}

// Answers a failed search with the newest stored result for the word and dictionary. If none is
// stored the callback returns without touching the view.
void MainWindow::answer_offline(std::uint64_t run, const std::string& word, const std::optional<std::string>& dict,
                                const std::string& key, const std::string& kind, const std::string& message) {
    // Remembered to compare when the store answers. If run 7 fails and the user goes back before
    // then, show_stored raises runs_started_ to 8 and the stored answer is dropped.
    const std::uint64_t views = views_shown_;
    history_->latest(word, dict, [=, this](std::optional<StoredResult> stored) {
        // Only while nothing newer has started or been shown: it has taken over otherwise.
        if (!stored || runs_started_ != run || views_shown_ != views) return;
        // The old view may have been edited while the search was running, so the question is put
        // here again although corrections_step put it at the start.
        if (!leave_edit_mode("検索", "破棄して表示しますか？")) return;
        Visit visit{word, dict, key, stored->entry.time, std::make_shared<const std::vector<ResultRow>>(std::move(stored->rows))};
        const std::string status = "オフライン: " + local_minutes(visit.time) + " に保存した結果を表示しています（" +
                                   kind + ": " + message + "）";
        show_visit(std::move(visit), status, true);
    });
}

// Follows the trail's position. The star is drawn empty first and filled when the store answers,
// so it does not keep the previous word's mark in the meantime.
void MainWindow::refresh_history_controls() {
    back_btn_->setEnabled(trail_.can_go_back());
    forward_btn_->setEnabled(trail_.can_go_forward());
    const Visit* current = trail_.current();
    star_btn_->setEnabled(current != nullptr);
    star_btn_->setText("☆");
    if (!current) return;
    history_->in_book(current->word, current->dict, [this, key = current->key](bool in_book) {
        // The user may have moved to another visit before this answer came; comparing keys keeps
        // it off the wrong word.
        if (trail_.current() && trail_.current()->key == key) star_btn_->setText(in_book ? "★" : "☆");
    });
}

// A dictionary that is not in the current list is shown by its stored value, so old entries still
// get a readable column.
std::string MainWindow::dict_label(const std::optional<std::string>& dict) const {
    if (!dict) return "（既定）";
    for (const DictionaryEntry& pair : dict_values_) {
        if (pair.value == *dict) return pair.label;
    }
    return *dict;
}

// The dialog is created at the first call and kept; later calls refresh its rows and bring it
// forward.
void MainWindow::show_history_list() {
    if (!history_list_) {
        history_list_ = new EntryListDialog(
            this, "履歴", {"単語", "辞書", "日時"},
            {[this](std::int64_t id) {
                 history_->result(id, [this](std::optional<StoredResult> stored) {
                     // Without a stored result for the id the view is left alone.
                     if (!stored || !leave_edit_mode("履歴", "破棄して表示しますか？")) return;
                     Visit visit = visit_of(*stored);
                     const std::string status = shown_from_history_status(visit);
                     show_visit(std::move(visit), status, true);
                 });
             },
             [this](std::vector<std::int64_t> ids) { history_->remove(std::move(ids), [this] { refresh_history_list(); }); },
             [this](const QString&) { refresh_history_list(); }});
        history_list_->setObjectName("history_list");
        history_list_->add_button("すべて消去", [this] {
            // What is cleared is the stored history. trail_ is not touched here, so back and
            // forward keep their visits.
            if (!dialogs_->ask("すべて消去", "履歴をすべて消去しますか？（単語帳は残ります）")) return;
            history_->clear([this] { refresh_history_list(); });
        });
    }
    refresh_history_list();
    history_list_->show();
    history_list_->raise();
    history_list_->activateWindow();
}

// Reads the filter from the dialog, so history_list_ must exist. Opening the list, removing
// entries, clearing and editing the filter all end here, which keeps the rows in step with the
// store.
void MainWindow::refresh_history_list() {
    history_->entries(history_list_->filter_text().toStdString(), [this](std::vector<HistoryEntry> entries) {
        std::vector<ListRow> rows;
        for (const HistoryEntry& entry : entries) {
            rows.push_back({entry.id, {q(entry.word), q(dict_label(entry.dict)), q(local_minutes(entry.time))}});
        }
        history_list_->set_rows(rows);
    });
}

void MainWindow::look_up(const std::string& word) {
    // Clears the minimised bit and leaves the others, so a maximised window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // Named with its class to tell it from the overload that shows a document.
    QWidget::show();
    raise();
    activateWindow();
    if (word.empty()) return;
    entry_->setText(q(word));
    run_search();
}

}  // namespace vokra
