#include <gtest/gtest.h>

#include "lookup/latest_request.h"

namespace vokra {
namespace {

TEST(LatestRequest, AnAbandonedRunNoLongerCountsAsWorking) {
    LatestRequest latest;
    const LatestRequest::Ticket first = latest.start(false);
    latest.run_started(first.id);
    EXPECT_TRUE(latest.runs_working());
    EXPECT_TRUE(latest.abandon());
    EXPECT_TRUE(first.abandoned->load());
    EXPECT_FALSE(latest.runs_working()) << "the abandoned run goes on unseen";
    // Its end, whenever it comes, changes nothing for a newer run.
    const LatestRequest::Ticket second = latest.start(false);
    latest.run_started(second.id);
    latest.run_finished(first.id);
    EXPECT_TRUE(latest.runs_working());
    latest.finish(second.id);
    latest.run_finished(second.id);
    EXPECT_FALSE(latest.runs_working());
}

TEST(LatestRequest, ASupersededRunStillCountsUntilItEnds) {
    LatestRequest latest;
    const LatestRequest::Ticket first = latest.start(false);
    latest.run_started(first.id);
    latest.forget();
    const LatestRequest::Ticket held = latest.start(true);
    EXPECT_FALSE(first.abandoned->load());
    EXPECT_TRUE(latest.abandon());  // the held result, not the superseded run
    EXPECT_FALSE(first.abandoned->load());
    EXPECT_TRUE(latest.runs_working());
    EXPECT_FALSE(latest.is_latest(held.id));
    latest.run_finished(first.id);
    EXPECT_FALSE(latest.runs_working());
    EXPECT_FALSE(latest.abandon()) << "nothing left to abandon";
}

}  // namespace
}  // namespace vokra
