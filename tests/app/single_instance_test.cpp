// One window per user: a later start of the real program hands its request over and ends.
#include <QClipboard>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QProcess>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/single_instance.h"
#include "search_fixture.h"

namespace vokra {
namespace {

// A socket file at `path` that nobody listens on, as a crashed window leaves it.
void leave_stale_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

class SingleInstanceTest : public SearchTest {
protected:
    SingleInstanceTest() { serve_result(kOtherPage); }

    // The first window, listening as the program's first start does.
    void start_first() {
        start();
        ASSERT_TRUE(wait_for_loader());
        server_ = std::make_unique<InstanceServer>(nullptr, [this](const std::optional<std::string>& word) {
            requests_.push_back(word);
            window_->look_up(word);
        });
        ASSERT_EQ(server_->start(instance_socket_name()), InstanceServer::Start::Listening);
    }

    // Runs the real program with `arguments` while this thread goes on serving the window.
    int run_second(const QStringList& arguments) {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(VOKRA_BINARY, arguments);
        const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000);
        if (!ended) {
            second.kill();
            second.waitForFinished();
            ADD_FAILURE() << "the second start did not end: it opened a window of its own";
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    std::unique_ptr<InstanceServer> server_;
    std::vector<std::optional<std::string>> requests_;
};

TEST_F(SingleInstanceTest, SocketIsPrivateToTheSessionsRuntimeFolder) {
    const std::filesystem::path name = instance_socket_name().toStdString();
    EXPECT_EQ(name.parent_path(), std::filesystem::path(qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString()));

    // Without a runtime folder: a name of the user and of the home folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString here = instance_socket_name();
    qputenv("HOME", home + "/elsewhere");
    const QString elsewhere = instance_socket_name();
    qputenv("HOME", home);
    qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_TRUE(here.startsWith(QString("vokra-ja-%1-").arg(::getuid()))) << here.toStdString();
    EXPECT_NE(here, elsewhere);
}

TEST_F(SingleInstanceTest, SecondStartHandsItsWordToTheWindowAndEnds) {
    start_first();
    EXPECT_EQ(run_second({" вода "}), 0);
    ASSERT_EQ(requests_, (std::vector<std::optional<std::string>>{" вода "}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->shown().word == "вода"; }, 10000)) << status().toStdString();
    EXPECT_EQ(entry()->text(), " вода ");
    EXPECT_EQ(markup(), "вода <j>訳(water)</j>¶");
    EXPECT_EQ(site_.count("/search"), 1u);

    // With nothing to look up, the window is only raised.
    EXPECT_EQ(run_second({}), 0);
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[1], std::nullopt);
    QTest::qWait(100);
    EXPECT_EQ(site_.count("/search"), 1u);
    const QString shown = status();

    // A blank word is none too; an empty request is a selection that held nothing.
    EXPECT_EQ(run_second({"  "}), 0);
    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_EQ(requests_[2], std::nullopt);
    EXPECT_EQ(status(), shown);
    // Handed over from another thread: this one serves the window.
    std::atomic<bool> taken{false};
    std::thread other([&, name = instance_socket_name()] { taken = hand_over(name, ""); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests_.size() == 4; }, 5000));
    other.join();
    EXPECT_TRUE(taken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "選択中の文字列がありません"; }, 5000)) << status().toStdString();
    EXPECT_EQ(site_.count("/search"), 1u);
}

TEST_F(SingleInstanceTest, SocketLeftByACrashIsReplaced) {
    leave_stale_socket(instance_socket_name().toStdString());
    ASSERT_TRUE(std::filesystem::exists(instance_socket_name().toStdString()));
    EXPECT_FALSE(hand_over(instance_socket_name(), "вода")) << "nobody answers on a stale socket";
    start_first();
    EXPECT_EQ(run_second({"вода"}), 0);
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{"вода"}));
}

TEST_F(SingleInstanceTest, ALiveWindowKeepsItsNameAndStrangeRequestsAreRefused) {
    start_first();
    InstanceServer late(nullptr, [](const std::optional<std::string>&) { ADD_FAILURE() << "the late server got a request"; });
    EXPECT_EQ(late.start(instance_socket_name()), InstanceServer::Start::OtherRunning);

    for (const QByteArray& junk : {QByteArray("[1, 2]\n"), QByteArray("{\"word\": 5}\n"), QByteArray("not json\n")}) {
        QLocalSocket socket;
        socket.connectToServer(instance_socket_name());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(junk);
        socket.flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000)) << junk.toStdString();
        EXPECT_FALSE(socket.readAll().contains("ok")) << junk.toStdString();
    }
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(run_second({"вода"}), 0);
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{"вода"}));
}

// Needs a desktop with a selection: app.selection runs it under Xvfb; elsewhere it is skipped.
class X11SelectionTest : public SingleInstanceTest {
protected:
    void SetUp() override {
        if (!QGuiApplication::clipboard()->supportsSelection()) {
            if (qEnvironmentVariableIsSet("VOKRA_X11")) FAIL() << "no selection on this X11 platform";
            GTEST_SKIP() << "the platform has no selection";
        }
    }
};

TEST_F(X11SelectionTest, SecondStartLooksUpWhatAnotherProgramSelected) {
    start_first();
    // The test owns the selection, as the program where the user selected a word would.
    QGuiApplication::clipboard()->setText("копія", QClipboard::Clipboard);
    QGuiApplication::clipboard()->setText("  вода\n", QClipboard::Selection);
    EXPECT_EQ(run_second({"--selection"}), 0);
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{"вода"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->shown().word == "вода"; }, 10000)) << status().toStdString();

    // Nothing selected: the clipboard's text.
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    EXPECT_EQ(run_second({"--selection"}), 0);
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[1], "копія");

    // Nothing selected nor copied: the status line says so.
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    EXPECT_EQ(run_second({"--selection"}), 0);
    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_EQ(requests_[2], "");
    EXPECT_EQ(status(), "選択中の文字列がありません");
}

TEST(SelectedText, TakesTheSelectionOrElseTheClipboardAsOneLine) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("  сіль \n і  перець\t", QClipboard::Clipboard);
    if (clipboard->supportsSelection()) clipboard->setText(" ", QClipboard::Selection);  // nothing selected
    EXPECT_EQ(selected_text(*clipboard), "сіль і перець");
    if (clipboard->supportsSelection()) {
        clipboard->setText("хліб", QClipboard::Selection);
        EXPECT_EQ(selected_text(*clipboard), "хліб");
    }
    clipboard->clear(QClipboard::Clipboard);
    EXPECT_EQ(selected_text(*clipboard), "");
}

}  // namespace
}  // namespace vokra
