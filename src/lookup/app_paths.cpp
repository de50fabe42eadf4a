/*
 * Joins one folder with four fixed file names; in_home only picks the folder, so both factories
 * give the same names.
 */
#include "lookup/app_paths.h"

#include "lookup/corrections_file.h"
#include "lookup/search_status.h"
#include "lookup/settings.h"
#include "core/files.h"
#include "history/store.h"

namespace vokra {

AppPaths AppPaths::in_home() { return in(home_file("")); }

AppPaths AppPaths::in(const std::filesystem::path& folder) {
    // The values follow the member order of AppPaths; all four are paths, so a swapped pair would
    // still compile.
    return {folder / SETTINGS_FILE, folder / EDITS_FILE, folder / ERROR_LOG_NAME, folder / HISTORY_FILE};
}

}  // namespace vokra
