#pragma once

class QApplication;

namespace vokra {

// The application on an existing QApplication: its desktop identity, Qt's Japanese texts, the searcher, the
// translator and the window, then the event loop. Returns the loop's exit status.
int run_application(QApplication& app);

}  // namespace vokra
