#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vokra {

class Speaker;
class SoundOutput;

// How one request ended.
struct NarrationReport {
    enum class End { played, nothing_to_say, superseded, failed };
    End end = End::played;
    std::string reason;  // for failed: Japanese, for the status line
    std::uint64_t request = 0;
    std::size_t samples = 0;
    int sample_rate = 0;
    // From say() to the first samples handed to the output; empty when none were.
    std::optional<std::chrono::steady_clock::duration> first_sound;
};

// Speaks one text at a time on a thread of its own: say() returns at once, and a new request
// stops the one that is speaking or playing (synthesis is cut before its next chunk and the
// stream drops what it holds). Every request that begins ends with one report, given on that
// thread; one replaced by a later request before it began has none.
class Narrator {
public:
    using Reporter = std::function<void(const NarrationReport&)>;
    Narrator(std::shared_ptr<Speaker> speaker, std::shared_ptr<SoundOutput> output, Reporter report);
    ~Narrator();
    Narrator(const Narrator&) = delete;
    Narrator& operator=(const Narrator&) = delete;

    // Gives the request's number, which its report carries.
    std::uint64_t say(std::string text);
    // Stops what is speaking, if anything, and drops a request that has not begun.
    void stop();

private:
    struct Request {
        std::uint64_t number = 0;
        std::string text;
        std::chrono::steady_clock::time_point asked;
    };
    void run();
    NarrationReport speak(const Request& request);

    std::shared_ptr<Speaker> speaker_;
    std::shared_ptr<SoundOutput> output_;
    Reporter report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;
    std::uint64_t last_number_ = 0;
    bool closing_ = false;
    // Set by a later request or stop(); the speaking request watches it.
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace vokra
