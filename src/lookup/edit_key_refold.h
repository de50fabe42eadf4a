#pragma once

#include <nlohmann/json.hpp>

namespace vokra {

// The corrections file's entries under today's keys (edit_key): one saved before the key wrote
// the apostrophes between a word's letters as ' is keyed so now, in its place; of two entries
// that come to share a key, the one saved last stays. Other members are left as they are.
nlohmann::ordered_json with_current_keys(nlohmann::ordered_json edits);

}  // namespace vokra
