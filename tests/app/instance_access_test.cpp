// Who can reach the single instance: a folder private to the user, and the user of the process
// at the other end, checked on both sides.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <poll.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "single_instance_fixture.h"

namespace vokra {
namespace {

// Puts instance_place() and SingleInstance to the test with real folders, sockets and child
// processes that run as another user. The place cases change XDG_RUNTIME_DIR, TMPDIR or HOME,
// which belong to the whole process, ask for the place again and put the variables back. The
// socket cases put a stranger first at the listening end and then at the connecting end, and judge
// by what it heard or was answered. Giving files and processes to another user needs root's
// rights, so those cases fail without them.
TEST(InstancePlace, IsInTheRuntimeFolderWhenItIsPrivate) {
    const auto place = instance_place();
    ASSERT_TRUE(place);
    const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    EXPECT_EQ(place->socket, runtime.filePath("vokra-ja.socket"));
    EXPECT_EQ(place->lock, runtime.filePath("vokra-ja.lock"));
}

// No runtime folder, and a temporary folder of the case's own.
class NoRuntimeFolderTest : public SingleInstanceTest {
protected:
    // The old values are saved in the initialisers, before the body changes the environment.
    // qgetenv gives a null array for a variable that is not set, which the destructor relies on.
    NoRuntimeFolderTest() : runtime_(qgetenv("XDG_RUNTIME_DIR")), tmpdir_(qgetenv("TMPDIR")) {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp_.path()));
    }
    ~NoRuntimeFolderTest() override {
        qputenv("XDG_RUNTIME_DIR", runtime_);
        // Null means that TMPDIR was not set at all. Putting back an empty value would leave it
        // set, which is a different state for the cases that follow.
        if (tmpdir_.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", tmpdir_);
    }

    // The path where the private folder is expected: user 1000 with TMPDIR=/tmp/x gives
    // /tmp/x/vokra-ja-1000.
    std::string own_folder() const {
        return QDir(temp_.path()).filePath(QString("vokra-ja-%1").arg(::geteuid())).toStdString();
    }

    QTemporaryDir temp_;
    const QByteArray runtime_;
    const QByteArray tmpdir_;
};

TEST_F(NoRuntimeFolderTest, TheUsersOwnFolderIsMadePrivate) {
    const auto place = instance_place();
    ASSERT_TRUE(place);
    // lstat does not follow links, so a link to a good folder would fail the S_ISDIR check below.
    struct stat info {};
    ASSERT_EQ(::lstat(own_folder().c_str(), &info), 0) << "no folder of the user's own";
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask keeps the setuid, setgid and sticky bits as well, so the mode must be exactly 0700
    // with nothing extra.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(QFileInfo(place->socket).path().toStdString(), own_folder());
    EXPECT_EQ(QFileInfo(place->lock).path().toStdString(), own_folder());
    EXPECT_NE(place->socket, place->lock);

    // Two homes of one user keep apart.
    const QByteArray home = qgetenv("HOME");
    // HOME is put back before the assertion, because a failing ASSERT leaves the case at once and
    // later cases would run with the wrong home.
    qputenv("HOME", home + "/elsewhere");
    const auto elsewhere = instance_place();
    qputenv("HOME", home);
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(elsewhere->socket, place->socket);

    // A runtime folder that others may enter is passed over for the private one.
    QTemporaryDir open_runtime;
    ::chmod(QFile::encodeName(open_runtime.path()).constData(), 0755);
    // QTemporaryDir makes its folder with mode 0700, so only the chmod to 0755 gives a reason to
    // pass it over. With HOME restored, the place must equal the first one.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open_runtime.path()));
    const auto passed_over = instance_place();
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(passed_over);
    EXPECT_EQ(passed_over->socket, place->socket);
}

TEST_F(NoRuntimeFolderTest, AFolderThatIsNotPrivateIsRefusedAndTheWindowOpensAlone) {
    QTemporaryDir elsewhere;
    // The link's target is itself a folder of mode 0700 owned by this user, so being a link is the
    // one thing left to refuse.
    const std::string private_target = elsewhere.filePath("private").toStdString();
    ASSERT_EQ(::mkdir(private_target.c_str(), 0700), 0);
    const struct {
        const char* what;
        std::function<bool(const std::string&)> make;
    } cases[] = {
        {"open to others", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 && ::chmod(path.c_str(), 0755) == 0; }},
        {"a link to a private folder", [&](const std::string& path) { return ::symlink(private_target.c_str(), path.c_str()) == 0; }},
        {"another user's", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 && ::chown(path.c_str(), test::STRANGER, test::STRANGER) == 0; }},
        {"a file", [](const std::string& path) { return std::ofstream(path).good() && ::chmod(path.c_str(), 0700) == 0; }},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", temp_.path());
    for (const auto& c : cases) {
        // Each maker expects a free path: mkdir and symlink fail with EEXIST when something is
        // there.
        ASSERT_TRUE(c.make(own_folder())) << c.what << ": " << std::strerror(errno);
        EXPECT_FALSE(instance_place()) << c.what;
        EXPECT_TRUE(opens_own_window({}, environment)) << c.what;
        // Clears the path for the next case. For the link, remove_all deletes the link and not its
        // target.
        std::filesystem::remove_all(own_folder());
    }
}

