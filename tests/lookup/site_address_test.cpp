#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "lookup/site_address.h"

namespace vokra {
namespace {

struct AddressCase {
    const char* url;
    bool unset;
    friend void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.url; }
};

class SiteAddressUnsetTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SiteAddressUnsetTest, OnlyAHostInTheReservedDomainCounts) {
    EXPECT_EQ(site_address_unset(GetParam().url), GetParam().unset) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Unset, SiteAddressUnsetTest,
    ::testing::Values(AddressCase{"https://dictionary.invalid/", true}, AddressCase{"https://dictionary.invalid", true},
                      AddressCase{"HTTPS://DICTIONARY.INVALID/", true}, AddressCase{"https://dictionary.invalid./", true},
                      AddressCase{"https://invalid./", true}, AddressCase{"http://invalid:8080/x", true},
                      AddressCase{"https://a.b.c.invalid/path?q=1#f", true},
                      AddressCase{"https://dictionary.invalid?q=1", true},
                      AddressCase{"https://user:secret@site.invalid/", true},
                      AddressCase{"//dictionary.invalid/", true}));

INSTANTIATE_TEST_SUITE_P(
    Set, SiteAddressUnsetTest,
    ::testing::Values(AddressCase{"https://example.org/", false}, AddressCase{"http://127.0.0.1:29811/", false},
                      AddressCase{"https://[::1]/", false}, AddressCase{"https://invalid.example.org/", false},
                      AddressCase{"https://site.invalidx/", false}, AddressCase{"https://notinvalid/", false},
                      AddressCase{"https://xinvalid./", false}, AddressCase{"https://site.invalid../", false},
                      // The name before "@" is the user's, not the host.
                      AddressCase{"https://a.invalid@example.org/", false},
                      // Only the host counts, not the path or the query.
                      AddressCase{"https://example.org/a.invalid/", false},
                      AddressCase{"https://example.org/?next=https://a.invalid/", false}, AddressCase{"", false}));

TEST(UnsetSiteStatus, SaysWhatTheUserCanDoWithoutTheBuildSettingsName) {
    EXPECT_STREQ(UNSET_SITE_STATUS, "辞書サイトのない版のため検索できません（サイト入りの版が必要です）");
    EXPECT_EQ(std::string(UNSET_SITE_STATUS).find("VOKRA"), std::string::npos);
}

}  // namespace
}  // namespace vokra
