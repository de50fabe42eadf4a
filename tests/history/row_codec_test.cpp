/*
 * Packs lists of result rows into bytes and expects equal rows back, then damages packed bytes in
 * several ways and expects a StoreError for each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/row_codec.h"
#include "history/sqlite.h"

namespace vokra {
namespace {

TEST(RowCodec, RowsComeBackAsTheyWent) {
    // The body row gives its string a length of 2, because a string built from the bare literal
    // would stop at the zero byte.
    const std::vector<std::vector<ResultRow>> cases = {
        {},
        {{"head", {}}},
        {{"head", {{false, "сло́во"}, {true, "言葉 \"\\\n\t"}}}, {"body", {{false, std::string("\0x", 2)}}}},
        std::vector<ResultRow>(2000, ResultRow{"text", {{false, "1) дім "}, {true, "家"}}}),
    };
    for (const auto& rows : cases) EXPECT_EQ(unpack_rows(pack_rows(rows)), rows) << rows.size();
    // Repetition packs small: a result page repeats its words.
    EXPECT_LT(pack_rows(cases[3]).size(), 1000u);
}

TEST(RowCodec, DamagedBytesAreAStoreErrorNotACrash) {
    std::string packed = pack_rows({{"head", {{false, "кіт"}}}});
    std::string bad_length = packed;
    // The first four bytes act as a length read low byte first: one more in byte 0 makes it
    // slightly wrong, 0x7F in byte 3 announces about 2 GiB.
    bad_length[0] = static_cast<char>(bad_length[0] + 1);
    std::string huge = packed;
    huge[3] = static_cast<char>(0x7F);
    std::string flipped = packed;
    flipped[packed.size() / 2] = static_cast<char>(~flipped[packed.size() / 2]);
    const std::vector<std::string> damaged = {
        "", "abc", packed.substr(0, packed.size() - 3), bad_length, huge, flipped, std::string(4, '\0') + "zzzz",
        pack_rows({}).substr(0, 4) + std::string(20, 'x'),
    };
    for (const std::string& bytes : damaged) EXPECT_THROW(unpack_rows(bytes), StoreError) << bytes.size();
}

}  // namespace
}  // namespace vokra
