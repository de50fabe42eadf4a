#include "app/application.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/command_line.h"
#include "app/desktop/desktop_identity.h"
#include "app/desktop/keychain_store.h"
#include "app/desktop/pulse_output.h"
#include "app/request_answer.h"
#include "app/window/main_window.h"
#include "app/desktop/qt_translations.h"
#include "app/desktop/screenshot.h"
#include "app/desktop/single_instance.h"
#include "app/desktop/status_echo.h"
#include "app/desktop/text_input.h"
#include "site/searcher.h"
#include "translate/translator.h"

namespace vokra {

namespace {
constexpr std::chrono::milliseconds VOICE_LOAD_DELAY{250};
}  // namespace

int run_application(QApplication& app, const CommandLine& request) {
    present_to_desktop();
    std::optional<std::string> text;
    if (request.read) {
        text = read_text_input(*request.read);
        if (!text) return print_answer({1, "ファイル「" + *request.read + "」を読めません\n"});
    }
    const InstanceRequest asked{
        request.selection ? std::optional(selected_text(*QApplication::clipboard())) : request.word, text};
    // One window per user: a later start hands its request to the running one and ends.
    SingleInstance instance;
    if (instance.hand_over(asked)) return 0;

    install_qt_translations(app);
    // The searcher first, then the translator, which reads the translation cache.
    auto searcher = std::make_shared<VokraSearcher>();
    auto translator = std::make_shared<Translator>();
    auto credentials = std::make_shared<KeychainStore>();
    MainWindow window({std::move(searcher), credentials, AppPaths::in_home(), std::move(translator), nullptr,
                       FormsDictionaryPaths::system(), SpeechParts{nullptr, std::make_shared<PulseOutput>()}});
    instance.serve(&window, [&window](const InstanceRequest& later) { answer_request(window, later); });
    window.show();
    if (asked.word || asked.text) answer_request(window, asked);
    // The voice loads on a thread of its own once the window is up, so that the start does not
    // share the processor with it; a request before then loads it at once.
    QTimer::singleShot(VOICE_LOAD_DELAY, &window, [&window] { window.speech().prepare(); });
    take_screenshot_if_asked(window);
    echo_status_if_asked(window);
    const int status = app.exec();
    // The closing window has saved the keys; a store that never answers costs a few seconds.
    credentials->wait_for_writes(std::chrono::seconds(3));
    return status;
}

}  // namespace vokra
