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
    static constexpr int kLevelWidths[] = {3, 2, 2};
    QString dotted;
    int at = 0;
    for (const int width : kLevelWidths) {
        if (at >= storedCode.size())
            break;
        if (at > 0)
            dotted.append(QLatin1Char('.'));
        dotted.append(storedCode.mid(at, width));
        at += width;
    }
    if (at < storedCode.size())
        dotted.append(QLatin1Char('.')).append(storedCode.mid(at));
    return dotted;
}

} // namespace stokdepo
