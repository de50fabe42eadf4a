/*
 * Drives the process-wide espeak-ng library for speech and phoneme text. A caller takes the lock,
 * selects a voice with use_voice, and only then asks for phonemes or synthesis, since both work
 * with whatever voice is current. During synthesis the library calls on_samples for each chunk,
 * which finds its Request through the event's user data and passes the samples to the sink.
 */
#include "speech/espeak_engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace vokra {
namespace {

// Samples per callback: short enough that the first chunk leaves at once.
constexpr int chunk_milliseconds = 20;

std::string status_text(espeak_ng_STATUS status) {
    char buffer[512] = {};
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    return buffer;
}

// Lives on synthesise's stack and borrows the sink and flag, so it is valid only during that call.
struct Request {
    const EspeakEngine::Sink* sink;
    const std::atomic<bool>* cancel;
    bool cancelled = false;
};

int on_samples(short* samples, int count, espeak_EVENT* events) {
    auto* request = events ? static_cast<Request*>(events->user_data) : nullptr;
    if (!request) return 0;
    // The flag is read before the chunk is delivered, so a cancelled chunk never reaches the sink;
    // returning 1 tells espeak to stop, 0 to go on.
    if (request->cancel->load(std::memory_order_relaxed)) {
        request->cancelled = true;
        return 1;
    }
    if (samples && count > 0)
        (*request->sink)(std::span<const std::int16_t>(reinterpret_cast<const std::int16_t*>(samples),
                                                       static_cast<std::size_t>(count)));
    return 0;
}

}  // namespace

EspeakEngine& EspeakEngine::instance() {
    static EspeakEngine engine;
    return engine;
}

EspeakEngine::Status EspeakEngine::use_voice(const std::string& voice) {
    if (!initialised_) {
        // Set before the attempt, so a failed start is not retried: later calls return the stored
        // status.
        initialised_ = true;
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, chunk_milliseconds, nullptr);
        if (status == ENS_OK) {
            espeak_SetSynthCallback(on_samples);
            sample_rate_ = espeak_ng_GetSampleRate();
            initialisation_ = {true, {}};
        } else {
            initialisation_ = {false, status_text(status)};
        }
    }
    if (!initialisation_.ok) return initialisation_;
    if (voice_ == voice) return {true, {}};
    const espeak_ng_STATUS status = espeak_ng_SetVoiceByName(voice.c_str());
    if (status != ENS_OK) {
        // The current voice is uncertain after a failure; clearing the name keeps the shortcut
        // above from reporting a stale match.
        voice_.clear();
        return {false, status_text(status)};
    }
    voice_ = voice;
    return {true, {}};
}

std::string EspeakEngine::phonemes(std::string_view text, char separator) {
    const std::string input(text);  // espeak reads up to a terminating zero
    const void* pos = input.c_str();
    // The separator's character code belongs in the bits from 8 up: '_' (0x5F) gives 0x5F00, and 0
    // leaves the mode at 0. The unsigned cast prevents sign extension.
    const int mode = static_cast<unsigned char>(separator) << 8;
    std::string out;
    // Each call translates one clause and advances pos, which becomes null at the end of the text.
    while (pos) {
        const char* clause = espeak_TextToPhonemes(&pos, espeakCHARS_UTF8, mode);
        if (!clause) continue;
        std::string_view phonemes(clause);
        while (!phonemes.empty() && phonemes.front() == ' ') phonemes.remove_prefix(1);
        while (!phonemes.empty() && phonemes.back() == ' ') phonemes.remove_suffix(1);
        if (phonemes.empty()) continue;
        if (!out.empty()) out += ' ';
        out += phonemes;
    }
    return out;
}

bool EspeakEngine::synthesise(std::string_view input, const Sink& sink, const std::atomic<bool>& cancel) {
    const std::string text(input);
    Request request{&sink, &cancel};
    // The size includes the terminating zero. Output is synchronous, so the callbacks have
    // finished before request goes out of scope.
    espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES,
                         nullptr, &request);
    return !request.cancelled;
}

}  // namespace vokra
