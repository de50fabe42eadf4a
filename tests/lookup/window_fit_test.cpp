// How a window's size and minimum follow its content and its screen.
#include <gtest/gtest.h>

#include <ostream>

#include "lookup/window_fit.h"

namespace vokra {
namespace {

// Content that wraps as rows of controls do: 2,400 px of controls in lines of 40 px above a
// result area of at least 200 px.
int wrapped_height(int width) {
    const int lines = (2400 + width - 1) / width;
    return lines * 40 + 200;
}

struct FitCase {
    const char* name;
    Extent area;
    Extent wanted;
    bool chosen_by_user;
    int narrowest;
    WindowFit expected;
    friend void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }
};

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, SizeAndMinimumFollowTheContentWithinTheArea) {
    const FitCase& c = GetParam();
    EXPECT_EQ(fit_window({c.area, c.wanted, c.chosen_by_user, c.narrowest, wrapped_height}), c.expected);
}

// 728 px of height hold 13 lines (720 px), which 2,400 px of controls fill from 185 px on.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFitTest,
    ::testing::Values(
        FitCase{"wanted_size_fits", {1366, 728}, {1000, 700}, false, 100, {{185, 320}, {1000, 700}}},
        FitCase{"wanted_larger_than_the_area", {1366, 728}, {2000, 900}, false, 100, {{185, 280}, {1366, 728}}},
        FitCase{"chosen_larger_than_the_area", {1366, 728}, {2000, 900}, true, 100, {{185, 280}, {2000, 900}}},
        FitCase{"wanted_narrower_than_the_content_allows", {1366, 728}, {150, 500}, false, 100,
                {{185, 720}, {185, 720}}},
        FitCase{"chosen_narrower_than_the_content_allows", {1366, 728}, {150, 500}, true, 100,
                {{185, 720}, {185, 720}}},
        FitCase{"wanted_shorter_than_its_lines", {1366, 728}, {600, 100}, false, 100, {{185, 360}, {600, 360}}},
        FitCase{"a_control_wider_than_the_least_fitting_width", {1366, 728}, {300, 700}, false, 500,
                {{500, 400}, {500, 700}}},
        FitCase{"a_control_wider_than_the_area", {400, 728}, {300, 700}, false, 500, {{500, 400}, {500, 700}}},
        FitCase{"too_tall_even_at_the_full_width", {400, 300}, {1000, 700}, false, 100, {{400, 440}, {400, 440}}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(WindowFit, TheLeastWidthIsTheNarrowestThatFits) {
    for (const int height : {300, 440, 728, 1040}) {
        const WindowFit fit = fit_window({{1920, height}, {1000, 700}, false, 50, wrapped_height});
        EXPECT_LE(wrapped_height(fit.minimum.width), height) << height;
        EXPECT_GT(wrapped_height(fit.minimum.width - 1), height) << height;
    }
}

TEST(WindowFit, ADialogKeepsItsSizeForTheTextWithinTheArea) {
    EXPECT_EQ(fit_dialog({640, 480}, {1366, 728}), (Extent{640, 480}));
    EXPECT_EQ(fit_dialog({1800, 1300}, {1366, 728}), (Extent{1366, 728}));
    EXPECT_EQ(fit_dialog({1800, 600}, {1366, 728}), (Extent{1366, 600}));
}

}  // namespace
}  // namespace vokra
