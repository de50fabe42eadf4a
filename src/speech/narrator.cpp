#include "speech/narrator.h"

#include <algorithm>
#include <span>

#include "speech/sound_output.h"
#include "speech/speaker.h"

namespace vokra {
namespace {

// Samples go to the stream in pieces this long, so that a new request is heard within about
// one piece of the old one.
constexpr int PIECE_MILLISECONDS = 20;

}  // namespace

Narrator::Narrator(std::shared_ptr<Speaker> speaker, std::shared_ptr<SoundOutput> output, Reporter report)
    : speaker_(std::move(speaker)), output_(std::move(output)), report_(std::move(report)), thread_([this] { run(); }) {}

Narrator::~Narrator() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        cancel_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t Narrator::say(std::string text) {
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++last_number_;
        pending_ = Request{number, std::move(text), std::chrono::steady_clock::now()};
        cancel_ = true;
    }
    wake_.notify_one();
    return number;
}

void Narrator::stop() {
    std::lock_guard lock(mutex_);
    pending_.reset();
    cancel_ = true;
}

void Narrator::run() {
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return closing_ || pending_; });
        if (closing_) return;
        const Request request = std::move(*pending_);
        pending_.reset();
        cancel_ = false;
        lock.unlock();
        const NarrationReport report = speak(request);
        if (report_) report_(report);
    }
}

NarrationReport Narrator::speak(const Request& request) {
    NarrationReport report;
    report.request = request.number;
    std::unique_ptr<SoundStream> stream;
    std::atomic<bool> halt(false);
    bool broken = false;
    // Runs under espeak's lock: it only passes the samples on, in pieces, and stops at the
    // first failure or the first sign of a later request.
    const SampleSink sink = [&](std::span<const std::int16_t> chunk) {
        if (halt) return;
        try {
            if (!stream) stream = output_->open(report.sample_rate);
            const std::size_t piece = static_cast<std::size_t>(std::max(1, report.sample_rate * PIECE_MILLISECONDS / 1000));
            for (std::size_t at = 0; at < chunk.size(); at += piece) {
                if (cancel_) {
                    halt = true;
                    return;
                }
                if (!report.first_sound) report.first_sound = std::chrono::steady_clock::now() - request.asked;
                stream->write(chunk.subspan(at, std::min(piece, chunk.size() - at)));
            }
        } catch (const SoundError& error) {
            report.reason = error.what();
            broken = true;
            halt = true;
        }
    };
    try {
        report.sample_rate = speaker_->sample_rate();
        const SpeechOutcome outcome = speaker_->pronounce(request.text, sink, halt);
        report.samples = outcome.samples;
        if (outcome.nothing_to_say()) {
            report.end = NarrationReport::End::nothing_to_say;
            return report;
        }
    } catch (const SpeechError& error) {
        report.end = NarrationReport::End::failed;
        report.reason = error.what();
        return report;
    }
    if (broken) {
        report.end = NarrationReport::End::failed;
        return report;
    }
    try {
        // Writing waits for the server, so only its last buffer is still to play here.
        if (stream && !cancel_) stream->drain();
    } catch (const SoundError& error) {
        report.end = NarrationReport::End::failed;
        report.reason = error.what();
        return report;
    }
    if (cancel_ || halt) {
        if (stream) stream->discard();
        report.end = NarrationReport::End::superseded;
    }
    return report;
}

}  // namespace vokra
