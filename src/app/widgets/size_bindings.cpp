#include "app/widgets/size_bindings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>

#include <optional>

namespace vokra {

namespace {

// Qt calls the Command key Control on macOS, and the Control key Meta.
#ifdef Q_OS_MACOS
constexpr Qt::KeyboardModifiers CONTROL = Qt::MetaModifier;
constexpr std::optional<Qt::KeyboardModifiers> COMMAND = Qt::ControlModifier;
#else
constexpr Qt::KeyboardModifiers CONTROL = Qt::ControlModifier;
constexpr std::optional<Qt::KeyboardModifiers> COMMAND = std::nullopt;
#endif

enum class Modifier { Control, ControlKeypad, Command };

struct SizeKey {
    Modifier modifier;
    Qt::Key key;
    int step;  // 0: back to the default size
};

constexpr SizeKey SIZE_KEYS[] = {
    {Modifier::Control, Qt::Key_Plus, +1},  {Modifier::Control, Qt::Key_Equal, +1},
    {Modifier::ControlKeypad, Qt::Key_Plus, +1}, {Modifier::Command, Qt::Key_Plus, +1},
    {Modifier::Command, Qt::Key_Equal, +1}, {Modifier::Control, Qt::Key_Minus, -1},
    {Modifier::ControlKeypad, Qt::Key_Minus, -1}, {Modifier::Command, Qt::Key_Minus, -1},
    {Modifier::Control, Qt::Key_0, 0},      {Modifier::Command, Qt::Key_0, 0},
};

std::optional<Qt::KeyboardModifiers> modifiers_of(Modifier modifier) {
    switch (modifier) {
        case Modifier::Control: return CONTROL;
        case Modifier::ControlKeypad: return CONTROL | Qt::KeypadModifier;
        case Modifier::Command: return COMMAND;
    }
    return std::nullopt;
}

// One step per wheel event: the event is taken at the first widget that it reaches, so that
// neither its parents nor the result view's own Control-wheel zoom see it again.
class WheelFilter : public QObject {
public:
    WheelFilter(QObject* parent, std::function<void(const QWheelEvent&)> on_wheel)
        : QObject(parent), on_wheel_(std::move(on_wheel)) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !receiver->isWidgetType()) return false;
        const auto& wheel = static_cast<const QWheelEvent&>(*event);
        if (!(wheel.modifiers() & CONTROL)) return false;
        on_wheel_(wheel);
        return true;
    }

private:
    std::function<void(const QWheelEvent&)> on_wheel_;
};

// The reset belongs to the main keyboard's 0 alone. Qt's X11 key mapping also offers Control
// with the keypad's 0 as Control+0, so no shortcut can tell them apart: the keypad's key is
// claimed before any shortcut sees it, and then dropped.
class KeypadZeroFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_0 || !(key.modifiers() & Qt::KeypadModifier) || !(key.modifiers() & CONTROL)) {
            return false;
        }
        event->accept();
        return true;
    }
};

QShortcut* bind(QWidget* window, QKeySequence keys) {
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::ApplicationShortcut);
    return shortcut;
}

}  // namespace

void install_size_bindings(QWidget* window, SizeActions actions) {
    qApp->installEventFilter(new WheelFilter(window, std::move(actions.on_wheel)));
    qApp->installEventFilter(new KeypadZeroFilter(window));
    for (const SizeKey& row : SIZE_KEYS) {
        const auto modifiers = modifiers_of(row.modifier);
        if (!modifiers) continue;
        QShortcut* shortcut = bind(window, QKeySequence(QKeyCombination(*modifiers, row.key)));
        if (row.step == 0) {
            QObject::connect(shortcut, &QShortcut::activated, window, actions.reset);
        } else {
            QObject::connect(shortcut, &QShortcut::activated, window, [bump = actions.bump, step = row.step] { bump(step); });
        }
    }
}

}  // namespace vokra
