#include "core/common/money.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stokdepo {

double roundToKurus(double value)
{
    const double kurus = value * 100.0;
    // Lift the value past the binary noise of its last digits (a few units in the last place)
    // before rounding: products such as 29 x 26,15 come out at 758,3499999... and must round as
    // 758,35 does.
    const double noise = std::max(1e-9, std::fabs(kurus) * 4 * std::numeric_limits<double>::epsilon());
    const double rounded = std::round(kurus + std::copysign(noise, kurus));
    return rounded / 100.0 + 0.0; // + 0.0: never a negative zero
}

double lineAmount(double quantity, double price) { return roundToKurus(quantity * price); }

double vatOf(double amount, double ratePercent) { return roundToKurus(amount * ratePercent / 100.0); }

} // namespace stokdepo
