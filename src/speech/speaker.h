#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"

namespace vokra {

// The voice could not be loaded, or is not there. The message can be shown as it is; the
// detail holds espeak's own words.
class SpeechError : public Failure {
public:
    SpeechError(const std::string& message, std::string detail) : Failure("SpeechError", message, std::move(detail)) {}
};

// A whole request: 16-bit mono PCM at sample_rate, and the phonemes that were spoken (espeak's
// mnemonics, "'" before a primary stress, words apart by spaces).
struct Pronunciation {
    std::vector<std::int16_t> samples;
    int sample_rate = 0;
    std::string phonemes;

    // The text held no Ukrainian: nothing was spoken, and that is no failure.
    bool nothing_to_say() const { return phonemes.empty(); }
};

// A streamed request, once it has ended.
struct SpeechOutcome {
    std::string phonemes;
    std::size_t samples = 0;  // how many went to the sink
    int sample_rate = 0;
    bool cancelled = false;

    bool nothing_to_say() const { return phonemes.empty(); }
};

// Receives the samples in chunks as espeak makes them. It runs on the caller's thread, under the
// synthesiser's lock: it should only hand the chunk on, and never call back into a Speaker.
using SampleSink = std::function<void(std::span<const std::int16_t>)>;

enum class VoiceState { loading, ready, failed };

// Ukrainian speech by espeak-ng, with the stress that the text marks (U+0301 after a vowel)
// placed where it is marked. Construction starts loading the voice on a thread of its own and
// returns at once; state() says how far it got without waiting. Requests may come from any
// thread; they run one at a time, as espeak allows only one.
class Speaker {
public:
    explicit Speaker(std::string voice = "uk");
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    VoiceState state() const;
    bool ready() const { return state() == VoiceState::ready; }
    // Why the voice failed to load; empty unless state() is failed.
    std::string failure_reason() const;
    // Waits for the load to end (successfully or not).
    void wait_loaded() const;
    const std::string& voice() const { return voice_; }
    // The rate of every sample that pronounce() gives, in Hz; 0 when the voice failed. Waits for
    // the voice.
    int sample_rate() const;

    // The phonemes that pronounce() would speak, without making sound. Waits for the voice.
    std::string phonemes(std::string_view text);

    // Speaks the Ukrainian of the text and returns every sample. Waits for the voice; throws
    // SpeechError when it could not be loaded. Text without Ukrainian gives nothing_to_say().
    Pronunciation pronounce(std::string_view text);

    // The same, chunk by chunk to the sink. Setting `cancel` (from any thread) stops the synthesis
    // before the next chunk.
    SpeechOutcome pronounce(std::string_view text, const SampleSink& sink, const std::atomic<bool>& cancel);

private:
    struct Loaded {
        bool ok = false;
        std::string reason;
        std::string detail;
        int sample_rate = 0;
    };
    static Loaded load(std::string voice);
    void require_voice() const;

    std::string voice_;
    std::shared_future<Loaded> loaded_;
};

}  // namespace vokra
