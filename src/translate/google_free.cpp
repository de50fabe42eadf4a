/*
 * Builds the GET request for the keyless translation endpoint, turns its JSON reply into one
 * string and words its HTTP failures. Several texts can travel as one query joined by line feeds;
 * split_lines then cuts the answer apart, and gives nothing when the number of lines differs from
 * the number of texts.
 */
#include "translate/google_free.h"

#include "core/whitespace.h"
#include "net/url.h"
#include "translate/reply_json.h"

namespace vokra {

Request google_free_request(std::string_view root, const std::string& text) {
    Request request;
    request.url = std::string(root) + "/translate_a/single?" +
                  form_encode({{"client", "gtx"}, {"sl", "en"}, {"tl", "ja"}, {"dt", "t"}, {"q", text}});
    return request;
}

std::string read_google_free_reply(std::string_view body) {
    using value_t = nlohmann::json::value_t;
    const ReplyJson reader("Google翻訳");
    const auto json = reader.parse(body);
    std::string out;
    // For [[["a","x"],null,["b"]]] the loop visits three entries, skips the null one and returns
    // "ab".
    for (const auto& entry : reader.first(json, value_t::array)) {
        if (entry.is_null()) continue;
        const auto& parts = reader.expect(entry, value_t::array);
        if (parts.empty() || parts[0].is_null()) continue;
        out += reader.expect(parts[0], value_t::string).get_ref<const std::string&>();
    }
    return out;
}

std::string google_free_status_message(int status) {
    if (status == 429 || status == 403) {
        return "無料のGoogle翻訳が回数制限に達しました。Google APIキーかDeepL APIキーを入力してください。";
    }
    return "Google翻訳エラー " + std::to_string(status);
}

std::optional<std::vector<std::string>> split_lines(std::string_view answer, std::size_t count) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = answer.find('\n', start);
        pieces.emplace_back(trim(answer.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // An empty answer still makes one piece, so it passes for a count of 1; "a\n" makes two, "a"
    // and "", and fails it.
    if (pieces.size() != count) return std::nullopt;
    return pieces;
}

}  // namespace vokra
