#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace stokdepo {

// Reading what a user types the Turkish way.

// A number typed as "1.234,5", "1234,5" or "12" (dots group thousands in threes, the comma marks the
// decimals), or with a decimal point and no comma ("12.5"). Nothing for empty text, letters, a comma
// in the wrong place or a dot that neither groups thousands nor marks decimals.
std::optional<double> parseTurkishNumber(const QString &text);

// A date typed as "05.03.2026" or "5.3.2026" (day, month, four-digit year), or as "2026-03-05". An
// invalid date for anything else.
QDate parseTurkishDate(const QString &text);

// A calculator's sum: numbers in the form parseTurkishNumber reads, + - * / and parentheses, with the
// usual precedence. Nothing for a malformed expression or a division by zero.
std::optional<double> evaluateArithmetic(const QString &text);

} // namespace stokdepo
