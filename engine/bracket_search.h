#pragma once

#include <functional>

namespace velnor {

// The two searches the eclipses and the sky's windows need on a smooth
// function of time (MJD): where it is least, and where it crosses zero.

// The instant in [low, high] where `f` is least, to `tolerance_days`,
// by golden sections; `f` is taken to have one minimum there.
double minimum_between(const std::function<double(double)>& f, double low, double high, double tolerance_days);

// The instant between `low` and `high` (either first) where `f` changes
// sign, to `tolerance_days`, by bisection; `f` must differ in sign at the
// two ends.
double zero_between(const std::function<double(double)>& f, double low, double high, double tolerance_days);

}  // namespace velnor
