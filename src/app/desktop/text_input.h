#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vokra {

// More than any text for reading needs (it keeps 50,000 characters): a larger file, or an
// endless one such as /dev/zero, is read this far.
inline constexpr std::size_t MAX_TEXT_INPUT = 8u << 20;

// The bytes of the file at `path`, or of standard input for "-", up to `max_bytes`, never
// ending inside a UTF-8 character that the cap cut. Nothing when it cannot be opened or read.
std::optional<std::string> read_text_input(const std::string& path, std::size_t max_bytes = MAX_TEXT_INPUT);

}  // namespace vokra
