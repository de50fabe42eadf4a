#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/desktop/instance_access.h"
#include "app/desktop/instance_request.h"

class QClipboard;
class QObject;

namespace vokra {

// One window per user: a later start hands its request to the running window and ends. Which
// start serves is decided under a lock file beside the socket, held for the life of the serving
// window, so that starts at the same moment open one window between them.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Hands the request (a word to look up, a text to read, or neither to raise the window only) to this user's
    // window: true when it took it, and this start ends. False when this start opens the window:
    // it serves (see `serve`), or it has no private place, or the window that serves did not
    // answer within a second.
    bool hand_over(const InstanceRequest& request);

    // Serves later starts for as long as `context` lives, when `hand_over` made this start the
    // one that serves. True when listening. The lock goes with this object: it must outlive
    // `context`.
    bool serve(QObject* context, std::function<void(const InstanceRequest& request)> on_request);

private:
    enum class Lock { Taken, Busy, Unusable };
    Lock take_lock();
    void release_lock();

    std::optional<InstancePlace> place_;
    int lock_ = -1;
    bool serving_ = false;
};

// The text selected on the desktop, with white space runs made single blanks and trimmed; the
// clipboard's when the platform has no selection or nothing is selected.
std::string selected_text(const QClipboard& clipboard);

}  // namespace vokra
