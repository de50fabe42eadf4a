/*
 * Turns text into Ukrainian speech through the shared espeak engine. A background task loads the
 * voice once and publishes the result in a shared future, which the state queries poll and the
 * speech requests wait on. Each request then locks the engine, selects its voice again, builds an
 * utterance from the text's spoken words, and returns its phonemes or streams its samples to a
 * sink.
 */
#include "speech/speaker.h"

#include <chrono>

#include "speech/espeak_engine.h"
#include "speech/spoken_text.h"
#include "speech/utterance.h"

namespace vokra {
namespace {

// Needs the engine locked with the right voice selected, because build_utterance gets its phonemes
// through the callback.
Utterance utterance_of(EspeakEngine& engine, std::string_view text) {
    return build_utterance(spoken_words(text),
                           [&engine](std::string_view plain, char separator) { return engine.phonemes(plain, separator); });
}

std::string missing_voice_message(const std::string& voice) {
    return "音声「" + voice + "」を読み込めません";
}

}  // namespace

// voice_ is declared before loaded_, so it is already set when the task copies it. load is static
// and works on that copy, never touching the half-built Speaker.
Speaker::Speaker(std::string voice)
    : voice_(std::move(voice)), loaded_(std::async(std::launch::async, &Speaker::load, voice_).share()) {}

// The loader's future waits for its thread here, so the voice is never loaded into a gone object.
Speaker::~Speaker() = default;

Speaker::Loaded Speaker::load(std::string voice) {
    EspeakEngine& engine = EspeakEngine::instance();
    auto lock = engine.lock();
    const auto status = engine.use_voice(voice);
    if (status.ok) return {true, {}, {}, engine.sample_rate()};
    return {false, missing_voice_message(voice), status.reason, 0};
}

VoiceState Speaker::state() const {
    // A zero wait only polls, so a caller such as a user interface is not held up by the load.
    if (loaded_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return VoiceState::loading;
    return loaded_.get().ok ? VoiceState::ready : VoiceState::failed;
}

std::string Speaker::failure_reason() const {
    // Checking the state first keeps this from blocking in get() while the voice is still loading.
    if (state() != VoiceState::failed) return {};
    const Loaded& loaded = loaded_.get();
    return loaded.detail.empty() ? loaded.reason : loaded.reason + "（" + loaded.detail + "）";
}

void Speaker::wait_loaded() const { loaded_.wait(); }

int Speaker::sample_rate() const { return loaded_.get().sample_rate; }

// get() blocks until the load ends. Requests call this before taking the engine's lock, which the
// loader itself needs; waiting with the lock held could deadlock.
void Speaker::require_voice() const {
    const Loaded& loaded = loaded_.get();
    if (!loaded.ok) throw SpeechError(loaded.reason, loaded.detail);
}

std::string Speaker::phonemes(std::string_view text) {
    require_voice();
    EspeakEngine& engine = EspeakEngine::instance();
    auto lock = engine.lock();
    const auto status = engine.use_voice(voice_);
    if (!status.ok) throw SpeechError(missing_voice_message(voice_), status.reason);
    return utterance_of(engine, text).phonemes;
}

SpeechOutcome Speaker::pronounce(std::string_view text, const SampleSink& sink, const std::atomic<bool>& cancel) {
    require_voice();
    EspeakEngine& engine = EspeakEngine::instance();
    auto lock = engine.lock();
    // Another Speaker may have switched espeak to its own voice.
    const auto status = engine.use_voice(voice_);
    if (!status.ok) throw SpeechError(missing_voice_message(voice_), status.reason);

    SpeechOutcome outcome;
    outcome.sample_rate = engine.sample_rate();
    const Utterance utterance = utterance_of(engine, text);
    // Returns with empty phonemes, which is how nothing_to_say() recognises text with nothing to
    // speak.
    if (utterance.empty()) return outcome;
    outcome.phonemes = utterance.phonemes;
    // A cancel that arrived while waiting for the lock ends here, before any synthesis. The
    // phonemes are already set, so the outcome reads as cancelled and not as nothing to say.
    if (cancel.load(std::memory_order_relaxed)) {
        outcome.cancelled = true;
        return outcome;
    }
    // Counts samples as they are handed over, even if the sink ignores them: chunks of 400 and 300
    // give 700.
    const EspeakEngine::Sink counting = [&](std::span<const std::int16_t> chunk) {
        outcome.samples += chunk.size();
        sink(chunk);
    };
    outcome.cancelled = !engine.synthesise(utterance.espeak_input, counting, cancel);
    return outcome;
}

// Collects the streamed chunks into one vector, with a flag that stays false so the synthesis is
// not cancelled.
Pronunciation Speaker::pronounce(std::string_view text) {
    Pronunciation result;
    const std::atomic<bool> never(false);
    auto outcome = pronounce(
        text, [&result](std::span<const std::int16_t> chunk) { result.samples.insert(result.samples.end(), chunk.begin(), chunk.end()); },
        never);
    result.sample_rate = outcome.sample_rate;
    result.phonemes = std::move(outcome.phonemes);
    return result;
}

}  // namespace vokra
