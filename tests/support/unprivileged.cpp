/*
 * Runs a check in a forked child that has given up root, because root is not held back by file
 * permissions, and brings the result back as the exit status.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vokra::test {

namespace {

constexpr uid_t NOBODY = 65534;

bool drop_root() {
    if (::geteuid() != 0) return true;
    // The user must change last: without root the process could no longer change its groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0;
}

}  // namespace

bool run_unprivileged(const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    // _exit skips the exit handlers and buffered output inherited from the parent.
    if (child == 0) ::_exit(drop_root() && body() ? 0 : 1);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    // A child killed by a signal counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vokra::test
