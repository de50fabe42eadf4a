// Reading aloud from the window: from the key press (Ctrl+R, sent as the desktop would) to the
// first samples handed to the sound output, the voice already loaded, for a one-word heading;
// and the GUI thread's longest stall while a word and a sentence are spoken to their end. The
// output is a recorder (`fake`), or the desktop's sound server through libpulse (`pulse`,
// measured only when PULSE_SERVER names a server; scripts/bench.sh starts a private one with a
// null sink). Run with QT_QPA_PLATFORM=offscreen.
#include <QKeySequence>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/pulse_output.h"
#include "app/window/main_window.h"
#include "site/searcher.h"
#include "speech/speaker.h"
#include "stall_meter.h"
#include "support/memory_store.h"
#include "translate/translator.h"

namespace vokra {
namespace {

constexpr const char* HEADING = "за\u0301мок";
constexpr const char* SENTENCE = "Украї\u0301на — краї\u0301на з бага\u0301тою істо\u0301рією та культу\u0301рою";

// Passes everything on to the real output, noting when a stream first took samples and when
// the speech thread let go of it, which ends a request.
class TimedOutput : public SoundOutput {
public:
    explicit TimedOutput(std::shared_ptr<SoundOutput> inner) : inner_(std::move(inner)) {}

    std::unique_ptr<SoundStream> open(int sample_rate) override {
        try {
            return std::make_unique<Stream>(*this, inner_ ? inner_->open(sample_rate) : nullptr);
        } catch (const SoundError&) {
            ++closed;
            failed = true;
            throw;
        }
    }

    std::atomic<Clock::time_point> first_write{};
    std::atomic<int> closed{0};
    std::atomic<bool> failed{false};

private:
    class Stream : public SoundStream {
    public:
        Stream(TimedOutput& output, std::unique_ptr<SoundStream> inner) : output_(output), inner_(std::move(inner)) {}
        ~Stream() override { ++output_.closed; }
        void write(std::span<const std::int16_t> samples) override {
            if (!started_) output_.first_write = Clock::now();
            started_ = true;
            if (inner_) inner_->write(samples);
        }
        void drain() override {
            if (inner_) inner_->drain();
        }
        void discard() override {
            if (inner_) inner_->discard();
        }

    private:
        TimedOutput& output_;
        std::unique_ptr<SoundStream> inner_;
        bool started_ = false;
    };

    std::shared_ptr<SoundOutput> inner_;
};

std::shared_ptr<Speaker> loaded_speaker() {
    static const auto speaker = [] {
        auto made = std::make_shared<Speaker>();
        made->wait_loaded();
        return made;
    }();
    return speaker;
}

// A window whose site and services are a closed local port: only reading aloud is measured.
struct SpeakingWindow {
    explicit SpeakingWindow(bool pulse)
        : output(std::make_shared<TimedOutput>(pulse ? std::make_shared<PulseOutput>() : nullptr)) {
        const std::filesystem::path folder(home.path().toStdString());
        TranslatorOptions options{folder / "cache.json", EngineRoots{"http://127.0.0.1:9", "http://127.0.0.1:9",
                                                                     "http://127.0.0.1:9", "http://127.0.0.1:9"}};
        window = std::make_unique<MainWindow>(WindowParts{std::make_shared<VokraSearcher>("http://127.0.0.1:9/"),
                                                          std::make_shared<test::MemoryStore>(), AppPaths::in(folder),
                                                          std::make_shared<Translator>("", "", "auto", options), nullptr,
                                                          FormsDictionaryPaths{}, SpeechParts{loaded_speaker(), output}});
        window->show();
        window->activateWindow();
        // The shortcut reaches an active window only.
        if (!QTest::qWaitForWindowActive(window.get())) std::fprintf(stderr, "the window never became active\n");
    }

    // Presses the shortcut and runs the event loop until the request has ended; gives the time
    // to the first samples and the longest stall.
    std::pair<double, double> speak(const char* text) {
        window->findChild<QLineEdit*>("entry")->setText(QString::fromUtf8(text));
        const int closed_before = output->closed;
        output->first_write = Clock::time_point{};
        Clock::time_point pressed;
        const double stall = longest_stall(
            [&] {
                pressed = Clock::now();
                QTest::keySequence(window.get(), QKeySequence(SpeakControl::SHORTCUT));
            },
            [&](Clock::time_point) { return output->closed > closed_before; });
        return {ms_between(pressed, output->first_write.load()), stall};
    }

    QTemporaryDir home;
    std::shared_ptr<TimedOutput> output;
    std::unique_ptr<MainWindow> window;
};

bool has_server() { return std::getenv("PULSE_SERVER") != nullptr; }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// ARG 0: the recorder, 1: the sound server.
void BM_KeyToFirstSample(benchmark::State& state) {
    const bool pulse = state.range(0) == 1;
    if (pulse && !has_server()) {
        state.SkipWithError("PULSE_SERVER names no sound server");
        return;
    }
    SpeakingWindow speaking(pulse);
    std::vector<double> firsts;
    double worst_stall = 0;
    for (auto _ : state) {
        const auto [first, stall] = speaking.speak(HEADING);
        if (speaking.output->failed) {
            state.SkipWithError("the sound server refused the stream");
            return;
        }
        state.SetIterationTime(first / 1000);
        firsts.push_back(first);
        worst_stall = std::max(worst_stall, stall);
    }
    state.counters["first_sample_max_ms"] = *std::max_element(firsts.begin(), firsts.end());
    state.counters["first_sample_median_ms"] = median(firsts);
    state.counters["stall_max_ms"] = worst_stall;
}
BENCHMARK(BM_KeyToFirstSample)->ArgName("PULSE")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The longest stall while a sentence is spoken and played to its end.
void BM_StallWhileSpeaking(benchmark::State& state) {
    const bool pulse = state.range(0) == 1;
    if (pulse && !has_server()) {
        state.SkipWithError("PULSE_SERVER names no sound server");
        return;
    }
    SpeakingWindow speaking(pulse);
    std::vector<double> stalls;
    for (auto _ : state) {
        stalls.push_back(speaking.speak(SENTENCE).second);
        if (speaking.output->failed) {
            state.SkipWithError("the sound server refused the stream");
            return;
        }
    }
    state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["stall_median_ms"] = median(stalls);
}
BENCHMARK(BM_StallWhileSpeaking)->ArgName("PULSE")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vokra
