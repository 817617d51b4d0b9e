#pragma once

#include <QString>

#include <optional>

namespace stokdepo {

// A calculator's sum: numbers as a clerk types them (parseTurkishNumber), + - * / and parentheses,
// with the usual precedence. Nothing for a malformed expression or a division by zero.
std::optional<double> evaluateArithmetic(const QString &text);

} // namespace stokdepo
