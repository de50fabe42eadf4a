/*
 * Checks which of several overlapping requests may still reach the view. Starting a request or a
 * run hands out a ticket with an id and a pointer to a flag, and makes it the latest until it is
 * finished, ended, forgotten, abandoned or replaced by a newer start. The tests keep old tickets
 * and read their flags later, because the flag is how a fetch learns that it has been cut, while
 * the id is how late work asks whether it still counts. Each test builds its own object, so no ids
 * carry over.
 */
#include <gtest/gtest.h>

#include "lookup/latest_request.h"

namespace vokra {
namespace {

TEST(LatestRequest, NothingIsLatestBeforeTheFirstStart) {
    LatestRequest requests;
    EXPECT_FALSE(requests.is_latest(0));
    EXPECT_FALSE(requests.is_latest(1));
    // On a fresh object 0 can stand for "before any start": none_since(0) holds, while
    // is_latest(0) is false, so it does not pass for a live request.
    EXPECT_TRUE(requests.none_since(0));
    EXPECT_FALSE(requests.held_pending());
    EXPECT_FALSE(requests.abandon()) << "nothing to abandon";
}

TEST(LatestRequest, OnlyTheLatestReachesTheView) {
    LatestRequest requests;
    const auto first = requests.start(false);
    EXPECT_TRUE(requests.is_latest(first.id));
    const auto second = requests.start(false);
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(requests.is_latest(first.id));
    EXPECT_TRUE(requests.is_latest(second.id));
    EXPECT_TRUE(first.abandoned->load()) << "a run taken over has its fetch cut";
    EXPECT_FALSE(second.abandoned->load());
}

TEST(LatestRequest, EachTicketHasAFlagOfItsOwn) {
    LatestRequest requests;
    const auto first = requests.start(false);
    requests.finish(first.id);
    const auto second = requests.start(false);
    // ASSERT stops the test here on a null flag; going on would dereference it below and crash the
    // whole test program.
    ASSERT_NE(first.abandoned, nullptr);
    ASSERT_NE(second.abandoned, nullptr);
    EXPECT_NE(first.abandoned, second.abandoned);
    EXPECT_TRUE(requests.abandon());
    EXPECT_TRUE(second.abandoned->load());
    // The first request was finished before the second began, so neither the second start nor the
    // abandon reaches its flag.
    EXPECT_FALSE(first.abandoned->load()) << "only the latest request's fetch is cut";
}

TEST(LatestRequest, AbandonCutsTheFetchAndForgetsTheRequest) {
    LatestRequest requests;
    const auto ticket = requests.start(true);
    EXPECT_TRUE(requests.abandon());
    EXPECT_TRUE(ticket.abandoned->load());
    EXPECT_FALSE(requests.is_latest(ticket.id));
    EXPECT_FALSE(requests.held_pending());
    EXPECT_FALSE(requests.abandon()) << "once abandoned there is nothing left to abandon";
    // The answer depends on ids handed out, not on what is pending: the ticket is gone, yet no
    // newer id exists.
    EXPECT_TRUE(requests.none_since(ticket.id)) << "abandoning starts nothing";
}

TEST(LatestRequest, ForgetCutsTheFetchOfTheRequestTakenOver) {
    LatestRequest requests;
    const auto ticket = requests.start(false);
    requests.forget();
    EXPECT_FALSE(requests.is_latest(ticket.id));
    EXPECT_TRUE(ticket.abandoned->load());
    // forget has already dropped the request, so abandon finds none and returns false.
    EXPECT_FALSE(requests.abandon());
}

TEST(LatestRequest, FinishingTheLatestLeavesNothingPending) {
    LatestRequest requests;
    const auto ticket = requests.start(true);
    EXPECT_TRUE(requests.held_pending());
    requests.finish(ticket.id);
    EXPECT_FALSE(requests.is_latest(ticket.id));
    EXPECT_FALSE(requests.held_pending());
    EXPECT_FALSE(ticket.abandoned->load()) << "finishing is no abandoning";
    EXPECT_FALSE(requests.abandon());
}

TEST(LatestRequest, FinishingAnEarlierRequestChangesNothing) {
    LatestRequest requests;
    const auto first = requests.start(false);
    const auto second = requests.start(true);
    // The second start has replaced this id, so the late finish must miss; otherwise old work
    // could clear the newer request together with its held mark.
    requests.finish(first.id);
    EXPECT_TRUE(requests.is_latest(second.id));
    EXPECT_TRUE(requests.held_pending());
    requests.finish(second.id + 1);  // an id never handed out
    EXPECT_TRUE(requests.is_latest(second.id));
}

TEST(LatestRequest, HeldPendingFollowsTheLatestRequestOnly) {
    LatestRequest requests;
    // The argument marks a request as a held result. Only the newest start decides the answer, so
    // true, false, true switches it on, off and on again; held requests are not counted up.
    requests.start(true);
    EXPECT_TRUE(requests.held_pending());
    requests.start(false);
    EXPECT_FALSE(requests.held_pending()) << "a search run took the view from the held result";
    requests.start(true);
    EXPECT_TRUE(requests.held_pending());
    requests.forget();
    EXPECT_FALSE(requests.held_pending());
}

TEST(LatestRequest, NoneSinceSaysWhetherAnotherRequestHasStarted) {
    LatestRequest requests;
    const auto first = requests.start(false);
    EXPECT_TRUE(requests.none_since(first.id));
    requests.finish(first.id);
    EXPECT_TRUE(requests.none_since(first.id)) << "finishing starts nothing";
    const auto second = requests.start(true);
    EXPECT_FALSE(requests.none_since(first.id));
    EXPECT_TRUE(requests.none_since(second.id));
    requests.forget();
    // forget clears the pending request but hands out no id, so the second one is still the
    // newest.
    EXPECT_TRUE(requests.none_since(second.id));
}

TEST(LatestRequest, IdsKeepGrowingAfterForgetAndAbandon) {
    LatestRequest requests;
    const auto first = requests.start(false);
    // Ids must survive both ways of dropping a request. If counting began again, a late result
    // carrying the first id could match a newer request and reach the view.
    requests.abandon();
    const auto second = requests.start(false);
    requests.forget();
    const auto third = requests.start(false);
    EXPECT_LT(first.id, second.id);
    EXPECT_LT(second.id, third.id);
    EXPECT_FALSE(requests.is_latest(first.id)) << "an old id never becomes the latest again";
}

TEST(LatestRequest, AnAbandonedRunNoLongerCountsAsWorking) {
    LatestRequest latest;
    // A run is a request as well: abandon returns true for it, so start_run has also made its
    // ticket the latest.
    const LatestRequest::Ticket first = latest.start_run();
    EXPECT_TRUE(latest.runs_working());
    EXPECT_TRUE(latest.abandon());
    EXPECT_TRUE(first.abandoned->load());
    EXPECT_FALSE(latest.runs_working()) << "the abandoned run goes on unseen";
    // Its end, whenever it comes, changes nothing for a newer run.
    const LatestRequest::Ticket second = latest.start_run();
    latest.end_run(first.id);
    EXPECT_TRUE(latest.runs_working());
    EXPECT_TRUE(latest.is_latest(second.id));
    // The end of the current run does two things at once: no run is working any more, and its id
    // stops being the latest without a call to finish.
    latest.end_run(second.id);
    EXPECT_FALSE(latest.runs_working());
    EXPECT_FALSE(latest.is_latest(second.id));
}

TEST(LatestRequest, ARunSupersededByANewerOneIsCutAndNoLongerCounts) {
    LatestRequest latest;
    const LatestRequest::Ticket first = latest.start_run();
    const LatestRequest::Ticket second = latest.start_run();
    EXPECT_TRUE(first.abandoned->load());
    EXPECT_TRUE(latest.runs_working()) << "the newer one works";
    // Only the second run is ended. The first gets no end_run at all, yet the answer turns false,
    // because being superseded already took it out of the count.
    latest.end_run(second.id);
    EXPECT_FALSE(latest.runs_working()) << "the cut one, still ending, keeps nothing waiting";
}

// A run that ends once a held result has taken over leaves that one the latest.
TEST(LatestRequest, TheEndOfARunThatIsNoLongerTheLatestLeavesTheLatestAlone) {
    LatestRequest latest;
    const LatestRequest::Ticket first = latest.start_run();
    const LatestRequest::Ticket held = latest.start(true);
    latest.end_run(first.id);
    EXPECT_FALSE(latest.runs_working());
    EXPECT_TRUE(latest.is_latest(held.id));
    EXPECT_TRUE(latest.held_pending());
}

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
    // Finishing first is what spares the flag: without this call the next start would set it, as
    // it does for any request still pending.
    latest.finish(first.id);
    latest.start(false);
    EXPECT_FALSE(first.abandoned->load());
}

}  // namespace
}  // namespace vokra
