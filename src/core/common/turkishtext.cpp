/*
 * Reads typed numbers with Qt's Turkish locale, falling back to the C locale, and reads dates by
 * trying three formats in turn, where the first valid date wins.
 */
#include "core/common/turkishtext.h"

#include <QLocale>

namespace stokdepo {

std::optional<double> parseTurkishNumber(const QString &text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = turkish.toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QDate parseTurkishDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const QString &format : {QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("d.M.yy")}) {
        QDate date = QDate::fromString(trimmed, format);
        if (date.isValid()) {
            // QDate reads a two-digit year in the 1900s, so only dates from the yy format move a
            // century on when before 1950: "5.3.26" gives 2026, while 1975 stays.
            if (format.endsWith(QLatin1String(".yy")) && date.year() < 1950)
                date = date.addYears(100);
            return date;
        }
    }
    return QDate();
}

} // namespace stokdepo
