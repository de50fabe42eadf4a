// The speech thread with a recording output: what reaches the stream, how each request ends,
// and a later request cutting the one that plays.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "speech/narrator.h"
#include "speech/sound_output.h"
#include "speech/speaker.h"

namespace vokra {
namespace {

using namespace std::chrono_literals;
using End = NarrationReport::End;

// What the output was asked to do, shared by its streams.
struct Recording {
    // Guards the fields below, which the narrator's thread changes while the test waits on its
    // own.
    std::mutex mutex;
    // Signalled after a write and after a report, but not when a stream is opened, drained or
    // discarded. A condition given to wait() should therefore rest on written or reports.
    std::condition_variable changed;
    // Counts streams really handed out; a refused open leaves it alone.
    int opened = 0;
    int rate = 0;
    // Runs on over all streams and is not reset between requests.
    std::size_t written = 0;
    int discarded = 0;
    int drained = 0;
    std::vector<NarrationReport> reports;

    template <typename Done>
    bool wait(Done done) {
        // Gives up after 10 s and returns what the condition says then, so a lost report fails the
        // test instead of hanging it. The condition runs with the mutex held and must not lock it
        // again.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return done(*this); });
    }
};

// Fails where it is told to; otherwise each write waits `hold`, as a full server buffer does.
struct FakeBehaviour {
    bool refuse_open = false;
    std::size_t fail_after = 0;  // fail the write that would pass this many samples; 0: never
    std::chrono::milliseconds hold{0};
};

class FakeStream : public SoundStream {
public:
    FakeStream(Recording& recording, FakeBehaviour behaviour) : recording_(recording), behaviour_(behaviour) {}
    void write(std::span<const std::int16_t> samples) override {
        std::unique_lock lock(recording_.mutex);
        // Checked before adding, so a refused piece is not counted. With a limit of 3000 and
        // pieces of 441 samples, six pass (2646) and the seventh throws, as it would make 3087.
        if (behaviour_.fail_after && recording_.written + samples.size() > behaviour_.fail_after) {
            throw SoundError("ストリームが切れました");
        }
        recording_.written += samples.size();
        recording_.changed.notify_all();
        // The lock is dropped before the sleep, so the test can read the recording while a write
        // is held up.
        lock.unlock();
        std::this_thread::sleep_for(behaviour_.hold);
    }
    void drain() override {
        std::lock_guard lock(recording_.mutex);
        ++recording_.drained;
    }
    void discard() override {
        std::lock_guard lock(recording_.mutex);
        ++recording_.discarded;
    }

private:
    Recording& recording_;
    FakeBehaviour behaviour_;
};

class FakeOutput : public SoundOutput {
public:
    FakeOutput(Recording& recording, FakeBehaviour behaviour) : recording_(recording), behaviour_(behaviour) {}
    std::unique_ptr<SoundStream> open(int sample_rate) override {
        std::lock_guard lock(recording_.mutex);
        // Thrown before the counter moves, so opened stays at 0 for an output that refuses.
        if (behaviour_.refuse_open) throw SoundError("サウンドサーバーに接続できません");
        ++recording_.opened;
        recording_.rate = sample_rate;
        // The stream keeps a reference to the Recording, which has to outlive it.
        return std::make_unique<FakeStream>(recording_, behaviour_);
    }

private:
    Recording& recording_;
    FakeBehaviour behaviour_;
};

class NarratorTest : public ::testing::Test {
protected:
    // Loads the voice once for a whole suite, not for each test. NarratorFailure inherits this and
    // loads it again for its own suite.
    static void SetUpTestSuite() {
        speaker_ = std::make_shared<Speaker>();
        speaker_->wait_loaded();
        ASSERT_TRUE(speaker_->ready()) << speaker_->failure_reason();
    }
    static void TearDownTestSuite() { speaker_.reset(); }

    // The returned reference is good until the next start() or a reset of narrator_.
    Narrator& start(FakeBehaviour behaviour = {}) {
        narrator_ = std::make_unique<Narrator>(speaker_, std::make_shared<FakeOutput>(recording_, behaviour),
                                               [this](const NarrationReport& report) {
                                                   // The lock is needed because wait() reads reports
                                                   // under the same mutex from the test's thread.
                                                   std::lock_guard lock(recording_.mutex);
                                                   recording_.reports.push_back(report);
                                                   recording_.changed.notify_all();
                                               });
        return *narrator_;
    }
    // Counts reports since the fixture was made, so a second request has to wait for 2, not for 1
    // again.
    bool wait_for_reports(std::size_t n) {
        return recording_.wait([n](const Recording& r) { return r.reports.size() >= n; });
    }

