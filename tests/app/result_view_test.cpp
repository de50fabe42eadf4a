#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTest>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/view/result_styles.h"
#include "app/view/progressive_layout.h"
#include "app/view/result_view.h"
#include "app/view/view_content.h"
#include "long_rows.h"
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

// A view on screen, the size of the window's.
struct ShownView {
    ShownView() {
        view->resize(900, 560);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The text of the row at the top: rows end at line feeds and line separators.
    std::string top_row() const {
        const QTextCursor top = view->cursorForPosition(QPoint(0, 0));
        const QString text = top.block().text();
        const int in_block = top.positionInBlock();
        const auto start = text.lastIndexOf(QChar::LineSeparator, in_block - 1) + 1;
        const auto end = text.indexOf(QChar::LineSeparator, in_block);
        return text.mid(start, end < 0 ? -1 : end - start).toStdString();
    }

    std::unique_ptr<ResultView> view = std::make_unique<ResultView>(nullptr);
};

// A document built on another thread reaches the view's thread unmodified and with nothing to
// undo, and the view shows it with the rows and styles it was built from.
TEST(ResultView, ShowsADocumentBuiltOnAnotherThread) {
    const std::vector<ResultRow> rows = {
        {"head", {{false, "хата "}, {true, "家"}}},
        {"body", {}},
        {"body", {{false, "1) "}, {true, "家庭"}, {false, "; дім"}}},
    };
    std::shared_ptr<QTextDocument> built;
    QThread* const gui = qApp->thread();
    std::thread([&] { built = result_document(rows, view_colours(Qt::white), gui); }).join();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->thread(), qApp->thread());
    EXPECT_FALSE(built->isModified());
    EXPECT_FALSE(built->isUndoAvailable());

    ShownView shown;
    shown.view->show_document(built);
    EXPECT_EQ(shown.view->document(), built.get());
    EXPECT_EQ(rows_from_document(*shown.view->document()), rows);
    EXPECT_EQ(test::view_markup(*shown.view->document()), "<h>хата </h><hj>家</hj><h>¶</h>¶1) <j>家庭</j>; дім¶");
    EXPECT_FALSE(shown.view->document()->isModified());
    EXPECT_FALSE(shown.view->document()->isUndoAvailable());
    EXPECT_EQ(shown.view->document()->documentMargin(), 0);
    EXPECT_EQ(shown.view->document()->defaultFont(), shown.view->font());
}

// The document a result made when each row was a block of its own: the look to keep.
std::shared_ptr<QTextDocument> block_per_row(const std::vector<ResultRow>& rows, const ViewColours& colours) {
    auto document = std::make_shared<QTextDocument>();
    QTextCursor cursor(document.get());
    for (const ResultRow& row : rows) {
        const bool head = row.kind == "head";
        if (head) cursor.setBlockFormat(head_block_format());
        for (const RowPiece& piece : row.pieces) {
            cursor.insertText(QString::fromStdString(piece.text), style_format(head, piece.is_ja, colours));
        }
        cursor.insertBlock(QTextBlockFormat(), style_format(head, false, colours));
    }
    return document;
}

// Body rows after body rows, wrapping and short, blank, at the start and the end, among headings.
std::vector<ResultRow> look_rows() {
    std::vector<ResultRow> rows = {{"body", {{false, "рядок перед заголовком"}}}, {"body", {}}};
    for (int entry = 0; entry < 3; ++entry) {
        rows.push_back({"head", {{true, "見出し"}, {false, " хата " + std::to_string(entry)}}});
        rows.push_back({"head", {{false, "[хата]"}}});
        rows.push_back({"body", {{true, "名"}, {false, " будинок, дім; житло; ("}, {true, "複"}, {false, " ) помешкання"}}});
        rows.push_back({"body", {}});
        rows.push_back({"body", {{false, "палата (парламенту); "}, {true, "下院、庶民院、イギリス議会の下院"},
                                 {false, " палата громад; дуже довгий рядок, що переноситься на наступний"}}});
        rows.push_back({"body", {{true, "口語"}}});
        rows.push_back({"body", {{false, "династія, рід"}}});
    }
    rows.push_back({"body", {{false, "останній рядок"}, {true, "終わり"}}});
    return rows;
}

QImage drawn(ShownView& shown) {
    auto* layout = dynamic_cast<ProgressiveLayout*>(shown.view->document()->documentLayout());
    EXPECT_TRUE(QTest::qWaitFor([&] { return layout && layout->complete(); }, 5000));
    QTest::qWait(50);
    return shown.view->viewport()->grab().toImage();
}

