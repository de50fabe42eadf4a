#include <QApplication>

#include "app/application.h"
#include "app/desktop/command_line.h"

int main(int argc, char** argv) {
    const vokra::ParsedCommandLine command = vokra::read_command_line(argc, argv);
    if (command.answer) return vokra::print_answer(*command.answer);
    QApplication app(argc, argv);
    return vokra::run_application(app, command.request);
}
