#include "app/desktop/status_echo.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace vokra {

void echo_status_if_asked(QWidget& window) {
    const QString path = qEnvironmentVariable("VOKRA_STATUS_LOG");
    if (path.isEmpty()) return;
    auto* status = window.findChild<QLabel*>("status");
    if (!status) return;
    // A label tells nobody of a new text: it is looked at often enough to see every change a
    // test waits for.
    auto* timer = new QTimer(&window);
    auto last = std::make_shared<QString>();  // the text already there counts as new
    QObject::connect(timer, &QTimer::timeout, &window, [status, path, last] {
        if (status->text() == *last) return;
        *last = status->text();
        QFile file(path);
        if (file.open(QIODevice::Append)) file.write((*last + '\n').toUtf8());
    });
    timer->start(20);
}

}  // namespace vokra
