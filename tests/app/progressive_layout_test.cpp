// The result view's layout places text exactly where Qt's own layout puts it, before and after
// edits, and lays out a long document in steps instead of at once.
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/view/progressive_layout.h"
#include "app/view/result_view.h"
#include "app/view/view_content.h"
#include "long_rows.h"

namespace vokra {
namespace {

constexpr qreal WIDTH = 260;
constexpr qreal EVERYTHING = std::numeric_limits<qreal>::max();

// Headings next to headings and to body rows, an empty row, rows that wrap, Japanese among
// Cyrillic and Latin: every case of margins and line heights that the view meets.
std::vector<ResultRow> sample_rows() {
    return {
        {"head", {{false, "хата "}, {true, "家"}}},
        {"head", {{true, "見出しの次の見出し"}}},
        {"body", {{false, "1) дім, оселя, житло; "}, {true, "家庭、住まい、住居、家屋、建物、すまい"}, {false, " [house]"}}},
        {"body", {}},
        {"head", {{false, "дуже довгий заголовок, що не вміщається в один рядок і переноситься далі"}}},
        {"body", {{true, "短い"}}},
        {"body", {{false, "сло́во з наголосом і ще кілька слів, щоб перенести рядок на наступний"}}},
    };
}

// Two documents of the same content, one laid out by Qt's own layout, one by ours.
struct LayoutPair {
    explicit LayoutPair(const std::vector<ResultRow>& rows) {
        for (QTextDocument* document : {&qt, &ours}) {
            document->setDocumentMargin(0);
            document->setDefaultFont(QFont("DejaVu Sans", 14));
            QTextOption option = document->defaultTextOption();
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            document->setDefaultTextOption(option);
            fill_document(*document, rows, view_colours(Qt::white));
        }
        ours.setDocumentLayout(layout);
        qt.setTextWidth(WIDTH);
        ours.setTextWidth(WIDTH);
    }

    // Both documents go through the same edit.
    void edit(const std::function<void(QTextDocument&)>& change) {
        change(qt);
        change(ours);
    }

    QTextDocument qt;
    QTextDocument ours;
    ProgressiveLayout* layout = new ProgressiveLayout(&ours);
};

// Every block's rectangle and every line's place and text are the same in both documents.
void expect_same_places(LayoutPair& pair) {
    ASSERT_EQ(pair.qt.blockCount(), pair.ours.blockCount());
    pair.layout->lay_out_to(EVERYTHING);
    for (QTextBlock a = pair.qt.begin(), b = pair.ours.begin(); a.isValid(); a = a.next(), b = b.next()) {
        SCOPED_TRACE("block " + std::to_string(a.blockNumber()) + ": " + a.text().toStdString());
        const QRectF qt_rect = pair.qt.documentLayout()->blockBoundingRect(a);
        const QRectF our_rect = pair.ours.documentLayout()->blockBoundingRect(b);
        EXPECT_DOUBLE_EQ(qt_rect.top(), our_rect.top());
        EXPECT_DOUBLE_EQ(qt_rect.height(), our_rect.height());
        ASSERT_EQ(a.layout()->lineCount(), b.layout()->lineCount());
        for (int i = 0; i < a.layout()->lineCount(); ++i) {
            EXPECT_DOUBLE_EQ(a.layout()->lineAt(i).y(), b.layout()->lineAt(i).y());
            EXPECT_EQ(a.layout()->lineAt(i).textStart(), b.layout()->lineAt(i).textStart());
            EXPECT_EQ(a.layout()->lineAt(i).textLength(), b.layout()->lineAt(i).textLength());
        }
    }
    EXPECT_DOUBLE_EQ(pair.qt.documentLayout()->documentSize().height(), pair.ours.documentLayout()->documentSize().height());
    EXPECT_TRUE(pair.layout->complete());
}

TEST(ProgressiveLayout, PlacesBlocksAsQtsOwnLayoutDoes) {
    LayoutPair pair(sample_rows());
    expect_same_places(pair);
}

// Positions in the text are found where Qt's layout finds them, between the lines and outside.
TEST(ProgressiveLayout, HitsTheSamePositionsAsQtsOwnLayout) {
    LayoutPair pair(sample_rows());
    pair.layout->lay_out_to(EVERYTHING);
    const qreal height = pair.qt.documentLayout()->documentSize().height();
    for (qreal y = -5; y < height + 20; y += 3.5) {
        for (qreal x = -5; x < WIDTH + 20; x += 23) {
            SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(y));
            EXPECT_EQ(pair.ours.documentLayout()->hitTest({x, y}, Qt::FuzzyHit),
                      pair.qt.documentLayout()->hitTest({x, y}, Qt::FuzzyHit));
        }
    }
}

struct Edit {
    const char* name;
    std::function<void(QTextDocument&)> change;
};

void insert_at(QTextDocument& document, int block, const QString& text) {
    QTextCursor cursor(document.findBlockByNumber(block));
    cursor.insertText(text);
}

// After an edit the blocks are placed anew, those below it included.
TEST(ProgressiveLayout, FollowsEditsAsQtsOwnLayoutDoes) {
    const std::vector<Edit> edits = {
        {"a word that makes a heading wrap", [](QTextDocument& d) { insert_at(d, 1, "ще слова, ще слова, ще слова "); }},
        {"a new line in a body row", [](QTextDocument& d) { insert_at(d, 2, "перший\n"); }},
        {"a heading row becomes body text",
         [](QTextDocument& d) { QTextCursor(d.findBlockByNumber(4)).setBlockFormat(QTextBlockFormat()); }},
        {"rows taken away",
         [](QTextDocument& d) {
             QTextCursor cursor(d.findBlockByNumber(1));
             cursor.setPosition(d.findBlockByNumber(4).position(), QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"the last row emptied",
         [](QTextDocument& d) {
             QTextCursor cursor(d.lastBlock().previous());
             cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"a narrower page", [](QTextDocument& d) { d.setTextWidth(150); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        LayoutPair pair(sample_rows());
        pair.layout->lay_out_to(EVERYTHING);
        pair.edit(edit.change);
        expect_same_places(pair);
    }
}

// A long document is laid out in steps from its start: only the part laid out counts towards its
// size until the steps have reached its end, and then it stands as Qt's layout would place it.
TEST(ProgressiveLayout, LaysALongDocumentOutInStepsFromItsStart) {
    LayoutPair pair(test::long_rows(20000));
    EXPECT_FALSE(pair.layout->complete());
    const QRectF tenth = pair.ours.documentLayout()->blockBoundingRect(pair.ours.findBlockByNumber(10));
    EXPECT_FALSE(pair.layout->complete());
    EXPECT_DOUBLE_EQ(pair.ours.documentLayout()->documentSize().height(), tenth.bottom());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pair.layout->complete(); }, 20000));
    EXPECT_DOUBLE_EQ(pair.ours.documentLayout()->documentSize().height(),
                     pair.qt.documentLayout()->documentSize().height());
}

}  // namespace
}  // namespace vokra
