/*
 * Parses small pages and checks the tree that comes out, the searches and walks over it, and the
 * text read from it. Tests find their nodes by id and compare them in the short form that
 * describe() gives, so that a failure shows the structure at a glance. Nodes belong to the
 * Document, which has to outlive the references and pointers that a test takes from it. The later
 * tests use pages nested thousands of levels deep, where recursion for each level could overflow
 * the stack.
 */
#include "html/dom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "html/dom_query.h"

namespace vokra {
namespace {

// Throws when the id is missing, so tests can use the reference without a null check. A const
// Document picks this overload, and one that is not const picks the next, whose nodes can be
// removed.
const Node& by_id(const Document& doc, std::string_view id) {
    const Node* node = find_first(doc.root(), element_with_attr("id", id));
    if (!node) throw std::runtime_error("no element #" + std::string(id));
    return *node;
}

// The same lookup for a test that changes the tree.
Node& by_id(Document& doc, std::string_view id) {
    // A null scope lets the walk run over the whole document. A node without an id gives an empty
    // optional, which equals no id, not even an empty one.
    for (Node* n = &doc.root(); n; n = next_in_order(n, nullptr)) {
        if (n->attr("id") == id) return *n;
    }
    throw std::runtime_error("no element #" + std::string(id));
}

// One string for each kind of node: <p id=b> gives "p#b", an element without an id its bare name,
// text goes in single quotes and a comment in its own marks.
std::string describe(const Node& n) {
    switch (n.type()) {
        case NodeType::Document: return "#document";
        case NodeType::Element:
            return std::string(n.name()) + (n.has_attr("id") ? "#" + std::string(*n.attr("id")) : "");
        case NodeType::Text: return "'" + std::string(n.text()) + "'";
        case NodeType::Comment: return "<!--" + std::string(n.text()) + "-->";
    }
    return {};
}

// Goes one level down only: the children of an element listed here do not appear, so nesting shows
// as a missing name.
std::vector<std::string> children(const Node& parent) {
    std::vector<std::string> out;
    for (const Node* c = parent.first_child(); c; c = c->next_sibling()) out.push_back(describe(*c));
    return out;
}

using Names = std::vector<std::string>;

// The parser lowers the names of tags and attributes, custom ones too, while lookups compare as
// given: is_element("DIV") fails on a div. A colon is an ordinary part of the name, as in
// "svg:rect".
TEST(Dom, NamesAreLowerCase) {
    const Document doc(R"(<DIV ID="a" CLASS="x"><My-Widget Data-X="1"></My-Widget><SVG:Rect></SVG:Rect></DIV>)");
    const Node& div = by_id(doc, "a");
    EXPECT_EQ(div.name(), "div");
    EXPECT_TRUE(div.is_element("div"));
    EXPECT_FALSE(div.is_element("DIV"));
    EXPECT_EQ(div.attr("class"), "x");
    const Node* widget = div.first_child();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->name(), "my-widget");
    EXPECT_EQ(widget->attr("data-x"), "1");
    EXPECT_EQ(children(div), (Names{"my-widget", "svg:rect"}));
}

// Names of tags unknown to the parser stay with the tree after the text is gone, wherever they are.
TEST(Dom, UnknownTagNamesOutliveTheText) {
    // In the second case "<" before a space is plain text, and the slash in <X-A/> does not close
    // an unknown element. So svg:rect lands inside x-a and is not among the children of t.
    const std::vector<std::pair<std::string, Names>> cases = {
        {"<div id=t><My-Widget></My-Widget><b>x</b></div>", {"my-widget", "b"}},
        {"<div id=t>1 < 2 <p>x</p><X-A/><svg:Rect></svg:Rect></div>", {"'1 < 2 '", "p", "x-a"}},
        {"<div id=t><p>known</p><section></section></div>", {"p", "section"}},
    };
    for (const auto& [html, expected] : cases) {
        auto text = std::make_unique<std::string>(html);
        const Document doc(*text);
        // The text is overwritten before it is freed. A name still pointing into it would then
        // read as Zs, where freed memory might by chance still hold the right letters.
        std::fill(text->begin(), text->end(), 'Z');
        text.reset();
        EXPECT_EQ(children(by_id(doc, "t")), expected) << html;
    }
}

// attr() gives an optional: "checked" with no value is present and empty, while "name" is absent.
// Values come with their entities decoded and their white space kept. The document node has no
// attributes, so asking it for one is allowed and finds nothing.
TEST(Dom, AttributesTellAbsentFromEmpty) {
    const Document doc(R"(<input id="i" checked value="" title=" " alt="&amp;&eacute;">)");
    const Node& input = by_id(doc, "i");
    EXPECT_EQ(input.attr("checked"), "");
    EXPECT_TRUE(input.has_attr("checked"));
    EXPECT_EQ(input.attr("value"), "");
    EXPECT_EQ(input.attr("title"), " ");
    EXPECT_EQ(input.attr("alt"), "&é");
    EXPECT_FALSE(input.attr("name"));
    EXPECT_FALSE(input.has_attr("name"));
    EXPECT_FALSE(doc.root().attr("id"));
    EXPECT_FALSE(input.attr("i"));
}

// Tokens keep their order and their repeats: space, tab, newline and form feed split the first
// class into x, y, z and x again. An empty class and a missing one both give no tokens.
TEST(Dom, ClassTokens) {
    const Document doc(
        "<p id=a class=\" x\ty\n\fz  x \"></p><p id=b class=\"\"></p><p id=c></p>"
        "<p id=d class=\"a\u00A0b c\"></p>");
    using Tokens = std::vector<std::string_view>;
    EXPECT_EQ(by_id(doc, "a").class_tokens(), (Tokens{"x", "y", "z", "x"}));
    EXPECT_EQ(by_id(doc, "b").class_tokens(), Tokens{});
    EXPECT_EQ(by_id(doc, "c").class_tokens(), Tokens{});
    // Only ASCII white space separates class names.
    EXPECT_EQ(by_id(doc, "d").class_tokens(), (Tokens{"a\u00A0b", "c"}));
}

TEST(Dom, TextAndCommentNodes) {
    const Document doc("<p id=p>a &lt;b&gt;<!-- c -->d<br>  <![CDATA[x]]></p>");
    // The comment splits the text in two, and decoded entities stay text without making a <b>
    // element. The run of two spaces is a node of its own. Outside foreign content such as SVG,
    // HTML reads a CDATA section as a comment that ends at the first ">".
    EXPECT_EQ(children(by_id(doc, "p")), (Names{"'a <b>'", "<!-- c -->", "'d'", "br", "'  '", "<!--[CDATA[x]]-->"}));
    const Node* text = by_id(doc, "p").first_child();
    EXPECT_TRUE(text->is_text());
    EXPECT_FALSE(text->is_element());
    EXPECT_EQ(text->name(), "");
    EXPECT_EQ(text->next_sibling()->type(), NodeType::Comment);
    EXPECT_EQ(doc.root().type(), NodeType::Document);
}

// The comment's text starts after "<" for a "?" and after "<!" for a declaration, and runs up to
// the first ">", so the closing "?" stays in it. The doctype leaves no node among the root's
// children.
TEST(Dom, DeclarationsAndProcessingInstructionsBecomeComments) {
    const Document doc("<?xml version=\"1.0\"?><!x><!DOCTYPE html><html><body><!y z><?php echo 1; ?></body></html>");
    EXPECT_EQ(children(doc.root()), (Names{"<!--?xml version=\"1.0\"?-->", "<!--x-->", "html"}));
    const Node* body = find_first(doc.root(), element_named("body"));
    ASSERT_TRUE(body);
    EXPECT_EQ(children(*body), (Names{"<!--y z-->", "<!--?php echo 1; ?-->"}));
}

TEST(Dom, RemovedSubtreeIsGoneFromEveryWalk) {
    Document doc("<div id=top><p id=a>1</p><p id=b>2<i id=inner>3</i></p><p id=c>4</p></div>");
    Node& top = by_id(doc, "top");
    // Takes the inner <i> out along with b. Searches down, text, sibling links both ways and
    // searches backwards must all agree on that, since each may follow different links.
    by_id(doc, "b").remove();
    EXPECT_EQ(children(top), (Names{"p#a", "p#c"}));
    EXPECT_EQ(find_first(doc.root(), element_with_attr("id", "inner")), nullptr);
    EXPECT_EQ(plain_text(top), "14");
    EXPECT_EQ(by_id(doc, "a").next_sibling(), &by_id(doc, "c"));
    EXPECT_EQ(by_id(doc, "c").prev_sibling(), &by_id(doc, "a"));
    EXPECT_EQ(find_previous(by_id(doc, "c"), element_named("i")), nullptr);

    // Removing the first child and then the last one checks the parent's own links: first_child
    // moves from a to c, and then both ends become null.
    by_id(doc, "a").remove();
    EXPECT_EQ(top.first_child(), &by_id(doc, "c"));
    by_id(doc, "c").remove();
    EXPECT_EQ(top.first_child(), nullptr);
    EXPECT_EQ(top.last_child(), nullptr);
    EXPECT_EQ(plain_text(top), "");

    doc.root().remove();  // the root has nothing to leave
    EXPECT_EQ(find_first(doc.root(), element_named("div")), &top);
}

// remove() cuts the node's links to its parent and siblings but not those below it. The node can
// still be read through p while the Document lives.
TEST(Dom, RemovedNodeKeepsItsOwnSubtree) {
    Document doc("<div id=top><p id=b>2<i id=inner>3</i></p></div>");
    Node& p = by_id(doc, "b");
    p.remove();
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_EQ(p.next_sibling(), nullptr);
    EXPECT_EQ(p.prev_sibling(), nullptr);
    EXPECT_EQ(plain_text(p), "23");
}

// Has no white space between tags and spells out html, head and body, so the only text nodes are
// t1 and t2 and the parser adds no elements.
const char* const ORDER_PAGE =
    "<html><head></head><body><div id=a><p id=b>t1<i id=c>t2</i></p><p id=d></p></div><span id=e></span></body></html>";

TEST(Dom, DocumentOrder) {
    const Document doc(ORDER_PAGE);
    Names forward;
    const Node* last = nullptr;
    for (const Node* n = &doc.root(); n; n = next_in_order(n, nullptr)) {
        forward.push_back(describe(*n));
        last = n;
    }
    EXPECT_EQ(forward,
              (Names{"#document", "html", "head", "body", "div#a", "p#b", "'t1'", "i#c", "'t2'", "p#d", "span#e"}));
    // Starts from the last node of the forward walk and puts each one in front, so the two lists
    // match only if the steps back mirror the steps forward exactly.
    Names backward;
    for (const Node* n = last; n; n = prev_in_order(n)) backward.insert(backward.begin(), describe(*n));
    EXPECT_EQ(backward, forward);
}

TEST(Dom, DocumentOrderWithinScopeAndSkippingChildren) {
    const Document doc(ORDER_PAGE);
    const Node& a = by_id(doc, "a");
    Names inside;
    for (const Node* n = a.first_child(); n; n = next_in_order(n, &a)) inside.push_back(describe(*n));
    EXPECT_EQ(inside, (Names{"p#b", "'t1'", "i#c", "'t2'", "p#d"}));
    // Skipping the children of b passes over t1, c and t2 straight to d. As d is the last node in
    // a, the next step gives null within that scope, but reaches e without one. From c the step
    // has to climb out of b to find d.
    EXPECT_EQ(next_in_order(&by_id(doc, "b"), &a, true), &by_id(doc, "d"));
    EXPECT_EQ(next_in_order(&by_id(doc, "d"), &a, true), nullptr);
    EXPECT_EQ(next_in_order(&by_id(doc, "d"), nullptr, true), &by_id(doc, "e"));
    EXPECT_EQ(next_in_order(&by_id(doc, "c"), nullptr, true), &by_id(doc, "d"));
}

TEST(Dom, FindPreviousAndNextCrossTheWholePage) {
    const Document doc(
        "<div><input id=x1 type=checkbox><p><b id=t>mid</b></p></div>"
        "<section><input id=y1 type=text><div><input id=x2 type=checkbox></div></section>");
    const Node* text = by_id(doc, "t").first_child();
    // The predicates are plain callables on a node, so one can be kept and used in both
    // directions, or written as a lambda as further down.
    const auto is_checkbox = element_with_attr("type", "checkbox");
    EXPECT_EQ(find_previous(*text, is_checkbox), &by_id(doc, "x1"));
    // Passes y1, which is also an input but of type text, and goes into a nested div of another
    // section. The search is not held to the siblings or the parent of its start.
    EXPECT_EQ(find_next(*text, is_checkbox), &by_id(doc, "x2"));
    EXPECT_EQ(find_next(*text, element_named("input")), &by_id(doc, "y1"));
    // Ancestors come before a node, descendants after it; the node itself is neither.
    EXPECT_EQ(find_previous(*text, element_named("div")), by_id(doc, "x1").parent());
    EXPECT_EQ(find_next(by_id(doc, "t"), [](const Node& n) { return n.is_text(); }), text);
    EXPECT_EQ(find_next(by_id(doc, "x2"), is_checkbox), nullptr);
    EXPECT_EQ(find_previous(by_id(doc, "x1"), is_checkbox), nullptr);
    EXPECT_EQ(find_previous(by_id(doc, "x2"), is_checkbox), &by_id(doc, "x1"));
}

TEST(Dom, FindFirstAndAllSearchBelowTheScope) {
    // Opening a <p> closes the one before it, so p1 and p2 are siblings. The tags left open at the
    // end are closed by the parser.
    const Document doc("<div id=s><p id=p1><p id=p2></div><p id=p3><em id=e><b id=b>");
    const Node& scope = by_id(doc, "s");
    // The scope itself is no candidate, and neither is anything after it: em in p3 is not found
    // from s.
    EXPECT_EQ(find_first(scope, element_named("div")), nullptr);
    EXPECT_EQ(find_first(scope, element_named("p")), &by_id(doc, "p1"));
    const auto ps = find_all(doc.root(), element_named("p"));
    EXPECT_EQ(ps, (std::vector<const Node*>{&by_id(doc, "p1"), &by_id(doc, "p2"), &by_id(doc, "p3")}));
    // Results come in document order, not in the order of the names given: e stands before b.
    const auto any = find_all(doc.root(), element_named_any({"b", "em"}));
    EXPECT_EQ(any, (std::vector<const Node*>{&by_id(doc, "e"), &by_id(doc, "b")}));
    EXPECT_TRUE(find_all(scope, element_named("em")).empty());
}

// One page and the three readings of its text. For голов<i>них</i> слів, plain joins the text
// nodes as they are, trimmed strips each node first and gives "головнихслів", and spaced puts a
// space between the stripped nodes: "голов них слів".
struct TextCase {
    const char* html;
    std::string plain;
    // White space is stripped at the ends of each text node, no-break and ideographic spaces
    // included, but kept inside: "  a\nb " gives "a\nb".
    std::string trimmed;
    // A node that is empty once stripped adds no space, so "x", three spaces and "y" give "x y".
    std::string spaced;
};

TEST(Dom, TextOfAnElement) {
    // Script, style and template contents and comments count as no text in any of the three
    // readings.
    const std::vector<TextCase> cases = {
        {"<div id=t> a <b>b </b><!-- c -->\n c\u00A0</div>", " a b \n c\u00A0", "abc", "a b c"},
        {"<div id=t><script>var s;</script>x<style>p{}</style>y<template>z</template></div>", "xy", "xy", "x y"},
        {"<div id=t>Лише серед\n    <span>головних слів</span></div>", "Лише серед\n    головних слів",
         "Лише середголовних слів", "Лише серед головних слів"},
        {"<div id=t>голов<i>них</i> слів</div>", "головних слів", "головнихслів", "голов них слів"},
        {"<div id=t><p>x</p>   <p>\u3000y\u2028</p></div>", "x   \u3000y\u2028", "xy", "x y"},
        {"<div id=t><textarea>  a\nb </textarea><noscript></noscript></div>", "  a\nb ", "a\nb", "a\nb"},
        {"<div id=t><!-- only a comment --></div>", "", "", ""},
        {"<div id=t>&nbsp;&amp;&#x416;</div>", "\u00A0&Ж", "&Ж", "&Ж"},
    };
    for (const auto& c : cases) {
        const Document doc(c.html);
        const Node& t = by_id(doc, "t");
        EXPECT_EQ(plain_text(t), c.plain) << c.html;
        EXPECT_EQ(trimmed_text(t), c.trimmed) << c.html;
        EXPECT_EQ(spaced_text(t), c.spaced) << c.html;
    }
}

// A selector is "#id", ".class" or a tag name, and the first match in document order wins. A class
// has to match a whole token: ".mai" finds nothing, although "main" and "mainly" begin with it.
// The scope is left out, so ".main" finds outer from the root but p1 from outer.
TEST(Dom, SelectFirst) {
    const Document doc(
        "<div id=outer class=\"box main\"><p class=main id=p1>1</p><p class=\"x mainly\" id=p2>2</p>"
        "<span id=main>3</span></div>");
    const Node& outer = by_id(doc, "outer");
    EXPECT_EQ(select_first(doc.root(), "#main"), &by_id(doc, "main"));
    EXPECT_EQ(select_first(doc.root(), ".main"), &outer);
    EXPECT_EQ(select_first(outer, ".main"), &by_id(doc, "p1"));
    EXPECT_EQ(select_first(outer, ".x"), &by_id(doc, "p2"));
    EXPECT_EQ(select_first(doc.root(), "p"), &by_id(doc, "p1"));
    EXPECT_EQ(select_first(doc.root(), "span"), &by_id(doc, "main"));
    EXPECT_EQ(select_first(doc.root(), ".mai"), nullptr);
    EXPECT_EQ(select_first(doc.root(), "#nothing"), nullptr);
    EXPECT_EQ(select_first(doc.root(), "table"), nullptr);
}

// Browsers and gumbo repair misnested markup instead of failing.
TEST(Dom, MalformedMarkupIsRepaired) {
    const Document doc("<p id=a><b>1<i>2</b>3</i><table><tr><td id=c>x</table></p><form id=f><form id=g></form>");
    EXPECT_TRUE(find_first(doc.root(), element_named("td")));
    EXPECT_TRUE(find_first(doc.root(), element_with_attr("id", "f")));
    EXPECT_EQ(find_first(doc.root(), element_with_attr("id", "g")), nullptr);  // a form inside a form is dropped
    // However the elements are rearranged, each piece of text is kept once and in its order.
    EXPECT_EQ(plain_text(doc.root()), "123x");
    // An empty text still gets its html element.
    const Document empty("");
    EXPECT_EQ(children(empty.root()), Names{"html"});
}

// gumbo is quadratic on nested elements that close a <p> in button scope (200,000 <div>s take
// minutes), so the deep page nests spans, which it parses in linear time. Its own clean-up
// recursed once per level and overflowed the stack from about 300,000 levels on.
TEST(Dom, DeepNestingParsesIsWalkedAndFreedWithoutRecursion) {
    constexpr int DEPTH = 500'000;
    std::string html = "<body>";
    for (int i = 0; i < DEPTH; ++i) html += "<span>";
    html += "deep";
    // None of the spans is closed, so each lies within the one before, and the text is the very
    // last node in document order. Leaving the test also frees the whole depth.
    const Document doc(html);

    int depth = 0;
    const Node* deepest = nullptr;
    for (const Node* n = &doc.root(); n; n = next_in_order(n, nullptr)) {
        if (n->is_element("span")) ++depth;
        deepest = n;
    }
    EXPECT_EQ(depth, DEPTH);
    ASSERT_TRUE(deepest->is_text());
    EXPECT_EQ(deepest->text(), "deep");
    EXPECT_EQ(plain_text(doc.root()), "deep");
    EXPECT_EQ(spaced_text(doc.root()), "deep");
    EXPECT_EQ(find_all(doc.root(), element_named("span")).size(), static_cast<std::size_t>(DEPTH));
    // The search back has to pass all 500,000 spans before it meets body.
    EXPECT_EQ(find_previous(*deepest, element_named("body")), find_first(doc.root(), element_named("body")));

    int back = 0;
    for (const Node* n = deepest; n; n = prev_in_order(n)) ++back;
    EXPECT_EQ(back, DEPTH + 5);  // the spans, html, head, body, the document and the text
}

// Writes down what a walk shows, and does to each node what the element's id asks:
// "drop" removes it, "skip" skips its children, "stop" ends the walk.
class TraceVisitor final : public NodeVisitor {
public:
    // The third argument is the name for an element and the text for any other node. The step is
    // written down before a drop, so the trace shows the node that is about to go.
    WalkNext enter(Node& node, NodeType type, std::string_view name_or_text) override {
        EXPECT_EQ(type, node.type());
        EXPECT_EQ(name_or_text, type == NodeType::Element ? node.name() : node.text());
        trace.push_back("+" + describe(node));
        const auto id = node.attr("id");
        if (id == "stop") return WalkNext::Stop;
        if (id == "skip") return WalkNext::SkipChildren;
        if (id == "drop") {
            node.remove();
            // The node is already out of the tree, so the walk is told not to go into its
            // children. It still calls leave() for it.
            return WalkNext::SkipChildren;
        }
        return WalkNext::Children;
    }

