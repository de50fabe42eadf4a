// Reading aloud in the window: what the button, the shortcut and the view's menu entry speak,
// the samples reaching the sound output, and a missing output told on the status line.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/view/progressive_layout.h"
#include "app/window/speak_control.h"
#include "recording_output.h"
#include "search_fixture.h"
#include "speech/speaker.h"

namespace vokra {
namespace {

// One voice for every case, as the application has.
std::shared_ptr<Speaker> shared_speaker() {
    // A function-local static, so the voice is made and loaded on the first call only and later
    // calls get the same pointer. wait_loaded() comes before the return, so no case starts with a
    // speaker that is still loading.
    static const auto speaker = [] {
        auto made = std::make_shared<Speaker>();
        made->wait_loaded();
        return made;
    }();
    return speaker;
}

// Tests act on the window's controls and then look at two ends: the text that was asked for,
// through spoken(), and what arrived at the recording output. The helpers are public because the
// steps of the case table are plain lambdas outside the class.
class SpeakTest : public SearchTest {
public:
    // For the table's steps.
    using SearchTest::entry;
    using SearchTest::view;
    MainWindow& window() const { return *window_; }

    QToolButton* speak_button() const { return control<QToolButton>("speak_btn"); }
    const std::string& spoken() const { return window_->speech().last_request(); }
    // qWaitFor keeps the event loop running while it polls, so the window can go on working. The
    // first sound written is enough here; TheSoundIsTheWholeWord asks for the length.
    bool wait_for_sound() const { return QTest::qWaitFor([&] { return output_->written > 0; }, 10000); }

    // Shows RESULT_PAGE's result for "хата".
    void show_result() {
        // The page has to be served before the search asks for it. The ASSERT below leaves only
        // this helper, so a caller that must not go on checks HasFatalFailure().
        serve_result(RESULT_PAGE);
        search("хата");
        ASSERT_EQ(window_->shown().word, "хата");
    }

    // The view's menu at the first letter of `word` in the view, with "読み上げ" triggered.
    void read_from_menu_at(const QString& word) {
        const QTextCursor found = view()->document()->find(word);
        ASSERT_FALSE(found.isNull()) << word.toStdString();
        // The word has a place on screen once the view's steps of layout have reached it, as
        // they have wherever a user can point; a slow build may not be there yet.
        const auto* layout = dynamic_cast<const ProgressiveLayout*>(view()->document()->documentLayout());
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return layout->laid_out(found.block()); }, 5000));
        QTextCursor at(view()->document());
        // One past the start is the gap between the first and the second letter, for "дім" between
        // "д" and "і". The middle of the cursor's rectangle there lies inside the word rather than
        // on its left edge.
        at.setPosition(found.selectionStart() + 1);
        const QPoint pos = view()->cursorRect(at).center();
        // The test owns the menu and never pops it up: it finds the action by its object name and
        // triggers it directly.
        std::unique_ptr<QMenu> menu(window_->speech().view_menu(pos));
        QAction* read = menu->findChild<QAction*>("speak_action");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(), "読み上げ");
        EXPECT_EQ(menu->actions().back(), read);
        read->trigger();
    }

protected:
    // output_ is initialised before this body runs, so the window that a test starts later writes
    // to the very recorder that the test reads.
    SpeakTest() { speech_ = {shared_speaker(), output_}; }

    std::shared_ptr<test::RecordingOutput> output_ = std::make_shared<test::RecordingOutput>();
};

// act brings the window into a state and asks for speech; expected is the exact text that spoken()
// must then give, with its spaces and stress marks.
struct SpokenCase {
    const char* name;
    std::function<void(SpeakTest&)> act;
    std::string expected;
};
// googletest finds this by argument type, so it has to stay in the namespace of SpokenCase. A
// failure then names the case instead of dumping the bytes of the struct.
void PrintTo(const SpokenCase& c, std::ostream* out) { *out << c.name; }

class WhatIsSpoken : public SpeakTest, public ::testing::WithParamInterface<SpokenCase> {};

TEST_P(WhatIsSpoken, ReachesTheOutputAsSound) {
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    GetParam().act(*this);
    // A failed ASSERT in a step returns only from that step's helper. Without this line the test
    // would go on to wait for speech that was never asked for.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spoken().empty(); }, 5000));
    EXPECT_EQ(spoken(), GetParam().expected);
    ASSERT_TRUE(wait_for_sound());
    // Samples played at another rate than the one they were made for would sound too fast or too
    // slow.
    EXPECT_EQ(output_->rate, shared_speaker()->sample_rate());
}

