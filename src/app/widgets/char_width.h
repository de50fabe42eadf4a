#pragma once

class QWidget;

namespace vokra {

// Fixes the width of a text entry, drop-down list or button to `chars` average characters of
// its own font, plus the frame that its style draws around the text.
void set_width_in_chars(QWidget* control, int chars);

}  // namespace vokra
