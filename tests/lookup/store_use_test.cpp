#include <gtest/gtest.h>

#include "lookup/store_use.h"

namespace vokra {
namespace {

TEST(StoreUse, EachOpeningStateAllowsWhatTheStoreCanDo) {
    using State = OpenReport::State;
    struct Case {
        State state;
        StoreFailure failure;
        StoreUse use;
    };
    const Case cases[] = {
        {State::Ready, StoreFailure::None, {true, true, ""}},
        {State::Recreated, StoreFailure::Broken, {true, true, ""}},
        {State::ReadOnly, StoreFailure::NoAccess,
         {true, false, "履歴は読み取り専用のため使えません（履歴ファイルを読み書きする権限がありません）"}},
        {State::ReadOnly, StoreFailure::DiskFull, {true, false, "履歴は読み取り専用のため使えません（ディスクがいっぱいです）"}},
        {State::Newer, StoreFailure::None, {false, false, "履歴データベースが新しい版で作られているため、今回は使えません"}},
        {State::Unavailable, StoreFailure::Locked, {false, false, "履歴を使えません（ほかのプログラムが使用中です）"}},
        {State::Unavailable, StoreFailure::BadPath, {false, false, "履歴を使えません（履歴ファイルの場所を調べられません）"}},
    };
    for (const Case& c : cases) {
        OpenReport report;
        report.state = c.state;
        report.failure = c.failure;
        report.problem = "database is locked";
        const StoreUse use = store_use(report);
        EXPECT_EQ(use.readable, c.use.readable) << static_cast<int>(c.state);
        EXPECT_EQ(use.writable, c.use.writable) << static_cast<int>(c.state);
        EXPECT_EQ(use.why, c.use.why) << static_cast<int>(c.state);
        EXPECT_EQ(use.why.find("locked"), std::string::npos) << "never SQLite's words";
    }
}

}  // namespace
}  // namespace vokra
