#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/session.h"

namespace vokra {

inline constexpr std::string_view GOOGLE_FREE_CONNECT_MESSAGE = "Google翻訳に接続できません: ";

// GET root + "/translate_a/single?client=gtx&sl=en&tl=ja&dt=t&q=...".
Request google_free_request(std::string_view root, const std::string& text);

// The first strings of the entries of the reply's first element, concatenated; null or empty
// entries and null or empty first strings add nothing. Throws ReplyFormatError.
std::string read_google_free_reply(std::string_view body);

// The rate-limit message for 429 and 403, else "Google翻訳エラー {status}".
std::string google_free_status_message(int status);

// The answer to a joined batch cut at its line feeds and trimmed, when it has one line per text.
std::optional<std::vector<std::string>> split_lines(std::string_view answer, std::size_t count);

}  // namespace vokra
