#pragma once

#include <string_view>

namespace vokra {

// The status text of a build whose dictionary site was never set.
inline constexpr const char* UNSET_SITE_STATUS = "辞書サイトのない版のため検索できません（サイト入りの版が必要です）";

// Whether the site's host lies in the reserved top-level domain "invalid", as the build's
// default address does: such a name never resolves, so the site is not asked at all.
bool site_address_unset(std::string_view base_url);

}  // namespace vokra
