#include "lookup/site_address.h"

#include <string>

#include "core/utf8.h"
#include "net/url.h"

namespace vokra {

bool site_address_unset(std::string_view base_url) {
    std::string host = ascii_lower(url_host(base_url));
    if (host.ends_with('.')) host.pop_back();  // the root of the name, "dictionary.invalid."
    return host == "invalid" || host.ends_with(".invalid");
}

}  // namespace vokra
