#pragma once

#include <string>
#include <vector>

#include "core/types.h"

namespace vokra::test {

// A long result: a heading every ten rows, each row a Ukrainian piece and a Japanese one.
inline std::vector<ResultRow> long_rows(int count) {
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({i % 10 == 0 ? "head" : "body", {{false, "рядок " + std::to_string(i) + " "}, {true, "日本語"}}});
    }
    return rows;
}

}  // namespace vokra::test
