#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/response.h"
#include "net/session.h"

namespace vokra {

inline constexpr std::string_view GOOGLE_API_CONNECT_MESSAGE = "Google API に接続できません: ";

// POST root + "/language/translate/v2?key=...", body q... then source, target, format.
Request google_api_request(std::string_view root, const std::string& key, const std::vector<std::string>& batch);

// The "translatedText" of every element of data.translations, character references decoded.
// Throws ReplyFormatError when the body is not that shape.
std::vector<std::string> read_google_api_reply(std::string_view body);

// "Google API エラー {status}{hint}: {message}" for a reply whose status is not 200; the key
// never shows in {message}.
std::string google_api_status_message(const Response& response, std::string_view key);

}  // namespace vokra
