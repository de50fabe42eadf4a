#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace vokra {

// Which request may still reach the view and the status line: only the latest. A search run
// and a held result being built for the view are requests alike; a newer one, or the user's
// Escape, takes the view from the one before and cuts its fetch. Search runs that are still
// working are counted apart, since an abandoned run goes on unseen until its fetch is cut.
class LatestRequest {
public:
    struct Ticket {
        std::uint64_t id = 0;
        // Set when the request is abandoned: a fetch in progress is cut.
        std::shared_ptr<std::atomic<bool>> abandoned;
    };

    // A new request takes over, and the fetch of the one it supersedes is cut, which frees the
    // searcher for the new one at once. `held`: it shows a result the program holds.
    Ticket start(bool held);
    bool is_latest(std::uint64_t id) const;
    // Whether no request has started since `id`.
    bool none_since(std::uint64_t id) const { return started_ == id; }
    bool held_pending() const;

    // The latest request no longer reaches the view, and its fetch is cut: a newer request is
    // on its way.
    void forget() { abandon(); }
    // The latest request is dropped and its fetch cut; false when there was none.
    bool abandon();
    // The request is done; when it was the latest, nothing is pending any more.
    void finish(std::uint64_t id);

    // Search runs still working, whether or not they are the latest.
    void run_started() { ++runs_left_; }
    // Gives whether it was the last one working.
    bool run_finished() { return --runs_left_ == 0; }

private:
    struct Latest {
        Ticket ticket;
        bool held = false;
    };
    std::uint64_t started_ = 0;
    std::optional<Latest> latest_;
    int runs_left_ = 0;
};

}  // namespace vokra
