/*
 * Runs an action when Return is pressed in a widget, through an event filter that the widget owns
 * as its QObject child.
 */
#include "app/return_key.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vokra {

namespace {

class ReturnKeyFilter : public QObject {
public:
    ReturnKeyFilter(QWidget* widget, std::function<void()> action) : QObject(widget), action_(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Key_Return is the main key only; the keypad's Key_Enter goes on to the widget. Returning
        // true keeps the handled press from it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void on_return_key(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new ReturnKeyFilter(widget, std::move(action)));
}

}  // namespace vokra
