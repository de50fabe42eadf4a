#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "app/desktop/command_line.h"

namespace vokra {
namespace {

struct RunCase {
    std::vector<const char*> args;
    std::optional<std::string> word;
    bool selection;
    friend void PrintTo(const RunCase& c, std::ostream* out) {
        for (const char* arg : c.args) *out << '[' << arg << ']';
    }
};

QStringList command(const std::vector<const char*>& args) {
    QStringList list{QStringLiteral("vokra-ja")};
    for (const char* arg : args) list << QString::fromUtf8(arg);
    return list;
}

class CommandLineRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandLineRunTest, OpensTheWindowWithTheRequest) {
    const ParsedCommandLine parsed = parse_command_line(command(GetParam().args));
    ASSERT_FALSE(parsed.answer) << parsed.answer->text;
    EXPECT_EQ(parsed.request.word, GetParam().word);
    EXPECT_EQ(parsed.request.selection, GetParam().selection);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CommandLineRunTest,
    ::testing::Values(RunCase{{}, std::nullopt, false}, RunCase{{"слово"}, "слово", false},
                      RunCase{{"добрий день"}, "добрий день", false}, RunCase{{"--selection"}, std::nullopt, true},
                      RunCase{{""}, "", false}, RunCase{{"--", "--selection"}, "--selection", false},
                      RunCase{{"--", "-h"}, "-h", false}));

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
    ASSERT_TRUE(parsed.answer);
    EXPECT_EQ(parsed.answer->exit_code, GetParam().exit_code);
    for (const std::string& part : GetParam().parts) EXPECT_NE(parsed.answer->text.find(part), std::string::npos) << part;
    EXPECT_EQ(parsed.answer->text.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CommandLineAnswerTest,
    ::testing::Values(AnswerCase{{"--help"}, 0, {"--selection", "WORD", "--version"}},
                      AnswerCase{{"-h"}, 0, {"--selection", "WORD"}},
                      AnswerCase{{"слово", "--help"}, 0, {"--selection"}},
                      AnswerCase{{"--bogus"}, 2, {"bogus", "--help"}},
                      AnswerCase{{"--selection=yes"}, 2, {"selection", "--help"}},
                      AnswerCase{{"один", "два"}, 2, {"一つだけ"}},
                      AnswerCase{{"слово", "--selection"}, 2, {"同時に"}},
                      AnswerCase{{"--selection", "слово"}, 2, {"同時に"}}));

TEST(CommandLineVersion, PrintsTheNameAndADottedVersion) {
    for (const char* option : {"--version", "-v"}) {
        const ParsedCommandLine parsed = parse_command_line(command({option}));
        ASSERT_TRUE(parsed.answer) << option;
        EXPECT_EQ(parsed.answer->exit_code, 0);
        EXPECT_TRUE(std::regex_match(parsed.answer->text, std::regex("vokra-ja [0-9]+\\.[0-9]+\\.[0-9]+\n")))
            << parsed.answer->text;
    }
}

}  // namespace
}  // namespace vokra
