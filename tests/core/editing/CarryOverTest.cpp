/*
 * Pins down how a carry-over stored as signed fractional hours becomes the hours-and-minutes pair
 * shown for editing and back: splitting puts one sign on both parts and rounds minutes half to
 * even, while joining adds each part with its own sign.
 */
#include "editing/CarryOver.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

TEST(CarryOverTest, SplitKeepsOneSignAndRoundsMinutes)
{
    struct Case {
        const char* name;
        double hours;
        std::pair<int, int> shown;
    };
    const std::vector<Case> cases = {
        {"none", 0.0, {0, 0}},
        {"positive", 1.75, {1, 45}},
        {"negative", -3.5, {-3, -30}},
        {"59.94 minutes round up to 60", 7.999, {7, 60}},
        {"half a minute ties to even", 0.5 / 60, {0, 0}},
        {"one and a half minutes ties to even", 1.5 / 60, {0, 2}},
        {"NaN from a damaged file", std::numeric_limits<double>::quiet_NaN(), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitCarryOver(c.hours), c.shown);
    }
}

TEST(CarryOverTest, JoinAddsEachWithItsOwnSign)
{
    EXPECT_EQ(JoinCarryOver(10, 30), 10.5);
    EXPECT_EQ(JoinCarryOver(-2, -15), -2.25);
    EXPECT_EQ(JoinCarryOver(-2, 15), -1.75);
    // Minutes past 59 carry into the hours: 1 + 90/60 = 2.5.
    EXPECT_EQ(JoinCarryOver(1, 90), 2.5);
    EXPECT_EQ(JoinCarryOver(7, 60), 8.0);
}

}  // namespace
