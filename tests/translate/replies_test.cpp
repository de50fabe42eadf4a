// Reply reading and failure texts of the three engines, fed with recorded and hand-made replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "translate/deepl.h"
#include "translate/google_api.h"
#include "translate/google_free.h"
#include "translate/reply_json.h"

namespace vokra {
namespace {

using Texts = std::vector<std::string>;

// Each element of "translations" becomes one string in the same position, and the empty one is
// kept, so the result still lines up with the texts sent. The references are decoded after the
// JSON is parsed: &#39; comes out as an apostrophe and &lt;b&gt; as <b>.
TEST(GoogleApiReply, ReadsTranslationsAndDecodesCharacterReferences) {
    const std::string recorded = R"({
  "data": {
    "translations": [
      {"translatedText": "猫 &amp; 犬"},
      {"translatedText": "それは&#39;家&#39;です &lt;b&gt;"},
      {"translatedText": ""}
    ]
  }
})";
    EXPECT_EQ(read_google_api_reply(recorded), (Texts{"猫 & 犬", "それは'家'です <b>", ""}));
    // An empty array is a readable reply with no texts, unlike a missing one, which fails further
    // down.
    EXPECT_EQ(read_google_api_reply(R"({"data": {"translations": []}})"), Texts{});
}

// The same &amp; that the Google reader decodes has to survive here, and so does the white space
// around a text. In the raw string \n is a JSON escape, so the parsed text ends in a real line
// feed.
TEST(DeeplReply, TakesTextsUnchanged) {
    const std::string recorded =
        R"({"translations":[{"detected_source_language":"EN","text":"猫 &amp; 犬"},{"detected_source_language":"EN","text":" 家\n"}]})";
    EXPECT_EQ(read_deepl_reply(recorded), (Texts{"猫 &amp; 犬", " 家\n"}));
}

// The first element of the outer array lists the entries, and the first string of each is a piece
// of the translation. Line feeds sit inside the pieces, so they are joined without a separator.
TEST(GoogleFreeReply, ConcatenatesTheFirstStringOfEveryEntry) {
    const std::string recorded =
        R"([[["こんにちは\n","Hello\n",null,null,10],["世界","world",null,null,10]],null,"en",null,null,null,1,[],[["en"],null,[1],["en"]]])";
    EXPECT_EQ(read_google_free_reply(recorded), "こんにちは\n世界");
    // A null entry, an empty entry and one starting with null are skipped. The entry starting with
    // "" adds nothing, which leaves "a" and "b".
    EXPECT_EQ(read_google_free_reply(R"([[null, [], [null, "x"], ["", "y"], ["a"], ["b", 1]]])"), "ab");
    EXPECT_EQ(read_google_free_reply(R"([[]])"), "");
}

// Passes only if read() throws ReplyFormatError. The TranslationError handler comes first, so
// making the format error a subclass of it would fail here too. The message is compared up to its
// opening bracket, leaving the detail after it free to change.
void expect_unreadable(const std::function<void()>& read, const std::string& service) {
    try {
        read();
        ADD_FAILURE() << "no failure";
    } catch (const TranslationError&) {
        ADD_FAILURE() << "an unreadable reply is not a translation failure";
    } catch (const ReplyFormatError& e) {
        EXPECT_EQ(e.kind(), "ReplyFormatError");
        EXPECT_TRUE(e.message().starts_with(service + " の応答を読み取れません（")) << e.message();
    }
}

