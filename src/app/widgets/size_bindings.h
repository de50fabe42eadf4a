#pragma once

#include <functional>

class QWheelEvent;
class QWidget;

namespace vokra {

struct SizeActions {
    std::function<void(int)> bump;
    std::function<void()> reset;
    std::function<void(const QWheelEvent&)> on_wheel;
};

// Binds the text-size keys and Control with the mouse wheel application-wide, so that they act
// whichever control has the focus or lies under the pointer. The bindings live as long as
// `window`. Command combinations are bound only where the platform has a Command key.
void install_size_bindings(QWidget* window, SizeActions actions);

}  // namespace vokra
