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
// Whole part and, after ", ", the hundredths ("otuzbeş, kırk" for 35,4). The value is first rounded
// to hundredths (halves away from zero), so 12,999 reads "onüç".
QString NumberInWords(double value);
// "otuzbeş TL kırk KR"; empty for 0 and negative amounts. Rounded to the kuruş first, as the printed
// amount is: 252,996 reads "ikiyüzelliüç TL".
QString AmountInWords(double amount);

} // namespace stokdepo