TEST(EngineReplies, UnreadableBodiesFailWithTheReplyFormatKind) {
    const char* html = "<!DOCTYPE html><html><body>Sorry...</body></html>";
    // After the bodies that are not JSON, each one breaks a level deeper: wrong top-level type, no
    // "data", no array, and finally an element without a string in "translatedText". A null there
    // is an error, not an empty translation.
    for (const char* body : {html, "", R"([])", R"({})", R"({"data": []})", R"({"data": {}})",
                             R"({"data": {"translations": {}}})", R"({"data": {"translations": [{}]}})",
                             R"({"data": {"translations": ["x"]}})", R"({"data": {"translations": [{"translatedText": 1}]}})",
                             R"({"data": {"translations": [{"translatedText": null}]}})"}) {
        SCOPED_TRACE(body);
        expect_unreadable([&] { read_google_api_reply(body); }, "Google API");
    }
    // The last body holds the byte 0xFF, which UTF-8 never contains. It is an ordinary literal
    // because a raw string would keep the escape as four characters.
    for (const char* body : {html, R"([])", R"({"translations": null})", R"({"translations": [{"txt": "a"}]})",
                             R"({"translations": [{"text": ["a"]}]})", "{\"translations\": [{\"text\": \"\xff\"}]}"}) {
        SCOPED_TRACE(body);
        expect_unreadable([&] { read_deepl_reply(body); }, "DeepL");
    }
    // Null is tolerated as an entry or as its first element, but a string, object, number or
    // nested array in those places makes the reply unreadable.
    for (const char* body : {html, R"({})", R"([])", R"([null])", R"(["a"])", R"([["a"]])", R"([[{"a": 1}]])",
                             R"([[[1]]])", R"([[[["a"]]]])"}) {
        SCOPED_TRACE(body);
        expect_unreadable([&] { read_google_free_reply(body); }, "Google翻訳");
    }
}

// An empty content_type leaves the header out altogether, which is the case where the charset has
// to be detected.
Response reply(int status, std::string body, std::string content_type = "application/json; charset=UTF-8") {
    Response r;
    r.status = status;
    r.body = std::move(body);
    if (!content_type.empty()) r.headers.push_back({"Content-Type", std::move(content_type)});
    return r;
}

// The message is pasted in without escaping, so it must not contain quotes or backslashes.
std::string error_body(const std::string& message) { return R"({"error": {"code": 400, "message": ")" + message + R"("}})"; }

