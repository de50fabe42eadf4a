#include "app/application.h"

#include <QApplication>

#include <chrono>
#include <memory>

#include "app/desktop_identity.h"
#include "app/keychain_store.h"
#include "app/main_window.h"
#include "app/qt_translations.h"
#include "app/screenshot.h"
#include "site/searcher.h"
#include "translate/translator.h"

namespace vokra {

int run_application(QApplication& app) {
    present_to_desktop();
    install_qt_translations(app);
    // The searcher first, then the translator, which reads the translation cache.
    auto searcher = std::make_shared<VokraSearcher>();
    auto translator = std::make_shared<Translator>();
    auto credentials = std::make_shared<KeychainStore>();
    MainWindow window({std::move(searcher), credentials, AppPaths::in_home(), std::move(translator), nullptr});
    window.show();
    take_screenshot_if_asked(window);
    const int status = app.exec();
    // The closing window has saved the keys; a store that never answers costs a few seconds.
    credentials->wait_for_writes(std::chrono::seconds(3));
    return status;
}

}  // namespace vokra
