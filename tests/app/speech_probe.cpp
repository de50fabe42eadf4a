// For the playback test: the sound that the speaker makes of a word, and whether a recording
// of the sound server holds it.
//   speech_probe rate
//   speech_probe check RECORDING WORD   (RECORDING: 16-bit little-endian mono at that rate)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "speech/speaker.h"

namespace {

// Louder than any rounding noise, far below speech.
constexpr int LOUD = 300;

struct Span {
    std::size_t first = 0;
    std::size_t last = 0;  // one past
    double rms = 0;
    std::size_t length() const { return last - first; }
};

// From the first loud sample to the last, and the loudness in between.
Span loud_span(const std::vector<std::int16_t>& samples) {
    Span span;
    bool found = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < LOUD) continue;
        if (!found) span.first = i;
        found = true;
        span.last = i + 1;
    }
    double sum = 0;
    for (std::size_t i = span.first; i < span.last; ++i) sum += double(samples[i]) * samples[i];
    span.rms = span.length() ? std::sqrt(sum / double(span.length())) : 0;
    return span;
}

std::vector<std::int16_t> read_samples(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    vokra::Speaker speaker;
    speaker.wait_loaded();
    if (!speaker.ready()) {
        std::fprintf(stderr, "no voice: %s\n", speaker.failure_reason().c_str());
        return 2;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "rate" && argc == 2) {
        std::printf("%d\n", speaker.sample_rate());
        return 0;
    }
    if (mode != "check" || argc != 4) {
        std::fprintf(stderr, "usage: speech_probe rate | speech_probe check RECORDING WORD\n");
        return 2;
    }
    const Span made = loud_span(speaker.pronounce(argv[3]).samples);
    const Span heard = loud_span(read_samples(argv[2]));
    const double rate = speaker.sample_rate();
    std::printf("synthesised: %.0f ms of sound, rms %.0f; recorded: %.0f ms of sound, rms %.0f\n",
                made.length() * 1000 / rate, made.rms, heard.length() * 1000 / rate, heard.rms);
    if (made.length() == 0) return 2;
    const double ratio = double(heard.length()) / double(made.length());
    // The same rate end to end. On a busy machine the monitor can miss the first few tens of
    // milliseconds of a stream that the sink mixes in, which is no fault of the player.
    const bool ok = heard.rms > made.rms / 2 && ratio > 0.8 && ratio < 1.2;
    if (!ok) std::fprintf(stderr, "the recording does not hold the word (length ratio %.2f)\n", ratio);
    return ok ? 0 : 1;
}
