#pragma once

#include <functional>

class QWidget;

namespace vokra {

struct HistoryActions {
    std::function<void()> back;
    std::function<void()> forward;
    std::function<void()> list;
};

// Alt+Left and Alt+Right, the mouse's back and forward buttons over any part of the window,
// and Control+H for the history list.
void install_history_bindings(QWidget* window, HistoryActions actions);

}  // namespace vokra
