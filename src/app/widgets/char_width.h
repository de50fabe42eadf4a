#pragma once

class QWidget;

namespace vokra {

// Fixes the width of a text entry, drop-down list or button to `chars` average characters of
// its own font, plus the frame that its style draws around the text. With `least_chars`, the
// control may shrink to that many and grow to `chars`.
void set_width_in_chars(QWidget* control, int chars, int least_chars = 0);

}  // namespace vokra
