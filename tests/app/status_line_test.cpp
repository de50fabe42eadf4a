#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "app/widgets/status_line.h"
#include "window_fixture.h"

namespace vokra {
namespace {

const QString kHint = "（詳細は vokra_ja_error.log）";

class StatusLineTest : public WindowTest {
protected:
    StatusLine* status() const { return control<StatusLine>("status"); }

    // What a tooltip request over the line shows; empty when it shows none.
    QString tooltip() const {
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

    const QString message = "エラー: ConnectionError: " + QString(200, u'x') + kHint;
    status()->setText(message);
    const QString shown = status()->displayed_text();
    EXPECT_TRUE(status()->elided());
    EXPECT_TRUE(shown.contains(u'…'));
    EXPECT_TRUE(shown.startsWith("エラー: ConnectionError: x")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(kHint)) << shown.toStdString();
    EXPECT_LE(status()->fontMetrics().horizontalAdvance(shown), status()->contentsRect().width());
    EXPECT_EQ(status()->text().toStdString(), message.toStdString());
    EXPECT_EQ(tooltip().toStdString(), message.toStdString());

}

TEST_F(StatusLineTest, TheRowKeepsItsHeightWhateverTheText) {
    start_shown();
    QApplication::processEvents();
    const QRect empty = status()->geometry();
    const QRect view = control<QWidget>("txt")->geometry();
    for (const QString& text : {QString("エラー: a\nb\nc") + kHint, QString(500, u'あ'), QString("кіт")}) {
        status()->setText(text);
        QApplication::processEvents();
        EXPECT_EQ(status()->geometry(), empty) << text.toStdString();
        EXPECT_EQ(control<QWidget>("txt")->geometry(), view) << text.toStdString();
        EXPECT_FALSE(status()->displayed_text().contains(u'\n'));
    }
}

}  // namespace
}  // namespace vokra
