/*
 * Places the settings file in the user's home directory.
 */
#include "app/app_paths.h"

#include "app/settings.h"
#include "core/files.h"

namespace vokra {

AppPaths AppPaths::in_home() { return {home_file(SETTINGS_FILE)}; }

}  // namespace vokra
