#include <QApplication>

#include <memory>

#include "app/command_line.h"
#include "app/desktop_identity.h"
#include "app/keychain_store.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "site/searcher.h"
#include "translate/translator.h"

int main(int argc, char** argv) {
    const vokra::ParsedCommandLine command = vokra::read_command_line(argc, argv);
    if (command.answer) return vokra::print_answer(*command.answer);
    QApplication app(argc, argv);
    vokra::present_to_desktop();
    // The searcher first, then the translator, which reads the translation cache.
    auto searcher = std::make_shared<vokra::VokraSearcher>();
    auto translator = std::make_shared<vokra::Translator>();
    vokra::MainWindow window({std::move(searcher), std::make_shared<vokra::KeychainStore>(),
                              vokra::AppPaths::in_home(), std::move(translator), nullptr});
    window.show();
    vokra::take_screenshot_if_asked(window);
    return app.exec();
}
