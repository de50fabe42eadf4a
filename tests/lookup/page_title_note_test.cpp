/*
 * Checks that with_title_note puts an escaped note at the front of a page's title, and adds a
 * title where the page has none.
 */
#include "lookup/page_title_note.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokra {
namespace {

struct NoteCase {
    const char* name;
    std::string page;
    std::string noted;
};

TEST(PageTitleNote, TheNoteOpensTheTitleAndAPageWithoutOneGetsOne) {
    // The dash is added only before a title with text, so the blank title keeps its space and gets
    // no dash. In the page without a head, the header element must not be taken for one: a new
    // head goes in before it.
    const std::vector<NoteCase> cases = {
        {"a title", "<html><head><title>Словник</title></head><body>x</body></html>",
         "<html><head><title>N&lt;&amp;&gt; — Словник</title></head><body>x</body></html>"},
        {"upper case", "<HTML><HEAD><TITLE lang=uk>T</TITLE></HEAD></HTML>",
         "<HTML><HEAD><TITLE lang=uk>N&lt;&amp;&gt; — T</TITLE></HEAD></HTML>"},
        {"an empty title", "<head><title> </title></head>", "<head><title>N&lt;&amp;&gt; </title></head>"},
        {"a head without a title", "<html><head><meta charset=\"utf-8\"></head></html>",
         "<html><head><title>N&lt;&amp;&gt;</title><meta charset=\"utf-8\"></head></html>"},
        {"no head", "<html><header>x</header></html>",
         "<html><head><title>N&lt;&amp;&gt;</title></head><header>x</header></html>"},
        {"a bare fragment", "<p>x</p>", "<title>N&lt;&amp;&gt;</title><p>x</p>"},
    };
    for (const NoteCase& c : cases) EXPECT_EQ(with_title_note(c.page, "N<&>"), c.noted) << c.name;
}

}  // namespace
}  // namespace vokra
