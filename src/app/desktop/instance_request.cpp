#include "app/desktop/instance_request.h"

#include <nlohmann/json.hpp>

namespace vokra {

std::string cut_to_word_cap(std::string word) {
    std::size_t code_points = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if ((static_cast<unsigned char>(word[i]) & 0xC0) == 0x80) continue;  // inside a code point
        if (++code_points > WORD_CAP) {
            word.resize(i);
            break;
        }
    }
    return word;
}

QByteArray request_line(const std::optional<std::string>& word) {
    nlohmann::json request = nlohmann::json::object();
    if (word) request["word"] = cut_to_word_cap(*word);
    return QByteArray::fromStdString(request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

std::optional<std::optional<std::string>> parse_request(const QByteArray& line) {
    const auto request = nlohmann::json::parse(line.toStdString(), nullptr, false);
    if (!request.is_object()) return std::nullopt;
    const auto word = request.find("word");
    if (word == request.end()) return std::optional<std::string>();
    if (!word->is_string()) return std::nullopt;
    return std::optional<std::string>(cut_to_word_cap(word->get<std::string>()));
}

}  // namespace vokra
