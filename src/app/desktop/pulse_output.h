#pragma once

#include <memory>

#include "speech/sound_output.h"

namespace vokra {

// The desktop's sound server, PulseAudio or PipeWire's PulseAudio service, through libpulse's
// simple API: one playback stream per request, opened on the speech thread, with a short
// buffer so that a stop is heard at once. Reasons are Japanese.
class PulseOutput : public SoundOutput {
public:
    std::unique_ptr<SoundStream> open(int sample_rate) override;
};

}  // namespace vokra
