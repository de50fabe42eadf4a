/*
 * Turns tagged page lines into rows of pieces through a real Translator that talks to a local fake
 * of the key-less service. Each test installs the fake's answer, converts a page or some of its
 * lines, and compares whole rows, then the requests sent or the status left behind where these
 * matter. A piece carries a flag that is true for text marked as Japanese, which the helpers N and
 * J set to false and true.
 */
#include "translate/convert.h"

#include <gtest/gtest.h>

#include "translate/engine_fakes.h"
#include "translate/reply_json.h"
#include "translate/translator.h"

namespace vokra {
namespace {

using test::EngineFixture;
using Rows = std::vector<ResultRow>;

RowPiece N(std::string text) { return {false, std::move(text)}; }
RowPiece J(std::string text) { return {true, std::move(text)}; }

class Convert : public ::testing::Test, public EngineFixture {
protected:
    // The translator exists before a test installs its handler, so the handler has to be in place
    // by the first convert() call, not earlier.
    void SetUp() override { translator_ = make(); }
    std::unique_ptr<Translator> translator_;
};

// Tests pick lines by index. The first has a label and two glosses, the second a gloss in brackets
// that contains a comma, and the third repeats "house" to show that it is sent once.
const std::vector<PageLine> PAGE = {
    {"head", "хата n. house; cottage"},
    {"text", "1) дім (house, home)"},
    {"text", "будинок house"},
};

TEST_F(Convert, OneRowPerLineWithEnglishTranslated) {
    free.on(test::FREE_PATH, test::free_service());
    const Rows rows = convert(PAGE, *translator_);
    EXPECT_EQ(rows, (Rows{
                        {"head", {N("хата"), N(" "), J("名"), N(" "), J("訳house"), N("; "), J("訳cottage")}},
                        {"text", {N("1) "), N("дім"), N(" ("), J("訳house, home"), N(")")}},
                        {"text", {N("будинок"), N(" "), J("訳house")}},
                    }));
    // One request for the page, each text once, the label never.
    ASSERT_EQ(free.requests().size(), 1u);
    // Line feeds (%0A) join the three texts "house", "cottage" and "house, home". The comma does
    // not split the last one.
    EXPECT_EQ(free.requests()[0].query, "client=gtx&sl=en&tl=ja&dt=t&q=house%0Acottage%0Ahouse%2C+home");
    EXPECT_EQ(translator_->status().last_engine, "free");
}

TEST_F(Convert, KeepEnglishAddsTheTextInFullWidthBrackets) {
    free.on(test::FREE_PATH, test::free_service());
    const Rows rows = convert({PAGE[0]}, *translator_, true);
    EXPECT_EQ(rows, (Rows{{"head", {N("хата"), N(" "), J("名［n.］"), N(" "), J("訳house［house］"), N("; "),
                                    J("訳cottage［cottage］")}}}));
}

TEST_F(Convert, UntranslatedEnglishIsStillMarkedJapanese) {
    free.on(test::FREE_PATH, test::status_reply(500));
    // When translation fails the text stands in for its own translation, and the piece keeps the
    // Japanese flag. With English kept as well, the same word therefore appears twice in the next
    // check.
    EXPECT_EQ(convert({PAGE[2]}, *translator_), (Rows{{"text", {N("будинок"), N(" "), J("house")}}}));
    EXPECT_EQ(convert({PAGE[2]}, *translator_, true), (Rows{{"text", {N("будинок"), N(" "), J("house［house］")}}}));
    EXPECT_EQ(translator_->status().warning, "Google翻訳エラー 500");
}

TEST_F(Convert, PageWithoutEnglishClearsTheLastRunsStatus) {
    free.on(test::FREE_PATH, test::status_reply(429));
    convert({PAGE[2]}, *translator_);
    ASSERT_NE(translator_->status().warning, "");

    // With nothing to translate no request is made, yet the run still resets the status, so the
    // 429 warning does not linger.
    EXPECT_EQ(convert({{"text", "1) дім, хата — 2"}}, *translator_),
              (Rows{{"text", {N("1) "), N("дім"), N(", "), N("хата"), N(" — 2")}}}));
    EXPECT_EQ(translator_->status().warning, "");
    EXPECT_EQ(translator_->status().last_engine, "");

    free.on(test::FREE_PATH, test::free_service());
    convert({PAGE[2]}, *translator_);
    ASSERT_EQ(translator_->status().last_engine, "free");
    EXPECT_EQ(convert({}, *translator_), Rows{});
    EXPECT_EQ(translator_->status().last_engine, "");
    // One request for the failed page and one for the translated page; the page without English
    // and the empty page sent none.
    EXPECT_EQ(free.requests().size(), 2u);
}

TEST_F(Convert, UnreadableReplyPassesThrough) {
    free.on(test::FREE_PATH, test::status_reply(200, "<html></html>", "text/html"));
    // A 200 reply in the wrong format is not turned into a warning, as the 500 above is; the
    // exception leaves convert().
    EXPECT_THROW(convert(PAGE, *translator_), ReplyFormatError);
}

}  // namespace
}  // namespace vokra
