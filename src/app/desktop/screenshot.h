#pragma once

class QWidget;

namespace vokra {

// For the smoke test: when VOKRA_SCREENSHOT names a file, a picture of the shown window is
// saved there (PNG) a second after start, and the application quits: with status 0 when the
// picture was saved, 1 when not. Without the variable nothing happens.
void take_screenshot_if_asked(QWidget& window);

}  // namespace vokra
