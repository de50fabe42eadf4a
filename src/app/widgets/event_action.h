#pragma once

#include <functional>

class QEvent;
class QWidget;

namespace vokra {

// Calls `action` for every event of `widget` that `matches`; the event is then taken when
// `take` is set, and otherwise goes on to the widget as usual.
void on_event(QWidget* widget, std::function<bool(const QEvent&)> matches, std::function<void()> action, bool take);

}  // namespace vokra
