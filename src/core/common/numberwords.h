#pragma once

#include <QString>

// Numbers and amounts in Turkish words, as the printed vouchers carry them: words are joined
// without spaces inside a number ("ikiyüzonbeş"), "bin" and "yüz" stand alone for one thousand and
// one hundred, amounts end in " TL" and " KR".
namespace stokdepo {

// Three digits ("215") in words; empty for "000".
QString GroupInWords(const QString &threeDigits);
// The whole number in words; empty for 0 and negative numbers. Only the last 15 digits count.
QString WholeNumberInWords(double value);
// Whole part and, after ", ", the hundredths ("otuzbeş, kırk" for 35,4). The hundredths are rounded
// to the nearest (halves to even), never carried into the whole part.
QString NumberInWords(double value);
// "otuzbeş TL kırk KR"; empty for 0 and negative amounts.
QString AmountInWords(double amount);

} // namespace stokdepo
