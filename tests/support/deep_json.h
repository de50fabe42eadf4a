#pragma once

#include <cstddef>
#include <string>

namespace vokra::test {

// A JSON object whose member "deep" holds arrays nested `depth` levels, the whole one level more.
inline std::string nested_member(std::size_t depth) {
    return R"({"deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

}  // namespace vokra::test
