// The controls' looks at every text size and on either palette: the symbol buttons match the
// row's push buttons, the check boxes' indicators grow with the text and stand out on a dark
// palette, and a disabled symbol stays legible.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "app/widgets/text_size.h"
#include "dark_palette.h"
#include "window_fixture.h"

namespace vokra {
namespace {

constexpr const char* SYMBOL_BUTTONS[] = {"back_btn", "forward_btn", "star_btn"};
constexpr const char* CHECK_BOXES[] = {"cyrillic_input", "keep_en", "remember", "use_saved"};

QRect indicator_rect(const QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    return box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
}

// The largest difference in grey level between `colour` and a pixel of `area` in `picture`.
int strongest_contrast(const QImage& picture, const QRect& area, const QColor& colour, bool edge_only) {
    int strongest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool on_edge = x == area.left() || x == area.right() || y == area.top() || y == area.bottom();
            if (edge_only && !on_edge) continue;
            strongest = std::max(strongest, std::abs(qGray(picture.pixel(x, y)) - qGray(colour.rgb())));
        }
    }
    return strongest;
}

std::vector<int> every_size() {
    std::vector<int> sizes;
    for (int size = MIN_SIZE; size <= MAX_SIZE; ++size) sizes.push_back(size);
    return sizes;
}

class ControlLooksTest : public WindowTest {
protected:
    // Shows the window with its options rows open and runs `check` at each of `sizes` in turn,
    // up to the first failure.
    template <typename Check>
    void at_each_size(const std::vector<int>& sizes, Check check) {
        start_shown();
        if (!control<QPushButton>("more_btn")->isChecked()) control<QPushButton>("more_btn")->click();
        for (const int size : sizes) {
            window_->bump(size - window_->text_size());
            QApplication::processEvents();
            check(size);
            if (HasFailure()) return;
        }
    }
};

TEST_F(ControlLooksTest, SymbolButtonsMatchTheRowsButtonsAndCheckIndicatorsGrowAtEverySize) {
    int last_indicator = 0;
    int smallest_indicator = 0;
    at_each_size(every_size(), [&](int size) {
        const QPushButton* search = control<QPushButton>("btn");
        for (const char* name : SYMBOL_BUTTONS) {
            const auto* symbol = control<QToolButton>(name);
            EXPECT_EQ(symbol->font(), search->font()) << name << " at size " << size;
            EXPECT_EQ(symbol->font().pointSize(), ui_size(size)) << name << " at size " << size;
            for (const char* neighbour : {"btn", "edit_btn", "save_edit_btn"}) {
                EXPECT_EQ(symbol->height(), control<QPushButton>(neighbour)->height())
                    << name << " beside " << neighbour << " at size " << size;
            }
        }
        for (const char* name : CHECK_BOXES) {
            const auto* box = control<QCheckBox>(name);
            const QRect indicator = indicator_rect(*box);
            // About the height of the label's letters, never the style's fixed pixels alone.
            EXPECT_GE(indicator.height() * 2, box->fontMetrics().height()) << name << " at size " << size;
            EXPECT_GE(indicator.height(), last_indicator) << name << " shrank at size " << size;
            EXPECT_TRUE(box->rect().contains(indicator)) << name << " at size " << size;
            // As tall as the other check boxes, wherever its row puts it.
            EXPECT_EQ(box->height(), control<QCheckBox>("keep_en")->height()) << name << " at size " << size;
        }
        last_indicator = indicator_rect(*control<QCheckBox>("keep_en")).height();
        if (size == MIN_SIZE) smallest_indicator = last_indicator;
    });
    EXPECT_GT(last_indicator, smallest_indicator * 2);
}

struct PaletteCase {
    const char* name;
    bool dark;
    friend void PrintTo(const PaletteCase& c, std::ostream* out) { *out << c.name; }
};

class PaletteLooksTest : public ControlLooksTest, public ::testing::WithParamInterface<PaletteCase> {
protected:
    void SetUp() override {
        if (GetParam().dark) QApplication::setPalette(test::dark_palette());
    }
    void TearDown() override {
        ControlLooksTest::TearDown();
        if (GetParam().dark) QApplication::setPalette(before_);
    }
    const QPalette before_ = QApplication::palette();
};

TEST_P(PaletteLooksTest, CheckIndicatorsStandOutFromTheWindow) {
    at_each_size({MIN_SIZE, DEFAULT_SIZE, MAX_SIZE}, [&](int size) {
        for (const char* name : CHECK_BOXES) {
            auto* box = control<QCheckBox>(name);
            box->setChecked(false);
            const QImage picture = box->grab().toImage();
            const QRect indicator = indicator_rect(*box);
            const QColor window_colour = box->palette().color(QPalette::Window);
            EXPECT_GE(strongest_contrast(picture, indicator, window_colour, true), 80)
                << name << " at size " << size;
        }
    });
}

// The symbol's strongest contrast with the button's face, in the middle half of the button,
// where the symbol is drawn and the button's frame is not.
int symbol_contrast(QToolButton& symbol) {
    const QRect middle = symbol.rect().adjusted(symbol.width() / 4, symbol.height() / 4, -symbol.width() / 4,
                                                -symbol.height() / 4);
    return strongest_contrast(symbol.grab().toImage(), middle, symbol.palette().color(QPalette::Button), false);
}

TEST_P(PaletteLooksTest, ADisabledSymbolKeepsAtLeastHalfTheContrastOfAnEnabledOne) {
    at_each_size({MIN_SIZE, DEFAULT_SIZE, MAX_SIZE}, [&](int size) {
        for (const char* name : SYMBOL_BUTTONS) {
            auto* symbol = control<QToolButton>(name);
            ASSERT_FALSE(symbol->isEnabled()) << name << ": nothing is shown yet";
            const int disabled = symbol_contrast(*symbol);
            symbol->setEnabled(true);
            const int enabled = symbol_contrast(*symbol);
            symbol->setEnabled(false);
            EXPECT_GE(enabled, 100) << name << " at size " << size;
            EXPECT_GE(disabled * 2, enabled) << name << " at size " << size;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteLooksTest, ::testing::Values(PaletteCase{"light", false}, PaletteCase{"dark", true}),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vokra
