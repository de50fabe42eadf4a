/*
 * Checks two functions that turn control characters into visible escapes, comparing exact bytes
 * for a table of inputs. The first escapes tabs, line ends and U+2028 as well, while the second
 * lets those through; both leave an ill-formed byte such as FF as it is.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/control_chars.h"

namespace vokra {
namespace {

TEST(ControlCharacters, AreWrittenOutAndEverythingElseStays) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"дім", "дім"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"c1\xc2\x85next", "c1\\u0085next"},
        {"line\xe2\x80\xa8sep\xe2\x80\xa9", "line\\u2028sep\\u2029"},
        {"C:\\path\\", "C:\\path\\"},
        {"bad\xff byte", "bad\xff byte"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_control_characters(c.text), c.shown) << c.shown;
}

TEST(ControlCharacters, ButLayoutKeepTabsAndLinesAndWriteOutTheRest) {
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"дім", "дім"},
        {"a\nb\r\tc", "a\nb\r\tc"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x01\x08\x0b\x0c\x1f", "\\x01\\x08\\x0b\\x0c\\x1f"},
        {"del\x7f", "del\\x7f"},
        {"c1\xc2\x85\xc2\x9f", "c1\\u0085\\u009f"},
        {"line\xe2\x80\xa8sep", "line\xe2\x80\xa8sep"},
        {"bad\xff byte", "bad\xff byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_control_characters_but_layout(c.text), c.kept) << c.kept;
}

}  // namespace
}  // namespace vokra
