#include "engine/bracket_search.h"

#include <cmath>
#include <utility>

namespace velnor {

namespace {

const double kGolden = (std::sqrt(5.0) - 1) / 2;

}  // namespace

double minimum_between(const std::function<double(double)>& f, double low, double high, double tolerance_days)
{
    double a = high - kGolden * (high - low);
    double b = low + kGolden * (high - low);
    double fa = f(a), fb = f(b);
    while (high - low > tolerance_days) {
        if (fa < fb) {
            high = b;
            b = a;
            fb = fa;
            a = high - kGolden * (high - low);
            fa = f(a);
        } else {
            low = a;
            a = b;
            fa = fb;
            b = low + kGolden * (high - low);
            fb = f(b);
        }
    }
    return 0.5 * (low + high);
}

double zero_between(const std::function<double(double)>& f, double low, double high, double tolerance_days)
{
    if (high < low) {
        std::swap(low, high);
    }
    const bool low_negative = f(low) < 0;
    while (high - low > tolerance_days) {
        const double middle = 0.5 * (low + high);
        ((f(middle) < 0) == low_negative ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

}  // namespace velnor
