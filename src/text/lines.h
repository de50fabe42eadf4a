#pragma once

#include <string_view>
#include <vector>

#include "core/types.h"

namespace vokra {

// Reduces a result page to its heading and text lines, in reading order.
std::vector<PageLine> extract_lines(std::string_view html);

}  // namespace vokra