TEST_F(SingleInstanceTest, AListenerOfAnotherUserGetsNothing) {
    // Bound here, listening as the stranger, whose user the peer check sees; it answers "ok" to
    // any line, and tells how many bytes it heard.
    const int listener = test::bound_socket(socket_path());
    ASSERT_GE(listener, 0) << std::strerror(errno);
    // Two pipes tie the processes together: "ready" tells that the child listens, "heard" carries
    // its byte count back.
    int ready[2];
    int heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    test::Child stranger(
        [&] {
            // listen is called in the child because Linux reports the user of the process that
            // called listen as the peer of a connecting client. Called in the parent, it would
            // show our own user.
            if (::listen(listener, 8) != 0 || ::write(ready[1], "r", 1) != 1) return false;
            const int connection = ::accept(listener, nullptr, nullptr);
            char bytes[4096];
            ssize_t total = 0;
            // Ends when the client closes, or once a newline has been answered. The bytes are
            // added before that check, so an answered request counts too; a client that closes
            // without sending leaves 0.
            for (ssize_t got; (got = ::read(connection, bytes, sizeof bytes)) > 0;) {
                total += got;
                if (std::memchr(bytes, '\n', got) && ::write(connection, "ok\n", 3) == 3) break;
            }
            return ::write(heard[1], &total, sizeof total) == sizeof total;
        },
        test::STRANGER);
    ::close(ready[1]);
    ::close(heard[1]);
    char signal = 0;
    // The parent has closed its write end, so a child that died early gives 0 here instead of a
    // read that blocks forever.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the stranger does not listen";

    EXPECT_TRUE(opens_own_window({"секрет"})) << "handed over to another user";
    // Starts at -1 so that a count that was never received cannot pass for 0.
    ssize_t total = -1;
    pollfd told{heard[0], POLLIN, 0};
    // If the start never connected, the child would still sit in accept and write no count; the 5
    // seconds turn that into a failure.
    ASSERT_EQ(::poll(&told, 1, 5000), 1);
    ASSERT_EQ(::read(heard[0], &total, sizeof total), ssize_t(sizeof total));
    EXPECT_EQ(total, 0) << "the stranger heard the request";
    EXPECT_TRUE(stranger.succeeded());
    for (const int fd : {listener, ready[0], heard[0]}) ::close(fd);
}

TEST_F(SingleInstanceTest, TheWindowTakesNoRequestOfAnotherUser) {
    // A runtime folder in the temporary folder, which the stranger can reach.
    const QByteArray session_runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime_folder;
    const QByteArray runtime = QFile::encodeName(runtime_folder.path());
    // Set before start_first(), so that the window makes its socket in this folder. The modes are
    // loosened only afterwards, since a folder open to others would have been passed over.
    qputenv("XDG_RUNTIME_DIR", runtime);
    start_first();
    // Let the stranger in, as a careless system might.
    const std::string path = socket_path();
    // 0711 lets others pass through to a name they know without listing the folder. Connecting
    // also needs write permission on the socket, hence the 0777 below.
    ASSERT_EQ(::chmod(runtime.constData(), 0711), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0) << std::strerror(errno);
    test::Child stranger(
        [&path] {
            const int fd = test::connect_to(path);
            if (fd < 0) return false;
            // After 5 seconds without an answer the read fails with EAGAIN, which the check below
            // does not accept, so a connection left open fails the case.
            const timeval patience{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            const char request[] = "{\"word\": \"чуже\"}\n";
            if (::write(fd, request, sizeof request - 1) != ssize_t(sizeof request - 1)) return false;
            char answer[8];
            // Closed without an answer, the request unread.
            const ssize_t got = ::read(fd, answer, sizeof answer);
            // A plain close reads as 0, but Linux reports ECONNRESET when the other end closes
            // with data still unread. Both mean that no answer came.
            return got == 0 || (got < 0 && errno == ECONNRESET);
        },
        test::STRANGER);
    EXPECT_TRUE(stranger.succeeded()) << "the stranger was answered, or could not connect";
    ::chmod(runtime.constData(), 0700);
    EXPECT_TRUE(requests_.empty());
    // The folder is private again by now; otherwise this start would pass it over and look for the
    // window elsewhere.
    EXPECT_EQ(run_second({"вода"}), 0);
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{"вода"}));
    qputenv("XDG_RUNTIME_DIR", session_runtime);
}

TEST_F(SingleInstanceTest, AListenerThatNeverAnswersHoldsTheStartASecondAtMost) {
    const int silent = test::bound_socket(socket_path());
    ASSERT_GE(silent, 0) << std::strerror(errno);
    // The kernel completes connections up to the backlog without an accept, so the start does
    // connect and then waits for an answer that never comes.
    ASSERT_EQ(::listen(silent, 8), 0);  // connections wait, never accepted
    SingleInstance start;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(start.hand_over({"вода", std::nullopt}));
    // One second for the wait and half a second of slack for a slow machine.
    EXPECT_LE(clock.elapsed(), 1500);

    // The listener held no lock: this start serves in its place.
    QObject window;
    EXPECT_TRUE(start.serve(&window, [this](const InstanceRequest& request) { requests_.push_back(request.word); }));
    // The silent descriptor is still open, so success here shows that the socket's path now leads
    // to the new server.
    EXPECT_EQ(run_second({"вода"}), 0);
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{"вода"}));
    ::close(silent);
}

}  // namespace
}  // namespace vokra
