/*
 * Checks split_segments, which cuts a line into English and other segments, together with the
 * helpers it shares its rules with. The tables fix the exact cuts for chosen lines, while
 * generated lines test what must hold for any input: the segments joined give the line back, ASCII
 * letters lie only in English segments and Cyrillic letters only in the others. A change to the
 * cutting rules has to satisfy both kinds of test.
 */
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/utf8.h"
#include "text/char_classes.h"
#include "text/english.h"
#include "text/segments.h"

namespace vokra {
namespace {

// Short forms for an English segment and for any other, which keep the tables below readable.
Segment E(std::string text) { return {true, std::move(text)}; }
Segment N(std::string text) { return {false, std::move(text)}; }

// Cutting must lose nothing, so this has to equal the original line, whatever the cuts.
std::string joined(const std::vector<Segment>& segments) {
    std::string out;
    for (const Segment& s : segments) out += s.text;
    return out;
}

struct SplitCase {
    std::string line;
    std::vector<Segment> expected;
};

class SplitSegments : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitSegments, CutsTheLineAsExpected) {
    EXPECT_EQ(split_segments(GetParam().line), GetParam().expected) << GetParam().line;
}

// An English core runs from an ASCII letter to an ASCII letter, a dot or a paired parenthesis. In
// "1. house 2. home" the first number stays outside and the second inside, and "a1 b2" loses its
// final 2. Parentheses are trimmed only at the end: "go (away))" gives up one, while "colloq.)
// guy" keeps its unpaired one in the middle. Labels are then peeled off both ends at spaces, so
// "n.\nhouse" stays whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitSegments,
    testing::Values(
        // Worked examples.
        SplitCase{"хата n. house; cottage", {N("хата"), N(" "), E("n."), N(" "), E("house"), N("; "), E("cottage")}},
        SplitCase{"жити (to live; to dwell)", {N("жити"), N(" ("), E("to live"), N("; "), E("to dwell"), N(")")}},
        SplitCase{"1) дім (house, home)", {N("1) "), N("дім"), N(" ("), E("house, home"), N(")")}},
        SplitCase{"ножиці scissors pl", {N("ножиці"), N(" "), E("scissors"), N(" "), E("pl")}},
        SplitCase{"худоба n. pl. cattle", {N("худоба"), N(" "), E("n."), N(" "), E("pl."), N(" "), E("cattle")}},
        SplitCase{"інжир fig tree", {N("інжир"), N(" "), E("fig tree")}},
        // Cyrillic words take in stress accents, apostrophes and hyphens.
        SplitCase{"сло\u0301во word", {N("сло\u0301во"), N(" "), E("word")}},
        SplitCase{"п’ять", {N("п’ять")}},
        SplitCase{"п'ять", {N("п'ять")}},
        SplitCase{"пʼять", {N("пʼять")}},
        SplitCase{"п‘ять п`ять п´ять", {N("п‘ять"), N(" "), N("п`ять"), N(" "), N("п´ять")}},
        SplitCase{"ꙗзыкъ", {N("ꙗзыкъ")}},  // a letter of the Cyrillic Extended-B block
        SplitCase{"по-англійськи", {N("по-англійськи")}},
        SplitCase{"word-слово", {E("word"), N("-слово")}},
        SplitCase{"слово-word", {N("слово-"), E("word")}},
        SplitCase{"a - b", {E("a - b")}},
        SplitCase{"\u0301 ' -", {N("\u0301 ' -")}},
        // What ends an English core.
        SplitCase{"itʼs", {E("it"), N("ʼ"), E("s")}},
        SplitCase{"it's", {E("it's")}},
        SplitCase{"it’s", {E("it’s")}},
        SplitCase{"1. house 2. home", {N("1. "), E("house 2. home")}},
        SplitCase{"кафе café", {N("кафе"), N(" "), E("caf"), N("é")}},
        SplitCase{"English – Ukrainian", {E("English"), N(" – "), E("Ukrainian")}},
        SplitCase{"house \"home\"", {E("house"), N(" \""), E("home"), N("\"")}},
        SplitCase{"a1 b2", {E("a1 b"), N("2")}},
        SplitCase{"house\nhome", {E("house\nhome")}},
        // Parentheses without a partner inside the core.
        SplitCase{"house )", {E("house"), N(" )")}},
        SplitCase{"go (away))", {E("go (away)"), N(")")}},
        SplitCase{"(house)", {N("("), E("house"), N(")")}},
        SplitCase{"a ) ) )", {E("a"), N(" ) ) )")}},
        SplitCase{"хлопець (colloq.) guy", {N("хлопець"), N(" ("), E("colloq.) guy")}},
        // Separators.
        SplitCase{"будинок house ; home", {N("будинок"), N(" "), E("house"), N(" ; "), E("home")}},
        SplitCase{"a; ; b", {E("a"), N("; "), N("; "), E("b")}},
        SplitCase{"abc;)", {E("abc"), N(";"), N(")")}},
        SplitCase{"house\u3000;\u00A0home", {E("house"), N("\u3000;\u00A0"), E("home")}},
        // Labels at the front and back.
        SplitCase{"house, home etc.", {E("house, home"), N(" "), E("etc.")}},
        SplitCase{"to help smb.", {E("to help"), N(" "), E("smb.")}},
        SplitCase{"to do smth", {E("to do smth")}},
        SplitCase{"над prep over", {N("над"), N(" "), E("prep over")}},
        SplitCase{"prep. over", {E("prep."), N(" "), E("over")}},
        SplitCase{"n. v.", {E("n."), N(" "), E("v.")}},
        SplitCase{"n.", {E("n.")}},
        SplitCase{"n. pl house vt adj", {E("n."), N(" "), E("pl"), N(" "), E("house"), N(" "), E("vt"), N(" "), E("adj")}},
        SplitCase{"e.g. Am. house", {E("e.g."), N(" "), E("Am."), N(" "), E("house")}},
        SplitCase{"Am house US N.", {E("Am house US N.")}},
        SplitCase{"n.\nhouse", {E("n.\nhouse")}},
        // No ASCII letter: nothing English.
        SplitCase{"1) дім, хата — 2", {N("1) "), N("дім"), N(", "), N("хата"), N(" — 2")}},
        SplitCase{"", {}}));