    // Called for every node entered, skipped and dropped ones and text included, unless the walk
    // was stopped. Text has an empty name here.
    void leave(Node& node, NodeType type, std::string_view name) override {
        EXPECT_EQ(type, node.type());
        EXPECT_EQ(name, node.name());
        trace.push_back("-" + describe(node));
    }

    Names trace;
};

TEST(Dom, WalkEntersAndLeavesInDocumentOrder) {
    struct Case {
        const char* html;
        Names trace;  // of the walk below #top
    };
    // After a drop the walk must go on with the sibling i, or back up to p when there is none,
    // although remove() cuts those links of b. A stop ends the trace at "+b#stop", and even the
    // open p is not left. The top element itself is not reported, nor is what follows it.
    const std::vector<Case> cases = {
        {"<div id=top>a<p>b<i>c</i></p><!--d--><br></div>",
         {"+'a'", "-'a'", "+p", "+'b'", "-'b'", "+i", "+'c'", "-'c'", "-i", "-p", "+<!--d-->", "-<!--d-->", "+br",
          "-br"}},
        {"<div id=top><p id=skip><i>x</i></p><p>y</p></div>", {"+p#skip", "-p#skip", "+p", "+'y'", "-'y'", "-p"}},
        {"<div id=top><p><b id=drop>x</b><i>y</i></p><u>z</u></div>",
         {"+p", "+b#drop", "-b#drop", "+i", "+'y'", "-'y'", "-i", "-p", "+u", "+'z'", "-'z'", "-u"}},
        {"<div id=top><p><b id=drop>x</b></p>w</div>", {"+p", "+b#drop", "-b#drop", "-p", "+'w'", "-'w'"}},
        {"<div id=top><p><b id=stop>x</b><i>y</i></p><u>z</u></div>", {"+p", "+b#stop"}},
        {"<div id=top></div><p>after</p>", {}},
    };
    for (const Case& c : cases) {
        Document doc(c.html);
        TraceVisitor visitor;
        walk(by_id(doc, "top"), visitor);
        EXPECT_EQ(visitor.trace, c.trace) << c.html;
        // What was dropped is gone from the next walk.
        TraceVisitor again;
        walk(by_id(doc, "top"), again);
        for (const std::string& step : again.trace) EXPECT_EQ(step.find("#drop"), std::string::npos) << c.html;
    }
}

TEST(Dom, WalkOverDeeplyNestedPage) {
    std::string html;
    // The divs stay open, so all of them are left only after the text, from the innermost
    // outwards. That makes 6,008 steps, since the document node the walk starts from is not
    // counted.
    for (int i = 0; i < 3000; ++i) html += "<div>";
    html += "x";
    Document doc(html);
    TraceVisitor visitor;
    walk(doc.root(), visitor);
    // html, head, body, 3,000 divs and the text, each entered and left.
    EXPECT_EQ(visitor.trace.size(), 2u * (3 + 3000 + 1));
}

}  // namespace
}  // namespace vokra
