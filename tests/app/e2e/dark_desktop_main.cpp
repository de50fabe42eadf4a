// vokra-ja on a dark desktop: the palette that a dark desktop theme gives the application, set
// before anything of the application is built.
#include <QApplication>

#include "app/application.h"
#include "app/desktop/command_line.h"
#include "dark_palette.h"

int main(int argc, char** argv) {
    const vokra::ParsedCommandLine command = vokra::read_command_line(argc, argv);
    if (command.answer) return vokra::print_answer(*command.answer);
    QApplication app(argc, argv);
    QApplication::setPalette(vokra::test::dark_palette());
    return vokra::run_application(app, command.request);
}
