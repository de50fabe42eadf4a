/*
 * Concatenates strings with a separator between neighbours; an empty list gives "", a single
 * element comes back unchanged.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vokra {

inline std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace vokra
