#pragma once

#include <functional>

class QWidget;

namespace vokra {

// Calls `action` when the main keyboard's Return key is pressed in `widget` (the keypad's
// Enter key is another key and does nothing).
void on_return_key(QWidget* widget, std::function<void()> action);

}  // namespace vokra
