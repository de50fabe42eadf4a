/*
 * Checks a service's JSON reply step by step, so that a departure from the expected structure ends
 * in a ReplyFormatError naming the service. member and first go one level down and pass through
 * expect; they return references into the value they were given, so the document from parse must
 * outlive them.
 */
#include "translate/reply_json.h"

namespace vokra {

namespace {
constexpr std::string_view UNEXPECTED_SHAPE = "想定外の形式です";
}  // namespace

ReplyFormatError::ReplyFormatError(std::string_view service, std::string_view problem)
    : Failure("ReplyFormatError", std::string(service) + " の応答を読み取れません（" + std::string(problem) + "）") {}

ReplyJson::json ReplyJson::parse(std::string_view body) const {
    // With no callback and exceptions turned off, a syntax error gives a discarded value instead
    // of the library's own exception.
    auto parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) throw ReplyFormatError(service_, "JSON ではありません");
    return parsed;
}

const ReplyJson::json& ReplyJson::expect(const json& value, json::value_t type) const {
    if (value.type() != type) throw ReplyFormatError(service_, UNEXPECTED_SHAPE);
    return value;
}

const ReplyJson::json& ReplyJson::member(const json& value, const char* name, json::value_t type) const {
    const auto& object = expect(value, json::value_t::object);
    const auto it = object.find(name);
    if (it == object.end()) throw ReplyFormatError(service_, std::string("\"") + name + "\" がありません");
    return expect(*it, type);
}

const ReplyJson::json& ReplyJson::first(const json& value, json::value_t type) const {
    const auto& array = expect(value, json::value_t::array);
    if (array.empty()) throw ReplyFormatError(service_, UNEXPECTED_SHAPE);
    return expect(array[0], type);
}

}  // namespace vokra
