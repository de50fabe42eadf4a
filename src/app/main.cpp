#include <QApplication>

#include <cstdlib>

#include "app/application.h"
#include "app/desktop/allocator.h"
#include "app/desktop/command_line.h"
#include "app/desktop/display_start.h"

int main(int argc, char** argv) {
    const vokra::ParsedCommandLine command = vokra::read_command_line(argc, argv);
    if (command.answer) return vokra::print_answer(*command.answer);
    // Without a display Qt would abort in English; the reason is told in Japanese instead.
    if (const auto reason = vokra::missing_display_reason(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                                          std::getenv("WAYLAND_DISPLAY"))) {
        return vokra::print_answer({1, *reason});
    }
    // Qt waits 5 ms before it draws what changed, to gather more changes: a result is shown a
    // frame sooner without that wait, and its steps of layout are far apart.
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME")) qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    vokra::fix_allocator_thresholds();
    vokra::PlatformStartWatch watch;
    QApplication app(argc, argv);
    watch.started();
    return vokra::run_application(app, command.request);
}
