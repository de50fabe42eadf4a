/*
 * Makes the word field and the shortcuts that lead to it. The field's width hint is measured from
 * both placeholder texts rather than from the one it shows, so switching between them leaves the
 * layout alone.
 */
#include "app/widgets/word_field.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

#include <algorithm>

#include "app/widgets/char_width.h"
#include "app/widgets/cyrillic_field_filter.h"

namespace vokra {

namespace {

class WordField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // Both, so that the field keeps its width when the typing mode changes its placeholder.
    QSize sizeHint() const override {
        // The base hint is the lower bound for the width and alone sets the height.
        QSize hint = QLineEdit::sizeHint();
        for (const QString& text : {WORD_FIELD_PLACEHOLDER, QString(CyrillicFieldFilter::PLACEHOLDER)}) {
            hint.setWidth(std::max(hint.width(), width_showing(*this, text)));
        }
        return hint;
    }
};

}  // namespace

QLineEdit* make_word_field(QWidget* parent) {
    auto* field = new WordField(parent);
    field->setObjectName("entry");
    field->setPlaceholderText(WORD_FIELD_PLACEHOLDER);
    return field;
}

void install_word_field_keys(QWidget* window, QLineEdit* field) {
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)}) {
        auto* shortcut = new QShortcut(keys, window);
        // The shortcut belongs to the window, but the field is the connection's context: once the
        // field is destroyed, the key no longer calls the lambda that holds its pointer.
        QObject::connect(shortcut, &QShortcut::activated, field, [field] {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
        });
    }
}

}  // namespace vokra
