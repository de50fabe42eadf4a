/*
 * Ties three callbacks to one window by two routes. Key combinations become QShortcut objects,
 * while the mouse's side buttons are caught by an event filter on the whole application. The
 * shortcuts and the filter are children of the window and are deleted with it, so whatever the
 * callbacks capture has to stay valid until then.
 */
#include "app/widgets/history_bindings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

namespace vokra {

namespace {

// Application-wide, so that the buttons work over every control, and taken at the first widget
// that the press reaches.
class MouseNavFilter : public QObject {
public:
    MouseNavFilter(QWidget* window, HistoryActions actions) : QObject(window), window_(window), actions_(std::move(actions)) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !receiver->isWidgetType()) return false;
        // The application's filter sees presses in every window; one in a dialog with its own
        // top-level window goes through untouched.
        if (static_cast<QWidget*>(receiver)->window() != window_) return false;
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::BackButton) actions_.back();
        else if (button == Qt::ForwardButton) actions_.forward();
        else return false;
        return true;
    }

private:
    QWidget* window_;
    HistoryActions actions_;
};

void bind(QWidget* window, QKeyCombination keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(QKeySequence(keys), window);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
}

}  // namespace

void install_history_bindings(QWidget* window, HistoryActions actions) {
    bind(window, QKeyCombination(Qt::AltModifier, Qt::Key_Left), actions.back);
    bind(window, QKeyCombination(Qt::AltModifier, Qt::Key_Right), actions.forward);
    bind(window, QKeyCombination(Qt::ControlModifier, Qt::Key_H), actions.list);
    // The move comes last: the calls above still copy from `actions`, which is unspecified after
    // it.
    qApp->installEventFilter(new MouseNavFilter(window, std::move(actions)));
}

}  // namespace vokra
