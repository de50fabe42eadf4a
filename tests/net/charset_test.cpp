#include "net/charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/utf8.h"
#include "net/response.h"

namespace vokra {
namespace {

Response with_type(std::optional<std::string> content_type) {
    Response response;
    response.status = 200;
    response.headers.push_back({"Server", "fake"});
    if (content_type) response.headers.push_back({"Content-Type", *content_type});
    return response;
}

struct DeclaredCase {
    std::optional<std::string> content_type;
    std::optional<std::string> expected;
};

TEST(DeclaredEncoding, FromTheContentTypeHeader) {
    const std::vector<DeclaredCase> cases = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"text/html; charset=windows-1251", "windows-1251"},
        {"text/html;charset=\"UTF-8\"", "UTF-8"},
        {"text/html; charset='koi8-u'", "koi8-u"},
        {"text/html; CHARSET = utf-8 ", "utf-8"},
        {"text/html; q=1; charset=latin-1", "latin-1"},
        {"application/octet-stream; charset=cp1251", "cp1251"},
        {"text/html", "ISO-8859-1"},
        {"text/plain; format=flowed", "ISO-8859-1"},
        {"application/xhtml+text", "ISO-8859-1"},
        {"application/json", "utf-8"},
        {"application/json; charset=windows-1251", "windows-1251"},
        {"application/octet-stream", std::nullopt},
        {"image/png", std::nullopt},
        // Only the media type decides, not the text of other parameters.
        {"application/octet-stream; name=\"text.bin\"", std::nullopt},
        {"image/svg+xml; note=application/json", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(declared_encoding(with_type(c.content_type)), c.expected) << c.content_type.value_or("(none)");
    }
}

TEST(DeclaredEncoding, HeaderNameInAnyCase) {
    Response response;
    response.headers.push_back({"content-TYPE", "text/html; charset=koi8-r"});
    EXPECT_EQ(declared_encoding(response), "koi8-r");
    EXPECT_EQ(response.header("CONTENT-type"), "text/html; charset=koi8-r");
    EXPECT_EQ(response.header("Content-Length"), std::nullopt);
}

// glibc's converter, independent of the one under test.
std::string convert(const std::string& text, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
    std::string out(text.size() * 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* dst = out.data();
    std::size_t out_left = out.size();
    const std::size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv");
    out.resize(out.size() - out_left);
    return out;
}

struct DecodeCase {
    const char* why;
    std::string bytes;
    std::string encoding;
    std::string expected;
};

TEST(DecodeText, DecodesWithTheChosenEncoding) {
    const std::vector<DecodeCase> cases = {
        {"UTF-8", "слово", "utf-8", "слово"},
        {"bad byte",
         "a\xFF"
         "b",
         "UTF-8",
         "a\uFFFD"
         "b"},
        {"truncated at the end", "a\xD0", "utf-8", "a\uFFFD"},
        {"byte order mark kept", "\xEF\xBB\xBF" "слово", "utf-8", "\uFEFF" "слово"},
        {"NUL and four-byte letters kept", std::string("a\0b\U0001F600", 7), "UTF8", std::string("a\0b\U0001F600", 7)},
        {"well-formed after a bad byte still checked", "слово \xD0", "utf_8", "слово \uFFFD"},
        {"overlong", "\xC0\xAF!", "utf-8", "\uFFFD\uFFFD!"},
        {"surrogate", "\xED\xA0\x80", "utf-8", "\uFFFD\uFFFD\uFFFD"},
        {"unknown name decodes as UTF-8", "слово", "no-such-encoding", "слово"},
        {"unknown name, bad byte", "a\xFF", "x-bogus", "a\uFFFD"},
        {"empty name decodes as UTF-8", "слово\xFF", "", "слово\uFFFD"},
        {"windows-1251", "\xF1\xEB\xEE\xE2\xEE \xB3\xBF\xBA\xB4", "windows-1251", "слово іїєґ"},
        {"windows-1251 in capitals", "\xD1\xEB\xEE\xE2\xEE", "WINDOWS-1251", "Слово"},
        {"cp1251", "\xF1\xEE\xED", "cp1251", "сон"},
        {"ISO-8859-1", "caf\xE9", "ISO-8859-1", "café"},
        {"iso-8859-1", "\xC3\xA9", "iso-8859-1", "Ã©"},
        {"latin-1", "caf\xE9", "latin-1", "café"},
        {"latin1", "caf\xE9", "latin1", "café"},
        {"l1", "caf\xE9", "l1", "café"},
        {"iso8859-1", "caf\xE9", "iso8859-1", "café"},
        {"empty body", "", "windows-1251", ""},
        {"empty body, unknown name", "", "x-bogus", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_text(c.bytes, c.encoding), c.expected) << c.why;
}

TEST(DecodeText, EveryByteOfLatin1Decodes) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    for (const char* name : {"ISO-8859-1", "latin-1", "latin1", "iso_8859-1", "cp819"}) {
        EXPECT_EQ(decode_text(bytes, name), latin1_to_utf8(bytes)) << name;
    }
}

const std::string UKRAINIAN =
    "Словник містить переклади слів з англійської мови українською та з української англійською. "
    "Щоб знайти слово, введіть його в поле пошуку і натисніть кнопку. Словникова стаття показує "
    "значення, приклади вживання, сталі вирази та граматичні позначки. Також можна шукати лише серед "
    "головних слів, а можна показати всі сполуки, в яких є це слово. Ґава їла їжу, а єнот пив чай.";

TEST(DetectEncoding, RecognisesCyrillicTexts) {
    const std::string cp1251 = convert(UKRAINIAN, "WINDOWS-1251");
    ASSERT_GT(cp1251.size(), 300u);
    const auto guess = detect_encoding(cp1251);
    ASSERT_TRUE(guess);
    EXPECT_EQ(*guess, "WINDOWS-1251");
    EXPECT_EQ(decode_text(cp1251, *guess), UKRAINIAN);

    EXPECT_EQ(detect_encoding(UKRAINIAN), "UTF-8");
    EXPECT_EQ(decode_text(UKRAINIAN, *detect_encoding(UKRAINIAN)), UKRAINIAN);
}

TEST(DetectEncoding, AsciiAndNothing) {
    EXPECT_EQ(detect_encoding("<html><body>plain</body></html>"), "ASCII");
    EXPECT_EQ(detect_encoding(""), std::nullopt);
}

struct StatusCase {
    int status;
    bool fails;
};

TEST(RaiseForStatus, FailsFrom400To599WithoutTheQuery) {
    for (const auto& c : std::vector<StatusCase>{{200, false},
                                                 {302, false},
                                                 {399, false},
                                                 {400, true},
                                                 {404, true},
                                                 {500, true},
                                                 {599, true},
                                                 {600, false}}) {
        Response response = with_type("text/html");
        response.status = c.status;
        response.reason = "Reason";
        response.url = "https://h.example/search?key=secret#f";
        if (!c.fails) {
            EXPECT_NO_THROW(raise_for_status(response)) << c.status;
            continue;
        }
        try {
            raise_for_status(response);
            ADD_FAILURE() << c.status;
        } catch (const HTTPError& e) {
            EXPECT_EQ(e.kind(), "HTTPError");
            EXPECT_EQ(e.status(), c.status);
            EXPECT_EQ(e.message(), "HTTP " + std::to_string(c.status) + " Reason: https://h.example/search");
        }
    }
}

}  // namespace
}  // namespace vokra
