#pragma once

#include <filesystem>
#include <string>

namespace vokra {

// The status line's words for a file of the user's that could not be read and is kept under
// another name: the corrections file moved aside, the settings file copied to its ".bak".
std::string corrections_set_aside_notice(const std::filesystem::path& kept);
std::string settings_set_aside_notice(const std::filesystem::path& kept);

}  // namespace vokra