    static std::shared_ptr<Speaker> speaker_;
    // Declared before narrator_ and therefore destroyed after it. The report callback and the
    // streams write here until the narrator is gone.
    Recording recording_;
    std::unique_ptr<Narrator> narrator_;
};
std::shared_ptr<Speaker> NarratorTest::speaker_;

TEST_F(NarratorTest, EverySampleOfTheWordReachesTheStreamAtTheVoicesRate) {
    // Synthesised directly, without the narrator, as the length to compare with. U+0301 after the
    // а marks the stressed vowel.
    const std::size_t expected = speaker_->pronounce("за\u0301мок").samples.size();
    const std::uint64_t number = start().say("за\u0301мок");
    ASSERT_TRUE(wait_for_reports(1));
    const NarrationReport& report = recording_.reports[0];
    EXPECT_EQ(report.end, End::played);
    EXPECT_EQ(report.request, number);
    // espeak's length differs by a few samples between runs of the same text.
    EXPECT_NEAR(double(report.samples), double(expected), expected / 20.0);
    // The stream's own count and the report must agree exactly; the 5% margin above is for the two
    // syntheses, not for lost samples.
    EXPECT_EQ(recording_.written, report.samples);
    EXPECT_EQ(recording_.opened, 1);
    EXPECT_EQ(recording_.rate, speaker_->sample_rate());
    EXPECT_GT(recording_.rate, 0);
    ASSERT_TRUE(report.first_sound.has_value());
    EXPECT_EQ(recording_.discarded, 0);
    // A word played to its end is drained, so its tail is heard; discarding is for a cut one.
    EXPECT_EQ(recording_.drained, 1);
}

TEST_F(NarratorTest, TextWithoutUkrainianOpensNoStream) {
    start().say("hello 123 日本語");
    ASSERT_TRUE(wait_for_reports(1));
    EXPECT_EQ(recording_.reports[0].end, End::nothing_to_say);
    // Whether there is anything to say is settled before the output is touched.
    EXPECT_EQ(recording_.opened, 0);
    EXPECT_FALSE(recording_.reports[0].first_sound.has_value());
}

struct FailureCase {
    const char* name;
    FakeBehaviour behaviour;
    // The text of the SoundError, which the report has to pass on unchanged.
    const char* reason;
};
// Without this gtest would print the struct as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which NarratorTest
// already brings.
class NarratorFailure : public NarratorTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NarratorFailure, EndsWithOneReportThatGivesTheReason) {
    // Long enough to pass the 3000 samples after which broken_stream fails; at 22050 samples a
    // second that is about 0.14 s.
    start(GetParam().behaviour).say("Украї\u0301на і ще кілька слів для довшого звуку");
    ASSERT_TRUE(wait_for_reports(1));
    // No second report follows for the same request.
    std::this_thread::sleep_for(50ms);
    std::lock_guard lock(recording_.mutex);
    ASSERT_EQ(recording_.reports.size(), 1u);
    EXPECT_EQ(recording_.reports[0].end, End::failed);
    EXPECT_EQ(recording_.reports[0].reason, GetParam().reason);
}

// One case fails in open() and the other in the middle of write(), and both must end in the same
// kind of report.
INSTANTIATE_TEST_SUITE_P(Outputs, NarratorFailure, ::testing::Values(
    FailureCase{"no_server", {true, 0, {}}, "サウンドサーバーに接続できません"},
    FailureCase{"broken_stream", {false, 3000, {}}, "ストリームが切れました"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(NarratorTest, ALaterRequestStopsTheOneThatPlaysAndIsPlayedWhole) {
    // Each piece of 20 ms takes 300 ms to go.
    Narrator& narrator = start({false, 0, 300ms});
    const auto first = narrator.say("Україна");
    // Makes sure the first word is playing, so that the next request cuts a stream and not a
    // waiting request.
    ASSERT_TRUE(recording_.wait([](const Recording& r) { return r.written > 0; }));
    const auto asked = std::chrono::steady_clock::now();
    const auto second = narrator.say("замок");
    ASSERT_TRUE(wait_for_reports(1));
    // At 300 ms for each 20 ms the word would take fifteen times its length, so 0.6 s of speech
    // would need 9 s. Coming in under 2 s shows that it was cut.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
    {
        std::lock_guard lock(recording_.mutex);
        EXPECT_EQ(recording_.reports[0].request, first);
        EXPECT_EQ(recording_.reports[0].end, End::superseded);
        // What the cut stream still holds is thrown away, not played out.
        EXPECT_EQ(recording_.discarded, 1);
        EXPECT_EQ(recording_.drained, 0);
    }
    // The later request is under way before it is stopped.
    const std::size_t before = [this] {
        std::lock_guard lock(recording_.mutex);
        return recording_.written;
    }();
    // The first stream is finished with by now, so growth beyond this count comes from the second
    // request.
    ASSERT_TRUE(recording_.wait([before](const Recording& r) { return r.written > before; }));
    narrator.stop();
    ASSERT_TRUE(wait_for_reports(2));
    EXPECT_EQ(recording_.reports[1].request, second);
    // A request ended by stop() is reported in the same way as one cut by a later request.
    EXPECT_EQ(recording_.reports[1].end, End::superseded);
    EXPECT_EQ(recording_.opened, 2);
}

TEST_F(NarratorTest, RequestsAskedTogetherLeaveOnlyTheLastToSpeak) {
    Narrator& narrator = start();
    std::uint64_t last = 0;
    for (const char* word : {"один", "два", "три", "чотири"}) last = narrator.say(word);
    // How many reports come before this one depends on timing, so the wait is for the last
    // request's number and not for a count.
    ASSERT_TRUE(recording_.wait([last](const Recording& r) { return !r.reports.empty() && r.reports.back().request == last; }));
    std::lock_guard lock(recording_.mutex);
    EXPECT_EQ(recording_.reports.back().end, End::played);
    // Written as i + 1 < size() because size() - 1 would wrap around on an empty list.
    for (std::size_t i = 0; i + 1 < recording_.reports.size(); ++i) {
        EXPECT_EQ(recording_.reports[i].end, End::superseded) << i;
    }
}

TEST_F(NarratorTest, ClosingWhilePlayingEndsAtOnce) {
    start({false, 0, 300ms}).say("Україна");
    ASSERT_TRUE(recording_.wait([](const Recording& r) { return r.written > 0; }));
    const auto asked = std::chrono::steady_clock::now();
    // Destroying the narrator must break off the slowed word rather than play it out, which would
    // take fifteen times its length.
    narrator_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
}

}  // namespace
}  // namespace vokra
