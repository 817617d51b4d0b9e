#include "money.h"

#include <algorithm>
#include <cmath>

namespace stokdepo {

double roundToKurus(double value)
{
    const double kurus = value * 100.0;
    // Lift the value past the binary noise of its last digits before rounding: products such as
    // 29 x 26,15 come out at 758,3499999... and must round as 758,35 does.
    const double noise = std::max(1e-7, std::fabs(kurus) * 1e-13);
    const double rounded = std::round(kurus + std::copysign(noise, kurus));
    return rounded / 100.0 + 0.0; // + 0.0: never a negative zero
}

double lineAmount(double quantity, double price)
{
    return roundToKurus(quantity * price);
}

double vatOf(double amount, double ratePercent)
{
    return roundToKurus(amount * ratePercent / 100.0);
}

} // namespace stokdepo
