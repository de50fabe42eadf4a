/*
 * Builds the text by which page parsers are compared. expand_inputs settles which names are used
 * and in what order, input_text turns one name into HTML, and dump_page writes the extracted lines
 * first and then a section on the forms, read from one Document of the same HTML. Nodes are
 * written by tag and position, since their addresses would differ between runs.
 */
#include "page_dump.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "html/dom.h"
#include "html/dom_query.h"
#include "result_page.h"
#include "site/form.h"
#include "text/lines.h"

namespace vokra::test {

namespace {

constexpr const char* BASE = "https://dictionary.example/";
constexpr const char* PAGE_PREFIX = "page:";

// Line feeds and backslashes escaped, so that one value stays on one line.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Without this, a backslash followed by the letter n in the page would read the same as an
        // escaped line feed.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// A node by its place among the page's elements of its tag: "input#3".
std::string place(const Document& doc, const Node* node) {
    if (!node) return "none";
    // Counted from 0 in the order of find_all, so the third input is "input#2". A node missing
    // from that list would get the list's length as its number.
    const auto same_tag = find_all(doc.root(), element_named(node->name()));
    const auto at = std::find(same_tag.begin(), same_tag.end(), node) - same_tag.begin();
    return std::string(node->name()) + "#" + std::to_string(at);
}

void dump_payload(std::ostringstream& out, const Payload& payload) {
    out << "  action " << escaped(payload.action) << "\n  method " << escaped(payload.method) << "\n";
    for (const auto& [name, value] : payload.data) out << "  " << escaped(name) << " = " << escaped(value) << "\n";
}

void dump_forms(std::ostringstream& out, const Document& doc) {
    out << "search form " << place(doc, find_search_form(doc.root())) << "\n";
    for (const Node* form : find_all(doc.root(), element_named("form"))) {
        out << place(doc, form) << "\n";
        for (const auto& setting : CHECKBOX_SETTINGS) {
            out << "  box " << place(doc, find_checkbox(doc.root(), *form, setting.phrase)) << "\n";
        }
        dump_payload(out, build_payload(doc.root(), *form, "сон", std::nullopt, BASE));
        dump_payload(out, build_payload(doc.root(), *form, "сон", "uk-en", BASE));
    }
}

}  // namespace

std::string dump_page(std::string_view html) {
    std::ostringstream out;
    for (const PageLine& line : extract_lines(html)) out << line.kind << " " << escaped(line.text) << "\n";
    dump_forms(out, Document(html));
    return out.str();
}

std::vector<std::string> expand_inputs(const std::vector<std::string>& names) {
    std::vector<std::string> inputs;
    for (const std::string& name : names) {
        // Names that are no folder pass through unchecked, "page:N" among them; a missing file is
        // noticed by input_text.
        if (!std::filesystem::is_directory(name)) {
            inputs.push_back(name);
            continue;
        }
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(name)) {
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        }
        // directory_iterator gives no fixed order, and the dumps are numbered by position. Sorting
        // is per folder, so the order of the arguments stays.
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

std::string input_text(const std::string& name) {
    // "page:12" leaves "12" and gives 12 entries; std::stoi throws when no number follows the
    // prefix.
    if (name.starts_with(PAGE_PREFIX)) return make_result_page(std::stoi(name.substr(std::string_view(PAGE_PREFIX).size())));
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vokra::test
