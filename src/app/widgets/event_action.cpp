/*
 * Runs a callback for chosen events of a widget by installing a small event filter on it.
 */
#include "app/widgets/event_action.h"

#include <QEvent>
#include <QWidget>

namespace vokra {

namespace {

class EventAction : public QObject {
public:
    EventAction(QWidget* widget, std::function<bool(const QEvent&)> matches, std::function<void()> action, bool take)
        : QObject(widget), matches_(std::move(matches)), action_(std::move(action)), take_(take) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (matches_(*event)) {
            // The action runs before the widget handles the event, and returning true keeps the
            // event from the widget.
            action_();
            if (take_) return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QEvent&)> matches_;
    std::function<void()> action_;
    bool take_;
};

}  // namespace

void on_event(QWidget* widget, std::function<bool(const QEvent&)> matches, std::function<void()> action, bool take) {
    // The widget is the filter's parent and deletes it. Each call adds another filter, and Qt asks
    // the one installed last first.
    widget->installEventFilter(new EventAction(widget, std::move(matches), std::move(action), take));
}

}  // namespace vokra
