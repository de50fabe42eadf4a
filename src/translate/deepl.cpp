/*
 * Builds the form POST for one DeepL batch, takes the translations out of a reply body and words
 * the message for a failed status. The functions keep no state and do not send anything
 * themselves.
 */
#include "translate/deepl.h"

#include "translate/engine_call.h"
#include "translate/reply_json.h"

namespace vokra {

namespace {

std::string_view hint(int status) {
    switch (status) {
        case 403: return "（APIキーが正しくありません）";
        case 456: return "（今月の文字数上限に達しました）";
        case 429: return "（短時間に使いすぎました）";
        default: return "";
    }
}

}  // namespace

Request deepl_request(std::string_view free_root, std::string_view pro_root, const std::string& key,
                      const std::vector<std::string>& batch) {
    Request request = batch_post(std::string(key.ends_with(":fx") ? free_root : pro_root) + "/v2/translate", "text", batch,
                                 {{"source_lang", "EN"},
                                  {"target_lang", "JA"},
                                  {"context", "English glosses in a Ukrainian-English dictionary"}});
    // The key travels in a header, so send_engine_request refuses the request if the key holds a
    // line break or a NUL.
    request.headers.push_back({"Authorization", "DeepL-Auth-Key " + key});
    request.keyed = true;
    return request;
}

std::vector<std::string> read_deepl_reply(std::string_view body) {
    using value_t = nlohmann::json::value_t;
    const ReplyJson reader("DeepL");
    const auto json = reader.parse(body);
    const auto& translations = reader.member(json, "translations", value_t::array);
    std::vector<std::string> out;
    // Texts keep the order of the reply; an empty array gives an empty vector, not an error.
    out.reserve(translations.size());
    for (const auto& item : translations) out.push_back(reader.member(item, "text", value_t::string).get<std::string>());
    return out;
}

// 456 gives "DeepL エラー 456（今月の文字数上限に達しました）"; a status without a hint, such as 500, gives just
// "DeepL エラー 500".
std::string deepl_status_message(int status) { return "DeepL エラー " + std::to_string(status) + std::string(hint(status)); }

}  // namespace vokra
