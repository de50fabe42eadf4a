#include "html/page_shape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/failure.h"
#include "html/dom.h"
#include "result_page.h"
#include "text/lines.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PageShape, FollowsHowTheParserNestsAndKeepsFormatting) {
    struct Case {
        std::string html;
        std::size_t depth;
        std::size_t open_formatting;
    };
    const std::vector<Case> cases = {
        {"<div><div></div></div><div></div>", 2, 0},
        {"<p>a<p>b<li>c<li>d<br><img src=x><hr><dd>e<dt>f", 2, 0},  // closed by their siblings, or void
        {"<div/><div/>", 2, 0},                                   // "/>" opens an HTML element
        {"<svg><path/><path/><g><circle/></g></svg>", 2, 0},       // and closes a foreign one
        {"<div title='a>b' data-x=\"<div>\"><span>", 2, 0},       // markup inside quoted values
        {"<script>'<div><div><b>'</script><style><i></style><!-- <div><b> -->x", 0, 0},
        {"<textarea><div></TEXTAREA ><div>", 1, 0},
        {"<h1><h2><h3>x", 1, 0},
        {"<div><span><span></div><div><span><span></div><div><span><span></div>", 3, 0},  // and what is inside
        {"<b><b><b><b><b>", 5, 3},                                 // at most three of the same on the list
        {"<b id=1><b id=2><b id=3><b id=4><i>", 5, 5},
        {"<div><b id=1></div><div><b id=2></div><div><b id=3></div>", 2, 3},  // kept on the list when popped
        {"<b>a</b><i>b</i><u>c</u>", 1, 1},
        {"<a href=1>x<a href=2>y<a href=3>z", 1, 1},              // an a closes the one before
        {"<table><tr><td><b id=1>a<td><b id=2>b</table><i>", 3, 1},  // a cell's formatting goes with it
        {"<table><tr><td><b id=1>a</td><td><b id=2>b</td></tr></table>", 3, 1},
        {"<table>" + repeated("<tr><td><b>a<td><b><i>b", 1000) + "</table>", 4, 2},
        {"<table><tr><td><table><tr><td><b>x<td><b>y</table><b>z</table>", 5, 1},
        {"<DIV></dIV><Div></div><div>", 1, 0},
        {"<", 0, 0},
        {"<div", 1, 0},
    };
    for (const Case& c : cases) {
        const PageShape shape = measure_page_shape(c.html);
        EXPECT_EQ(shape.depth, c.depth) << c.html;
        EXPECT_EQ(shape.open_formatting, c.open_formatting) << c.html;
    }
}

// The deepest nesting of elements in the parser's tree, below the html and body elements.
std::size_t parsed_depth(const std::string& html) {
    struct Depth : NodeVisitor {
        std::size_t now = 0;
        std::size_t deepest = 0;
        WalkNext enter(Node&, NodeType type, std::string_view) override {
            if (type == NodeType::Element) deepest = std::max(deepest, ++now);
            return WalkNext::Children;
        }
        void leave(Node&, NodeType type, std::string_view) override {
            if (type == NodeType::Element) --now;
        }
    } depth;
    Document document(html);
    walk(document.root(), depth);
    return depth.deepest - 2;
}

// What a paragraph, a block or a list item closes goes with it, as in the parser's tree, and an
// end tag does not close an element outside a block: the scan's depth is the tree's, within
// the body and the rows of a table that the parser adds.
TEST(PageShape, DepthIsThatOfTheParsedTree) {
    const std::vector<std::string> pages = {
        repeated("<p><span>a</p>", 5000),
        repeated("<p><span>a<div>b</div>", 5000),
        repeated("<p><span>a<ul><li>b</ul>", 2000),
        repeated("<p><span>a<h2>b</h2>", 5000),
        "<p><object><span><p>x</p><div>y</div></object>",
        "<p><button><span><p>x</p></button>",
        repeated("<div><p><span>a", 2000),
        "<ul>" + repeated("<li><span>x</li>", 5000),
        "<dl>" + repeated("<dt><span>x<dd><span>y", 5000),
        repeated("<li><ul><li>", 3000),
        repeated("<span><div></span>", 3000),
        repeated("<form><div><form>", 3000),
        repeated("<li><object></li>", 3000),
        make_sloppy_result_page(600),
    };
    for (const std::string& page : pages) {
        const std::size_t parsed = parsed_depth(page);
        EXPECT_LE(measure_page_shape(page).depth, parsed) << page.substr(0, 100);
        EXPECT_GE(measure_page_shape(page).depth + 2, parsed) << page.substr(0, 100);
    }
}

