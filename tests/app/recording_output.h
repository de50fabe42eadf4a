#pragma once

// A sound output that keeps count of what reaches it instead of playing it, or refuses every
// stream with a reason, as a missing sound server does.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "speech/sound_output.h"

namespace vokra::test {

class RecordingOutput : public SoundOutput {
public:
    explicit RecordingOutput(std::optional<std::string> refusal = std::nullopt) : refusal_(std::move(refusal)) {}

    std::unique_ptr<SoundStream> open(int sample_rate) override {
        if (refusal_) throw SoundError(*refusal_);
        ++opened;
        rate = sample_rate;
        return std::make_unique<Stream>(*this);
    }

    std::atomic<int> opened{0};
    std::atomic<int> rate{0};
    std::atomic<std::size_t> written{0};
    std::atomic<int> discarded{0};
    // When the latest stream took its first samples.
    std::atomic<std::chrono::steady_clock::time_point> first_write{};

private:
    class Stream : public SoundStream {
    public:
        explicit Stream(RecordingOutput& output) : output_(output) {}
        void write(std::span<const std::int16_t> samples) override {
            if (!started_) output_.first_write = std::chrono::steady_clock::now();
            started_ = true;
            output_.written += samples.size();
        }
        void drain() override {}
        void discard() override { ++output_.discarded; }

    private:
        RecordingOutput& output_;
        bool started_ = false;
    };

    std::optional<std::string> refusal_;
};

}  // namespace vokra::test
