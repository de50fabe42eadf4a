#pragma once

#include <optional>
#include <string>

#include "history/store.h"

namespace vokra {

// The status line's Japanese notice about an opened store, or nothing when all is well. It says
// what happened and what the user can do; SQLite's own words stay in the error log.
std::optional<std::string> open_notice(const OpenReport& report);

}  // namespace vokra
