#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/result_view.h"
#include "app/view_content.h"
#include "view_markup.h"

namespace vokra {
namespace {

TEST(ResultView, StartsEmptyReadOnlyAndWrappingAtWords) {
    const ResultView view(nullptr);
    EXPECT_TRUE(view.document()->isEmpty());
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_EQ(view.lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(ResultView, KeepsItsInnerMarginsWhateverReplacesTheContent) {
    ResultView view(nullptr);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setPlainText("one\ntwo");
    view.clear();
    view.setHtml("<p>three</p>");
    const QRect text_area = view.viewport()->geometry();
    const int frame = view.frameWidth();
    EXPECT_EQ(text_area.left(), frame + 10);
    EXPECT_EQ(text_area.top(), frame + 8);
    EXPECT_EQ(view.height() - frame - 8, text_area.bottom() + 1);
    // The scroll bar sits at the right edge, outside the margin.
    EXPECT_EQ(view.verticalScrollBar()->mapTo(&view, QPoint(0, 0)).x(), text_area.right() + 1 + 10);
    EXPECT_EQ(view.document()->documentMargin(), 0);
    // The margins are drawn in the view's own background.
    EXPECT_TRUE(view.autoFillBackground());
    EXPECT_EQ(view.backgroundRole(), QPalette::Base);
}

TEST(ResultView, JaTakesPrecedenceOverHead) {
    const ViewColours colours{QColor("#102030"), QColor("#405060")};
    const QTextCharFormat head = style_format(true, false, colours);
    const QTextCharFormat ja = style_format(false, true, colours);
    const QTextCharFormat both = style_format(true, true, colours);
    EXPECT_EQ(head.fontWeight(), QFont::Bold);
    EXPECT_EQ(head.foreground().color(), colours.head);
    EXPECT_FALSE(ja.hasProperty(QTextFormat::FontWeight));
    EXPECT_EQ(ja.foreground().color(), colours.ja);
    EXPECT_EQ(both.fontWeight(), QFont::Bold);
    EXPECT_EQ(both.foreground().color(), colours.ja);
    EXPECT_TRUE(both.boolProperty(HEAD_STYLE));
    EXPECT_TRUE(both.boolProperty(JA_STYLE));
    EXPECT_FALSE(head.boolProperty(JA_STYLE));
    EXPECT_FALSE(ja.boolProperty(HEAD_STYLE));
    EXPECT_TRUE(style_format(false, false, colours).properties().isEmpty());
}

TEST(ResultView, StyledTextReadsBackWithItsStylesAndFollowsTheViewsFont) {
    const auto view = std::make_unique<ResultView>(nullptr);
    QTextCursor cursor(view->document());
    cursor.setBlockFormat(head_block_format());
    const ViewColours colours = view_colours(Qt::white);
    cursor.insertText("Заголовок ", style_format(true, false, colours));
    cursor.insertText("見出し", style_format(true, true, colours));
    QFont font("DejaVu Sans", 31);
    view->setFont(font);
    const QTextBlock block = view->document()->firstBlock();
    EXPECT_EQ(block.blockFormat().topMargin(), 10);
    EXPECT_EQ(block.blockFormat().bottomMargin(), 4);
    int fragments = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it, ++fragments) {
        const QTextCharFormat format = it.fragment().charFormat();
        EXPECT_TRUE(format.boolProperty(HEAD_STYLE));
        EXPECT_EQ(format.boolProperty(JA_STYLE), it.fragment().text() == "見出し");
        // The styles set no size, so a size change of the view's font reaches styled text too.
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontPointSize));
    }
    EXPECT_EQ(fragments, 2);
    EXPECT_EQ(view->document()->defaultFont().pointSize(), 31);
}

// Typed text takes what both neighbours carry; moving the cursor restyles nothing.
TEST(ResultView, TypedTextTakesTheStylesOfBothNeighbours) {
    ResultView view(nullptr);
    fill_document(*view.document(), {{"body", {{true, "日本"}, {false, " дім"}}}}, view.colours());
    view.setReadOnly(false);
    QTextCursor cursor(view.document());
    cursor.setPosition(1);
    view.setTextCursor(cursor);
    QTest::keyClicks(&view, "x");
    cursor.setPosition(3);
    view.setTextCursor(cursor);
    QTest::keyClicks(&view, "y");
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(test::view_markup(*view.document()), "<j>日x本</j>y дім¶");

    // One undo takes back a typed character and its restyling together.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(test::view_markup(*view.document()), "<j>日x本</j> дім¶");
}

}  // namespace
}  // namespace vokra
