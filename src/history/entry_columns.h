#pragma once

#include "history/sqlite.h"
#include "history/store.h"

namespace vokra {

// The columns of a search as the history lists it, read by entry_at.
inline constexpr const char* ENTRY_COLUMNS = "s.id, s.word, s.dict, s.time, s.engine, s.source";

inline HistoryEntry entry_at(const Statement& row) {
    return {{row.text(1), row.optional_text(2), row.integer(3), row.text(4), static_cast<ResultSource>(row.integer(5))},
            row.integer(0)};
}

}  // namespace vokra
