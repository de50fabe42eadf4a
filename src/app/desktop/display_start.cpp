/*
 * Explains in Japanese why no window can open, at two moments. missing_display_reason judges the
 * environment variables alone, before Qt tries; PlatformStartWatch then swaps in a message handler
 * that turns Qt's fatal message into a printed reason and exit status 1. Other messages collect in
 * held_messages, shared by the whole process, until started() replays them.
 */
#include "app/desktop/display_start.h"

#include <QMessageLogContext>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/desktop/version.h"

namespace vokra {
namespace {

// A variable set to the empty string counts as not set.
bool set(const char* value) { return value && *value; }

// "wayland;xcb:opt" → {"wayland", "xcb"}.
std::vector<std::string_view> platform_names(std::string_view list) {
    std::vector<std::string_view> names;
    while (!list.empty()) {
        // Without a further ";" the end is the list's size, and the min below keeps remove_prefix
        // within the list. For "wayland;xcb:opt" the first end is 7 and 8 characters go; the
        // second entry "xcb:opt" is cut at its colon.
        const std::size_t end = std::min(list.find(';'), list.size());
        const std::string_view entry = list.substr(0, end);
        names.push_back(entry.substr(0, entry.find(':')));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

std::string with_name(const std::string& text) { return std::string(APP_NAME) + ": " + text + "\n"; }

const char* const session_hint = "デスクトップのセッションの中で起動してください（--help と --version は画面がなくても使えます）。";

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// The message handler is a plain function: what it holds lives here.
std::vector<HeldMessage> held_messages;

// A fatal message ends the program here, and messages held until then are dropped unprinted.
void hold_or_stop(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(platform_failed_reason(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")).c_str(),
                   stderr);
        // Qt would abort next; its half-made objects are left to the system.
        std::_Exit(1);
    }
    held_messages.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

std::optional<std::string> missing_display_reason(const char* platform, const char* display, const char* wayland_display) {
    const auto reason = [](const char* what) {
        return with_name(std::string("画面がないため、ウィンドウを開けません（") + what + "）。" + session_hint);
    };
    if (set(platform)) {
        // Only X11 is judged here: Wayland also finds its default socket without WAYLAND_DISPLAY,
        // and the other platforms (offscreen, eglfs, vnc…) need no display.
        const std::vector<std::string_view> names = platform_names(platform);
        const bool only_x11 = std::all_of(names.begin(), names.end(), [](std::string_view name) { return name == "xcb"; });
        // "wayland;xcb" passes even without DISPLAY, since one of its names is not xcb; "xcb"
        // alone needs DISPLAY, and WAYLAND_DISPLAY does not help it.
        if (!only_x11 || set(display)) return std::nullopt;
        return reason("DISPLAY が設定されていません");
    }
    if (set(display) || set(wayland_display)) return std::nullopt;
    return reason("DISPLAY も WAYLAND_DISPLAY も設定されていません");
}

std::string platform_failed_reason(const char* platform, const char* display, const char* wayland_display) {
    std::string where;
    if (set(display)) where += std::string("DISPLAY=") + display;
    if (set(wayland_display)) where += std::string(where.empty() ? "" : "、") + "WAYLAND_DISPLAY=" + wayland_display;
    std::string text = "画面に接続できないため、ウィンドウを開けません（";
    if (!where.empty()) text += where + "、";
    text += set(platform) ? std::string("Qt のプラットフォーム「") + platform + "」を起動できません）。"
                          : std::string("Qt のプラットフォームを起動できません）。");
    return with_name(text + session_hint);
}

PlatformStartWatch::PlatformStartWatch() : previous_(qInstallMessageHandler(hold_or_stop)) {}

// Puts the previous handler back even when started() was never called; after a call it does
// nothing more.
PlatformStartWatch::~PlatformStartWatch() { started(); }

void PlatformStartWatch::started() {
    if (!watching_) return;
    // Cleared first, so a second call neither replays anything nor overwrites a handler installed
    // since.
    watching_ = false;
    qInstallMessageHandler(previous_);
    std::vector<HeldMessage> held;
    // The previous handler is already back and the list emptied before the replay, so the messages
    // reach that handler instead of being held again.
    held.swap(held_messages);
    for (const HeldMessage& message : held) {
        // Only the category was kept, so file, line and function are left blank; the context
        // borrows the string from message, which outlives the call.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.empty() ? nullptr : message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
}

}  // namespace vokra
