#include <gtest/gtest.h>

#include "lookup/latest_request.h"

namespace vokra {
namespace {

TEST(LatestRequest, ANewerRequestCutsTheFetchOfTheOneItSupersedes) {
    LatestRequest latest;
    const LatestRequest::Ticket first = latest.start(false);
    EXPECT_FALSE(first.abandoned->load());
    const LatestRequest::Ticket second = latest.start(true);
    EXPECT_TRUE(first.abandoned->load()) << "a held result takes over as well";
    EXPECT_FALSE(second.abandoned->load());
    EXPECT_TRUE(latest.is_latest(second.id));

    latest.forget();
    EXPECT_TRUE(second.abandoned->load());
    EXPECT_FALSE(latest.is_latest(second.id));
    EXPECT_FALSE(latest.abandon()) << "nothing is left to abandon";
}

TEST(LatestRequest, AFinishedRequestIsNotCutAfterwards) {
    LatestRequest latest;
    const LatestRequest::Ticket first = latest.start(false);
    latest.finish(first.id);
    latest.start(false);
    EXPECT_FALSE(first.abandoned->load());
}

}  // namespace
}  // namespace vokra
