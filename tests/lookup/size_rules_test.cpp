#include <gtest/gtest.h>

#include <utility>

#include "lookup/size_rules.h"

namespace vokra {
namespace {

TEST(UiSize, RoundsSevenTenthsHalfToEvenWithAFloorOfTen) {
    const std::pair<int, int> cases[] = {{10, 10}, {14, 10}, {15, 10}, {16, 11}, {17, 12}, {18, 13},
                                         {25, 18}, {30, 21}, {35, 24}, {36, 25}, {40, 28}};
    for (const auto& [n, u] : cases) EXPECT_EQ(ui_size(n), u) << "n = " << n;
}

TEST(ClampSize, HoldsTheSizeBetweenTenAndForty) {
    EXPECT_EQ(clamp_size(9), 10);
    EXPECT_EQ(clamp_size(-1000000), 10);
    EXPECT_EQ(clamp_size(10), 10);
    EXPECT_EQ(clamp_size(40), 40);
    EXPECT_EQ(clamp_size(41), 40);
}

TEST(WheelStep, OneStepWhateverTheMovement) {
    EXPECT_EQ(wheel_step(1), 1);
    EXPECT_EQ(wheel_step(1200), 1);
    EXPECT_EQ(wheel_step(0), -1);
    EXPECT_EQ(wheel_step(-1200), -1);
}

}  // namespace
}  // namespace vokra
