#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace vokra {

class Translator;

// More rows than any screen shows: what a long result's first screen holds.
inline constexpr std::size_t FIRST_SCREEN_ROWS = 200;

// Whether a result of `rows` is shown first screen first: with fewer than twice that, the whole
// is built about as soon.
constexpr bool shown_in_two(std::size_t rows) { return rows > 2 * FIRST_SCREEN_ROWS; }

// The first rows of a long result page, made from its beginning alone, so that they can be on
// screen while the whole page is still being read: at most FIRST_SCREEN_ROWS, none that the cut
// may have shortened, translated only from what the translator knows without an engine.
// Nothing for a page short enough to be read as soon, nor when the beginning has no rows or
// holds English that the translator does not know.
std::optional<std::vector<ResultRow>> first_screen_rows(std::string_view html, Translator& translator,
                                                        bool keep_english);

// Whether `rows` begin with `first`: a first screen made from the beginning stands for the
// whole's beginning only then.
bool begins_with(const std::vector<ResultRow>& rows, const std::vector<ResultRow>& first);

}  // namespace vokra
