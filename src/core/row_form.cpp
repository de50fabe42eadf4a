/*
 * Converts result rows to nested JSON arrays and back. Reading tests shape and type before each
 * access, so that nlohmann's get never meets a type it would throw on.
 */
#include "core/row_form.h"

namespace vokra {

using nlohmann::ordered_json;

ordered_json rows_to_json(const std::vector<ResultRow>& rows) {
    ordered_json out = ordered_json::array();
    for (const auto& row : rows) {
        ordered_json pieces = ordered_json::array();
        for (const auto& piece : row.pieces) pieces.push_back(ordered_json::array({piece.is_ja, piece.text}));
        out.push_back(ordered_json::array({row.kind, std::move(pieces)}));
    }
    return out;
}

std::vector<ResultRow> rows_from_json(const ordered_json& rows) {
    std::vector<ResultRow> out;
    if (!rows.is_array()) return out;
    for (const auto& row : rows) {
        if (!row.is_array() || row.size() != 2 || !row[0].is_string() || !row[1].is_array()) continue;
        ResultRow result{row[0].get<std::string>(), {}};
        for (const auto& piece : row[1]) {
            // Only the bad piece is dropped: its row stays with the others, even if no piece is
            // left. A row that fails the test above goes as a whole.
            if (!piece.is_array() || piece.size() != 2 || !piece[0].is_boolean() || !piece[1].is_string()) continue;
            result.pieces.push_back({piece[0].get<bool>(), piece[1].get<std::string>()});
        }
        out.push_back(std::move(result));
    }
    return out;
}

}  // namespace vokra
