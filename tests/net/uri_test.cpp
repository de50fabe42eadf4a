/*
 * Checks how references are resolved against a base URI, how a URI is split into components and
 * joined again, and how stray characters are stripped from pasted links. Most tests walk a table
 * of inputs and expected texts, using non-fatal expectations that print the input, so one run
 * shows every mismatch. The split tests depend on a component being able to be absent or present
 * but empty, because joining needs that difference to give the same text back.
 */
#include "net/uri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokra {
namespace {

// Also serves the strip_url_noise table, where reference holds the raw text and expected the
// stripped one.
struct ResolveCase {
    std::string reference;
    std::string expected;
};

// The last segment, "d;p", gives way to a relative path, so "g" resolves to "/b/c/g". A reference
// of only "?y" keeps that segment, ";p" included, and replaces just the query.
constexpr const char* RFC_BASE = "http://a/b/c/d;p?q";

// RFC 3986, section 5.4.1.
const std::vector<ResolveCase> NORMAL_EXAMPLES = {
    {"g:h", "g:h"},
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g"},
    {"?y", "http://a/b/c/d;p?y"},
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
};

// RFC 3986, section 5.4.2 (the strict reading for "http:g").
const std::vector<ResolveCase> ABNORMAL_EXAMPLES = {
    {"../../../g", "http://a/g"},
    {"../../../../g", "http://a/g"},
    {"/./g", "http://a/g"},
    {"/../g", "http://a/g"},
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"g;x=1/../y", "http://a/b/c/y"},
    {"g?y/./x", "http://a/b/c/g?y/./x"},
    {"g?y/../x", "http://a/b/c/g?y/../x"},
    {"g#s/./x", "http://a/b/c/g#s/./x"},
    {"g#s/../x", "http://a/b/c/g#s/../x"},
    {"http:g", "http:g"},
};

TEST(ResolveReference, Rfc3986NormalExamples) {
    for (const auto& c : NORMAL_EXAMPLES)
        EXPECT_EQ(resolve_reference(RFC_BASE, c.reference), c.expected) << c.reference;
}

// Surplus ".." segments stop at the root: from "/b/c/", two steps of "../../../g" reach "/" and
// the third has no effect, giving "/g". Dot segments count only in the path, so "g?y/../x" keeps
// them in its query. "http:g" has its own scheme and therefore takes nothing from the base, even
// though the schemes match.
TEST(ResolveReference, Rfc3986AbnormalExamples) {
    for (const auto& c : ABNORMAL_EXAMPLES) {
        EXPECT_EQ(resolve_reference(RFC_BASE, c.reference), c.expected) << c.reference;
    }
}

struct BasedCase {
    std::string base;
    std::string reference;
    std::string expected;
};

TEST(ResolveReference, OtherBasesAndReferences) {
    const std::vector<BasedCase> cases = {
        {"http://a", "g", "http://a/g"},
        {"http://a", "", "http://a"},
        {"http://a", "?x", "http://a?x"},
        {"http://a", "../g", "http://a/g"},
        {"http://a?q", "", "http://a?q"},
        {"http://a/b?q#f", "", "http://a/b?q"},
        {"http://a/b?q#f", "#g", "http://a/b?q#g"},
        {"https://dictionary.example/", "", "https://dictionary.example/"},
        {"https://dictionary.example/", "/search", "https://dictionary.example/search"},
        {"https://dictionary.example/", "search.php?x=1", "https://dictionary.example/search.php?x=1"},
        {"https://dictionary.example/", "//cdn.example/s", "https://cdn.example/s"},
        {"https://dictionary.example/", "https://other.example/x/../y", "https://other.example/y"},
        {"https://h.example/a/b", "слово", "https://h.example/a/слово"},
        {"https://h.example/a/", "//g/./x/../y?z", "https://g/y?z"},
        {"a/b", "c", "a/c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve_reference(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
    }
}

TEST(SplitUri, TellsAbsentFromEmptyComponents) {
    // The first "?" opens the query and the first "#" after it the fragment; later ones are
    // ordinary data, hence "x=1?y" and "f#g".
    const UriParts full = split_uri("http://user@h:1/p/q?x=1?y#f#g");
    EXPECT_EQ(full.scheme, "http");
    EXPECT_EQ(full.authority, "user@h:1");
    EXPECT_EQ(full.path, "/p/q");
    EXPECT_EQ(full.query, "x=1?y");
    EXPECT_EQ(full.fragment, "f#g");

    // The delimiters are there with nothing between them, so each component is present and equal
    // to "", not absent.
    const UriParts empty = split_uri("http://?#");
    EXPECT_EQ(empty.authority, "");
    EXPECT_EQ(empty.path, "");
    EXPECT_EQ(empty.query, "");
    EXPECT_EQ(empty.fragment, "");

    // Without "//" after the scheme there is no authority, and "x@y" is plain path.
    const UriParts bare = split_uri("mailto:x@y");
    EXPECT_EQ(bare.scheme, "mailto");
    EXPECT_FALSE(bare.authority);
    EXPECT_EQ(bare.path, "x@y");
    EXPECT_FALSE(bare.query);
    EXPECT_FALSE(bare.fragment);
}

TEST(SplitUri, SchemeOnlyWhereTheSyntaxAllowsOne) {
    EXPECT_EQ(split_uri("a+b.c-d:x").scheme, "a+b.c-d");
    // A scheme starts with an ASCII letter, and its colon must come before any "/", "?" or "#".
    // Here the colon stays in whichever component holds it, and joining must still restore the
    // text.
    for (const char* ref : {"1a:b", "./a:b", "/a:b", "?a:b", "#a:b", ":b", "a b:c", "сл:b"}) {
        const UriParts parts = split_uri(ref);
        EXPECT_FALSE(parts.scheme) << ref;
        EXPECT_EQ(join_uri(parts), ref);
    }
}

TEST(SplitUri, JoinGivesTheReferenceBack) {
    for (const char* ref : {"http://a/b/c/d;p?q", "http://?#", "//g", "?y", "#s", "", "g:h", "file:///x", "/a b"}) {
        EXPECT_EQ(join_uri(split_uri(ref)), ref);
    }
}

TEST(StripUrlNoise, RemovesTabsLineFeedsAndLeadingControls) {
    // Tabs, line feeds and carriage returns go wherever they stand, but other controls and spaces
    // go only from the front. In "\n \x7F/a" stripping stops at 0x7F, which lies above the space,
    // and a trailing space or 0x0B survives.
    const std::vector<ResolveCase> cases = {
        {"", ""},
        {" \x01\x1F\x20/a", "/a"},
        {"\t/a\tb\nc\rd", "/abcd"},
        {"/a b ", "/a b "},
        {"\n \x7F/a", "\x7F/a"},
        {"\x0B/a", "/a"},
        {"/a\x0B", "/a\x0B"},
    };
    for (const auto& c : cases) EXPECT_EQ(strip_url_noise(c.reference), c.expected) << c.reference;
}

}  // namespace
}  // namespace vokra
