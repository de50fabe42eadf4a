/*
 * Turns a parsed page into the request its search form would send. find_search_form picks the
 * form, and build_payload collects its controls as name and value pairs, with the search word in
 * the first text field. Check boxes are settled beforehand: each phrase of CHECKBOX_SETTINGS looks
 * for its box, and the `claimed` set keeps one box from serving two phrases. Nodes are handled as
 * plain pointers into the page, which has to outlive them.
 */
#include "site/form.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>

#include "html/dom_query.h"
#include "net/uri.h"

namespace vokra {

namespace {

// The full Unicode lower-case mapping, not ASCII only: the Kelvin sign in "checKbox" gives k.
std::string lower_case(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string type_of(const Node& element) { return lower_case(element.attr("type").value_or("")); }

std::string value_or(const Node& element, std::string_view fallback) {
    return std::string(element.attr("value").value_or(fallback));
}

bool is_unclaimed_checkbox(const Node* candidate, const NodeSet& claimed) {
    return candidate && candidate->is_element("input") && type_of(*candidate) == "checkbox" &&
           !claimed.contains(candidate);
}

// Compares the attribute exactly: type="CHECKBOX" passes is_unclaimed_checkbox but not this test,
// which serves the search around free text.
bool is_strict_checkbox(const Node& n) {
    const auto type = n.attr("type");
    return n.is_element("input") && type && *type == "checkbox";
}

// Tries each label that holds the phrase, by its `for` target and then by the first input inside
// it; a label whose box is missing or claimed gives way to the next label. Failing that, the first
// text or comment node with the phrase decides, and the box before it is preferred to the one
// after it.
const Node* checkbox_in_scope(const Node& page, const Node& scope, std::string_view phrase, const NodeSet& claimed) {
    for (const Node* label : find_all(scope, element_named("label"))) {
        if (spaced_text(*label).find(phrase) == std::string::npos) continue;
        if (const auto target = label->attr("for"); target && !target->empty()) {
            // Looked up in the whole page, as a label inside the form may name a box outside it.
            const Node* by_id = find_first(page, element_with_attr("id", *target));
            if (is_unclaimed_checkbox(by_id, claimed)) return by_id;
        }
        const Node* inner = find_first(*label, element_named("input"));
        if (is_unclaimed_checkbox(inner, claimed)) return inner;
    }
    const Node* text = find_first(scope, [&](const Node& n) {
        return (n.is_text() || n.type() == NodeType::Comment) && n.text().find(phrase) != std::string_view::npos;
    });
    if (!text) return nullptr;
    if (const Node* before = find_previous(*text, is_strict_checkbox); is_unclaimed_checkbox(before, claimed)) {
        return before;
    }
    if (const Node* after = find_next(*text, is_strict_checkbox); is_unclaimed_checkbox(after, claimed)) {
        return after;
    }
    return nullptr;
}

// A given dict_value wins over the page's own selection. Without it the option marked `selected`
// counts, then the first one, and a select without options gives an empty string.
std::string select_value(const Node& select, const std::optional<std::string>& dict_value) {
    if (dict_value) return *dict_value;
    const Node* option = find_first(select, [](const Node& n) { return n.is_element("option") && n.has_attr("selected"); });
    if (!option) option = find_first(select, element_named("option"));
    return option ? option_value(*option) : std::string();
}

// Controls tied to the form by its id come after those inside it. The order matters to
// build_payload, which gives the word to the first text field.
std::vector<const Node*> form_controls(const Node& page, const Node& form) {
    std::vector<const Node*> controls = find_all(form, element_named_any({"input", "select", "textarea"}));
    if (const auto id = form.attr("id"); id && !id->empty()) {
        const auto outside = find_all(page, element_with_attr("form", *id));
        controls.insert(controls.end(), outside.begin(), outside.end());
    }
    return controls;
}

}  // namespace

std::string option_value(const Node& option) {
    if (const auto value = option.attr("value")) return std::string(*value);
    return trimmed_text(option);
}

// An input without a type attribute does not make a form the search form. When no form qualifies,
// the first one on the page is taken, and a page without forms gives null.
const Node* find_search_form(const Node& page) {
    const auto is_text_input = [](const Node& n) {
        if (!n.is_element("input")) return false;
        const auto type = n.attr("type");
        if (!type) return false;
        const std::string t = lower_case(*type);
        return t == "text" || t == "search";
    };
    for (const Node* form : find_all(page, element_named("form"))) {
        if (find_first(*form, is_text_input)) return form;
    }
    return find_first(page, element_named("form"));
}

const Node* find_checkbox(const Node& page, const Node& form, std::string_view phrase, const NodeSet& claimed) {
    if (const Node* found = checkbox_in_scope(page, form, phrase, claimed)) return found;
    return checkbox_in_scope(page, page, phrase, claimed);
}

Payload build_payload(const Node& page, const Node& form, const std::string& word,
                      const std::optional<std::string>& dict_value, std::string_view base_url) {
    Payload payload;
    payload.action = resolve_reference(base_url, strip_url_noise(form.attr("action").value_or("")));
    const auto method = form.attr("method");
    payload.method = method && !method->empty() ? lower_case(*method) : "get";

    // Phrases that some label's plain text holds go first, so that labelled boxes are claimed
    // by their own phrase before a free-text phrase looks at its neighbours.
    const auto labels = find_all(page, element_named("label"));
    std::vector<CheckboxSetting> order(std::begin(CHECKBOX_SETTINGS), std::end(CHECKBOX_SETTINGS));
    // The partition is stable, so each group keeps the order of CHECKBOX_SETTINGS: if labels hold
    // just the third phrase, the order becomes third, first, second.
    std::stable_partition(order.begin(), order.end(), [&](const CheckboxSetting& row) {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const Node* label) { return plain_text(*label).find(row.phrase) != std::string::npos; });
    });
    std::map<const Node*, bool> forced;
    NodeSet claimed;
    for (const auto& row : order) {
        if (const Node* box = find_checkbox(page, form, row.phrase, claimed)) {
            forced[box] = row.on;
            claimed.insert(box);
        }
    }

