#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>

#include "app/view/view_colours.h"

namespace vokra {

// Each named style marks the text that carries it with a property of its own, so that the
// view's text can be read back with the boundaries of both styles.
inline constexpr int HEAD_STYLE = QTextFormat::UserProperty;
inline constexpr int JA_STYLE = QTextFormat::UserProperty + 1;
// A line separator that the result's own text holds, unlike those that end the view's rows.
inline constexpr int OWN_LINE_SEPARATOR = QTextFormat::UserProperty + 2;

// The character format of text that carries "head", "ja", both or neither, in the colours
// given. "ja" is defined after "head" and wins where both set something: Japanese heading text
// is bold and in the colour of "ja".
QTextCharFormat style_format(bool head, bool ja, const ViewColours& colours);

// The extra space above and below a line that carries "head".
QTextBlockFormat head_block_format();

}  // namespace vokra
