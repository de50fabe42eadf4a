#pragma once

#include "app/desktop/instance_request.h"

namespace vokra {

class MainWindow;

// What the window does with a request, from this start's command line or handed over by a later
// one: it comes to the front, and looks the word up or opens the reading pane on the text.
void answer_request(MainWindow& window, const InstanceRequest& request);

}  // namespace vokra
