#pragma once

class QCoreApplication;
class QTranslator;

namespace vokra {

// Loads Qt's own Japanese texts (message-box buttons, context menus, the file dialog) from
// Qt's translations folder and installs them in `app`, which owns them. Returns them, or
// nothing when the file is not there (the texts then stay English).
QTranslator* install_qt_translations(QCoreApplication& app);

}  // namespace vokra
