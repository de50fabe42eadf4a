#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/types.h"

namespace vokra {

// How many characters of a meaning a gloss keeps: it is shown small above a word of a text.
inline constexpr std::size_t GLOSS_CHARACTERS = 12;

// The short Japanese gloss of a shown result: its first translated meaning, the first Japanese
// piece of a body row that is no grammar or usage label (名, 動, 複, 口語 …), up to its first
// separator of meanings (、 , ;) and cut to GLOSS_CHARACTERS characters. Empty when the rows
// hold no such piece.
std::string gloss_of(const std::vector<ResultRow>& rows);

}  // namespace vokra
