#pragma once

// Money is kept to the kuruş: every amount that is stored or printed is rounded here, so that the
// printed columns add up to the printed totals.
namespace stokdepo {

// `value` rounded to two decimals, halves away from zero (2,345 -> 2,35; -2,345 -> -2,35). A value a
// hair below a half because of binary fractions (1,005 is 1,00499999...) counts as the half it
// stands for.
double roundToKurus(double value);

// `value` rounded to `places` decimals as PostgreSQL's ROUND(CAST(value AS NUMERIC), places) rounds
// it: the decimal the double stands for (its 15 significant digits), halves away from zero
// (2,0005 -> 2,001 although the double is 2,000499999...).
double roundDecimal(double value, int places);

// A line's amount: quantity x price, rounded to the kuruş.
double lineAmount(double quantity, double price);
// The VAT of a rounded amount at `ratePercent`, rounded to the kuruş.
double vatOf(double amount, double ratePercent);

} // namespace stokdepo
