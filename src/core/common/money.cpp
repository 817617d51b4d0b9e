#include "core/common/money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

double roundDecimal(double value, int places)
{
    if (!std::isfinite(value) || places < 0 || places > 9)
        return value;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale = kPowers[places];
    // Well away from a half, the double and the decimal it stands for round alike: no need to write
    // the decimal out. (Below 1e9 the two differ by far less than the margin.)
    const double scaled = std::fabs(value) * scale;
    if (scaled < 1e9) {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-5)
            return std::copysign((fraction > 0.5 ? whole + 1.0 : whole) / scale, value) + 0.0;
    }
    // The 15 significant digits a double converts to NUMERIC with: d.dddddddddddddde±x.
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    char digits[15];
    digits[0] = text[0];
    std::copy(text + 2, text + 16, digits + 1);
    const int exponent = std::atoi(text + 17);
    const int kept = exponent + 1 + places; // digits before the cut
    if (kept >= 15) // nothing to cut: the decimal itself
        return std::copysign(std::strtod(text, nullptr), value);
    if (kept < 0)
        return 0.0;
    // The kept digits as a whole number, one up when the first cut digit is 5 or more; exact below
    // 10^15, and one division by a power of ten gives the double nearest the rounded decimal.
    double whole = 0.0;
    for (int i = 0; i < kept; ++i)
        whole = whole * 10.0 + (digits[i] - '0');
    if (digits[kept] >= '5')
        whole += 1.0;
    return std::copysign(whole / scale, value) + 0.0;
}

double lineAmount(double quantity, double price) { return roundToKurus(quantity * price); }

double vatOf(double amount, double ratePercent) { return roundToKurus(amount * ratePercent / 100.0); }

} // namespace stokdepo
