#pragma once

#include <string>

namespace vokra {

// A result page shaped like the dictionary site's, with `entries` dictionary entries of about
// 2 KB each inside the site's header, navigation, side bar, notices and footer.
std::string make_result_page(int entries);

}  // namespace vokra