void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// The last lambda turns each case's name into the end of its test name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Requests, WhatIsSpoken, ::testing::Values(
    SpokenCase{"button_typed_with_stress", [](SpeakTest& w) {
        // U+0301 is the combining acute accent and follows the vowel it stresses, here "а". It
        // must reach the speaker and not be dropped on the way.
        w.entry()->insert("за\u0301мок");
        click(w.speak_button());
    }, "за\u0301мок"},
    SpokenCase{"shortcut_typed", [](SpeakTest& w) {
        w.entry()->setText(" по\u0301милка ");
        QTest::keySequence(&w.window(), QKeySequence(SpeakControl::SHORTCUT));
    }, " по\u0301милка "},
    SpokenCase{"button_empty_field_speaks_shown_word", [](SpeakTest& w) {
        w.show_result();
        w.entry()->clear();
        click(w.speak_button());
    }, "хата"},
    SpokenCase{"command_line_word_counts_as_typed", [](SpeakTest& w) {
        // Nothing here waits for a result, so the word has to count as typed as soon as look_up()
        // returns.
        w.window().look_up("вода");
        QTest::keySequence(&w.window(), QKeySequence(SpeakControl::SHORTCUT));
    }, "вода"},
    SpokenCase{"menu_selection", [](SpeakTest& w) {
        w.show_result();
        // The selection wins over the word at the pointer.
        w.view()->setTextCursor(w.view()->document()->find("1) дім"));
        w.read_from_menu_at("хата");
    }, "1) дім"},
    SpokenCase{"menu_word_under_pointer", [](SpeakTest& w) {
        w.show_result();
        w.read_from_menu_at("дім");
    }, "дім"}),
    [](const ::testing::TestParamInfo<SpokenCase>& info) { return info.param.name; });

TEST_F(SpeakTest, TheButtonIsEnabledWhileThereIsAWordToSay) {
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    EXPECT_FALSE(speak_button()->isEnabled());
    EXPECT_EQ(speak_button()->toolTip(), "読み上げる（Ctrl+R）");
    entry()->insert("кіт");
    EXPECT_TRUE(speak_button()->isEnabled());
    // Blanks alone are no word. No result is shown yet either, so the button has nothing to fall
    // back on.
    entry()->setText("  ");
    EXPECT_FALSE(speak_button()->isEnabled());
    show_result();
    entry()->clear();
    EXPECT_TRUE(speak_button()->isEnabled());
    // Neither the search nor the changes of the button's state may open the sound output; only a
    // request to speak does.
    EXPECT_EQ(output_->opened, 0);
}

TEST_F(SpeakTest, TheSoundIsTheWholeWord) {
    start_shown();
    entry()->setText("Украї\u0301на");
    click(speak_button());
    // The same voice makes the word directly, which gives the length to expect. The wait ends at
    // nine tenths of it: of 20,000 samples, 18,000 must be written. A single opening then shows
    // that the word was not split over several streams.
    const std::size_t expected = shared_speaker()->pronounce("Украї\u0301на").samples.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return output_->written >= expected * 9 / 10; }, 10000));
    EXPECT_EQ(output_->opened, 1);
}

TEST_F(SpeakTest, TextWithoutUkrainianSaysSoAndPlaysNothing) {
    start_shown();
    entry()->setText("hello");
    click(speak_button());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "読み上げるウクライナ語がありません"; }, 5000))
        << status().toStdString();
    // Looked at after the message has come, when the request has been dealt with; checked earlier,
    // a zero would prove nothing.
    EXPECT_EQ(output_->opened, 0);
}

class NoSoundServer : public SpeakTest {
protected:
    // Runs after SpeakTest's constructor and replaces the output set there. output_ still points
    // to the first recorder, which this window does not use, so its counts tell nothing here. The
    // text given is the reason that the status line quotes in brackets.
    NoSoundServer() { speech_.output = std::make_shared<test::RecordingOutput>("サウンドサーバーに接続できません"); }
};

TEST_F(NoSoundServer, TheStatusLineSaysWhyAndNothingElseChanges) {
    serve_result(RESULT_PAGE);
    start_shown();
    ASSERT_TRUE(wait_for_loader());
    search("хата");
    const std::string markup_before = markup();
    // A copy, taken with the markup before the failure. The word typed next differs from the shown
    // one, so a view that followed the field would be noticed.
    const Shown shown_before = window_->shown();
    entry()->setText("за\u0301мок");
    QTest::keySequence(window_.get(), QKeySequence(SpeakControl::SHORTCUT));
    const QString said = "音声を再生できません（サウンドサーバーに接続できません）";
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == said; }, 5000)) << status().toStdString();
    EXPECT_EQ(markup(), markup_before);
    EXPECT_EQ(window_->shown().word, shown_before.word);
    EXPECT_EQ(entry()->text(), "за\u0301мок");
    EXPECT_TRUE(speak_button()->isEnabled());
}

TEST_F(WindowTest, WithoutAnyOutputTheStatusLineSaysSo) {
    // Only the speaker is set: this case builds on WindowTest, whose speech_ gets no output from
    // SpeakTest's constructor. The message therefore differs from that of an output that fails to
    // connect.
    speech_.speaker = shared_speaker();
    start_shown();
    control<QLineEdit>("entry")->setText("кіт");
    QTest::mouseClick(control<QToolButton>("speak_btn"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QLabel>("status")->text() == "音声を再生できません（音声出力がありません）"; },
                                5000))
        << control<QLabel>("status")->text().toStdString();
}

}  // namespace
}  // namespace vokra
