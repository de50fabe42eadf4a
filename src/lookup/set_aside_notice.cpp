/*
 * Words the notices about a user's file that was put aside. Both share one template, which shows
 * the kept file's name without its directory.
 */
#include "lookup/set_aside_notice.h"

namespace vokra {

namespace {

std::string notice(const std::string& file, const std::filesystem::path& kept) {
    return "※読めなかった" + file + "は " + kept.filename().string() + " に移しました";
}

}  // namespace

std::string corrections_set_aside_notice(const std::filesystem::path& kept) { return notice("修正データのファイル", kept); }

std::string settings_set_aside_notice(const std::filesystem::path& kept) { return notice("設定ファイル", kept); }

}  // namespace vokra
