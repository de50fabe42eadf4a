#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vokra {

struct Header {
    std::string name;
    std::string value;  // bytes as received
};

struct Response {
    int status = 0;
    std::string reason;  // the status line's reason phrase, possibly empty
    std::vector<Header> headers;
    std::string url;  // the URL the request was sent to
    std::string body;

    // First header of that name, compared without regard to ASCII letter case.
    std::optional<std::string> header(std::string_view name) const;
    // The charset parameter of Content-Type, quotes removed, if there is one.
    std::optional<std::string> charset() const;
};

// Throws HTTPError for a status from 400 to 599, naming the status and the URL without its query.
void raise_for_status(const Response& response);

bool iequals(std::string_view a, std::string_view b);

}  // namespace vokra
