#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace vokra {

// A search word is cut to this many code points before it goes anywhere.
inline constexpr std::size_t WORD_CAP = 1000;

// A text to read is cut to this many code points: what the reading pane keeps.
inline constexpr std::size_t TEXT_CAP = 50'000;

// The longest request line: a text at the cap with every code point escaped (\u001f) is about
// 300 KB. Anything longer is no request of ours.
inline constexpr qint64 MAX_REQUEST = 512 * 1024;

// What a later start asks of the window: a word to look up, a text to read (`--read`), or with
// neither, to come to the front.
struct InstanceRequest {
    std::optional<std::string> word;
    std::optional<std::string> text;
    bool operator==(const InstanceRequest&) const = default;
};

// The word's first WORD_CAP code points (of UTF-8), whole.
std::string cut_to_word_cap(std::string word);

// One request per connection: a JSON object on one line, {"word": "…"} with the word cut to the
// cap, {"text": "…"} with the text cut to its cap, or {} to raise the window only. The window
// answers "ok" once it has it.
QByteArray request_line(const InstanceRequest& request);

// The request of a line (its word or text cut to the cap), or none when the line is no request.
std::optional<InstanceRequest> parse_request(const QByteArray& line);

}  // namespace vokra
