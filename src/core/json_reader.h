#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vokra {

// A number whose text the writer would not give back as it was (12345678901234567890123, 1.10,
// 1e2, -0, and 1e400, valid JSON that no double holds) is held as that text, in a binary value of this subtype: a user's file that is read
// and written again keeps its numbers exactly. write_json writes the text unchanged.
inline constexpr std::uint8_t RAW_NUMBER_SUBTYPE = 0x4E;

// How deep arrays and objects may nest in a file of ours. The value read is later copied,
// compared and written by recursive code; a deeper file (no file this program writes comes near
// it) is refused like an invalid one, so that a hostile file cannot exhaust the stack.
inline constexpr std::size_t MAX_JSON_DEPTH = 1000;

// Parses JSON as nlohmann does (strict, UTF-8 checked), keeping such numbers as their text.
// Nothing for anything that is not one valid JSON text, or that nests deeper than
// MAX_JSON_DEPTH. Never throws.
std::optional<nlohmann::ordered_json> parse_json_keeping_numbers(std::string_view text);

// The text of a number kept as text, or nothing.
std::optional<std::string_view> raw_number_text(const nlohmann::ordered_json& value);

// The value of any JSON number, kept as text or not (0 for one too small for a double); nothing
// for a number too large for a double and for other values.
std::optional<double> json_number(const nlohmann::ordered_json& value);

}  // namespace vokra
