#pragma once

#include <QString>

#include <optional>

namespace vokra {

// Where the single instance's socket and its lock file live: a folder only this user can enter.
struct InstancePlace {
    QString socket;  // the serving window listens here
    QString lock;    // held, with flock, by the start that serves
};

// $XDG_RUNTIME_DIR when it is private to the user; without one, the user's own folder in the
// temporary folder, made with mode 0700 when missing. None when that folder is a link, belongs
// to someone else or lets others in: the window then runs without the hand-over.
std::optional<InstancePlace> instance_place();

// Whether the process at the other end of a connected local socket runs as this user.
bool peer_is_this_user(qintptr descriptor);

}  // namespace vokra
