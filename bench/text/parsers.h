#pragma once

#include <string_view>

namespace vokra {

// The parser alone, as the DOM calls it, tree built and freed: the floor under extract_lines.
void gumbo_parse_and_destroy(std::string_view page);

}  // namespace vokra
