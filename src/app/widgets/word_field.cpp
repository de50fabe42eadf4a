#include "app/widgets/word_field.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

namespace vokra {

QLineEdit* make_word_field(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName("entry");
    field->setPlaceholderText(WORD_FIELD_PLACEHOLDER);
    return field;
}

void install_word_field_keys(QWidget* window, QLineEdit* field) {
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)}) {
        auto* shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, field, [field] {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
        });
    }
}

}  // namespace vokra
