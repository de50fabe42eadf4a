#pragma once

// The fake dictionary site of the first-paint benchmark: the home page with the search form,
// and a result page handed out at once for every search, with the times at which each search
// came in and its page went out.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_server.h"

namespace vokra {

using Clock = std::chrono::steady_clock;

struct SiteSearch {
    Clock::time_point arrived;                     // the request has been read
    std::optional<Clock::time_point> handed_out;   // the page's last byte has gone to the connection
};

class TimedSite {
public:
    explicit TimedSite(int port);

    // The page of `entries` entries, which every search is answered with from now on.
    const std::string& serve(int entries);
    // Every search so far, in the order of arrival.
    std::vector<SiteSearch> searches() const;

private:
    std::size_t arrive();
    void hand_out(std::size_t search);

    std::map<int, std::string> pages_;
    std::atomic<const std::string*> served_{nullptr};
    mutable std::mutex mutex_;
    std::vector<SiteSearch> searches_;
    test::FakeServer server_;  // last: its thread ends before the rest goes
};

}  // namespace vokra
