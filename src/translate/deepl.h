#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/session.h"

namespace vokra {

inline constexpr std::string_view DEEPL_CONNECT_MESSAGE = "DeepL に接続できません: ";

// POST "/v2/translate" on the Free plan's root for a key ending in ":fx", else on the Pro root;
// header "Authorization"; body text... then source_lang, target_lang, context.
Request deepl_request(std::string_view free_root, std::string_view pro_root, const std::string& key,
                      const std::vector<std::string>& batch);

// The "text" of every element of "translations", unchanged. Throws ReplyFormatError.
std::vector<std::string> read_deepl_reply(std::string_view body);

// "DeepL エラー {status}{hint}"; the body is not read.
std::string deepl_status_message(int status);

}  // namespace vokra
