/*
 * Checks how the status line fits a message into one row of fixed height: text that is too wide
 * loses its middle, while the whole message stays available as text() and as a tooltip. The tests
 * set a text on the window's real line and compare what is displayed with the width it has. The
 * cutting rule is also tried on its own, by calling elide_at_boundaries() over a range of widths,
 * where both sides of the cut must end at an allowed place. The window has to be shown first,
 * since the checks rely on real fonts and geometry.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "app/widgets/boundary_elide.h"
#include "app/widgets/status_line.h"
#include "window_fixture.h"

namespace vokra {
namespace {

const QString HINT = "（詳細は vokra_ja_error.log）";

class StatusLineTest : public WindowTest {
protected:
    StatusLine* status() const { return control<StatusLine>("status"); }

    // What a tooltip request over the line shows; empty when it shows none.
    QString tooltip() const {
        // sendEvent() delivers at once, so the tip is up or not when it returns. QToolTip is
        // shared by the whole application and a tip left from an earlier request would be reported
        // too, which is why the test asks about the short text first.
        QHelpEvent request(QEvent::ToolTip, QPoint(2, 2), status()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(status(), &request);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(StatusLineTest, ALongStatusIsCutInTheMiddleAndShownWholeAsATooltip) {
    start_shown();
    status()->setText("「кіт」完了");
    EXPECT_FALSE(status()->elided());
    EXPECT_EQ(status()->displayed_text().toStdString(), "「кіт」完了");
    EXPECT_EQ(tooltip().toStdString(), "");

    const QString message = "エラー: ConnectionError: " + QString(200, u'x') + HINT;
    status()->setText(message);
    const QString shown = status()->displayed_text();
    EXPECT_TRUE(status()->elided());
    EXPECT_TRUE(shown.contains(u'…'));
    EXPECT_TRUE(shown.startsWith("エラー: ConnectionError:…")) << "a cut at the space before the long word: "
                                                                 << shown.toStdString();
    // The end must survive whole, as it names the log file that has the details.
    EXPECT_TRUE(shown.endsWith(HINT)) << shown.toStdString();
    EXPECT_LE(status()->fontMetrics().horizontalAdvance(shown), status()->contentsRect().width());
    EXPECT_EQ(status()->text().toStdString(), message.toStdString());
    EXPECT_EQ(tooltip().toStdString(), message.toStdString());

}

TEST_F(StatusLineTest, TheCutNeverSplitsAWord) {
    start_shown();
    // The message in the pieces between the places where it may be cut.
    const QStringList pieces{"「кіт」", "は見つかりませんでした。", "語形の候補は表示しません", "（HTTPError:", " 404", " Not", " Found）"};
    const QString message = pieces.join("");
    QStringList heads;
    QStringList tails;
    // Seven pieces give eight cuts, from an empty head to an empty tail. At k = 5 the head ends in
    // "（HTTPError: 404" and the tail is "Not Found）"; trimming drops the space at the cut.
    for (qsizetype k = 0; k <= pieces.size(); ++k) {
        heads << pieces.mid(0, k).join("").trimmed();
        tails << pieces.mid(k).join("").trimmed();
    }
    const QFontMetrics& metrics = status()->fontMetrics();
    // A plain middle cut gives "…表示し…せん（…" at some width, which reads as its opposite.
    for (int width = metrics.horizontalAdvance(message) - 1; width >= metrics.horizontalAdvance("「кіт」…"); width -= 3) {
        SCOPED_TRACE(width);
        const QString shown = elide_at_boundaries(message, metrics, width);
        EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
        const qsizetype cut = shown.indexOf(u'…');
        ASSERT_GE(cut, 0) << shown.toStdString();
        EXPECT_TRUE(heads.contains(shown.left(cut))) << shown.toStdString();
        EXPECT_TRUE(tails.contains(shown.mid(cut + 1))) << shown.toStdString();
    }
    // A width that just holds the message is enough: nothing is cut.
    EXPECT_EQ(elide_at_boundaries(message, metrics, metrics.horizontalAdvance(message)), message);
}

TEST_F(StatusLineTest, TheRowKeepsItsHeightWhateverTheText) {
    start_shown();
    // Lets the pending layout finish, so that the geometry noted next is the settled one.
    QApplication::processEvents();
    const QRect empty = status()->geometry();
    const QRect view = control<QWidget>("txt")->geometry();
    // Line breaks, a long run without spaces and a short word: the first could make the row
    // taller, the second wider, and the last shows that it does not shrink back.
    for (const QString& text : {QString("エラー: a\nb\nc") + HINT, QString(500, u'あ'), QString("кіт")}) {
        status()->setText(text);
        QApplication::processEvents();
        EXPECT_EQ(status()->geometry(), empty) << text.toStdString();
        EXPECT_EQ(control<QWidget>("txt")->geometry(), view) << text.toStdString();
        EXPECT_FALSE(status()->displayed_text().contains(u'\n'));
    }
}

}  // namespace
}  // namespace vokra
