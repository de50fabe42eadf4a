/*
 * Checks the text handling around HTTP requests: repairing header text decoded with the wrong
 * character set, turning a loosely written URL and its parameters into one fit to send, and the
 * percent and form encoders. Tables cover the notable cases, while two loops try all 256 byte
 * values against expectations built independently in the test. The encoders differ on purpose:
 * percent_encode keeps the characters of a given set, including "%", whereas form_encode escapes
 * "%" and writes a space as "+".
 */
#include "net/url.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/utf8.h"

namespace vokra {
namespace {

// UTF-8 text as the HTTP layer hands it over: every byte read as an ISO-8859-1 character.
std::string as_latin1(std::string_view utf8) { return latin1_to_utf8(utf8); }

// Takes the byte as an int from 0 to 255, since a negative value would index outside HEX. For 0xC3
// the high half is 12 and the low half 3, giving "%C3".
std::string escaped(int byte) {
    constexpr char HEX[] = "0123456789ABCDEF";
    return {'%', HEX[byte >> 4], HEX[byte & 15]};
}

struct HeaderCase {
    const char* why;
    std::string text;
    std::string expected;
};

// A repair needs every character to be at most U+00FF and the bytes they stand for to form valid
// UTF-8; otherwise the text comes back unchanged. U+00C3 U+00A9 stand for the bytes C3 A9, which
// decode to U+00E9. In "café Ä" the byte E9 is followed by a space, not a continuation byte, so
// nothing changes. A single "ж" blocks the repair of the whole text, not just of its own part.
TEST(FixHeaderText, RepairsOnlyUtf8ReadAsLatin1) {
    const std::vector<HeaderCase> cases = {
        {"U+00C3 U+00A9", "\u00C3\u00A9", "\u00E9"},
        {"Cyrillic read as ISO-8859-1", as_latin1("/слово?q=і"), "/слово?q=і"},
        {"four-byte character", as_latin1("😀"), "😀"},
        {"lone U+00E9", "\u00E9", "\u00E9"},
        {"genuine ISO-8859-1 text", "café Ä", "café Ä"},
        {"Cyrillic", "слово", "слово"},
        {"ASCII", "/path?a=1&b=2", "/path?a=1&b=2"},
        {"empty", "", ""},
        {"overlong slash", as_latin1("\xC0\xAF"), as_latin1("\xC0\xAF")},
        {"overlong three-byte", as_latin1("\xE0\x80\xAF"), as_latin1("\xE0\x80\xAF")},
        {"surrogate", as_latin1("\xED\xA0\x80"), as_latin1("\xED\xA0\x80")},
        {"above U+10FFFF", as_latin1("\xF4\x90\x80\x80"), as_latin1("\xF4\x90\x80\x80")},
        {"truncated sequence", "\u00C3", "\u00C3"},
        {"one character above U+00FF", "\u00C3\u00A9ж", "\u00C3\u00A9ж"},
    };
    for (const auto& c : cases) EXPECT_EQ(fix_header_text(c.text), c.expected) << c.why;
}

struct SafeUrlCase {
    const char* why;
    std::string url;
    FormPairs params;
    std::string expected;
};

TEST(SafeUrl, NormalisesUrls) {
    // Parameters follow an existing query after "&", and start one with "?" when the query is
    // missing or empty. The two parts encode spaces differently: "q=c d" with the pair w, "x y"
    // gives "q=c%20d&w=x+y". "%" is left alone, so finished escapes are not encoded twice and a
    // lone "%" stays. Host labels are converted one by one, and only where they hold non-ASCII
    // characters, which is why "UA" keeps its capitals beside a converted label.
    const std::vector<SafeUrlCase> cases = {
        {"Cyrillic path", "https://h.example/слово", {}, "https://h.example/%D1%81%D0%BB%D0%BE%D0%B2%D0%BE"},
        {"escapes pass", "https://h.example/%D0%B0?q=%D0%B0", {}, "https://h.example/%D0%B0?q=%D0%B0"},
        {"lone percent", "https://h.example/100%?a=5%&b=%zz", {}, "https://h.example/100%?a=5%&b=%zz"},
        {"spaces in path, query and params",
         "https://h.example/a b?q=c d",
         {{"w", "x y"}},
         "https://h.example/a%20b?q=c%20d&w=x+y"},
        {"query punctuation stays", "https://h.example/s?a=1+2&b=c=d?e", {}, "https://h.example/s?a=1+2&b=c=d?e"},
        {"query escapes",
         "https://h.example/s?a=\"<>`{|}\\^[]",
         {},
         "https://h.example/s?a=%22%3C%3E%60%7B%7C%7D%5C%5E%5B%5D"},
        {"Cyrillic query", "https://h.example/s?q=сон", {}, "https://h.example/s?q=%D1%81%D0%BE%D0%BD"},
        {"fragment dropped", "https://h.example/p?q=1#frag ment", {}, "https://h.example/p?q=1"},
        {"fragment dropped, params kept", "https://h.example/p#f", {{"a", "1"}}, "https://h.example/p?a=1"},
        {"empty params add nothing", "https://h.example/p", {}, "https://h.example/p"},
        {"empty query dropped", "https://h.example/p?", {}, "https://h.example/p"},
        {"params become the query",
         "https://h.example/search",
         {{"a", "1"}, {"b", "2"}},
         "https://h.example/search?a=1&b=2"},
        {"params after the query",
         "https://h.example/search?src=home",
         {{"q", "сон"}},
         "https://h.example/search?src=home&q=%D1%81%D0%BE%D0%BD"},
        {"params on an empty query", "https://h.example/search?", {{"q", "a"}}, "https://h.example/search?q=a"},
        {"relative reference stays relative", "/a b", {}, "/a%20b"},
        {"relative reference with query", "?x=1 2", {{"y", "3"}}, "?x=1%202&y=3"},
        {"tabs and line feeds removed", "https://h.ex\tample/a\nb\r?q=\t1", {}, "https://h.example/ab?q=1"},
        {"leading controls and spaces dropped", "\x01\x1F \t https://h.example/x", {}, "https://h.example/x"},
        {"trailing space kept and encoded", "https://h.example/x ", {}, "https://h.example/x%20"},
        {"controls inside escaped",
         "https://h.example/a\x01\x7F"
         "b",
         {},
         "https://h.example/a%01%7Fb"},
        {"scheme lower-cased, ASCII host kept", "HTTPS://Example.COM/Path", {}, "https://Example.COM/Path"},
        {"host without path", "http://h.example", {}, "http://h.example"},
        {"IDNA host, user information and port kept",
         "http://user:pw@слово.укр:8080/x",
         {},
         "http://user:pw@xn--b1arjbl.xn--j1amh:8080/x"},
        {"IDNA host alone", "https://слово.укр", {}, "https://xn--b1arjbl.xn--j1amh"},
        {"Nameprep lower-cases", "https://СЛОВО.укр/", {}, "https://xn--b1arjbl.xn--j1amh/"},
        {"ASCII label beside an IDNA label", "https://слово.UA/", {}, "https://xn--b1arjbl.UA/"},
        {"IDNA host with the root label", "https://слово.укр./", {}, "https://xn--b1arjbl.xn--j1amh./"},
        {"non-ASCII user information stays", "https://юзер@h.example/", {}, "https://юзер@h.example/"},
    };
    for (const auto& c : cases) EXPECT_EQ(safe_url(c.url, c.params), c.expected) << c.why;
}

// The first host has an empty label between two dots, unlike the accepted single dot at the end,
// which marks the root. The second has a label of 64 letters, beyond the 63 octets DNS allows even
// before the conversion lengthens it.
TEST(SafeUrl, HostThatIdnaCannotConvertFails) {
    std::string too_long;
    for (int i = 0; i < 64; ++i) too_long += "я";
    for (const std::string& url : std::vector<std::string>{"https://слово..укр/", "https://" + too_long + ".укр/"}) {
        // A call that returns normally is recorded as a failure without ending the loop, so the
        // other URL is still tried. An exception of another type is not caught here and fails the
        // test.
        try {
            safe_url(url);
            ADD_FAILURE() << url;
        } catch (const EncodingError& e) {
            EXPECT_EQ(e.kind(), "EncodingError");
        }
    }
}

// Every single byte, in each place: which stay as they are, and the form of the others.
TEST(PercentEncode, KeepsExactlyTheSetOfThePlace) {
    const std::string unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-~";
    // safe is the set handed to percent_encode; kept is the full list of characters expected to
    // survive, spelled out here so that a changed constant shows up as a failure.
    struct Place {
        const char* name;
        std::string_view safe;
        std::string kept;
    };
    // The path list differs from the other two only in lacking "?", which would start the query
    // there. "#" is in none of them, so it is escaped in every place.
    const Place places[] = {
        {"path", safe_chars::PATH, unreserved + "/%:@!$&'()*+,;="},
        {"query", safe_chars::QUERY, unreserved + "=&%/:?@!$'()*+,;"},
        {"cookie value", safe_chars::COOKIE_VALUE, unreserved + "=&/:?;,+%@!$'()*"},
    };
    for (const auto& place : places) {
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            // Byte 0 is never expected to stay and comes out as "%00".
            const bool kept = b != 0 && place.kept.find(static_cast<char>(b)) != std::string::npos;
            // escaped gets the int b, not the char, because a signed char would turn 128 and above
            // negative. Those bytes are not complete UTF-8 on their own, so this also pins
            // encoding byte by byte.
            const std::string expected = kept ? byte : escaped(b);
            EXPECT_EQ(percent_encode(byte, place.safe), expected) << place.name << " byte " << b;
        }
    }
}

// "%" passes through unchecked, so in "%D0%B0 %" only the space changes. Text in which a percent
// sign is meant literally therefore looks the same as an escape afterwards.
TEST(PercentEncode, EncodesUtf8AndLeavesEscapes) {
    EXPECT_EQ(percent_encode("/a?b", safe_chars::PATH), "/a%3Fb");
    EXPECT_EQ(percent_encode("a?b", safe_chars::QUERY), "a?b");
    EXPECT_EQ(percent_encode("é", safe_chars::COOKIE_VALUE), "%C3%A9");
    EXPECT_EQ(percent_encode("слово", safe_chars::COOKIE_VALUE), "%D1%81%D0%BB%D0%BE%D0%B2%D0%BE");
    EXPECT_EQ(percent_encode("%D0%B0 %", safe_chars::QUERY), "%D0%B0%20%");
    EXPECT_EQ(percent_encode("", safe_chars::PATH), "");
}

struct FormCase {
    const char* why;
    FormPairs pairs;
    std::string expected;
};

// Pairs keep their order and repeated names are not merged; "=" is written even when the value or
// both sides are empty. "*" is escaped here, although the percent_encode sets above keep it.
TEST(FormEncode, EncodesPairsInOrder) {
    const std::vector<FormCase> cases = {
        {"empty list", {}, ""},
        {"asterisk escaped, tilde kept", {{"a*", "~b"}}, "a%2A=~b"},
        {"space as plus", {{"q", "x y"}}, "q=x+y"},
        {"unreserved", {{"A-z_0.9~", "a"}}, "A-z_0.9~=a"},
        {"reserved escaped", {{"k", "+&=%/?#:;@!$'(),"}}, "k=%2B%26%3D%25%2F%3F%23%3A%3B%40%21%24%27%28%29%2C"},
        {"UTF-8, upper-case hex", {{"w", "слово"}}, "w=%D1%81%D0%BB%D0%BE%D0%B2%D0%BE"},
        {"controls", {{"c", "\t\n\x7F"}}, "c=%09%0A%7F"},
        {"equal names repeated", {{"a", "1"}, {"b", ""}, {"a", "2"}}, "a=1&b=&a=2"},
        {"empty name and value", {{"", ""}}, "="},
    };
    for (const auto& c : cases) EXPECT_EQ(form_encode(c.pairs), c.expected) << c.why;
}

TEST(FormEncode, EveryByte) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // isalnum gets the int, which stays within the 0 to 255 range it is defined for. The
        // expectation relies on the "C" locale, where bytes from 128 up are not alphanumeric.
        const bool unreserved = std::isalnum(b) || c == '_' || c == '.' || c == '-' || c == '~';
        // The space is tested first because it has its own form, "+", instead of "%20".
        const std::string expected = c == ' ' ? "+" : unreserved ? std::string(1, c) : escaped(b);
        EXPECT_EQ(form_encode({{"k", std::string(1, c)}}), "k=" + expected) << "byte " << b;
    }
}

// The host comes without user information or port and keeps its letter case. In "[::1]:8080" the
// colons inside the brackets belong to the address, and the brackets are kept. A reference with no
// authority gives an empty string. Cutting the query removes the fragment as well.
TEST(UrlParts, HostAndUrlWithoutQuery) {
    EXPECT_EQ(url_host("https://user:pw@Example.com:8443/p?q"), "Example.com");
    EXPECT_EQ(url_host("https://[::1]:8080/"), "[::1]");
    EXPECT_EQ(url_host("/relative"), "");
    EXPECT_EQ(url_without_query("https://h.example/p?key=secret#f"), "https://h.example/p");
    EXPECT_EQ(url_without_query("https://h.example/p"), "https://h.example/p");
}

}  // namespace
}  // namespace vokra
