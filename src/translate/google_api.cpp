/*
 * Builds the Google translation request, reads its reply and words its error messages. An error
 * body is decoded to text, reduced to the service's own message or a short excerpt, and cleared of
 * the key; that cleaned message then also helps to choose the hint.
 */
#include "translate/google_api.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/utf8.h"
#include "net/charset.h"
#include "net/url.h"
#include "translate/engine_call.h"
#include "translate/html_references.h"
#include "translate/reply_json.h"

namespace vokra {

namespace {

constexpr std::string_view SERVICE = "Google API";
constexpr std::size_t BODY_EXCERPT = 200;

std::string decoded_body(const Response& response) {
    // The declared encoding wins, then the detected one; UTF-8 is the last resort.
    auto encoding = declared_encoding(response);
    if (!encoding) encoding = detect_encoding(response.body);
    return decode_text(response.body, encoding.value_or("UTF-8"));
}

// Without the longest end of `excerpt` that is the start of `key`: what is left of a key that
// the cut went through.
std::string without_key_start_at_end(std::string excerpt, std::string_view key) {
    // Longest match first, so that the whole remnant goes: with the key "abcd", an excerpt ending
    // in "xab" fails at the longer lengths, matches "ab" at 2 and loses those two bytes.
    for (std::size_t n = std::min(excerpt.size(), key.size()); n > 0; --n) {
        if (std::string_view(excerpt).ends_with(key.substr(0, n))) {
            excerpt.resize(excerpt.size() - n);
            break;
        }
    }
    return excerpt;
}

// error.message of a JSON error reply, else the start of the body; the key never shows in it.
std::string error_message(const std::string& text, std::string_view key) {
    // With exceptions off, invalid JSON gives a discarded value, which is not an object, and so
    // leads to the excerpt below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object()) {
        const auto error = json.find("error");
        if (error != json.end() && error->is_object()) {
            const auto message = error->find("message");
            if (message != error->end() && message->is_string()) return without_key(message->get<std::string>(), key);
        }
    }
    // The key goes before the cut: a key across the cut would otherwise be left almost whole.
    const std::string body = without_key(text, key);
    std::string excerpt = first_code_points(body, BODY_EXCERPT);
    // Only a shortened excerpt can end inside a key; one that holds the whole body is returned as
    // it is.
    return excerpt.size() < body.size() ? without_key_start_at_end(std::move(excerpt), key) : excerpt;
}

bool mentions_key(std::string_view message) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::search(message.begin(), message.end(), std::begin("key"), std::end("key") - 1,
                       [&](char a, char b) { return lower(a) == b; }) != message.end();
}

// A 400 can have causes other than the key, so it gets the key hint only if the message speaks of
// one.
std::string_view hint(int status, std::string_view message) {
    switch (status) {
        case 400: return mentions_key(message) ? "（APIキーが正しくありません）" : "";
        case 403: return "（Cloud Translation API が有効になっていないか、請求先アカウントが未設定です）";
        case 429: return "（Google API の利用上限に達しました）";
        default: return "";
    }
}

}  // namespace

Request google_api_request(std::string_view root, const std::string& key, const std::vector<std::string>& batch) {
    // The key is part of the query here, not a header; form encoding keeps characters such as "&"
    // in it from starting another parameter.
    Request request = batch_post(std::string(root) + "/language/translate/v2?" + form_encode({{"key", key}}), "q", batch,
                                 {{"source", "en"}, {"target", "ja"}, {"format", "text"}});
    request.keyed = true;
    return request;
}

std::vector<std::string> read_google_api_reply(std::string_view body) {
    using value_t = nlohmann::json::value_t;
    const ReplyJson reader(SERVICE);
    const auto json = reader.parse(body);
    const auto& translations =
        reader.member(reader.member(json, "data", value_t::object), "translations", value_t::array);
    std::vector<std::string> out;
    out.reserve(translations.size());
    for (const auto& item : translations) {
        // The texts go through reference decoding even though the request asks for the "text"
        // format.
        out.push_back(decode_html_references(reader.member(item, "translatedText", value_t::string).get<std::string>()));
    }
    return out;
}

// A 429 whose message is "Quota exceeded" gives "Google API エラー 429（Google API の利用上限に達しました）: Quota
// exceeded".
std::string google_api_status_message(const Response& response, std::string_view key) {
    const std::string message = error_message(decoded_body(response), key);
    return "Google API エラー " + std::to_string(response.status) + std::string(hint(response.status, message)) +
           ": " + message;
}

}  // namespace vokra
