#include "translate/html_references.h"

#include <gtest/gtest.h>

namespace vokra {
namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(DecodeHtmlReferences, FollowsTheHtml5Rules) {
    const Case cases[] = {
        // Named references, with and without the legacy missing semicolon.
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;b&gt;", "<b>"},
        {"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"},
        {"a&nbsp;b", "a\u00A0b"},
        {"&AMP; &amp &copy &frac12", "& & © ½"},
        {"&ampx", "&x"},
        {"&notit;", "¬it;"},
        {"&notin;", "∉"},
        {"&NotEqualTilde;", "\u2242\u0338"},
        {"&fjlig;", "fj"},
        {"&AElig; &zwnj;", "Æ \u200C"},
        {"&CounterClockwiseContourIntegral;", "∳"},
        {"&nbspx", "\u00A0x"},
        // Names that need their semicolon, or are not in the list, stay as they are.
        {"&hellip", "&hellip"},
        {"&hellip;", "…"},
        {"&unknown; &Amp; &", "&unknown; &Amp; &"},
        {"a & b &&amp;", "a & b &&"},
        {"&;", "&;"},
        // Numeric references.
        {"it&#39;s &#x27;&#X27;", "it's ''"},
        {"&#65&#66;C", "ABC"},
        {"&#x41g", "Ag"},
        {"&#;&#x;&#xg;&#a", "&#;&#x;&#xg;&#a"},
        {"&#0;", "\uFFFD"},
        {"&#x110000; &#99999999999999999999;", "\uFFFD \uFFFD"},
        {"&#xD800;&#xdfff;", "\uFFFD\uFFFD"},
        {"&#128;&#x9F;&#150;", "€Ÿ–"},
        {"&#x81;&#x8D;", "\u0081\u008D"},
        {"&#13;&#1;&#xFFFF;", "\r\x01\uFFFF"},
        {"&#x1F600;", "😀"},
        // Everything else passes unchanged.
        {"", ""},
        {"猫 &amp; 犬\n改行", "猫 & 犬\n改行"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_html_references(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vokra
