#pragma once

#include <filesystem>
#include <string>

namespace vokra {

// Why a file could not be written, in words for the user, from the errno of the failure.
std::string write_failure_reason(int error);

// The error box's text for an export that failed: the reason, then the file.
std::string export_failure_text(const std::filesystem::path& path, int error);

}  // namespace vokra
