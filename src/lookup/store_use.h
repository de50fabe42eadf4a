#pragma once

#include <string>

#include "history/store.h"

namespace vokra {

// What the window may do with the history store, as opening found it. Every action that needs
// what the store cannot do is disabled, with `why` as its tooltip.
struct StoreUse {
    bool readable = true;  // the history list, the word book, its exports, completion
    bool writable = true;  // recording, the star, deleting entries, clearing the history
    std::string why;       // when either is off: why, in Japanese
    bool operator==(const StoreUse&) const = default;
};

StoreUse store_use(const OpenReport& report);

}  // namespace vokra
