#pragma once

#include <filesystem>

namespace vokra {

// The user's files of the application.
struct AppPaths {
    std::filesystem::path settings;
    std::filesystem::path edits;
    std::filesystem::path error_log;
    std::filesystem::path history;

    // The files in the user's home directory.
    static AppPaths in_home();
    // The same files in another folder.
    static AppPaths in(const std::filesystem::path& folder);
};

}  // namespace vokra
