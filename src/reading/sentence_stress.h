#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace vokra {

class HistoryStore;

// The word as a result's rows spell it with its stress mark: a word of their Ukrainian text that
// differs from it only by the mark and by case, the mark then put on the same letter of `word`,
// which keeps its own case ("Кішка" and a row's "кі́шка" give "Кі́шка"). Nothing changes when no
// such word is there, or when `word` carries a mark already.
std::string stressed_as_in(std::string_view word, const std::vector<ResultRow>& rows);

// The sentence read aloud with the stress mark of each word whose newest stored result spells it
// with one; the other words as they are, for espeak-ng's own stress. One read of the store a
// distinct word. Runs on the store's thread.
std::string stressed_sentence(std::string_view sentence, HistoryStore& store);

}  // namespace vokra