TEST(SplitSegments, KeepsEverySegmentWhenTwoSpacesLeaveAnEmptyWord) {
    // Only lines with two spaces in a row can give an empty segment.
    EXPECT_EQ(split_segments("n.  v."), (std::vector<Segment>{E("n."), N(" "), E(""), N(" "), E("v.")}));
}

TEST(SplitSegments, KeepsBytesThatAreNotUtf8) {
    // The escapes in the middle spell "дім". Around it stand a byte that UTF-8 never uses, a lead
    // byte followed by a space, and a continuation byte with no lead; each must come out
    // unchanged, in a segment that is not English.
    const std::string line = "\xFFhouse\xD0 \xD0\xB4\xD1\x96\xD0\xBC\x80";
    const auto segments = split_segments(line);
    EXPECT_EQ(joined(segments), line);
    EXPECT_EQ(segments, (std::vector<Segment>{N("\xFF"), E("house"), N("\xD0 "), N("дім"), N("\x80")}));
}

TEST(NextChar, AgreesWithTheFullDecoder) {
    // Every two-byte text, and each followed by a third byte, covers both the in-line forms and
    // the hand-over to next_code_point.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // The added 0x80 is a continuation byte, so it completes the three-byte forms that two
            // bytes only begin.
            for (const std::string& text : {std::string{char(a), char(b)}, std::string{char(a), char(b), '\x80'}}) {
                std::size_t fast = 0;
                std::size_t full = 0;
                ASSERT_EQ(next_char(text, fast), next_code_point(text, full)) << a << " " << b;
                // The positions must agree too: the same character with a different step would
                // throw off everything decoded after it.
                ASSERT_EQ(fast, full);
            }
        }
    }
}

