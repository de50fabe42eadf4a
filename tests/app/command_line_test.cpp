/*
 * Checks how the program's arguments turn into either a request for the window or a printed answer
 * with an exit code, and how an absent or failing display is explained. The parser cases are
 * tables: a row's arguments pass through command() into parse_command_line(), and the fixture then
 * demands that `answer` is empty or that it is set. The display checks hand platform, DISPLAY and
 * WAYLAND_DISPLAY over as plain arguments, so their results are compared without setting variables
 * for the test run.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "app/desktop/command_line.h"
#include "app/desktop/display_start.h"

namespace vokra {
namespace {

struct RunCase {
    std::vector<const char*> args;
    std::optional<std::string> word;
    bool selection;
    // The default lets the rows that do not use --read stop after `selection`.
    std::optional<std::string> read = std::nullopt;
    // GoogleTest finds this by argument-dependent lookup and uses it to name a failing case. The
    // brackets keep blank arguments visible: {""} prints as [] and {"  "} as [  ].
    friend void PrintTo(const RunCase& c, std::ostream* out) {
        for (const char* arg : c.args) *out << '[' << arg << ']';
    }
};

// Puts the program name at index 0, as in argv, so {"--", "-h"} becomes a list of three.
QStringList command(const std::vector<const char*>& args) {
    QStringList list{QStringLiteral("vokra-ja")};
    for (const char* arg : args) list << QString::fromUtf8(arg);
    return list;
}

class CommandLineRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandLineRunTest, OpensTheWindowWithTheRequest) {
    const ParsedCommandLine parsed = parse_command_line(command(GetParam().args));
    // The message is evaluated only on failure, which is when `answer` holds a value to
    // dereference.
    ASSERT_FALSE(parsed.answer) << parsed.answer->text;
    EXPECT_EQ(parsed.request.word, GetParam().word);
    EXPECT_EQ(parsed.request.selection, GetParam().selection);
    EXPECT_EQ(parsed.request.read, GetParam().read);
}

// An empty or blank word counts as no word, and inner spaces stay in it. After "--" even
// "--selection" and "-h" are words, and a lone "-" is accepted as the value of --read.
INSTANTIATE_TEST_SUITE_P(
    Requests, CommandLineRunTest,
    ::testing::Values(RunCase{{}, std::nullopt, false}, RunCase{{"слово"}, "слово", false},
                      RunCase{{"добрий день"}, "добрий день", false}, RunCase{{"--selection"}, std::nullopt, true},
                      RunCase{{""}, std::nullopt, false}, RunCase{{"  "}, std::nullopt, false}, RunCase{{"--", "--selection"}, "--selection", false},
                      RunCase{{"--", "-h"}, "-h", false},
                      RunCase{{"--read", "стаття.txt"}, std::nullopt, false, "стаття.txt"},
                      RunCase{{"--read", "-"}, std::nullopt, false, "-"}));

struct AnswerCase {
    std::vector<const char*> args;
    int exit_code;
    std::vector<std::string> parts;  // each must appear in the printed text
    friend void PrintTo(const AnswerCase& c, std::ostream* out) {
        for (const char* arg : c.args) *out << '[' << arg << ']';
    }
};

class CommandLineAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CommandLineAnswerTest, AnswersWithoutTheWindow) {
    const ParsedCommandLine parsed = parse_command_line(command(GetParam().args));
    // Must be ASSERT: the lines below dereference `answer`.
    ASSERT_TRUE(parsed.answer);
    EXPECT_EQ(parsed.answer->exit_code, GetParam().exit_code);
    for (const std::string& part : GetParam().parts) EXPECT_NE(parsed.answer->text.find(part), std::string::npos) << part;
    EXPECT_EQ(parsed.answer->text.back(), '\n');
}

// Help exits with 0 even after a word; a usage error exits with 2. A word and --selection conflict
// in either order, and --selection takes no value.
INSTANTIATE_TEST_SUITE_P(
    Answers, CommandLineAnswerTest,
    ::testing::Values(AnswerCase{{"--help"}, 0, {"--selection", "[単語]", "--version"}},
                      AnswerCase{{"-h"}, 0, {"--selection", "[単語]"}},
                      AnswerCase{{"слово", "--help"}, 0, {"--selection"}},
                      AnswerCase{{"--bogus"}, 2, {"bogus", "--help"}},
                      AnswerCase{{"--selection=yes"}, 2, {"selection", "--help"}},
                      AnswerCase{{"один", "два"}, 2, {"一つだけ"}},
                      AnswerCase{{"слово", "--selection"}, 2, {"同時に"}},
                      AnswerCase{{"--selection", "слово"}, 2, {"同時に"}},
                      AnswerCase{{"--read"}, 2, {"read", "--help"}},
                      AnswerCase{{"--read", "a.txt", "слово"}, 2, {"同時に"}},
                      AnswerCase{{"--read", "a.txt", "--selection"}, 2, {"同時に"}}));

TEST(CommandLineHelp, NamesTheWordInJapanese) {
    const ParsedCommandLine parsed = parse_command_line(command({"--help"}));
    ASSERT_TRUE(parsed.answer);
    EXPECT_EQ(parsed.answer->text.find("WORD"), std::string::npos) << parsed.answer->text;
    // Looks for the word's own line in the list of arguments. The bracketed "[単語]" cannot match,
    // since only spaces may stand between the line feed and 単語.
    EXPECT_TRUE(std::regex_search(parsed.answer->text, std::regex("\n +単語 +引く単語"))) << parsed.answer->text;
}

// A null pointer stands for a variable that is not set, which the table keeps apart from one set
// to "".
struct DisplayCase {
    const char* platform;
    const char* display;
    const char* wayland;
    std::optional<std::string> reason_part;  // nothing: a window may open
};

TEST(MissingDisplay, IsToldInJapaneseBeforeQtTries) {
    // "xcb" needs DISPLAY even when a Wayland display is named, and "xcb:nograb" is content once
    // DISPLAY is there. "offscreen", "wayland" and the list "wayland;xcb" get no complaint with
    // neither variable set.
    const DisplayCase cases[] = {
        {nullptr, nullptr, nullptr, "DISPLAY も WAYLAND_DISPLAY も設定されていません"},
        {"", "", "", "DISPLAY も WAYLAND_DISPLAY も設定されていません"},
        {nullptr, ":0", nullptr, std::nullopt},
        {nullptr, nullptr, "wayland-0", std::nullopt},
        {"xcb", nullptr, "wayland-0", "DISPLAY が設定されていません"},
        {"xcb:nograb", ":1", nullptr, std::nullopt},
        {"offscreen", nullptr, nullptr, std::nullopt},
        {"wayland;xcb", nullptr, nullptr, std::nullopt},
        {"wayland", nullptr, nullptr, std::nullopt},
    };
    for (const DisplayCase& c : cases) {
        // Null is replaced first, because a std::string may not be built from a null pointer.
        const std::string name = std::string(c.platform ? c.platform : "(unset)") + " " + (c.display ? c.display : "-") + " " +
                                 (c.wayland ? c.wayland : "-");
        const std::optional<std::string> reason = missing_display_reason(c.platform, c.display, c.wayland);
        // Once both agree on having a value, a set `reason` means that `reason_part` can be
        // dereferenced below.
        ASSERT_EQ(reason.has_value(), c.reason_part.has_value()) << name << ": " << reason.value_or("");
        if (!reason) continue;
        EXPECT_TRUE(reason->starts_with("vokra-ja: ")) << *reason;
        EXPECT_NE(reason->find(*c.reason_part), std::string::npos) << *reason;
        EXPECT_NE(reason->find("ウィンドウを開けません"), std::string::npos) << *reason;
        EXPECT_EQ(reason->back(), '\n');
    }
}

TEST(MissingDisplay, PlatformFailureNamesWhatWasTried) {
    const std::string reason = platform_failed_reason("xcb", ":99", nullptr);
    EXPECT_NE(reason.find("DISPLAY=:99"), std::string::npos) << reason;
    EXPECT_NE(reason.find("「xcb」"), std::string::npos) << reason;
    EXPECT_TRUE(reason.starts_with("vokra-ja: ") && reason.ends_with("\n")) << reason;
}

TEST(CommandLineVersion, PrintsTheNameAndADottedVersion) {
    for (const char* option : {"--version", "-v"}) {
        const ParsedCommandLine parsed = parse_command_line(command({option}));
        ASSERT_TRUE(parsed.answer) << option;
        EXPECT_EQ(parsed.answer->exit_code, 0);
        // regex_match must cover the whole text, so nothing may precede the name or follow the
        // single line feed; "vokra-ja 1.2.3\n" would pass.
        EXPECT_TRUE(std::regex_match(parsed.answer->text, std::regex("vokra-ja [0-9]+\\.[0-9]+\\.[0-9]+\n")))
            << parsed.answer->text;
    }
}

}  // namespace
}  // namespace vokra
