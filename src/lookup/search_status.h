#pragma once

#include <string>
#include <string_view>

namespace vokra {

inline constexpr const char* ERROR_LOG_NAME = "vokra_ja_error.log";

// Status-line texts of a search run.
std::string searching_status(std::string_view word);
std::string completion_status(std::string_view word, std::string_view warning, std::string_view last_engine);
// Nothing was found for the word or its base forms; `suggested` when corrections are shown.
std::string not_found_status(std::string_view word, bool suggested);
std::string failure_status(std::string_view kind, std::string_view message);
// A saved correction of `word` is shown; `saved` is when it was saved.
std::string saved_correction_status(std::string_view word, std::string_view saved);

}  // namespace vokra
