#pragma once

#include <QtGlobal>

#include <optional>
#include <string>

namespace vokra {

// Why no window can open, in Japanese, told before Qt tries: the platform that Qt would use
// (QT_QPA_PLATFORM, else Wayland or X11) needs a display that the environment does not name.
// Nothing when a window may open. Each argument is the environment variable's value or null.
std::optional<std::string> missing_display_reason(const char* platform, const char* display, const char* wayland_display);

// While it lives, a platform plugin that cannot start (Qt's fatal message while the application
// object is made) ends the program with status 1 and a Japanese reason instead of Qt's English
// abort. Qt's other messages are held meanwhile and passed on by started().
class PlatformStartWatch {
public:
    PlatformStartWatch();
    ~PlatformStartWatch();
    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

    // The application object exists: Qt's messages go their usual way again, the held ones first.
    void started();

private:
    QtMessageHandler previous_;
    bool watching_ = true;
};

// The reason printed when the platform plugin cannot start.
std::string platform_failed_reason(const char* platform, const char* display, const char* wayland_display);

}  // namespace vokra
