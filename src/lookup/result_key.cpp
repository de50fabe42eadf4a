/*
 * Builds the string under which the spellings of one word in one dictionary meet.
 */
#include "lookup/result_key.h"

#include "history/word_fold.h"

namespace vokra {

std::string edit_key(std::string_view word, const std::optional<std::string>& dict_value) {
    return (dict_value ? *dict_value : std::string("None")) + "|" + fold_word(word);
}

}  // namespace vokra
