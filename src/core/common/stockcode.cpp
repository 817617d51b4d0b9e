/*
 * Converts stock codes between the stored all-digit form and the dotted form shown to users;
 * storing a dotted all-digit code gives back its digits.
 */
#include "core/common/stockcode.h"

namespace stokdepo {

QString storedStockCode(const QString &code)
{
    QString digits;
    digits.reserve(code.size());
    for (const QChar c : code)
        if (c != QLatin1Char('.') && !c.isSpace())
            digits.append(c);
    return digits;
}

QString dottedStockCode(const QString &storedCode)
{
    for (const QChar c : storedCode)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return storedCode;
    QString dotted = storedCode.left(3);
    for (qsizetype at = 3; at < storedCode.size(); at += 2)
        dotted.append(QLatin1Char('.')).append(storedCode.mid(at, 2));
    return dotted;
}

} // namespace stokdepo
