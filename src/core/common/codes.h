#pragma once

#include <QString>

// Codes and numbers that count up: voucher numbers, account codes, stock card sequence numbers.
namespace stokdepo {

// The characters of `text` in reverse order.
QString ReverseText(const QString &text);

// The number after `number`, of the same length: the last digit counts up with carry ("0000099" ->
// "0000100"), 'Z' carries to 'A', any other character steps to the next one and stops the carry
// ("A-19" -> "A-20", "2016/9" -> "201600"). All nines roll over to zeros; empty stays empty.
QString NextNumber(const QString &number);

} // namespace stokdepo
