// Numeric limits of the system library.
#pragma once

#include <limits>

/// The largest finite double; callers use it as "no bound yet" when looking for a minimum.
constexpr double QORdoubleMax = std::numeric_limits<double>::max();
