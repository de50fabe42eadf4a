#pragma once

class QWidget;

namespace vokra {

// For the tests of the real binary: when VOKRA_STATUS_LOG names a file, every new text of the
// window's status line is appended to it, one line each. Without the variable nothing happens.
void echo_status_if_asked(QWidget& window);

}  // namespace vokra
