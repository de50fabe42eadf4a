/*
 * Speaks a text on request and puts failures on the status line. The button, the shortcut and the
 * context menu all end in speak(), which builds the narrator on its first call, keeps the text and
 * request number, and returns while the narrator's thread works. Reports come back through the
 * window's queue to on_report(), which compares them with the latest request number. The word
 * field, the view and the queue come from the shared context, so the first two must exist before
 * add_button() and install() run.
 */
#include "app/window/speak_control.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTextCursor>
#include <QToolButton>

#include "app/run/gui_queue.h"
#include "app/view/result_view.h"
#include "app/widgets/row_layout.h"
#include "app/widgets/symbol_button.h"
#include "app/widgets/ui_style.h"
#include "app/window/window_context.h"
#include "core/whitespace.h"
#include "speech/narrator.h"
#include "speech/sound_output.h"
#include "speech/speaker.h"

namespace vokra {
namespace {

// No output at all: the reason the status line gives.
class MissingOutput : public SoundOutput {
public:
    // The int parameter is ignored, and no stream is ever returned, only the exception.
    std::unique_ptr<SoundStream> open(int) override { throw SoundError("音声出力がありません"); }
};

std::string trimmed(const QString& text) {
    // A selection across paragraphs holds U+2029 between them.
    QString plain = text;
    // Both separators become '\n', so that the text handed on has ordinary line breaks; those at
    // either end go with the trimming.
    plain.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    return plain.trimmed().toStdString();
}

}  // namespace

SpeakControl::SpeakControl(WindowContext& context, const Shown& shown, SpeechParts parts)
    : QObject(context.window), context_(context), shown_(shown), parts_(std::move(parts)) {
    // From here on parts_.output is not null, so speak() can hand it to the narrator without a
    // check.
    if (!parts_.output) parts_.output = std::make_shared<MissingOutput>();
}

// The narrator's thread ends here, before the window's queue closes.
SpeakControl::~SpeakControl() = default;

QToolButton* SpeakControl::add_button(QHBoxLayout* row) {
    const std::string tip = std::string("読み上げる（") + SHORTCUT + "）";
    button_ = new SymbolButton(context_.window, "♪", "speak_btn", tip.c_str(), context_.style);
    connect(button_, &QToolButton::clicked, this, [this] { speak_word(); });
    // Typing updates the button by itself. A change of shown_.word sends no signal, as Shown is a
    // plain struct, so refresh() has to be called after it.
    connect(context_.entry, &QLineEdit::textChanged, this, [this] { refresh(); });
    add_spaced(row, button_, 0, 0);
    refresh();
    return button_;
}

void SpeakControl::install() {
    auto* shortcut = new QShortcut(QKeySequence(SHORTCUT), context_.window);
    connect(shortcut, &QShortcut::activated, this, [this] { speak_word(); });
    context_.view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(context_.view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = view_menu(pos);
        // popup() returns at once, so the menu must outlive this handler and is deleted when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(context_.view->viewport()->mapToGlobal(pos));
    });
}

std::string SpeakControl::word_to_say() const {
    const std::string typed = context_.entry->text().toStdString();
    // A field of blanks counts as empty. Otherwise the typed text is returned untrimmed, and the
    // result may still be blank when no word is shown, so callers check it.
    return is_blank(typed) ? shown_.word : typed;
}

void SpeakControl::refresh() {
    // Does nothing before add_button() has made the button.
    if (button_) button_->setEnabled(!is_blank(word_to_say()));
}

void SpeakControl::speak_word() {
    const std::string word = word_to_say();
    if (!is_blank(word)) speak(word);
}

QMenu* SpeakControl::view_menu(const QPoint& pos) {
    QMenu* menu = context_.view->createStandardContextMenu(pos);
    menu->addSeparator();
    QAction* read = menu->addAction("読み上げ");
    read->setObjectName("speak_action");
    // `pos` is captured by value, because the action fires after this function has returned.
    connect(read, &QAction::triggered, this, [this, pos] { speak_view_at(pos); });
    return menu;
}

void SpeakControl::speak_view_at(const QPoint& pos) {
    const QTextCursor selection = context_.view->textCursor();
    // A selection wins even when the click was elsewhere in the view.
    if (selection.hasSelection()) {
        speak(trimmed(selection.selectedText()));
        return;
    }
    // cursorForPosition() returns a separate cursor, so selecting the word with it leaves the
    // user's visible selection alone.
    QTextCursor word = context_.view->cursorForPosition(pos);
    word.select(QTextCursor::WordUnderCursor);
    const std::string text = trimmed(word.selectedText());
    if (!text.empty()) speak(text);
}

void SpeakControl::prepare() {
    if (!parts_.speaker) parts_.speaker = std::make_shared<Speaker>();
}

void SpeakControl::speak(const std::string& text) {
    if (!narrator_) {
        prepare();
        // The narrator's reports come from its thread and reach the window through its queue.
        narrator_ = std::make_unique<Narrator>(parts_.speaker, parts_.output,
                                               [queue = context_.queue, this](const NarrationReport& report) {
                                                   // The posted task takes its own copy of the report,
                                                   // since the reference need not last until the GUI
                                                   // thread runs it.
                                                   queue->post([this, report] { on_report(report); });
                                               });
    }
    last_text_ = text;
    last_request_ = narrator_->say(text);
}

void SpeakControl::on_report(const NarrationReport& report) {
    // A newer request makes older reports stale: with last_request_ at 5, a late failure of
    // request 4 is dropped and cannot overwrite the status line.
    if (report.request != last_request_) return;
    if (report.end == NarrationReport::End::failed) context_.set_status("音声を再生できません（" + report.reason + "）");
    if (report.end == NarrationReport::End::nothing_to_say) context_.set_status("読み上げるウクライナ語がありません");
}

}  // namespace vokra
