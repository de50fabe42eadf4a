#pragma once

#include <QStringList>

#include <optional>
#include <string>

namespace vokra {

// What the command line asks the window to do.
struct CommandLine {
    std::optional<std::string> word;  // WORD, to be looked up
    bool selection = false;           // --selection: look up the desktop's selected text
    std::optional<std::string> read;  // --read FILE: open the reading pane on it ("-": standard input)
};

// What the program prints and returns instead of opening its window (--help, --version or a
// command line it cannot follow).
struct CommandLineAnswer {
    int exit_code = 0;
    std::string text;  // to standard output when the exit code is 0, else to standard error
};

struct ParsedCommandLine {
    CommandLine request;
    std::optional<CommandLineAnswer> answer;
};

// Parses the arguments, the program's path first.
ParsedCommandLine parse_command_line(const QStringList& arguments);

// Parses the process's own arguments before any GUI exists, so that --help and --version work
// without a display.
ParsedCommandLine read_command_line(int argc, char** argv);

// Prints the answer and gives its exit code.
int print_answer(const CommandLineAnswer& answer);

}  // namespace vokra