// A result's document is drawn pixel for pixel as one with a block per row, wrapped or not,
// dark or light, with or without a selection that spans rows; the view and the corrections
// read the same rows from it.
TEST(ResultView, LooksAsABlockPerRowWould) {
    const std::vector<ResultRow> rows = look_rows();
    for (const int width : {900, 260}) {
        for (const QColor base : {QColor(Qt::white), QColor("#202020")}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", base " + base.name().toStdString());
            const ViewColours colours = view_colours(base);
            ShownView built;
            ShownView reference;
            for (ShownView* shown : {&built, &reference}) {
                shown->view->resize(width, 900);
                shown->view->set_colours(colours);
            }
            built.view->show_document(result_document(rows, colours, qApp->thread()));
            reference.view->show_document(block_per_row(rows, colours));
            EXPECT_EQ(rows_from_document(*built.view->document()), rows_from_document(*reference.view->document()));
            ASSERT_EQ(built.view->document()->characterCount(), reference.view->document()->characterCount());
            EXPECT_EQ(drawn(built), drawn(reference));
            for (ShownView* shown : {&built, &reference}) {
                QTextCursor selection(shown->view->document());
                selection.setPosition(5);
                selection.setPosition(shown->view->document()->characterCount() - 9, QTextCursor::KeepAnchor);
                shown->view->setTextCursor(selection);
            }
            EXPECT_EQ(drawn(built), drawn(reference));
        }
    }
}

// A document that no view took is deleted with its handle; one that a view took stays.
TEST(ResultView, TakesOverTheDocumentItShows) {
    QPointer<QTextDocument> unshown = result_document(test::long_rows(3), view_colours(Qt::white), qApp->thread()).get();
    EXPECT_TRUE(unshown.isNull());
    ShownView shown;
    QPointer<QTextDocument> taken;
    {
        auto document = result_document(test::long_rows(3), view_colours(Qt::white), qApp->thread());
        taken = document.get();
        shown.view->show_document(std::move(document));
    }
    EXPECT_FALSE(taken.isNull());
    shown.view.reset();
    EXPECT_TRUE(taken.isNull());
}

// A result shown while the one before is still being laid out replaces it at once; the one
// before goes in the background, or with the view.
TEST(ResultView, ReplacesAResultStillBeingLaidOut) {
    for (const bool view_goes_first : {false, true}) {
        SCOPED_TRACE(view_goes_first ? "the view goes first" : "the view stays");
        ShownView shown;
        shown.view->show_document(result_document(test::long_rows(20000), view_colours(Qt::white), qApp->thread()));
        QPointer<QTextDocument> first = shown.view->document();
        QCoreApplication::processEvents();
        auto* first_layout = dynamic_cast<ProgressiveLayout*>(first->documentLayout());
        ASSERT_TRUE(first_layout);
        ASSERT_FALSE(first_layout->complete());

        const std::vector<ResultRow> rows = {{"body", {{false, "дім "}, {true, "家"}}}};
        shown.view->show_document(result_document(rows, view_colours(Qt::white), qApp->thread()));
        EXPECT_EQ(rows_from_document(*shown.view->document()), rows);
        if (view_goes_first) {
            shown.view.reset();
            EXPECT_TRUE(first.isNull());
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 20000));
        EXPECT_EQ(rows_from_document(*shown.view->document()), rows);
        // The scroll range is the new result's, not what is left of the old one.
        EXPECT_EQ(shown.view->verticalScrollBar()->maximum(), 0);
    }
}

