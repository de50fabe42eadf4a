#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vokra {

// The engine order for an engine code and the keys present (a key is present when not empty):
// "google" and "deepl" alone, failing with TranslationError without their key; "free" first
// and the keyed engines after it; any other code ("auto") the keyed engines first.
std::vector<std::string> plan_engines(std::string_view engine, const std::string& google_key,
                                      const std::string& deepl_key);

}  // namespace vokra
