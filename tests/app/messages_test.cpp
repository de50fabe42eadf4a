// What the window writes and shows about failures: the error log's entries and the boxes.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/widgets/dialogs.h"
#include "lookup/error_log.h"

namespace vokra {
namespace {

TEST(ErrorLog, EveryPartOfAnEntryStaysOnItsLine) {
    // 24 * 365 * 30 hours is 10950 days after the clock's epoch: a fixed moment, so the entry does
    // not depend on when the test runs.
    const auto when = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 30);
    const std::string entry = error_log_entry(when, "ха\nта\x1b", "search", "HTTPError",
                                              "HTTP 502 Bad\r\nGateway: http://x/", "libcurl: text\nmore");
    // The stamp is computed rather than spelled out, so the test checks where it stands in the
    // entry, not its format.
    const std::string stamp = log_timestamp(when);
    // A doubled backslash is a backslash and a letter in the entry, as CR LF becomes \r\n in four
    // visible characters; the single \n are the entry's own line ends. The detail, passed last,
    // comes before the error line.
    EXPECT_EQ(entry, "--- " + stamp + "  word=ха\\nта\\x1b\n"
                     "search run failed during: search\n"
                     "libcurl: text\\nmore\n"
                     "HTTPError: HTTP 502 Bad\\r\\nGateway: http://x/\n\n");
}

TEST(ErrorLog, AnEntryWithoutDetailHasNoLineForIt) {
    const auto when = std::chrono::system_clock::time_point{};
    EXPECT_EQ(error_log_entry(when, "w", "convert", "Error", "m"),
              "--- " + log_timestamp(when) + "  word=w\nsearch run failed during: convert\nError: m\n\n");
}

// Each box of the real dialogs, with what it showed and how.
class BoxesTest : public ::testing::Test {
protected:
    // Answers the next box that opens, noting its text format and text.
    void answer_next_box() {
        // The box blocks its caller in an event loop of its own, so this must be called before the
        // box opens; the timer then fires inside that loop.
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            format_ = box->textFormat();
            text_ = box->text().toStdString();
            box->done(QMessageBox::Yes);
        });
    }

    QtDialogs dialogs_{nullptr};
    Qt::TextFormat format_ = Qt::AutoText;
    std::string text_;
};

TEST_F(BoxesTest, ShowTheirTextAsPlainText) {
    // The tags in the path are ones that Qt::AutoText would take for markup.
    const std::string text = "保存できませんでした: /home/u/<b>x</b>.json";
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // Cleared for each kind, so that what the box before left behind cannot pass for this
        // one's.
        format_ = Qt::AutoText;
        text_.clear();
        answer_next_box();
        if (kind == 0) dialogs_.information("保存", text);
        if (kind == 1) dialogs_.error("保存", text);
        if (kind == 2) {
            EXPECT_TRUE(dialogs_.ask("保存", text, DefaultAnswer::Yes));
        }
        EXPECT_EQ(format_, Qt::PlainText);
        EXPECT_EQ(text_, text);
    }
}

TEST_F(BoxesTest, AQuestionsDefaultButtonIsTheOneAsked) {
    for (const DefaultAnswer answer : {DefaultAnswer::Yes, DefaultAnswer::No}) {
        QMessageBox::StandardButton default_button = QMessageBox::NoButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Read before the key press, which closes the box. Should no box be found, NoButton
            // stays and the check below fails.
            default_button = box->standardButton(box->defaultButton());
            // Return takes the default button.
            QTest::keyClick(box, Qt::Key_Return);
        });
        const bool yes = dialogs_.ask("すべて消去", "履歴をすべて消去しますか？", answer);
        EXPECT_EQ(default_button, answer == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
        EXPECT_EQ(yes, answer == DefaultAnswer::Yes);
    }
}

}  // namespace
}  // namespace vokra
