#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace vokra {

// Which request may still reach the view and the status line: only the latest. A search run
// and a held result being built for the view are requests alike; a newer one, or the user's
// Escape, takes the view from the one before and cuts its fetch. Search runs that are still
// working are counted apart: an abandoned one goes on unseen (past its cut fetch, a heavy page
// may keep it busy) but no longer counts, so that a new search may start.
class LatestRequest {
public:
    struct Ticket {
        std::uint64_t id = 0;
        // Set when the request is abandoned: a fetch in progress is cut.
        std::shared_ptr<std::atomic<bool>> abandoned;
    };

    // A new request takes over, and the one before is abandoned. `held`: it shows a result the
    // program holds.
    Ticket start(bool held);
    bool is_latest(std::uint64_t id) const;
    // Whether no request has started since `id`.
    bool none_since(std::uint64_t id) const { return started_ == id; }
    bool held_pending() const;

    // The latest request no longer reaches the view, and its fetch is cut.
    void forget() { abandon(); }
    // The latest request is dropped and its fetch cut; false when there was none.
    bool abandon();
    // The request is done; when it was the latest, nothing is pending any more.
    void finish(std::uint64_t id);

    // A search run: a request that counts as working from its start to its end, whether or not
    // it is still the latest, unless abandoned.
    Ticket start_run();
    void end_run(std::uint64_t id);
    bool runs_working() const { return !working_.empty(); }

private:
    struct Latest {
        Ticket ticket;
        bool held = false;
    };
    std::uint64_t started_ = 0;
    std::optional<Latest> latest_;
    std::set<std::uint64_t> working_;
};

}  // namespace vokra
