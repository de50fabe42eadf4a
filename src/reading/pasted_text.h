#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// The most characters a text for reading keeps.
inline constexpr std::size_t MAX_READING_CHARACTERS = 50'000;

// A pasted text made fit for reading: control characters but line feed and tab dropped (a
// carriage return ends a line: CR LF and a lone CR become LF), and cut after
// MAX_READING_CHARACTERS characters, at the last white space before the cut when one lies
// within the last few characters.
struct PastedText {
    std::string text;
    bool cut = false;
};

// Nothing when the bytes are not UTF-8. Reads each byte once, however long the input.
std::optional<PastedText> take_pasted_text(std::string_view bytes,
                                           std::size_t max_characters = MAX_READING_CHARACTERS);

}  // namespace vokra
