#include <QApplication>

#include <memory>

#include "app/keychain_store.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "site/searcher.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vokra::MainWindow window({std::make_shared<vokra::VokraSearcher>(), std::make_shared<vokra::KeychainStore>(),
                              vokra::AppPaths::in_home()});
    window.show();
    vokra::take_screenshot_if_asked(window);
    return app.exec();
}
