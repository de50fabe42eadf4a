/*
 * Follows one window over an X connection, turning its damage events into timed rectangles and
 * sending it key strokes. The constructor checks the extensions and works out the number of the
 * damage event; follow_next_window then picks the window that next_damage filters by. Both wait
 * through next_event and drop the events they don't want, so what one of them skips is gone for
 * the other. Keys go to whichever window has the focus, so press relies on the focus set by
 * follow_next_window.
 */
#include "window_watch.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace vokra {

namespace {

// XCB replies and events come from malloc and are the caller's to free.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> owned(Reply* reply) {
    return {reply, &std::free};
}

// The first key code that gives `keysym`, in any group or level.
xcb_keycode_t keycode_of(xcb_connection_t* x, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // Passing null for the error leaves a failed request to show as a null reply.
    const auto map = owned(xcb_get_keyboard_mapping_reply(
        x, xcb_get_keyboard_mapping(x, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
    if (!map) throw std::runtime_error("the X server sent no keyboard map");
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
    const xcb_keysym_t* found = std::find(keysyms, keysyms + length, keysym);
    if (found == keysyms + length) throw std::runtime_error("no key gives keysym " + std::to_string(keysym));
    // The map is a flat table, keysyms_per_keycode entries to a key code: with a lowest code of 8
    // and 7 entries each, index 197 gives 8 + 197 / 7 = 36.
    return static_cast<xcb_keycode_t>(setup->min_keycode + (found - keysyms) / map->keysyms_per_keycode);
}

}  // namespace

bool ScreenRect::overlaps(const ScreenRect& other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
}

WindowWatch::WindowWatch(xcb_connection_t* x) : x_(x) {
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x_, &xcb_damage_id);
    if (!damage || !damage->present) throw std::runtime_error("the X server has no DAMAGE extension");
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(x_, &xcb_test_id);
    if (!test || !test->present) throw std::runtime_error("the X server has no XTEST extension");
    // The version is agreed before any other request of the extension.
    owned(xcb_damage_query_version_reply(x_, xcb_damage_query_version(x_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
                                         nullptr));
    // The server assigns extension event numbers at run time, so the offset is added to its base.
    damage_notify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
}

xcb_generic_event_t* WindowWatch::next_event(Clock::time_point deadline) {
    pollfd readable{xcb_get_file_descriptor(x_), POLLIN, 0};
    for (;;) {
        // Looked at before waiting: an event that XCB has already queued would not make the socket
        // readable.
        if (xcb_generic_event_t* event = xcb_poll_for_event(x_)) return event;
        // Rounded up, so that 0.4 ms left waits 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(x_)) return nullptr;
        ::poll(&readable, 1, static_cast<int>(left.count()));
    }
}

bool WindowWatch::follow_next_window(Clock::time_point deadline) {
    window_ = XCB_NONE;
    while (window_ == XCB_NONE) {
        const auto event = owned(next_event(deadline));
        if (!event) return false;
        // The top bit only marks events sent by another client.
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
        const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        // Override-redirect windows are menus, tooltips and the like.
        if (!mapped->override_redirect) window_ = mapped->window;
    }
    // Every rectangle as it is drawn; the damage object goes with the window.
    xcb_damage_create(x_, xcb_generate_id(x_), window_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Without a window manager, nothing else gives the window the keyboard.
    xcb_set_input_focus(x_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
    // Requests sit in XCB's buffer until flushed, and polling for events does not send them.
    xcb_flush(x_);
    return true;
}

std::optional<Damage> WindowWatch::next_damage(Clock::time_point deadline) {
    while (const auto event = owned(next_event(deadline))) {
        if ((event->response_type & 0x7f) != damage_notify_) continue;
        const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
        // A window of an earlier start may still report.
        if (notify->drawable != window_) continue;
        const xcb_rectangle_t& area = notify->area;
        return Damage{{area.x, area.y, area.width, area.height}, Clock::now()};
    }
    return std::nullopt;
}

Clock::time_point WindowWatch::press(xcb_keysym_t keysym) {
    // Looked up before the clock is read, so that the round trip for the keyboard map is not
    // timed.
    const xcb_keycode_t key = keycode_of(x_, keysym);
    const Clock::time_point pressed = Clock::now();
    xcb_test_fake_input(x_, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(x_);
    xcb_test_fake_input(x_, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(x_);
    return pressed;
}

}  // namespace vokra
