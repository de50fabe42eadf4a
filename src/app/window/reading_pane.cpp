/*
 * Turns a text that was pasted, typed, handed over or kept from the last start into a page of
 * clickable words, or offers it for editing. read() puts the text in waiting_, plan_when_ready()
 * gives it to the planner once the form dictionary is there, and planned() makes the answer plan_,
 * shows it and asks the history for the marks. The view names runs and sentences by index, and
 * these are looked up in plan_, so the two change together. add_button() and make_pane() have to
 * come before set_open(), which uses their widgets without a check.
 */
#include "app/window/reading_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/run/gui_queue.h"
#include "app/view/reading_view.h"
#include "app/view/result_view.h"
#include "app/view/view_colours.h"
#include "app/widgets/reading_editor.h"
#include "app/widgets/row_layout.h"
#include "app/window/forms_source.h"
#include "app/window/window_context.h"
#include "core/whitespace.h"
#include "lookup/history_client.h"
#include "reading/word_marks.h"

namespace vokra {

namespace {

// How long the place in the text stays unsaved while the reader scrolls.
constexpr int PLACE_SAVE_DELAY_MS = 1000;
// How often a text that came before the form dictionary asks for it again.
constexpr int FORMS_WAIT_MS = 100;

constexpr const char* EDITOR_PLACEHOLDER = "ここにウクライナ語の文章を貼り付けるか入力して「読む」を押します";

}  // namespace

ReadingPane::ReadingPane(WindowContext& context, Parts parts)
    : QObject(context.window),
      context_(context),
      parts_(std::move(parts)),
      planner_(context.queue, [this](std::optional<ReadingPlan> plan) { planned(std::move(plan)); }) {}

QPushButton* ReadingPane::add_button(QHBoxLayout* row) {
    button_ = new QPushButton("文章を読む", context_.window);
    button_->setObjectName("read_button");
    button_->setCheckable(true);
    const QKeySequence keys(SHORTCUT);
    button_->setToolTip("文章の単語をクリックして調べる（" + keys.toString(QKeySequence::NativeText) + "）");
    // toggled and not clicked, so that a click, the shortcut's toggle() and a setChecked() from
    // set_open() end in the same place.
    connect(button_, &QPushButton::toggled, this, [this](bool open) { set_open(open); });
    auto* shortcut = new QShortcut(keys, context_.window);
    connect(shortcut, &QShortcut::activated, this, [this] { button_->toggle(); });
    add_spaced(row, button_, 4, 4);
    return button_;
}

QWidget* ReadingPane::make_pane(QWidget* parent) {
    pane_ = new QWidget(parent);
    pane_->setObjectName("reading_pane");
    auto* column = new QVBoxLayout(pane_);
    // Apart from the result beside it, whose forms line stands level with the pane's buttons.
    column->setContentsMargins(0, 0, 12, 0);
    auto* bar = new QHBoxLayout;
    auto* paste = new QPushButton("貼り付け", pane_);
    connect(paste, &QPushButton::clicked, this, [this] { read(QApplication::clipboard()->text().toStdString()); });
    edit_button_ = new QPushButton("編集", pane_);
    connect(edit_button_, &QPushButton::clicked, this, [this] {
        // The page on the stack decides what the button does: from the editor it reads the typed
        // text, from the view it goes back to editing.
        if (stack_->currentWidget() == editor_) {
            read(editor_->toPlainText().toStdString());
        } else {
            edit();
        }
    });
    book_button_ = new QPushButton("単語帳に追加", pane_);
    book_button_->setObjectName("reading_book_button");
    book_button_->setToolTip("この文章の調べた単語をすべて単語帳に入れる");
    book_button_->setEnabled(false);
    connect(book_button_, &QPushButton::clicked, this, [this] { add_to_book(); });
    count_ = new QLabel(pane_);
    count_->setObjectName("unseen_count");
    for (QWidget* control : {static_cast<QWidget*>(paste), static_cast<QWidget*>(edit_button_),
                             static_cast<QWidget*>(book_button_)}) {
        bar->addWidget(control);
    }
    bar->addStretch(1);
    bar->addWidget(count_);
    column->addLayout(bar);

    stack_ = new QStackedWidget(pane_);
    view_ = new ReadingView(stack_);
    view_->on_replies({[this](std::size_t run) {
                           // Taken from plan_ at the time of the click. The span is in bytes with
                           // its end excluded: 10 to 22 gives 12 bytes, which is six Cyrillic
                           // letters in UTF-8.
                           const TextSpan span = plan_->runs[run].span;
                           parts_.look_up(plan_->text.substr(span.begin, span.end - span.begin));
                       },
                       [this](std::size_t sentence) { speak_sentence(sentence); }});
    editor_ = new ReadingEditor(stack_, [this] { context_.set_status(CUT_NOTICE); });
    editor_->setObjectName("reading_editor");
    editor_->setPlaceholderText(EDITOR_PLACEHOLDER);
    // The sentence of the current word, read aloud from the keyboard as from the context menu.
    auto* speak = new QShortcut(QKeySequence(SPEAK_SENTENCE), view_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(speak, &QShortcut::activated, this, [this] {
        if (const auto run = view_->current_run()) speak_sentence(plan_->runs[*run].sentence);
    });
    stack_->addWidget(view_);
    stack_->addWidget(editor_);
    column->addWidget(stack_, 1);

    place_timer_ = new QTimer(this);
    place_timer_->setSingleShot(true);
    place_timer_->setInterval(PLACE_SAVE_DELAY_MS);
    connect(place_timer_, &QTimer::timeout, this, [this] { keep_place(); });
    // Each move of the scroll bar starts the single shot afresh, so a long scroll ends in one
    // save: moves at 0, 400 and 900 ms save the place at 1900 ms.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, place_timer_, qOverload<>(&QTimer::start));
    // The pane's text follows the result's size and colours.
    context_.view->installEventFilter(this);
    view_->setFont(context_.view->font());
    editor_->setFont(context_.view->font());
    view_->set_link_colour(view_colours(context_.view->palette().color(QPalette::Base)).head);
    pane_->hide();
    parts_.history.reading([this](std::optional<SavedReading> saved) {
        // The answer may come after the user has brought a text of their own, which then wins.
        // Otherwise the saved text only fills the editor; it is planned when the pane is first
        // opened.
        if (!saved || plan_ || !waiting_.empty()) return;
        editor_->setPlainText(QString::fromStdString(saved->text));
        restore_at_ = static_cast<std::size_t>(saved->position);
        restored_ = true;
    });
    return pane_;
}

bool ReadingPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == context_.view && event->type() == QEvent::FontChange) {
        view_->setFont(context_.view->font());
        editor_->setFont(context_.view->font());
    }
    // False lets the result view handle its own font change as well.
    return false;
}

