/*
 * Recognises a base URL whose host lies in the reserved "invalid" domain, whatever its case.
 */
#include "app/site_address.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "net/url.h"

namespace vokra {

bool site_address_unset(std::string_view base_url) {
    std::string host = url_host(base_url);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host.ends_with('.')) host.pop_back();  // the root of the name, "dictionary.invalid."
    // The leading dot keeps "notinvalid" from matching.
    return host == "invalid" || host.ends_with(".invalid");
}

}  // namespace vokra