// Where the scan cannot follow the parser it stays within a factor of two: it counts a table
// and its cell but not the body and row between them, and keeps a formatting element open
// whose end tag the parser handles by moving a block out of it.
TEST(PageShape, DepthStaysWithinTwiceOrHalfTheParsedTree) {
    const std::vector<std::string> pages = {
        repeated("<table><tr><td>", 3000),
        repeated("<div><table><td></div>", 3000),
        repeated("<b><div></b>", 3000),
        "<table><tr><td><table><tr><td><div><b>x</table>y</table>",
    };
    for (const std::string& page : pages) {
        const std::size_t parsed = parsed_depth(page);
        const std::size_t scanned = measure_page_shape(page).depth;
        EXPECT_LE(parsed, 2 * scanned) << page.substr(0, 100);
        EXPECT_LE(scanned, 2 * parsed) << page.substr(0, 100);
    }
}

// Entries that each leave a div open nest one inside the other, which costs the parser little
// and changes none of the lines.
TEST(PageShape, SloppyPagesAreAcceptedAndReadAsTidyOnes) {
    for (int entries : {600, 3000}) {
        const std::string sloppy = make_sloppy_result_page(entries);
        EXPECT_NO_THROW(check_page_shape(sloppy)) << entries;
        EXPECT_EQ(extract_lines(sloppy), extract_lines(make_result_page(entries))) << entries;
    }
}

TEST(PageShape, RefusesPathologicalPagesWithTheReason) {
    const std::string deep = "ページが複雑すぎます（タグの入れ子が4096段を超えています）";
    const std::string formatting = "ページが複雑すぎます（閉じていない書式タグが16個を超えています）";
    const std::string steps = "ページが複雑すぎます（深い入れ子の中にタグが多すぎます）";
    struct Case {
        std::string html;
        std::string message;
    };
    std::string distinct_bold;
    for (int i = 0; i < 200000; ++i) distinct_bold += "<div><b id=" + std::to_string(i) + "></div>";
    const std::vector<Case> cases = {
        {repeated("<div>", 200000), deep},
        {repeated("<span>", 4097), deep},
        {repeated("<b>", 200000), deep},
        {distinct_bold, formatting},
        // Each end tag of a paragraph sends the parser 4,000 levels down in search of one.
        {repeated("<div>", 4000) + repeated("</p>", 500000), steps},
        {repeated("<div>", 2000) + repeated("<p>x</p>", 500000), steps},
        {repeated("<span>", 4000) + repeated("</q>", 500000), steps},  // looked for down to a block
        {repeated("<div>", 4000) + repeated("<button></button>", 150000), steps},
        {repeated("<div>", 4000) + repeated("</body>", 300000), steps},
    };
    for (const Case& c : cases) {
        try {
            check_page_shape(c.html);
            ADD_FAILURE() << "no failure for a page of " << c.html.size() << " bytes";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), "RuntimeError");
            EXPECT_EQ(failure.message(), c.message);
        }
    }
}

TEST(PageShape, AcceptsEveryPageUpToTheLimits) {
    const int deepest = static_cast<int>(MAX_PAGE_DEPTH);
    EXPECT_NO_THROW(check_page_shape(repeated("<div>", deepest)));
    EXPECT_NO_THROW(check_page_shape(repeated("<div>", deepest) + repeated("</div>", deepest) + repeated("<div>", deepest)));
    EXPECT_THROW(check_page_shape(repeated("<div>", deepest + 1)), RuntimeError);
    std::string bold;
    for (std::size_t i = 0; i < MAX_OPEN_FORMATTING; ++i) bold += "<div><b id=" + std::to_string(i) + "></div>";
    EXPECT_NO_THROW(check_page_shape(bold));
    EXPECT_THROW(check_page_shape(bold + "<b id=x>"), RuntimeError);
}

// The real pages are far inside the limits, so that none is ever refused.
TEST(PageShape, RealPagesAreFarFromTheLimits) {
    std::vector<std::string> pages;
    for (const char* dir : {"/../site/fixtures", "/../text/fixtures/lines", "/../app/e2e"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(VOKRA_FIXTURES).concat(dir))) {
            if (entry.path().extension() == ".html") pages.push_back(read(entry.path()));
        }
    }
    ASSERT_GT(pages.size(), 20u);
    for (int entries : {0, 1, 150, 9600}) pages.push_back(make_result_page(entries));
    for (const std::string& page : pages) {
        const PageShape shape = measure_page_shape(page);
        EXPECT_LE(shape.depth, MAX_PAGE_DEPTH / 20) << page.substr(0, 200);
        EXPECT_LE(shape.open_formatting, MAX_OPEN_FORMATTING / 8) << page.substr(0, 200);
        EXPECT_LE(shape.scope_steps, page.size() * MAX_SCOPE_STEPS_PER_BYTE / 100) << page.substr(0, 200);
        EXPECT_NO_THROW(check_page_shape(page));
    }
}

}  // namespace
}  // namespace vokra
