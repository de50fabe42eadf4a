#include "app/desktop/screenshot.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace vokra {

void take_screenshot_if_asked(QWidget& window) {
    const QString path = qEnvironmentVariable("VOKRA_SCREENSHOT");
    if (path.isEmpty()) return;
    // The delay lets the window be mapped and painted, and an outside check find its title.
    QTimer::singleShot(1000, &window, [&window, path] { QCoreApplication::exit(window.grab().save(path, "PNG") ? 0 : 1); });
}

}  // namespace vokra
