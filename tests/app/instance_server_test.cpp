// The serving window under idle connections: each is closed in time, their number stays small,
// and the window stays reachable for a real start.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>

#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "single_instance_fixture.h"

namespace vokra {
namespace {

TEST_F(SingleInstanceTest, AConnectionWithoutAWholeRequestIsClosedWithinTwoSeconds) {
    start_first();
    for (const std::string sent : {"", "{\"word\": \"во"}) {
        const int fd = test::connect_to(socket_path());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, sent.data(), sent.size()), ssize_t(sent.size()));
        EXPECT_TRUE(test::closed_by_peer(fd, 3000)) << "sent: " << sent;
        ::close(fd);
    }
    EXPECT_TRUE(requests_.empty());
}

TEST_F(SingleInstanceTest, ManyIdleConnectionsLeaveTheWindowReachable) {
    start_first();
    // The window's process has the usual limit of a desktop session; the idle connections come
    // from a child with room for all of them.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit desktop = before;
    desktop.rlim_cur = std::min<rlim_t>(1024, before.rlim_cur);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &desktop), 0);
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    test::Child idle([&, path = socket_path()] {
        const rlimit room{4096, std::max<rlim_t>(4096, before.rlim_max)};
        if (::setrlimit(RLIMIT_NOFILE, &room) != 0) return false;
        int connected = 0;
        for (int i = 0; i < 1100; ++i) connected += test::connect_to(path) >= 0 ? 1 : 0;
        if (::write(done[1], &connected, sizeof connected) != sizeof connected) return false;
        ::pause();  // the connections stay open
        return true;
    });
    ::close(done[1]);
    // Served without the pauses of qWaitFor, which would take one connection per 10 ms.
    pollfd told{done[0], POLLIN, 0};
    QDeadlineTimer patience(60000);
    while (::poll(&told, 1, 0) != 1 && !patience.hasExpired()) QCoreApplication::processEvents();
    ASSERT_FALSE(patience.hasExpired()) << "the idle connections were not made";
    int connected = 0;
    ASSERT_EQ(::read(done[0], &connected, sizeof connected), ssize_t(sizeof connected));
    ::close(done[0]);

    EXPECT_EQ(run_second({"вода"}), 0) << connected << " idle connections";
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{"вода"}));
    ::setrlimit(RLIMIT_NOFILE, &before);
}

TEST_F(SingleInstanceTest, AServerThatStopsListeningListensAgain) {
    start_first();
    // As Qt does when accept fails: the socket goes.
    auto* server = window_->findChild<QLocalServer*>();
    ASSERT_NE(server, nullptr);
    server->close();
    ASSERT_FALSE(std::filesystem::exists(socket_path()));
    EXPECT_EQ(run_second({"вода"}), 0);
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{"вода"}));
}

}  // namespace
}  // namespace vokra
