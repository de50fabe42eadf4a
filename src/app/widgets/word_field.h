#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace vokra {

// What the empty word field says. A typing mode that shows another text puts this one back when
// it ends.
inline const QString WORD_FIELD_PLACEHOLDER = QStringLiteral("ウクライナ語の単語を入力して Enter");

// The word field, with its placeholder. Its size hint is the room to show whole either
// placeholder, its own or the Cyrillic typing's hint.
QLineEdit* make_word_field(QWidget* parent);

// Ctrl+L and F6 anywhere in `window` move the focus to the field and select its text, as a
// browser's address bar does.
void install_word_field_keys(QWidget* window, QLineEdit* field);

}  // namespace vokra
