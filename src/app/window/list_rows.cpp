/*
 * Turns one entry into a list row: its id, then word, dictionary label and local time, in the
 * order of the history list's columns.
 */
#include "app/window/list_rows.h"

#include "app/window/dictionary_box.h"
#include "core/local_time.h"

namespace vokra {

ListRow entry_row(std::int64_t id, const std::string& word, const std::optional<std::string>& dict,
                  std::int64_t time, const DictionaryBox& dicts) {
    return {id,
            {QString::fromStdString(word), QString::fromStdString(dicts.label(dict)),
             QString::fromStdString(local_minutes(time))}};
}

}  // namespace vokra
