#pragma once

#include <optional>
#include <string>

#include "history/store.h"

namespace vokra {

// The status line's Japanese notice about an opened store, or nothing when all is well. It says
// what happened and what the user can do; SQLite's own words stay in the error log.
std::optional<std::string> open_notice(const OpenReport& report);

// The status line while a store of an older version is upgraded; searches wait for it.
std::string upgrade_notice(int percent);

}  // namespace vokra
