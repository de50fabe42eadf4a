#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace vokra {

// A search word is cut to this many code points before it goes anywhere.
inline constexpr std::size_t WORD_CAP = 1000;

// The longest request line: a word at the cap with every code point escaped (\u001f) is about
// 6 KB. Anything longer is no request of ours.
inline constexpr qint64 MAX_REQUEST = 16 * 1024;

// The word's first WORD_CAP code points (of UTF-8), whole.
std::string cut_to_word_cap(std::string word);

// One request per connection: a JSON object on one line, {"word": "…"} with the word cut to the
// cap, or {} to raise the window only. The window answers "ok" once it has it.
QByteArray request_line(const std::optional<std::string>& word);

// The request of a line (the word cut to the cap), or none when the line is no request.
std::optional<std::optional<std::string>> parse_request(const QByteArray& line);

}  // namespace vokra
