#pragma once

#include <cstddef>
#include <string>

namespace vokra {

// The site's home page: the search form, with the one dictionary that the result pages are of.
inline constexpr const char* SITE_HOME_PAGE =
    "<html><body><form action=\"/search\" method=\"post\"><input type=\"text\" name=\"q\">"
    "<select name=\"dict\"><option value=\"en-uk\">Англо-український</option></select></form></body></html>";

// A result page shaped like the dictionary site's, with `entries` dictionary entries of about
// 2 KB each inside the site's header, navigation, side bar, notices and footer.
std::string make_result_page(int entries);

// The same page written sloppily: each entry leaves its outer div open, so that the entries nest
// one inside the other as deep as there are entries.
std::string make_sloppy_result_page(int entries);

// A page of about `bytes` that opens 16 distinct formatting elements in its first paragraph and
// then holds nothing but short paragraphs, in each of which the parser makes all 16 again.
std::string make_formatting_bomb(std::size_t bytes);

}  // namespace vokra
