#pragma once

// The application's window as the X server sees it: the rectangles that its drawing damages
// (DAMAGE), and keys pressed into it (XTEST).
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>

namespace vokra {

using Clock = std::chrono::steady_clock;

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    long area() const { return static_cast<long>(width) * height; }
    // Shares some pixels with `other`; rectangles that only touch do not.
    bool overlaps(const ScreenRect& other) const;
};

struct Damage {
    ScreenRect rect;          // in the window's coordinates
    Clock::time_point seen;   // when the event was read
};

class WindowWatch {
public:
    // `x` must hear of every window mapped on the screen (x_server()). Throws when the server
    // lacks an extension.
    explicit WindowWatch(xcb_connection_t* x);

    // Waits for the next top-level window to be mapped, until `deadline`, then watches its
    // damage and gives it the keyboard. False when none came.
    bool follow_next_window(Clock::time_point deadline);
    // The next damage of the window followed, or nothing by `deadline`.
    std::optional<Damage> next_damage(Clock::time_point deadline);
    // Presses and releases the key of `keysym`; gives the time just before the press was sent.
    Clock::time_point press(xcb_keysym_t keysym);

private:
    // The next event, or null by `deadline`.
    xcb_generic_event_t* next_event(Clock::time_point deadline);

    xcb_connection_t* x_;
    std::uint8_t damage_notify_ = 0;
    xcb_window_t window_ = XCB_NONE;
};

}  // namespace vokra