    bool text_given = false;
    bool submit_given = false;
    for (const Node* control : form_controls(page, form)) {
        const auto name_attr = control->attr("name");
        if (!name_attr || name_attr->empty()) continue;
        const std::string name(*name_attr);
        if (control->is_element("select")) {
            payload.data.emplace_back(name, select_value(*control, dict_value));
            continue;
        }
        if (control->is_element("textarea")) {
            payload.data.emplace_back(name, plain_text(*control));
            continue;
        }
        std::string type = type_of(*control);
        if (type.empty()) type = "text";
        // The first text or search field takes the word, whatever value the page gave it; later
        // ones send their own value, as hidden fields do.
        if ((type == "text" || type == "search") && !text_given) {
            payload.data.emplace_back(name, word);
            text_given = true;
        } else if (type == "text" || type == "search" || type == "hidden") {
            payload.data.emplace_back(name, value_or(*control, ""));
        } else if (type == "checkbox") {
            const auto it = forced.find(control);
            // A forced state overrides the page's `checked`. A box that is off sends no pair at
            // all, and "on" is what HTML submits for a checked box without a value.
            const bool on = it != forced.end() ? it->second : control->has_attr("checked");
            if (on) payload.data.emplace_back(name, value_or(*control, "on"));
        } else if (type == "radio") {
            // A radio button follows the page alone, as the forced states are for check boxes.
            if (control->has_attr("checked")) payload.data.emplace_back(name, value_or(*control, "on"));
        } else if ((type == "submit" || type == "image") && !submit_given) {
            // Just the first named submit or image control is sent, as if that one had been
            // pressed.
            payload.data.emplace_back(name, value_or(*control, ""));
            submit_given = true;
        }
    }
    return payload;
}

}  // namespace vokra
