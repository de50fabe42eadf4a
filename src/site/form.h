#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "html/dom.h"
#include "net/url.h"

namespace vokra {

struct CheckboxSetting {
    std::string_view phrase;
    bool on;
};

// The label phrases of the site's option check boxes and the states forced on them, in order.
inline constexpr CheckboxSetting CHECKBOX_SETTINGS[] = {
    {"Лише серед головних слів", true},
    {"Освітлювати знайдене", false},
    {"Фільтрувати сполуки", false},
};

struct Payload {
    std::string action;  // absolute URL
    std::string method;  // lower case
    FormPairs data;
};

using NodeSet = std::unordered_set<const Node*>;

const Node* find_search_form(const Node& page);
const Node* find_checkbox(const Node& page, const Node& form, std::string_view phrase, const NodeSet& claimed = {});
Payload build_payload(const Node& page, const Node& form, const std::string& word,
                      const std::optional<std::string>& dict_value, std::string_view base_url);

// An option's value: its value attribute when present, even empty; else its trimmed text.
std::string option_value(const Node& option);

}  // namespace vokra
