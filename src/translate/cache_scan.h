#pragma once

#include <optional>
#include <string_view>

#include "translate/translation_cache.h"

namespace vokra {

// Reads a JSON object whose members are all strings straight into a cache: the form in which
// this program writes its cache file, several times faster than the general parser. Nothing when
// the text holds anything else (another kind of value, a \u escape, a syntax error, ill-formed
// UTF-8); the general parser then decides. What it does read, it reads as that parser would.
std::optional<TranslationCache> scan_string_object(std::string_view text);

}  // namespace vokra
