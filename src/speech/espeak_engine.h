#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace vokra {

// The one espeak-ng of the process. The library keeps global state and is not thread-safe, so
// every call goes through here under one lock; a caller holds the lock for a whole request.
class EspeakEngine {
public:
    using Sink = std::function<void(std::span<const std::int16_t>)>;

    struct Status {
        bool ok = false;
        std::string reason;  // espeak's own words when not ok
    };

    static EspeakEngine& instance();

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }

    // Everything below expects the lock held.
    // Loads the data files once per process, then makes `voice` the current voice.
    Status use_voice(const std::string& voice);
    int sample_rate() const { return sample_rate_; }

    // Plain text (no markup, no phoneme input) to espeak's phonemes; clauses apart by spaces.
    // With a separator, one goes between phonemes.
    std::string phonemes(std::string_view text, char separator = 0);

    // Speaks text with [[...]] phoneme input. Samples go to the sink as espeak makes them; the
    // flag is read between chunks. False when it stopped because of the flag.
    bool synthesise(std::string_view input, const Sink& sink, const std::atomic<bool>& cancel);

private:
    EspeakEngine() = default;

    std::mutex mutex_;
    bool initialised_ = false;
    Status initialisation_;
    std::string voice_;
    int sample_rate_ = 0;
};

}  // namespace vokra
