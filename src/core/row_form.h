#pragma once

#include <nlohmann/json.hpp>

#include <vector>

#include "core/types.h"

namespace vokra {

// The stored form of shown rows, shared by the corrections file and the history: an array of
// [kind, [[is_ja, text], ...]].
nlohmann::ordered_json rows_to_json(const std::vector<ResultRow>& rows);

// Reads that form back. The files are the user's: a row or piece of another shape is passed
// over, never fatal; a value that is no array gives no rows.
std::vector<ResultRow> rows_from_json(const nlohmann::ordered_json& rows);

}  // namespace vokra
