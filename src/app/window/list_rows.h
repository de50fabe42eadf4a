#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/widgets/entry_list_dialog.h"

namespace vokra {

class DictionaryBox;

// A line of the history list or of the word book: the word, its dictionary's label and the
// time, to the minute.
ListRow entry_row(std::int64_t id, const std::string& word, const std::optional<std::string>& dict,
                  std::int64_t time, const DictionaryBox& dicts);

}  // namespace vokra
