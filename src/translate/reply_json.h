#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "core/failure.h"

namespace vokra {

// A translation service answered 200 with a body that is not its wire format. Not a
// TranslationError: it ends the search run instead of becoming a warning.
class ReplyFormatError : public Failure {
public:
    ReplyFormatError(std::string_view service, std::string_view problem);
};

// Reading a successful reply; every step names the service in its ReplyFormatError.
class ReplyJson {
public:
    using json = nlohmann::json;

    explicit ReplyJson(std::string_view service) : service_(service) {}

    json parse(std::string_view body) const;
    // `value` itself, when it is of `type`.
    const json& expect(const json& value, json::value_t type) const;
    // Member `name` of the object `value`, when it is of `type`.
    const json& member(const json& value, const char* name, json::value_t type) const;
    // The first element of the array `value`, when it is of `type`.
    const json& first(const json& value, json::value_t type) const;

private:
    std::string_view service_;
};

}  // namespace vokra
