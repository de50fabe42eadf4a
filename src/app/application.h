#pragma once

#include "app/desktop/command_line.h"

class QApplication;

namespace vokra {

// The application on an existing QApplication: its desktop identity, Qt's Japanese texts, the searcher, the
// translator and the window, then the event loop. Returns the loop's exit status. While a window
// of the user's is open, the request goes to that window instead, and 0 is returned at once.
int run_application(QApplication& app, const CommandLine& request = {});

}  // namespace vokra
