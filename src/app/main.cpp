#include <QApplication>

#include <memory>

#include "app/command_line.h"
#include "app/desktop_identity.h"
#include "app/keychain_store.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/single_instance.h"
#include "site/searcher.h"
#include "translate/translator.h"

int main(int argc, char** argv) {
    const vokra::ParsedCommandLine command = vokra::read_command_line(argc, argv);
    if (command.answer) return vokra::print_answer(*command.answer);
    QApplication app(argc, argv);
    vokra::present_to_desktop();
    const std::optional<std::string> word =
        command.request.selection ? std::optional(vokra::selected_text(*QApplication::clipboard())) : command.request.word;

    // One window per user: a later start hands its request to the running one and ends.
    const QString socket_name = vokra::instance_socket_name();
    if (vokra::hand_over(socket_name, word)) return 0;

    // The searcher first, then the translator, which reads the translation cache.
    auto searcher = std::make_shared<vokra::VokraSearcher>();
    auto translator = std::make_shared<vokra::Translator>();
    vokra::MainWindow window({std::move(searcher), std::make_shared<vokra::KeychainStore>(),
                              vokra::AppPaths::in_home(), std::move(translator), nullptr});
    vokra::InstanceServer instance(&window, [&window](const std::optional<std::string>& asked) {
        window.look_up(asked.value_or(""));
    });
    // Started at the same moment as another window, which got the name first.
    if (instance.start(socket_name) == vokra::InstanceServer::Start::OtherRunning && vokra::hand_over(socket_name, word)) {
        return 0;
    }
    window.show();
    if (word && !word->empty()) window.look_up(*word);
    vokra::take_screenshot_if_asked(window);
    return app.exec();
}
