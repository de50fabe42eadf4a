/*
 * Narrows the general on_event hook to presses of Qt::Key_Return; the type is tested first, since
 * only a key event may be cast to QKeyEvent.
 */
#include "app/widgets/return_key.h"

#include <QKeyEvent>

#include "app/widgets/event_action.h"

namespace vokra {

void on_return_key(QWidget* widget, std::function<void()> action) {
    on_event(
        widget,
        [](const QEvent& event) {
            return event.type() == QEvent::KeyPress && static_cast<const QKeyEvent&>(event).key() == Qt::Key_Return;
        },
        std::move(action), true);
}

}  // namespace vokra
