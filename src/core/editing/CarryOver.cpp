#include "editing/CarryOver.h"

#include <cmath>
#include <limits>

namespace {

// Whole numbers beyond int, and NaN, cannot be shown; a damaged file must not
// make the conversion undefined.
int ToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    return static_cast<int>(std::fmin(std::fmax(value, kMin), kMax));
}

}  // namespace

std::pair<int, int> SplitCarryOver(double hours)
{
    const double whole = std::trunc(hours);
    // nearbyint rounds ties to even in the default rounding mode.
    return {ToInt(whole), ToInt(std::nearbyint((hours - whole) * 60.0))};
}

double JoinCarryOver(int hours, int minutes)
{
    return hours + minutes / 60.0;
}
