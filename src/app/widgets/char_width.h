#pragma once

class QLineEdit;
class QString;
class QWidget;

namespace vokra {

// Whether a control's width is its characters' alone, or its size hint where that is wider.
enum class WidthFit { Exact, OrSizeHint };

// Fixes the width of a text entry, drop-down list or button to `chars` average characters of
// its own font, plus the frame that its style draws around the text. With `least_chars`, the
// control may shrink to that many where its row is short of room.
void set_width_in_chars(QWidget* control, int chars, WidthFit fit = WidthFit::Exact, int least_chars = 0);

// The width at which `edit` shows `text` whole in its own font, frame included.
int width_showing(const QLineEdit& edit, const QString& text);

}  // namespace vokra