// The hint for 400 depends on the word "key" in any letter case, so "Bad KeY" gets it and "Invalid
// Value" does not. The hints for 403 and 429 depend on the status alone. Without a string at
// error.message the body text takes its place, both for the quotation and for the search for
// "key".
TEST(GoogleApiStatusMessage, NamesStatusHintAndMessage) {
    // Used twice: as a plain body it is cut to 200 characters, as a JSON message all 250 stay.
    const std::string long_text(250, 'x');
    const struct {
        Response response;
        std::string expected;
    } cases[] = {
        {reply(400, error_body("API key not valid. Please pass a valid API key.")),
         "Google API エラー 400（APIキーが正しくありません）: API key not valid. Please pass a valid API key."},
        {reply(400, error_body("Bad KeY")), "Google API エラー 400（APIキーが正しくありません）: Bad KeY"},
        {reply(400, error_body("Invalid Value")), "Google API エラー 400: Invalid Value"},
        {reply(403, error_body("Requests from this key are blocked.")),
         "Google API エラー 403（Cloud Translation API が有効になっていないか、請求先アカウントが未設定です）: "
         "Requests from this key are blocked."},
        {reply(403, error_body("anything")),
         "Google API エラー 403（Cloud Translation API が有効になっていないか、請求先アカウントが未設定です）: anything"},
        {reply(429, error_body("Quota exceeded")), "Google API エラー 429（Google API の利用上限に達しました）: Quota exceeded"},
        {reply(500, error_body("Internal error")), "Google API エラー 500: Internal error"},
        {reply(201, R"({"data": {"translations": []}})"), R"(Google API エラー 201: {"data": {"translations": []}})"},
        // Not the error object: the start of the body, as text.
        {reply(502, long_text, "text/html"), "Google API エラー 502: " + std::string(200, 'x')},
        {reply(502, "Bad gateway", "text/html"), "Google API エラー 502: Bad gateway"},
        {reply(500, R"({"error": "key"})"), R"(Google API エラー 500: {"error": "key"})"},
        {reply(400, R"({"error": {"message": 5, "key": 1}})"), R"(Google API エラー 400（APIキーが正しくありません）: {"error": {"message": 5, "key": 1}})"},
        {reply(500, ""), "Google API エラー 500: "},
        // The first 200 characters, not bytes; the message of the JSON is never cut.
        {reply(500, std::string(300, 'a') + "ы", "text/plain; charset=utf-8"), "Google API エラー 500: " + std::string(200, 'a')},
        {reply(400, error_body(long_text)), "Google API エラー 400: " + long_text},
        // Decoded by the declared charset, else by content type, else by the detector.
        {reply(500, "\xcf\xf0\xe8", "text/plain; charset=windows-1251"), "Google API エラー 500: При"},
        {reply(500, "caf\xe9", "text/plain"), "Google API エラー 500: café"},
        {reply(500, "caf\xff", "application/json"), "Google API エラー 500: caf\uFFFD"},
        {reply(500, "plain ascii", ""), "Google API エラー 500: plain ascii"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(google_api_status_message(c.response, "AIzaKEY"), c.expected) << c.response.body;
    }
}

// Each occurrence of the key becomes one ellipsis, so two adjacent copies give two. This holds for
// the JSON message as well as for a quoted plain body.
TEST(GoogleApiStatusMessage, NeverQuotesTheKey) {
    EXPECT_EQ(google_api_status_message(reply(400, error_body("key AIzaKEY is bad")), "AIzaKEY"),
              "Google API エラー 400（APIキーが正しくありません）: key … is bad");
    EXPECT_EQ(google_api_status_message(reply(500, "echo AIzaKEYAIzaKEY", "text/plain"), "AIzaKEY"),
              "Google API エラー 500: echo ……");
}

// Only the status goes in, so nothing from the reply body can show up in this text. Statuses
// without a hint, 204 among them, get the bare number.
TEST(DeeplStatusMessage, HasTheHintOfItsStatus) {
    EXPECT_EQ(deepl_status_message(403), "DeepL エラー 403（APIキーが正しくありません）");
    EXPECT_EQ(deepl_status_message(456), "DeepL エラー 456（今月の文字数上限に達しました）");
    EXPECT_EQ(deepl_status_message(429), "DeepL エラー 429（短時間に使いすぎました）");
    EXPECT_EQ(deepl_status_message(500), "DeepL エラー 500");
    EXPECT_EQ(deepl_status_message(204), "DeepL エラー 204");
}

// 403 and 429 share one text that tells the user to enter a key. Others, including a redirect such
// as 302, give just the number.
TEST(GoogleFreeStatusMessage, RateLimitForTooManyAndForbidden) {
    const std::string limit = "無料のGoogle翻訳が回数制限に達しました。Google APIキーかDeepL APIキーを入力してください。";
    EXPECT_EQ(google_free_status_message(429), limit);
    EXPECT_EQ(google_free_status_message(403), limit);
    EXPECT_EQ(google_free_status_message(500), "Google翻訳エラー 500");
    EXPECT_EQ(google_free_status_message(302), "Google翻訳エラー 302");
}

// The count is the number of texts sent. With fewer or more lines there is no telling which line
// belongs to which text, so the result is nullopt instead of a partial list. Trimming also covers
// the ideographic and the no-break space.
TEST(SplitLines, CutsAtLineFeedsOnlyAndTrimsWhenTheCountMatches) {
    EXPECT_EQ(split_lines(" 猫\u3000\n犬\t\n\u00A0家 ", 3), (Texts{"猫", "犬", "家"}));
    EXPECT_EQ(split_lines("a\r\nb", 2), (Texts{"a", "b"}));  // the carriage return is white space
    EXPECT_EQ(split_lines("a\rb", 1), (Texts{"a\rb"}));
    // Two line feeds make three empty lines, so empty translations still count.
    EXPECT_EQ(split_lines("\n\n", 3), (Texts{"", "", ""}));
    EXPECT_EQ(split_lines("", 1), (Texts{""}));
    EXPECT_EQ(split_lines("a\nb", 3), std::nullopt);
    EXPECT_EQ(split_lines("a\nb\nc\nd", 3), std::nullopt);
}

}  // namespace
}  // namespace vokra
