/*
 * Checks how a parsed page becomes the request that one of its forms would send. HTML, inline or
 * from a fixture, goes into a Document; find_search_form picks a form, and build_payload turns it,
 * the searched word and an optional dictionary value into action, method and ordered name-value
 * pairs. The tests of find_checkbox and option_value cover two finer rules, how a phrase leads to
 * its box and what an option stands for. Found nodes are compared by address, so the right element
 * must come back, not merely a similar one.
 */
#include "site/form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "html/dom_query.h"

namespace vokra {
namespace {

// The address of the page itself. Relative actions resolve against it, and a form with no action
// or an empty one gets it unchanged.
constexpr const char* BASE = "https://dictionary.example/";
constexpr const char* SEARCHED_WORD = "сон";

// Reads a page in binary mode, so its line ends reach the parser as stored. A missing fixture
// throws, which keeps it from passing as an empty page.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VOKRA_FIXTURES) + "/fixtures/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const Node* by_id(const Document& doc, std::string_view id) {
    return find_first(doc.root(), element_with_attr("id", id));
}

const Node* named(const Document& doc, std::string_view name) {
    return find_first(doc.root(), element_with_attr("name", name));
}

// One fixture page and the payload it must give. The expected pairs are compared in order and with
// duplicates, so a control sent twice or out of place fails the case.
struct PayloadCase {
    const char* fixture;
    // Without a value the page's own choices stand. With "uk-en", the second selects.html case
    // expects it under dict, lang, grouped, none and blank alike, while q still gets the searched
    // word.
    std::optional<std::string> dict_value;
    Payload expected;
    const char* form_id = nullptr;  // the form to submit; the search form when not given
};

// Only one field takes the searched word: in text_inputs.html that is first, while second and
// untyped keep v2 and v3. Names may repeat, as h does three times there, and empty values are
// still sent. A text area keeps its leading space, line break and tags as plain text.
const std::vector<PayloadCase> PAYLOAD_CASES = {
    // "for" naming the text input leads to the box inside the label; "for" naming a box leads
    // there; a label with neither falls back to its text's neighbours.
    {"labels_for.html",
     std::nullopt,
     {"https://dictionary.example/search", "post", {{"q", SEARCHED_WORD}, {"head", "1"}, {"other", "on"}}}},
    // One text node holds all three phrases: the box before it, then the box after it, then no
    // box at all, since only the two neighbours are tried.
    {"free_text.html",
     std::nullopt,
     {"https://dictionary.example/search.php", "get", {{"w", SEARCHED_WORD}, {"a", "on"}, {"c", "C"}}}},
    // Two labels lead to x: the first phrase takes it, the second goes on to its next label.
    {"claimed_label.html", std::nullopt, {BASE, "get", {{"q", SEARCHED_WORD}, {"x", "X"}}}},
    // The labelled phrase of row 2 goes first, so the free text of row 1 finds its own box.
    {"phrase_order.html", std::nullopt, {BASE, "get", {{"q", SEARCHED_WORD}, {"head", "1"}}}},
    // Split by a line break at a child's edge, the label does not count for the order: row 1
    // goes first and takes the labelled box as its neighbour.
    {"order_plain_text.html", std::nullopt, {BASE, "get", {{"q", SEARCHED_WORD}, {"hl", "H"}, {"head", "1"}}}},
    // The same label is found by the label test.
    {"label_spaced_text.html", std::nullopt, {BASE, "get", {{"q", SEARCHED_WORD}, {"later", "L"}}}},
    // Markup inside a word: the label counts for the order but not for the label test.
    {"split_word.html", std::nullopt, {BASE, "get", {{"q", SEARCHED_WORD}, {"decoy", "D"}, {"head", "1"}}}},
    {"selects.html",
     std::nullopt,
     {"https://dictionary.example/?from=form",
      "get",
      {{"dict", "b"},
       {"lang", "Українська\n     мова"},
       {"grouped", "h1"},
       {"none", ""},
       {"blank", ""},
       {"q", SEARCHED_WORD}}}},
    {"selects.html",
     "uk-en",
     {"https://dictionary.example/?from=form",
      "get",
      {{"dict", "uk-en"},
       {"lang", "uk-en"},
       {"grouped", "uk-en"},
       {"none", "uk-en"},
       {"blank", "uk-en"},
       {"q", SEARCHED_WORD}}}},
    {"text_inputs.html",
     std::nullopt,
     {"https://other.example/find?x=1",
      "put",
      {{"first", SEARCHED_WORD},
       {"second", "v2"},
       {"untyped", "v3"},
       {"emptytype", ""},
       {"h", "hv"},
       {"h", ""},
       {"h", ""},
       {"ta", " line1\nline2 & <b>not bold</b>"}}}},
    {"types.html",
     std::nullopt,
     {BASE,
      "post",
      {{"q", SEARCHED_WORD},
       {"img", ""},
       {"r1", "2"},
       {"r2", "on"},
       {"r2", "b"},
       {"dup", "a"},
       {"dup", ""},
       {"caps", "on"},
       {"kelvin", "on"}}}},
    // Controls that name the form by id, in page order after the form's own; one inside the
    // form with the attribute comes twice. A label outside the form forces its box off.
    {"form_attribute.html",
     std::nullopt,
     {"https://dictionary.example/c?x=1#frag",
      "get",
      {{"q", SEARCHED_WORD},
       {"inside", "2"},
       {"before", "1"},
       {"inside", "2"},
       {"outsel", "s"},
       {"outta", "t"},
       {"btn", "bv"}}}},
    // An input without a type is a text field for the payload, though not for finding the form.
    {"untyped.html", std::nullopt, {"https://dictionary.example/find", "get", {{"w", SEARCHED_WORD}, {"go", "Go"}}}, "main"},
};

TEST(BuildPayload, Fixtures) {
    for (const auto& c : PAYLOAD_CASES) {
        // selects.html comes twice, so the trace adds the dictionary value to tell the two runs
        // apart.
        SCOPED_TRACE(std::string(c.fixture) + (c.dict_value ? " with " + *c.dict_value : ""));
        const Document doc(fixture(c.fixture));
        // form points into doc, so both live for one round of the loop.
        const Node* form = c.form_id ? by_id(doc, c.form_id) : find_search_form(doc.root());
        ASSERT_TRUE(form);
        const Payload payload = build_payload(doc.root(), *form, SEARCHED_WORD, c.dict_value, BASE);
        EXPECT_EQ(payload.action, c.expected.action);
        EXPECT_EQ(payload.method, c.expected.method);
        EXPECT_EQ(payload.data, c.expected.data);
    }
}

// Building a payload must not write the word or the ticked boxes back into the tree, or a second
// search on the same page would start from changed controls.
TEST(BuildPayload, LeavesThePageAsItWas) {
    const Document doc(fixture("labels_for.html"));
    const Node* form = find_search_form(doc.root());
    ASSERT_TRUE(form);
    const Payload first = build_payload(doc.root(), *form, SEARCHED_WORD, std::nullopt, BASE);
    const Payload second = build_payload(doc.root(), *form, "інше", std::nullopt, BASE);
    EXPECT_EQ(second.data.front().second, "інше");
    // Only the first pair, the search field, may differ between the two payloads, so the
    // comparison starts at the second.
    EXPECT_EQ(std::vector(second.data.begin() + 1, second.data.end()),
              std::vector(first.data.begin() + 1, first.data.end()));
}

// The form is only the opening tag; the test adds one text input and the closing tag.
struct FormAttrsCase {
    const char* form;
    std::string action;
    std::string method;
};

// White space around an action is dropped and line breaks inside it are removed: "  \t/s\n/../t\r"
// becomes /s/../t and then /t. A // address takes the scheme of the page, and ../../up cannot
// climb above the root. Cyrillic in the path stays unencoded at this stage. The method is put in
// lower case beyond ASCII too, so ПОСТ gives пост, and an unusual one such as put is kept.
TEST(BuildPayload, ActionAndMethod) {
    const std::vector<FormAttrsCase> cases = {
        {"<form>", BASE, "get"},
        {"<form action=\"\" method=\"\">", BASE, "get"},
        {"<form action=\"/search\" method=\"POST\">", "https://dictionary.example/search", "post"},
        {"<form action=\"search?x=1&amp;y=2\" method=\"GeT\">", "https://dictionary.example/search?x=1&y=2", "get"},
        {"<form action=\"  \t/s\n/../t\r\" method=\"put\">", "https://dictionary.example/t", "put"},
        {"<form action=\"//cdn.example/s\">", "https://cdn.example/s", "get"},
        {"<form action=\"https://other.example/./a/../b?q\">", "https://other.example/b?q", "get"},
        {"<form action=\"../../up\">", "https://dictionary.example/up", "get"},
        {"<form action=\"/пошук\">", "https://dictionary.example/пошук", "get"},
        {"<form method=\"ПОСТ\">", BASE, "пост"},
    };
    for (const auto& c : cases) {
        const Document doc(std::string(c.form) + "<input type=text name=q></form>");
        const Node* form = find_search_form(doc.root());
        ASSERT_TRUE(form) << c.form;
        const Payload payload = build_payload(doc.root(), *form, SEARCHED_WORD, std::nullopt, BASE);
        EXPECT_EQ(payload.action, c.action) << c.form;
        EXPECT_EQ(payload.method, c.method) << c.form;
        EXPECT_EQ(payload.data, (FormPairs{{"q", SEARCHED_WORD}})) << c.form;
    }
}

// Neither control inside the form has a name, so neither is sent, and the dictionary value adds no
// pair of its own. The outer input has an empty form attribute, which does not tie it to form f.
TEST(BuildPayload, FormWithoutNamedControlsGivesNoData) {
    const Document doc("<form id=f><input type=text><input type=submit value=x></form><input form=\"\" name=n>");
    const Payload payload = build_payload(doc.root(), *by_id(doc, "f"), SEARCHED_WORD, "d", BASE);
    EXPECT_TRUE(payload.data.empty());
}

// The empty id and the empty form attribute are equal as strings, yet they must not link the
// hidden input to the form.
TEST(BuildPayload, EmptyIdBringsNoOutsideControls) {
    const Document doc("<form id=\"\"><input type=text name=q></form><input type=hidden form=\"\" name=n value=v>");
    const Node* form = find_search_form(doc.root());
    ASSERT_TRUE(form);
    EXPECT_EQ(build_payload(doc.root(), *form, SEARCHED_WORD, std::nullopt, BASE).data, (FormPairs{{"q", SEARCHED_WORD}}));
}

struct SearchFormCase {
    const char* html;
    const char* expected_id;  // nullptr: no form
};

// The first form with an input of type text or search wins, whatever the case of the type: in the
// first case a password field and an untyped input are passed over, and c wins over the later d. A
// text area does not count, nor does a text input outside the form. When no form qualifies the
// first one is taken, and a page without forms gives nullptr.
TEST(FindSearchForm, PrefersAFormWithATextOrSearchField) {
    const std::vector<SearchFormCase> cases = {
        {"<form id=a><input type=password></form><form id=b><input name=w></form>"
         "<form id=c><div><input type=SeArCh></div></form><form id=d><input type=text></form>",
         "c"},
        {"<form id=a><textarea></textarea></form><form id=b><input type=Text></form>", "b"},
        {"<form id=a><input name=w></form><form id=b></form>", "a"},
        {"<form id=a><input type=\" text\"></form><form id=b><input type=texts></form>", "a"},
        {"<div><input type=text></div><form id=a></form>", "a"},
        {"<div><input type=text></div>", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const Document doc(c.html);
        const Node* expected = c.expected_id ? by_id(doc, c.expected_id) : nullptr;
        // Without this check, a mistyped id would give nullptr and the case would pass whenever no
        // form was found.
        if (c.expected_id) {
            ASSERT_TRUE(expected) << c.html;
        }
        EXPECT_EQ(find_search_form(doc.root()), expected) << c.html;
    }
}

// The same page as the last payload case: its form main has an untyped field, so the search
// settles on login, and the payload test has to name main by id.
TEST(FindSearchForm, UntypedFieldDoesNotCount) {
    const Document doc(fixture("untyped.html"));
    EXPECT_EQ(find_search_form(doc.root()), by_id(doc, "login"));
}

// why describes the rule under test and is printed on failure; expected_name is the name of the
// box to be found.
struct CheckboxCase {
    const char* why;
    const char* html;
    const char* expected_name;  // nullptr: nothing found
};

constexpr const char* PHRASE = "Лише серед головних слів";

// Labels go before free text, and the form before the rest of the page. A label's "for" wins if it
// names a check box, even one outside the form; otherwise the box inside counts. A label's text
// nodes are trimmed and joined by spaces, so a phrase split by <b> matches, but a double space
// inside a node does not. Free text must hold the phrase in one node, comments and scripts
// included, and leads to the box before it, then the one after. That step wants the type written
// exactly as checkbox, while labels also accept CheckBox.
TEST(FindCheckbox, Cases) {
    const std::vector<CheckboxCase> cases = {
        {"for names a text input, box inside the label",
         "<form><input type=text id=t><label for=t><input type=checkbox name=in>Лише серед головних "
         "слів</label></form>",
         "in"},
        {"for names a box anywhere in the page",
         "<form><label for=far>Лише серед головних слів <input type=checkbox name=in></label></form>"
         "<input type=checkbox id=far name=far>",
         "far"},
        {"for names nothing, box inside",
         "<form><label for=nothing><input type=checkbox name=in>Лише серед головних слів</label></form>", "in"},
        {"empty for is no for",
         "<input type=checkbox id=\"\" name=emptyid><form><label for=\"\"><input type=checkbox name=in>Лише серед "
         "головних слів</label></form>",
         "in"},
        {"label type compared in lower case",
         "<form><label><input type=CheckBox name=in>Лише серед головних слів</label></form>", "in"},
        {"not a check box inside", "<form><label><input type=radio name=r>Лише серед головних слів</label></form>",
         nullptr},
        {"phrase in the spaced text of a label",
         "<form><label>Лише серед\n  <b>головних слів</b><input type=checkbox name=in></label></form>", "in"},
        {"spaced text keeps the spaces inside a node",
         "<form><label>Лише  серед <b>головних</b> слів<input type=checkbox name=in></label></form>", nullptr},
        {"phrase is case-sensitive",
         "<form><label><input type=checkbox name=in>лише серед головних слів</label></form>", nullptr},
        {"phrase within a longer label",
         "<form><label><input type=checkbox name=in>Шукати: Лише серед головних слів (швидше)</label></form>", "in"},
        {"free text, box before",
         "<form><input type=checkbox name=a> Лише серед головних слів <input type=checkbox name=b></form>", "a"},
        {"free text, box after only",
         "<form><input type=text name=q> Лише серед головних слів <input type=checkbox name=b></form>", "b"},
        {"neighbour by exact type: the capitalised box is passed over",
         "<form><input type=checkbox name=far><input type=CHECKBOX name=near> Лише серед головних слів</form>", "far"},
        {"neighbour across the page",
         "<input type=checkbox name=outside><form><p>Лише серед головних слів</p><input type=text name=q></form>",
         "outside"},
        {"phrase in a comment", "<form><input type=checkbox name=a><!-- Лише серед головних слів --></form>", "a"},
        {"phrase in a script",
         "<form><script>var s = 'Лише серед головних слів';</script><input type=checkbox name=a></form>", "a"},
        {"phrase split over text nodes", "<form><input type=checkbox name=a>Лише серед <b>головних</b> слів</form>",
         nullptr},
        {"label outside the form",
         "<form><input type=text name=q></form><label>Лише серед головних слів<input type=checkbox name=out></label>",
         "out"},
        {"text outside the form",
         "<form><input type=text name=q></form><p>Лише серед головних слів</p><input type=checkbox name=after>",
         "after"},
        {"form scope first",
         "<label>Лише серед головних слів<input type=checkbox name=out></label><form><label>Лише серед головних "
         "слів<input type=checkbox name=in></label></form>",
         "in"},
        {"no phrase", "<form><input type=checkbox name=a>Інше</form>", nullptr},
    };
    for (const auto& c : cases) {
        const Document doc(c.html);
        // Takes the first form directly, so these cases do not depend on the choice
        // find_search_form makes.
        const Node* form = find_first(doc.root(), element_named("form"));
        ASSERT_TRUE(form) << c.why;
        const Node* expected = c.expected_name ? named(doc, c.expected_name) : nullptr;
        // A box name missing from the page must fail here, since a nullptr expectation means that
        // nothing is to be found.
        if (c.expected_name) {
            ASSERT_TRUE(expected) << c.why;
        }
        EXPECT_EQ(find_checkbox(doc.root(), *form, PHRASE), expected) << c.why;
    }
}

// The last argument lists boxes already given to other phrases. The first label leads to x by its
// "for"; once x is taken, the search goes on to the second label and the box inside it.
TEST(FindCheckbox, ClaimedBoxesAreNotReturned) {
    const Document doc(
        "<form><label for=x>Лише серед головних слів</label><label>Лише серед головних слів"
        "<input type=checkbox name=second></label><input type=checkbox id=x name=x></form>");
    const Node* form = find_search_form(doc.root());
    ASSERT_TRUE(form);
    const Node* x = named(doc, "x");
    const Node* second = named(doc, "second");
    EXPECT_EQ(find_checkbox(doc.root(), *form, PHRASE), x);
    EXPECT_EQ(find_checkbox(doc.root(), *form, PHRASE, {x}), second);
    // The free-text step then finds the first label's text: no box before it, a taken one after.
    EXPECT_EQ(find_checkbox(doc.root(), *form, PHRASE, {x, second}), nullptr);
}

// A value attribute wins even when empty and keeps its spaces, so a gives "" rather than Label and
// c gives " v ". Without one the text serves, trimmed at both ends only: b keeps its inner line
// break and the space after it.
TEST(OptionValue, ValueAttributeOrTrimmedText) {
    const Document doc(
        "<select><option id=a value=\"\">Label</option><option id=b> Text\n two </option>"
        "<option id=c value=\" v \">L</option></select>");
    EXPECT_EQ(option_value(*by_id(doc, "a")), "");
    EXPECT_EQ(option_value(*by_id(doc, "b")), "Text\n two");
    EXPECT_EQ(option_value(*by_id(doc, "c")), " v ");
}

}  // namespace
}  // namespace vokra
