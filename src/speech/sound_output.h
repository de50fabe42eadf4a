#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/failure.h"

namespace vokra {

// Playback failed: no sound server, a refused connection, a stream that broke. The message is
// the reason in Japanese, fit for the status line as it is.
class SoundError : public Failure {
public:
    explicit SoundError(const std::string& reason, std::string detail = {})
        : Failure("SoundError", reason, std::move(detail)) {}
};

// One stream of 16-bit mono samples on its way to the speakers. Used by one thread at a time.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Hands the samples on; blocks while the server's buffer, a few tens of milliseconds, is
    // full. Throws SoundError.
    virtual void write(std::span<const std::int16_t> samples) = 0;
    // Waits until what was handed on (at most a buffer) has played. Throws SoundError.
    virtual void drain() = 0;
    // Drops what has not been played yet.
    virtual void discard() = 0;
};

// Where speech is played: the desktop's sound server in the application, a recorder in tests.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Opens a stream at the given rate. Throws SoundError.
    virtual std::unique_ptr<SoundStream> open(int sample_rate) = 0;
};

}  // namespace vokra