// A long result's first screen: read-only whatever the edit mode, until its whole replaces it
// where the user stands; the steps that waited for the whole run then, and never for a part
// that another result replaced.
TEST(ResultView, CompletesAPartialResultWhereTheUserStands) {
    const std::vector<ResultRow> rows = test::long_rows(3000);
    const std::span<const ResultRow> first_rows(rows.data(), 200);
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by another result" : "completed");
        ShownView shown;
        shown.view->set_editable(true);
        std::shared_ptr<QTextDocument> part = result_document(first_rows, view_colours(Qt::white), qApp->thread());
        const std::weak_ptr<QTextDocument> weak_part = part;
        shown.view->show_document(std::move(part), true);
        EXPECT_TRUE(shown.view->partial());
        EXPECT_TRUE(shown.view->isReadOnly());
        int waited = 0;
        shown.view->once_whole([&] { ++waited; });
        QTest::qWait(50);
        shown.view->verticalScrollBar()->setValue(300);
        QTextCursor selection(shown.view->document());
        selection.setPosition(1000);
        selection.setPosition(1100, QTextCursor::KeepAnchor);
        shown.view->setTextCursor(selection);
        const std::string selected = selection.selectedText().toStdString();
        const int scrolled = shown.view->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);

        if (replaced) shown.view->show_document(result_document(test::long_rows(3), view_colours(Qt::white), qApp->thread()));
        shown.view->show_whole(weak_part, result_document(rows, view_colours(Qt::white), qApp->thread()));
        if (replaced) {
            EXPECT_EQ(rows_from_document(*shown.view->document()), test::long_rows(3));
            EXPECT_EQ(waited, 0);
            continue;
        }
        EXPECT_FALSE(shown.view->partial());
        EXPECT_FALSE(shown.view->isReadOnly());
        EXPECT_EQ(waited, 1);
        EXPECT_EQ(rows_from_document(*shown.view->document()), rows);
        EXPECT_EQ(shown.view->verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(shown.view->textCursor().selectedText().toStdString(), selected);
        EXPECT_EQ(shown.view->textCursor().position(), 1100);
    }
}

// Control+End in a long result being laid out moves the cursor at once and leaves the rest to
// the steps, which the view follows to the end; a scroll of the user's own ends the following.
TEST(ResultView, GoesToTheEndOfALongResultWithoutLayingItAllOutAtOnce) {
    for (const bool user_scrolls : {false, true}) {
        SCOPED_TRACE(user_scrolls ? "the user scrolls meanwhile" : "left alone");
        ShownView shown;
        shown.view->set_editable(true);
        shown.view->show_document(result_document(test::long_rows(20000), view_colours(Qt::white), qApp->thread()));
        auto* layout = dynamic_cast<ProgressiveLayout*>(shown.view->document()->documentLayout());
        QTest::keyClick(shown.view.get(), Qt::Key_End, Qt::ControlModifier);
        EXPECT_TRUE(shown.view->textCursor().atEnd());
        EXPECT_FALSE(layout->complete());
        QScrollBar* bar = shown.view->verticalScrollBar();
        if (user_scrolls) {
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            ASSERT_TRUE(QTest::qWaitFor([&] { return layout->complete(); }, 20000));
            QTest::qWait(100);
            EXPECT_EQ(bar->value(), 0);
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return layout->complete() && bar->value() == bar->maximum(); }, 20000));
        EXPECT_GT(bar->value(), 0);
        EXPECT_TRUE(shown.view->viewport()->rect().contains(shown.view->cursorRect()));
    }
}

// Reflowing the text, for a new width or a new size, keeps the line at the top in view: a
// heading, which starts a block, and a row within a block.
TEST(ResultView, KeepsTheTopLineWhenTheTextReflows) {
    for (const int row : {1500, 1505}) {
        const QString text = QString::fromStdString(test::long_rows(row + 1).back().pieces[0].text) + "日本語";
        SCOPED_TRACE(text.toStdString());
        const std::string expected = text.toStdString();
        ShownView shown;
        shown.view->show_document(result_document(test::long_rows(3000), view_colours(Qt::white), qApp->thread()));
        auto* layout = dynamic_cast<ProgressiveLayout*>(shown.view->document()->documentLayout());
        ASSERT_TRUE(QTest::qWaitFor([&] { return layout->complete(); }, 20000));
        QTest::qWait(200);  // the view has learnt the whole size
        const QTextCursor found = shown.view->document()->find(text);
        ASSERT_FALSE(found.isNull());
        const QTextBlock block = found.block();
        const qreal top = layout->blockBoundingRect(block).top() +
                          block.layout()->lineForTextPosition(found.selectionStart() - block.position()).y();
        shown.view->verticalScrollBar()->setValue(qRound(top));
        ASSERT_EQ(shown.top_row(), expected);

        shown.view->resize(500, 560);
        EXPECT_EQ(shown.top_row(), expected);
        QFont larger = shown.view->font();
        larger.setPointSize(larger.pointSize() + 6);
        shown.view->setFont(larger);
        EXPECT_EQ(shown.top_row(), expected);
    }
}

}  // namespace
}  // namespace vokra
