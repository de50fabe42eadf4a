#include "app/desktop/desktop_identity.h"

#include <QApplication>
#include <QIcon>
#include <QSize>
#include <QString>

namespace vokra {

void present_to_desktop() {
    // The rendered sizes of the theme's icon are built into the program, so that a window has
    // its icon also when the program runs from its build folder.
    QIcon icon;
    for (const int size : {48, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1x%1/vokra-ja.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QString::fromUtf8(DESKTOP_FILE_NAME));
}

}  // namespace vokra
