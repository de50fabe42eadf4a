#pragma once

#include <string>

namespace vokra {

// The site's home page: the search form, with the one dictionary that the result pages are of.
inline constexpr const char* SITE_HOME_PAGE =
    "<html><body><form action=\"/search\" method=\"post\"><input type=\"text\" name=\"q\">"
    "<select name=\"dict\"><option value=\"en-uk\">Англо-український</option></select></form></body></html>";

// A result page shaped like the dictionary site's, with `entries` dictionary entries of about
// 2 KB each inside the site's header, navigation, side bar, notices and footer.
std::string make_result_page(int entries);

}  // namespace vokra
