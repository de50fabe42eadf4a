// One window per user: a later start of the real program hands its request over and ends.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QProcess>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/window/reading_pane.h"
#include "reading/reading_plan.h"
#include "single_instance_fixture.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

std::string times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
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

    // A blank word is none too.
    EXPECT_EQ(run_second({"  "}), 0);
    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_EQ(requests_[2], std::nullopt);
    QTest::qWait(100);
    EXPECT_EQ(status(), shown);
    EXPECT_EQ(site_.count("/search"), 1u);
}

TEST_F(SingleInstanceTest, SocketLeftByACrashIsReplaced) {
    // A socket file that nobody listens on, as a crashed window leaves it.
    const int stale = test::bound_socket(socket_path());
    ASSERT_GE(stale, 0) << std::strerror(errno);
    ::close(stale);
    ASSERT_TRUE(std::filesystem::exists(socket_path()));
    start_first();
    EXPECT_EQ(run_second({"вода"}), 0);
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{"вода"}));
}

TEST_F(SingleInstanceTest, ALiveWindowKeepsItsNameAndStrangeRequestsAreRefused) {
    start_first();
    // This thread serves, so the late start waits for the answer in vain: it opens its own window
    // but does not take the name. Its request reaches the window once this thread serves again.
    SingleInstance late;
    EXPECT_FALSE(late.hand_over({}));
    EXPECT_FALSE(late.serve(window_.get(), [](const InstanceRequest&) { ADD_FAILURE() << "the late start serves"; }));
    QTest::qWait(100);
    requests_.clear();

    for (const QByteArray& junk : {QByteArray("[1, 2]\n"), QByteArray("{\"word\": 5}\n"), QByteArray("not json\n"),
                                   QByteArray("{\"text\": []}\n"), QByteArray("{\"word\": \"a\", \"text\": \"b\"}\n")}) {
        QLocalSocket socket;
        socket.connectToServer(instance_place()->socket);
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

TEST_F(SingleInstanceTest, RequestsUpToTheWordCapAreHandedOverAndLongerOnesCut) {
    const std::string clef = "𝄞";  // four bytes of UTF-8, two UTF-16 units
    const struct {
        const char* what;
        std::string word;
        std::string handed;
    } cases[] = {
        {"at the cap", times("ж", 1000), times("ж", 1000)},
        {"a long code point at the cap", times("a", 999) + clef + "b", times("a", 999) + clef},
        {"long code points over the cap", times(clef, 1001), times(clef, 1000)},
        {"an 88 KB selection", times("ж", 44000), times("ж", 1000)},
        {"over 64 KiB", times("a", 70000), times("a", 1000)},
    };
    start_first();
    for (const auto& c : cases) {
        requests_.clear();
        EXPECT_EQ(run_second({QString::fromStdString(c.word)}), 0) << c.what;
        ASSERT_EQ(requests_.size(), 1u) << c.what;
        ASSERT_TRUE(requests_[0]) << c.what;
        EXPECT_EQ(requests_[0]->size(), c.handed.size()) << c.what;  // in bytes
        EXPECT_TRUE(*requests_[0] == c.handed) << c.what;
    }
}

// A second start's --read hands its text to the window, which opens the reading pane on it, up
// to the pane's own cap; the words go on being looked up in the window.
TEST_F(SingleInstanceTest, ASecondStartsTextIsReadInTheWindowUpToThePanesCap) {
    start_first();
    std::string text;
    while (text.size() < 200'000) text += "Мій кіт спить. ";
    const std::filesystem::path file = home_file("стаття.txt");
    test::write_all(file, text);
    EXPECT_EQ(run_second({"--read", QString::fromStdString(file.string())}), 0);
    ASSERT_EQ(texts_.size(), 1u);
    ASSERT_TRUE(texts_[0]);
    // 50,000 code points of the text, not the word cap's 1,000.
    EXPECT_EQ(*texts_[0], text.substr(0, texts_[0]->size()));
    EXPECT_EQ(QString::fromStdString(*texts_[0]).size(), 50'000);
    EXPECT_EQ(requests_, (std::vector<std::optional<std::string>>{std::nullopt}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->reading().plan() && !window_->reading().busy(); }, 10000));
    EXPECT_EQ(window_->reading().plan()->text, *texts_[0]);
    EXPECT_TRUE(window_->reading().is_open());
    // A file that cannot be read is said at the second start, which hands nothing over.
    EXPECT_EQ(run_second({"--read", QString::fromStdString(home_file("none.txt").string())}), 1);
    EXPECT_EQ(texts_.size(), 1u);
}

// Starts at the same moment, on a home and runtime folder of their own in each round: one of
// them opens the window and the others hand over to it.
TEST_F(SingleInstanceTest, StartsAtTheSameMomentOpenOneWindow) {
    constexpr int ROUNDS = 6;
    constexpr int STARTS = 6;
    for (int round = 0; round < ROUNDS; ++round) {
        QTemporaryDir session;
        const QDir folder(session.path());
        ASSERT_TRUE(folder.mkdir("home") && folder.mkdir("runtime"));
        ::chmod(QFile::encodeName(folder.filePath("runtime")).constData(), 0700);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", folder.filePath("home/.config"));
        environment.insert("XDG_DATA_HOME", folder.filePath("home/.local/share"));
        environment.insert("XDG_RUNTIME_DIR", folder.filePath("runtime"));

        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < STARTS; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(environment);
            starts.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        for (auto& start : starts) start->start(VOKRA_BINARY, {});
        const auto running = [&] {
            return std::count_if(starts.begin(), starts.end(), [](const auto& s) { return s->state() != QProcess::NotRunning; });
        };
        const bool settled = QTest::qWaitFor([&] { return running() <= 1; }, 15000);
        QTest::qWait(200);
        EXPECT_TRUE(settled) << "round " << round;
        EXPECT_EQ(running(), 1) << "windows open in round " << round;
        for (auto& start : starts) {
            if (start->state() != QProcess::NotRunning) continue;
            EXPECT_EQ(start->exitStatus(), QProcess::NormalExit) << "round " << round;
            EXPECT_EQ(start->exitCode(), 0) << "round " << round;
        }
        for (auto& start : starts) {
            start->kill();
            start->waitForFinished();
        }
    }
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
