#include "app/desktop/instance_request.h"

#include <nlohmann/json.hpp>

#include "core/utf8.h"

namespace vokra {

namespace {

// The member `name`: none when absent, false when it is there but no string.
bool read_member(const nlohmann::json& request, const char* name, std::size_t cap, std::optional<std::string>& into) {
    const auto member = request.find(name);
    if (member == request.end()) return true;
    if (!member->is_string()) return false;
    into = first_code_points(member->get<std::string>(), cap);
    return true;
}

}  // namespace

std::string cut_to_word_cap(std::string word) { return first_code_points(word, WORD_CAP); }

QByteArray request_line(const InstanceRequest& asked) {
    nlohmann::json request = nlohmann::json::object();
    if (asked.word) request["word"] = cut_to_word_cap(*asked.word);
    if (asked.text) request["text"] = first_code_points(*asked.text, TEXT_CAP);
    return QByteArray::fromStdString(request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

std::optional<InstanceRequest> parse_request(const QByteArray& line) {
    const auto request = nlohmann::json::parse(line.toStdString(), nullptr, false);
    if (!request.is_object()) return std::nullopt;
    InstanceRequest asked;
    if (!read_member(request, "word", WORD_CAP, asked.word) || !read_member(request, "text", TEXT_CAP, asked.text)) {
        return std::nullopt;
    }
    // One or the other: a line with both is no request of ours.
    if (asked.word && asked.text) return std::nullopt;
    return asked;
}

}  // namespace vokra
