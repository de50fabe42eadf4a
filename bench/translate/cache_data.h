#pragma once

#include "translate/translation_cache.h"

namespace vokra {

// `entries` distinct English glosses ("to keep a small house", "heavy rain; downpour") mapped
// to Japanese texts of similar length, always the same for the same count.
TranslationCache make_cache(int entries);

}  // namespace vokra
