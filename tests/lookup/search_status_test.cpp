/*
 * Checks the exact Japanese text of the searching, completion and failure messages. The completion
 * text is table-driven, with a row for each combination of word, warning and engine code; the
 * failure text is also tied to the constant that names the log file, so the two cannot drift apart
 * unnoticed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "lookup/search_status.h"

namespace vokra {
namespace {

TEST(SearchingStatus, NamesTheWordInCornerBrackets) {
    EXPECT_EQ(searching_status("хата"), "「хата」を検索中…");
    EXPECT_EQ(searching_status(""), "「」を検索中…");
    EXPECT_EQ(searching_status("a b"), "「a b」を検索中…") << "the word is shown as given";
}

struct CompletionCase {
    const char* word;
    const char* warning;
    const char* engine;
    const char* status;
    // Found by googletest through argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const CompletionCase& c, std::ostream* out) {
        *out << c.word << " / " << c.warning << " / " << c.engine;
    }
};

class CompletionStatusTest : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionStatusTest, SaysWhichEngineTranslatedOrWhatWasLeftOut) {
    const CompletionCase& c = GetParam();
    EXPECT_EQ(completion_status(c.word, c.warning, c.engine), c.status);
}

// Labels go by the exact code: google is shown as Google API, while Google with a capital gets the
// bare completion text. With a warning, neither the word nor the engine appears.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CompletionStatusTest,
    ::testing::Values(
        CompletionCase{"хата", "", "google", "「хата」完了（Google API）"},
        CompletionCase{"хата", "", "deepl", "「хата」完了（DeepL）"},
        CompletionCase{"хата", "", "free", "「хата」完了（Google翻訳（無料））"},
        CompletionCase{"хата", "", "cache", "「хата」完了（保存済みの訳）"},
        // Nothing was translated (no English on the page), or an engine code without a label.
        CompletionCase{"хата", "", "", "「хата」完了"},
        CompletionCase{"хата", "", "auto", "「хата」完了"},
        CompletionCase{"хата", "", "Google", "「хата」完了"},
        // A warning replaces the whole text, whatever the engine.
        CompletionCase{"хата", "DeepL APIキーが無効です。", "free", "⚠ 一部未翻訳: DeepL APIキーが無効です。"},
        CompletionCase{"хата", "x", "", "⚠ 一部未翻訳: x"}));

TEST(FailureStatus, GivesKindMessageAndTheLogsName) {
    EXPECT_EQ(failure_status("HTTPError", "HTTP 500 Internal Server Error: http://x/"),
              "エラー: HTTPError: HTTP 500 Internal Server Error: http://x/（詳細は vokra_ja_error.log）");
    EXPECT_EQ(failure_status("ConnectionError", "サーバーに接続できません (http://127.0.0.1:1/)"),
              "エラー: ConnectionError: サーバーに接続できません (http://127.0.0.1:1/)（詳細は vokra_ja_error.log）");
    // Empty parts are not dropped: both colons and the pointer to the log stay.
    EXPECT_EQ(failure_status("", ""), "エラー: : （詳細は vokra_ja_error.log）");
}

TEST(FailureStatus, NamesTheLogFileThatTheRunWritesTo) {
    EXPECT_STREQ(ERROR_LOG_NAME, "vokra_ja_error.log");
    // Built from the constant, so a message with its own spelling of the name fails once the
    // constant changes.
    EXPECT_TRUE(failure_status("k", "m").ends_with(std::string("（詳細は ") + ERROR_LOG_NAME + "）"));
}

}  // namespace
}  // namespace vokra