bool ReadingPane::is_open() const { return pane_ && pane_->isVisible(); }

void ReadingPane::set_open(bool open) {
    // setChecked() emits toggled, which calls this method again. The button and `open` agree by
    // then, so it goes no deeper than that one nested call.
    if (button_->isChecked() != open) button_->setChecked(open);
    pane_->setVisible(open);
    if (!open) {
        // Saved at once, without waiting for the timer.
        keep_place();
        return;
    }
    // The first opening plans the text that make_pane() got from the history. Clearing the flag
    // keeps this to one time.
    if (restored_ && !plan_) {
        restored_ = false;
        read(editor_->toPlainText().toStdString());
        return;
    }
    if (!plan_ && waiting_.empty()) {
        edit();
        return;
    }
    view_->setFocus();
}

void ReadingPane::open_with(std::string text) {
    // Cleared before the pane opens, or set_open() would start to plan the saved text ahead of
    // this one.
    restored_ = false;
    set_open(true);
    read(std::move(text));
}

void ReadingPane::read(std::string text) {
    // A newer text replaces one that still waits. An empty one makes plan_when_ready() return at
    // once, and what is on view stays.
    waiting_ = std::move(text);
    plan_when_ready();
}

void ReadingPane::plan_when_ready() {
    // Also ends spare timers: two texts read while the dictionary loads leave two timers running,
    // the first to find the dictionary plans the newer text, and the second finds nothing waiting.
    if (waiting_.empty()) return;
    std::shared_ptr<const FormsDictionary> forms = parts_.forms.dictionary();
    if (!forms) {
        if (parts_.forms.loading()) {
            QTimer::singleShot(FORMS_WAIT_MS, this, [this] { plan_when_ready(); });
        } else {
            context_.set_status("語形辞書を読み込めなかったため、文章を表示できません");
        }
        return;
    }
    count_->setText("…");
    planner_.plan(std::move(waiting_), std::move(forms));
    // A moved-from string may hold anything, and set_open() and the timers take an empty waiting_
    // to mean that no text waits.
    waiting_.clear();
}

