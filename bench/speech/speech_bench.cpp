/*
 * Times an espeak voice from loading to finished samples: the first load, a reload, the first
 * chunk, a word and a sentence. The benchmarks share one Speaker, which the first call of
 * loaded_speaker creates, so VoiceLoad must stay registered first to meet a cold start.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <span>

#include "speech/speaker.h"

namespace vokra {
namespace {

using Clock = std::chrono::steady_clock;

Speaker& loaded_speaker() {
    static Speaker speaker;
    speaker.wait_loaded();
    return speaker;
}

// The first load of the process: espeak's data files and the voice. Runs first, once.
void VoiceLoad(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        loaded_speaker();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (!loaded_speaker().ready()) state.SkipWithError(loaded_speaker().failure_reason().c_str());
}
// One iteration only: the static speaker is constructed inside the first timed call, and a second
// would find it already loaded.
BENCHMARK(VoiceLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Loading the Ukrainian voice again after another voice took espeak over.
void VoiceReload(benchmark::State& state) {
    loaded_speaker();
    for (auto _ : state) {
        state.PauseTiming();
        Speaker other("en");
        other.wait_loaded();
        state.ResumeTiming();
        // Timed from here to the end of the body, where both speakers are also destroyed.
        Speaker ukrainian;
        ukrainian.wait_loaded();
    }
}
BENCHMARK(VoiceReload)->Unit(benchmark::kMillisecond);

// From the request to the first chunk of samples for a one-word heading, the voice loaded.
void FirstChunk(benchmark::State& state) {
    Speaker& speaker = loaded_speaker();
    for (auto _ : state) {
        std::atomic<bool> cancel(false);
        Clock::time_point first;
        const auto start = Clock::now();
        speaker.pronounce(
            "за\u0301мок",
            [&](std::span<const std::int16_t>) {
                // A chunk that still arrives after the flag is raised must not move the time of
                // the first.
                if (!cancel) first = Clock::now();
                cancel = true;
            },
            cancel);
        state.SetIterationTime(std::chrono::duration<double>(first - start).count());
    }
}
BENCHMARK(FirstChunk)->UseManualTime()->Unit(benchmark::kMicrosecond);

void WholeWord(benchmark::State& state) {
    Speaker& speaker = loaded_speaker();
    std::size_t samples = 0;
    for (auto _ : state) samples = speaker.pronounce("по\u0301милка").samples.size();
    // Length of the last iteration's audio at 22050 samples a second: 11025 samples give 500 ms.
    state.counters["audio_ms"] = 1000.0 * double(samples) / 22050.0;
}
BENCHMARK(WholeWord)->Unit(benchmark::kMicrosecond);

// The accent U+0301 marks the stress that tells the two words of one spelling apart.
void Sentence(benchmark::State& state) {
    Speaker& speaker = loaded_speaker();
    std::size_t samples = 0;
    for (auto _ : state)
        samples = speaker.pronounce("За\u0301мок стоїть на горі, а замо\u0301к висить на дверях.").samples.size();
    state.counters["audio_ms"] = 1000.0 * double(samples) / 22050.0;
}
BENCHMARK(Sentence)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vokra

BENCHMARK_MAIN();
