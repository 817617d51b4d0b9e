/*
 * Steps a code to the next one of the same length: the text is reversed so the carry walks from
 * the last character toward the first, then reversed back.
 */
#include "core/common/codes.h"

#include <algorithm>

namespace stokdepo {

QString ReverseText(const QString &text)
{
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString NextNumber(const QString &number)
{
    QString r = ReverseText(number);
    // '9' and 'Z' wrap and carry on; any other character steps up and ends the walk, so "A9Z"
    // becomes "B0A".
    for (QChar &c : r) {
        if (c == QLatin1Char('9')) {
            c = QLatin1Char('0');
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('8')) {
            c = QChar(c.unicode() + 1);
            break;
        } else if (c == QLatin1Char('Z')) {
            c = QLatin1Char('A');
        } else {
            c = QChar(c.unicode() + 1);
            break;
        }
    }
    return ReverseText(r);
}

} // namespace stokdepo
