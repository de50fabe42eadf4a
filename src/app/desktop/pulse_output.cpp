#include "app/desktop/pulse_output.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <string>

namespace vokra {
namespace {

// The server holds at most this much of a stream ahead of the speakers.
constexpr std::uint32_t BUFFER_MILLISECONDS = 60;
constexpr std::uint32_t PREBUFFER_MILLISECONDS = 10;

std::string reason_of(int error) {
    switch (error) {
        case PA_ERR_CONNECTIONREFUSED:
        case PA_ERR_NOENTITY:
        case PA_ERR_INVALIDSERVER: return "サウンドサーバーに接続できません";
        case PA_ERR_CONNECTIONTERMINATED:
        case PA_ERR_KILLED: return "サウンドサーバーとの接続が切れました";
        case PA_ERR_ACCESS:
        case PA_ERR_AUTHKEY: return "サウンドサーバーに接続する権限がありません";
        case PA_ERR_TIMEOUT: return "サウンドサーバーが応答しません";
        default: return "サウンドサーバーがエラーを返しました";
    }
}

[[noreturn]] void fail(int error) { throw SoundError(reason_of(error), pa_strerror(error)); }

class PulseStream : public SoundStream {
public:
    explicit PulseStream(pa_simple* stream) : stream_(stream) {}
    ~PulseStream() override { pa_simple_free(stream_); }
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    void write(std::span<const std::int16_t> samples) override {
        int error = 0;
        if (pa_simple_write(stream_, samples.data(), samples.size_bytes(), &error) < 0) fail(error);
    }
    void drain() override {
        int error = 0;
        if (pa_simple_drain(stream_, &error) < 0) fail(error);
    }
    void discard() override {
        int error = 0;
        pa_simple_flush(stream_, &error);
    }

private:
    pa_simple* stream_;
};

}  // namespace

std::unique_ptr<SoundStream> PulseOutput::open(int sample_rate) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sample_rate), 1};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(BUFFER_MILLISECONDS * 1000, &format));
    // Playback starts almost with the first samples, as a word may be shorter than a buffer; a
    // stream that ran dry waits for this much again rather than losing what comes late.
    buffer.prebuf = static_cast<std::uint32_t>(pa_usec_to_bytes(PREBUFFER_MILLISECONDS * 1000, &format));
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "vokra-ja", PA_STREAM_PLAYBACK, nullptr, "読み上げ", &format, nullptr, &buffer, &error);
    if (!stream) fail(error);
    return std::make_unique<PulseStream>(stream);
}

}  // namespace vokra