void ReadingPane::planned(std::optional<ReadingPlan> plan) {
    if (!plan) {
        // What was on view stays: nothing of it is lost.
        context_.set_status(NOT_UTF8_NOTICE);
        // Takes away the "…" that plan_when_ready() put there.
        count_->clear();
        return;
    }
    if (plan->cut) context_.set_status(CUT_NOTICE);
    // A plan is replaced as a whole and not changed, so a marks request that still holds the old
    // one can go on using it, and comparing the pointers tells the two apart.
    plan_ = std::make_shared<const ReadingPlan>(std::move(*plan));
    view_->show_plan(plan_);
    stack_->setCurrentWidget(view_);
    edit_button_->setText("編集");
    // After show_plan(), as the place belongs to the text now in the view. The exchange leaves 0,
    // so the next text does not jump to the saved place.
    if (restore_at_ > 0) view_->scroll_to_position(std::exchange(restore_at_, 0));
    if (is_open()) view_->setFocus();
    // The text once; the place as it moves.
    parts_.history.save_reading(plan_->text, static_cast<std::int64_t>(view_->position()));
    refresh_marks();
}

void ReadingPane::refresh_marks() {
    if (!plan_) return;
    marking_ = true;
    parts_.history.marks(plan_, [this, plan = plan_](ReadingMarks marks) {
        marking_ = false;
        // The marks are listed by the words of the plan they were asked for; on another plan they
        // would fall on the wrong words.
        if (plan != plan_) return;
        count_->setText(QString::fromStdString(unseen_label(marks.unseen)));
        // Open as soon as one word was looked up: 38 unseen of 40 enables it, 40 of 40 does not,
        // and neither does a text without words (0 of 0).
        book_button_->setEnabled(marks.unseen < plan_->words.size());
        view_->set_standings(std::move(marks.words));
    });
}

void ReadingPane::keep_place() {
    if (!plan_) return;
    parts_.history.save_reading_place(static_cast<std::int64_t>(view_->position()));
}

void ReadingPane::edit() {
    // Without a plan the editor keeps what it holds.
    if (plan_) editor_->setPlainText(QString::fromStdString(plan_->text));
    stack_->setCurrentWidget(editor_);
    edit_button_->setText("読む");
    editor_->setFocus();
}

void ReadingPane::add_to_book() {
    if (!plan_) return;
    // Each word with the sentence of its first use.
    std::vector<std::optional<std::size_t>> first_sentence(plan_->words.size());
    for (const ReadingRun& run : plan_->runs) {
        // run.word is an index only for a word's run. The first run to name a word sets its
        // sentence and later ones leave it: a word in sentences 2 and 5 keeps 2.
        if (run.is_word && !first_sentence[run.word]) first_sentence[run.word] = run.sentence;
    }
    std::vector<HistoryClient::BookCandidate> words;
    const std::vector<WordStanding>& standings = view_->standings();
    // Bounded by both lists, as the standings come from the view and not from the plan.
    for (std::size_t w = 0; w < plan_->words.size() && w < standings.size(); ++w) {
        if (!standings[w].looked_up || !first_sentence[w]) continue;
        std::vector<std::string> spellings = plan_->words[w].forms;
        // The key goes along with the forms, so that one word is one candidate under all its
        // spellings.
        spellings.push_back(plan_->words[w].key);
        words.push_back({std::move(spellings), trimmed_sentence(*first_sentence[w])});
    }
    parts_.history.add_looked_up_to_book(std::move(words), [this](int added) {
        context_.set_status(added > 0 ? "単語帳に " + std::to_string(added) + " 語を追加しました"
                                      : std::string("この文章の調べた単語は、すべて単語帳にあります"));
        // The book has changed, and with it the colours that the marks give the words.
        refresh_marks();
    });
}

void ReadingPane::speak_sentence(std::size_t sentence) {
    // With the stress that the history's results mark; espeak-ng's own for the other words.
    parts_.history.stressed(sentence_text(sentence), [this](std::string text) { parts_.speak(text); });
}

std::string ReadingPane::trimmed_sentence(std::size_t sentence) const {
    return std::string(trim(sentence_text(sentence)));
}

std::string ReadingPane::sentence_text(std::size_t sentence) const {
    const TextSpan span = plan_->sentences[sentence];
    return plan_->text.substr(span.begin, span.end - span.begin);
}

}  // namespace vokra
