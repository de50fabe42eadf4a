// Combining stress marks (U+0301) in the result view: drawn above the letter that they follow,
// at every text size, on heading and body lines, and beside Japanese.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTextEdit>

#include <string>
#include <vector>

#include "app/view/view_colours.h"
#include "app/view/view_content.h"
#include "window_fixture.h"

namespace vokra {
namespace {

constexpr const char* STRESS = "\u0301";

struct StressCase {
    int size;
    bool head;
    bool with_japanese;
};

class StressMarkTest : public WindowTest, public ::testing::WithParamInterface<StressCase> {
protected:
    // The view's picture with one line: the Japanese piece (when asked for) and then `word`.
    QImage picture_of(const std::string& word) {
        std::vector<RowPiece> pieces;
        if (GetParam().with_japanese) pieces.push_back({true, "名詞 "});
        pieces.push_back({false, word});
        const ViewColours colours = view_colours(QApplication::palette().color(QPalette::Base));
        const std::vector<ResultRow> rows{{GetParam().head ? "head" : "body", pieces}};
        window_->show(result_document(rows, colours, window_->thread()), true, colours);
        return control<QTextEdit>("txt")->viewport()->grab().toImage();
    }
};

// The smallest rectangle around the pixels in which two pictures differ; empty when none do.
QRect difference(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST_P(StressMarkTest, TheMarkLiesAboveItsLetter) {
    start_shown();
    window_->bump(GetParam().size - window_->text_size());
    // "е" of "іменник" is the stressed letter; its ink is what "іме" adds to "ім".
    const QRect letter = difference(picture_of("ім"), picture_of("іме"));
    const QRect mark = difference(picture_of("іменник"), picture_of(std::string("іме") + STRESS + "нник"));
    ASSERT_FALSE(letter.isEmpty());
    ASSERT_FALSE(mark.isEmpty()) << "the mark is not drawn";
    // One pixel of anti-aliasing either side.
    EXPECT_GE(mark.left(), letter.left() - 1);
    EXPECT_LE(mark.right(), letter.right() + 1);
    EXPECT_LT(mark.bottom(), letter.top());
    EXPECT_GT(mark.top(), letter.top() - letter.height());
}

INSTANTIATE_TEST_SUITE_P(SizesAndLines, StressMarkTest,
                         ::testing::Values(StressCase{10, false, false}, StressCase{18, false, false},
                                           StressCase{18, true, false}, StressCase{18, false, true},
                                           StressCase{26, true, true}, StressCase{40, false, false},
                                           StressCase{40, true, true}),
                         [](const ::testing::TestParamInfo<StressCase>& info) {
                             return "size" + std::to_string(info.param.size) + (info.param.head ? "_head" : "_body") +
                                    (info.param.with_japanese ? "_beside_japanese" : "");
                         });

}  // namespace
}  // namespace vokra