// Lines built from the pieces that the rules care about.
std::string random_line(std::mt19937& rng) {
    // The space is listed three times to make it more frequent, which also yields lines with two
    // spaces in a row. "\xFF" brings in text that is not valid UTF-8.
    static const std::vector<std::string> pieces = {
        "дім", "хата", "п’ять", "Ї", "\u0301", "a", "house", "Home", "it's", "n.", "pl", "adj.", "etc.",
        "e.g.", "Am", "0", "7", " ", " ", " ", ";", ",", ".", "(", ")", "'", "’", "ʼ", "-", "–", "\"",
        "é", "\n", "\t", "\u00A0", "\u3000", "!", "?", "/", "~", "&", ":", "\xFF"};
    std::uniform_int_distribution<std::size_t> length(0, 24);
    // Both bounds are included, hence the minus one. In the same way the length above can be 0,
    // which tests the empty line.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string line;
    for (std::size_t i = length(rng); i > 0; --i) line += pieces[pick(rng)];
    return line;
}

TEST(SplitSegments, PropertiesHoldForGeneratedLines) {
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 rng(20240601);
    for (int i = 0; i < 50000; ++i) {
        const std::string line = random_line(rng);
        const auto segments = split_segments(line);
        ASSERT_EQ(joined(segments), line);
        // An empty segment is accepted only for such lines, as in "n.  v." above.
        const bool two_spaces = line.find("  ") != std::string::npos;
        for (const Segment& s : segments) {
            ASSERT_TRUE(two_spaces || !s.text.empty()) << line;
            // next_code_point moves pos forward itself, so the loop has no step of its own.
            for (std::size_t pos = 0; pos < s.text.size();) {
                const char32_t c = next_code_point(s.text, pos);
                // Every ASCII letter is English, every Cyrillic letter is not.
                ASSERT_FALSE(is_ascii_letter(c) && !s.is_english) << line;
                ASSERT_FALSE(is_word_letter(c) && s.is_english) << line;
            }
        }
    }
}

// Final dots are optional only for some keys: "adj" and "pl" pass bare, but "prep" and "fig" need
// their dot. Extra dots do no harm, as "n.." shows, while case matters: "N." is refused although
// "n." passes.
TEST(IsLabel, AcceptsKeysWithADotOrThePeeledOnes) {
    for (const char* yes : {"n", "n.", "n..", "adj.", "adj", "prep.", "e.g.", "etc.", "Am.", "pl", "sing", "fig."}) {
        EXPECT_TRUE(_is_label(yes)) << yes;
    }
    for (const char* no : {"prep", "Am", "US", "N.", "fig", "e.g", "", ".", "n.)", "house", ".n"}) {
        EXPECT_FALSE(_is_label(no)) << no;
    }
}

// The text is first divided at "; ", then each part gives up its labels. "v. to live sth." loses
// "v." at the front and "sth." at the back, which leaves "to live" as the core.
TEST(RefineEnglish, EmitsSeparatorsAndLabelsInOrder) {
    std::vector<Segment> out;
    _refine_english("n. house; v. to live sth.", out);
    EXPECT_EQ(out, (std::vector<Segment>{E("n."), N(" "), E("house"), N("; "), E("v."), N(" "), E("to live"), N(" "),
                                         E("sth.")}));
}

TEST(SplitLatin, AppendsGapsAndCores) {
    // The segment already present shows that the function appends to its output and does not clear
    // it.
    std::vector<Segment> out{N("before")};
    // The gap " 1) " ends at the first ASCII letter. The parenthesis after 2 has its partner
    // inside the core and stays, while the last one has none and goes to the closing gap.
    _split_latin(" 1) house, (2) home) ", out);
    EXPECT_EQ(out, (std::vector<Segment>{N("before"), N(" 1) "), E("house, (2) home"), N(") ")}));
}

// Outer white space goes first, the ideographic space included, then the final dots: " n. "
// becomes "n." and then "n". In "n ." a space is left once the dot is gone, so nothing matches.
// Case matters, as "N" and "us" show, and "e.g" is found here although _is_label refuses it.
TEST(AbbrevJa, LooksUpTrimmedTextWithoutFinalDots) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {" n. ", "名"},  {"e.g.", "例"},      {"e.g", "例"},      {"UK", "英"},   {"etc.", "など"},
        {"v", "動"},     {"Am", "米"},        {"n...", "名"},     {"\u3000adj.\n", "形"}, {"fig.", "比喩"},
        {"us", std::nullopt}, {"N", std::nullopt}, {"n .", std::nullopt}, {"", std::nullopt},
        {"e", std::nullopt},  {"n. ;", std::nullopt}, {"house", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(abbrev_ja(text), expected) << text;
}

}  // namespace
}  // namespace vokra
