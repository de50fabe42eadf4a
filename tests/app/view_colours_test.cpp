/*
 * Checks the colour arithmetic behind the result view on plain colour values, without building a
 * window. The luminance and contrast formulas come first, because the later tests measure with
 * them. Then come the heading and Japanese colours picked for a background, and last the tinted
 * background used in edit mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/view/view_colours.h"

namespace vokra {
namespace {

TEST(ContrastRatio, FollowsTheWcagDefinition) {
    EXPECT_DOUBLE_EQ(relative_luminance(Qt::white), 1.0);
    EXPECT_DOUBLE_EQ(relative_luminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(Qt::black, Qt::white), 21.0);
    // Known values: #777777 on white just misses 4.5:1, #767676 just reaches it.
    EXPECT_NEAR(contrast_ratio(QColor("#777777"), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrast_ratio(QColor("#767676"), Qt::white), 4.54, 0.01);
    // The channel 0x80 is 128/255, about 0.502, but sRGB values are made linear before they are
    // weighted, which gives 0.2159. A formula that skipped that step would still pass the black
    // and white checks.
    EXPECT_NEAR(relative_luminance(QColor("#808080")), 0.2159, 0.0001);
}

TEST(ViewColours, LightBackgroundsKeepTheHouseColours) {
    for (const char* background : {"#ffffff", "#fffbe6", "#f0f0f0", "#efefef"}) {
        const ViewColours colours = view_colours(QColor(background));
        EXPECT_EQ(colours.head, QColor("#1f4e8c")) << background;
        EXPECT_EQ(colours.ja, QColor("#0b6b3a")) << background;
    }
    // This tint is also in the list above, so the house colours are checked on white's edit
    // background too.
    EXPECT_EQ(edit_background(Qt::white), QColor("#fffbe6"));
}

TEST(ViewColours, EveryBackgroundGetsReadableColoursInBothModes) {
    for (const char* background :
         {"#000000", "#1e1e1e", "#232629", "#2b2b2b", "#353535", "#3c3f41", "#5a5a5a", "#808080", "#a0a0a0",
          "#1f4e8c", "#0b6b3a", "#ffffff", "#fffbe6", "#ffff00", "#002b36", "#fdf6e3"}) {
        const QColor base(background);
        const ViewColours colours = view_colours(base);
        // One pair of colours serves both backgrounds, so a pair that reads on the base but not on
        // its edit tint fails here.
        for (const QColor& shown : {base, edit_background(base)}) {
            EXPECT_GE(contrast_ratio(colours.head, shown), MIN_CONTRAST) << background << " head";
            EXPECT_GE(contrast_ratio(colours.ja, shown), MIN_CONTRAST) << background << " ja";
        }
    }
}

TEST(ViewColours, ABackgroundOnWhichNoColourReadsGetsTheBetterOfBlackAndWhite) {
    const QColor grey("#777777");
    const ViewColours colours = view_colours(grey);
    // The lower of a colour's two contrasts counts. On the grey itself white gets about 4.48 and
    // black 21 / 4.48, about 4.69; the edit tint can still turn the choice.
    const auto worst = [&](const QColor& c) { return std::min(contrast_ratio(c, grey), contrast_ratio(c, edit_background(grey))); };
    const QColor better = worst(Qt::white) >= worst(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    EXPECT_EQ(colours.head, better);
    EXPECT_EQ(colours.ja, better);
}

TEST(ViewColours, DarkBackgroundsGetLighterVariantsThatKeepTheirHue) {
    for (const char* background : {"#000000", "#1e1e1e", "#2b2b2b", "#353535"}) {
        const ViewColours colours = view_colours(QColor(background));
        EXPECT_GT(relative_luminance(colours.head), relative_luminance(QColor("#1f4e8c"))) << background;
        EXPECT_GT(relative_luminance(colours.ja), relative_luminance(QColor("#0b6b3a"))) << background;
        // Still a blue and a green, and still two colours apart.
        EXPECT_GT(colours.head.blue(), colours.head.red()) << background;
        EXPECT_GT(colours.ja.green(), colours.ja.red()) << background;
        EXPECT_NE(colours.head, colours.ja);
        // The least lightening that reads: not plain white.
        EXPECT_NE(colours.head, QColor(Qt::white));
        // Without an upper bound, a nearly white blue would pass the checks above.
        EXPECT_LT(contrast_ratio(colours.head, QColor(background)), MIN_CONTRAST + 1) << background;
    }
}

TEST(EditBackground, IsATintOfTheBackgroundOnWhichItsTextStaysReadable) {
    for (const char* background : {"#1e1e1e", "#353535", "#ffffff", "#f0f0f0"}) {
        const QColor base(background);
        const QColor edit = edit_background(base);
        EXPECT_NE(edit, base) << background;
        // A luminance of 0.2 parts dark from light here, and the tint must stay on its base's side
        // of it, since the text colour below is chosen from the base.
        EXPECT_EQ(relative_luminance(edit) > 0.2, relative_luminance(base) > 0.2) << background;
        EXPECT_GT(edit.red(), edit.blue()) << background << ": a yellow tint";
        const QColor text = relative_luminance(base) > 0.2 ? QColor(Qt::black) : QColor("#dddddd");
        EXPECT_GE(contrast_ratio(text, edit), 7.0) << background;
    }
}

}  // namespace
}  // namespace vokra
