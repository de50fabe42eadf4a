#pragma once

// The first window in the test, serving as the program's first start does, and the real program
// started beside it; raw sockets and child processes that play the other parties.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/instance_access.h"
#include "app/desktop/single_instance.h"
#include "app/request_answer.h"
#include "search_fixture.h"

namespace vokra::test {

// A user id that no account has: "another local user".
constexpr uid_t STRANGER = 54321;

inline sockaddr_un local_address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A socket bound to `path`, not yet listening; -1 when it cannot be.
inline int bound_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = local_address(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// A blocking connection to `path`; -1 when refused.
inline int connect_to(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval patience{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    const sockaddr_un address = local_address(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// Whether the other end closed `fd` within `ms`, any bytes it sent being read and dropped; this
// thread goes on serving meanwhile.
inline bool closed_by_peer(int fd, int ms) {
    return QTest::qWaitFor([&] {
        char bytes[256];
        const ssize_t got = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }, ms);
}

// `body` in a forked child, as `uid` when given; only system calls belong in it, as the test
// process has threads. This thread goes on serving while it runs.
class Child {
public:
    Child(std::function<bool()> body, std::optional<uid_t> uid = std::nullopt) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::alarm(30);  // never outlives a stuck test
        if (uid && (::setgroups(0, nullptr) != 0 || ::setgid(*uid) != 0 || ::setuid(*uid) != 0)) ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    ~Child() {
        if (pid_ <= 0 || ended_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // True when the body returned true within `ms`.
    bool succeeded(int ms = 20000) {
        int status = 0;
        ended_ = QTest::qWaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, ms);
        return ended_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

}  // namespace vokra::test

namespace vokra {

class SingleInstanceTest : public SearchTest {
protected:
    SingleInstanceTest() { serve_result(OTHER_PAGE); }

    std::string socket_path() const { return instance_place()->socket.toStdString(); }

    // The first window, serving as the program's first start does.
    void start_first() {
        start();
        ASSERT_TRUE(wait_for_loader());
        instance_ = std::make_unique<SingleInstance>();
        ASSERT_FALSE(instance_->hand_over({})) << "nobody serves yet";
        ASSERT_TRUE(instance_->serve(window_.get(), [this](const InstanceRequest& request) {
            requests_.push_back(request.word);
            texts_.push_back(request.text);
            answer_request(*window_, request);
        }));
    }

    // Runs the real program with `arguments` while this thread goes on serving the window: its
    // exit code, -1 when it did not end (it opened a window of its own).
    int run_second(const QStringList& arguments) {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(VOKRA_BINARY, arguments);
        if (!second.waitForStarted()) {
            ADD_FAILURE() << "the second start could not run";
            return -1;
        }
        const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000);
        if (!ended) {
            second.kill();
            second.waitForFinished();
            ADD_FAILURE() << "the second start did not end: it opened a window of its own";
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    // Whether the real program opened a window of its own: asked for a picture of it, it saves
    // one and ends with 0. A start that hands over ends with 0 and no picture.
    bool opens_own_window(const QStringList& arguments, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
        QTemporaryDir pictures;
        const QString picture = pictures.filePath("window.png");
        environment.insert("VOKRA_SCREENSHOT", picture);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(VOKRA_BINARY, arguments);
        if (!QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 20000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program neither handed over nor showed its window";
            return false;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "it crashed";
        return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0 && QFile::exists(picture);
    }

    std::unique_ptr<SingleInstance> instance_;
    std::vector<std::optional<std::string>> requests_;  // the words, none for a raise or a text
    std::vector<std::optional<std::string>> texts_;
};

}  // namespace vokra
