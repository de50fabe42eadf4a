#pragma once

#include <filesystem>

namespace vokra {

// The user's files of the application.
struct AppPaths {
    std::filesystem::path settings;

    // The files in the user's home directory.
    static AppPaths in_home();
};

}  // namespace vokra
