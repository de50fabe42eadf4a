/*
 * Takes key presses in an event filter before the line edit sees them, asks CyrillicTyping what
 * each one changes, and applies that edit to the field. The typing run is the state everything
 * shares: a command key, an unhandled key or a change made elsewhere drops it. Edits made here
 * raise the same field signals as foreign ones, so applying_ tells the two apart.
 */
#include "app/widgets/cyrillic_field_filter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace vokra {

CyrillicFieldFilter::CyrillicFieldFilter(QLineEdit* field) : QObject(field), field_(field) {
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::cursorPositionChanged, this, [this] { end_run(); });
    connect(field_, &QLineEdit::textChanged, this, [this] { end_run(); });
}

void CyrillicFieldFilter::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    typing_.reset();
    if (on_) {
        placeholder_ = field_->placeholderText();
        field_->setPlaceholderText(PLACEHOLDER);
    } else {
        field_->setPlaceholderText(placeholder_);
    }
}

void CyrillicFieldFilter::end_run() {
    if (!applying_) typing_.reset();
}

// While the field's completion list is open, the list has the keyboard, and QCompleter hands the
// field its keys past the field's event filters: the list is watched as well, ahead of the completer.
void CyrillicFieldFilter::watch_completion_list() {
    // Looked up again at each key press in the field, since the completer can be set or replaced
    // after construction.
    QCompleter* completer = field_->completer();
    QWidget* list = completer ? completer->popup() : nullptr;
    if (list == completion_list_) return;
    if (completion_list_) completion_list_->removeEventFilter(this);
    completion_list_ = list;
    if (list) list->installEventFilter(this);
}

bool CyrillicFieldFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!on_ || event->type() != QEvent::KeyPress) return false;
    if (watched == field_) watch_completion_list();
    if (watched != field_ && (!completion_list_ || watched != completion_list_.data())) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    constexpr Qt::KeyboardModifiers COMMAND_MODIFIERS = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (key->modifiers() & COMMAND_MODIFIERS || field_->isReadOnly()) {
        typing_.reset();
        return false;
    }
    if (key->key() == Qt::Key_Backspace) {
        // With a selection, or no step of the run to take back, the field does its own Backspace.
        const auto edit = field_->hasSelectedText() ? std::nullopt : typing_.backspace();
        if (!edit) {
            typing_.reset();
            return false;
        }
        apply(*edit);
        return true;
    }
    const QList<uint> text = key->text().toUcs4();
    if (text.size() != 1 || !CyrillicTyping::is_table_key(text.front())) {
        typing_.reset();
        return false;
    }
    // Typing over a selection replaces it and starts a new run.
    if (field_->hasSelectedText()) {
        field_->del();
        typing_.reset();
    }
    // The key is taken even when it yields no edit, so the Latin letter never reaches the field.
    if (const auto edit = typing_.type(text.front())) apply(*edit);
    return true;
}

void CyrillicFieldFilter::apply(const TypingEdit& edit) {
    applying_ = true;
    // Erasing selects backwards and lets insert() replace the selection: erase 2 with an empty
    // insert selects two characters and deletes them.
    if (edit.erase > 0) field_->cursorBackward(true, static_cast<int>(edit.erase));
    if (!edit.insert.empty() || field_->hasSelectedText()) field_->insert(QString::fromStdString(edit.insert));
    applying_ = false;
}

}  // namespace vokra
