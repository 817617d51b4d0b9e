#include "gui/widgets/displayformat.h"

#include "core/common/turkishtext.h"

#include "core/reports/turkishformat.h"

namespace stokdepo {

const QLocale &turkishLocale()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// The same conventions as the printed documents.
QString formatMoney(double value) { return reports::formatAmount(value); }
QString formatQuantity(double value) { return reports::formatQuantity(value); }
QString formatDate(const QDate &date) { return reports::formatDate(date); }

QString formatStoredNumber(double value) { return turkishLocale().toString(value, 'f', QLocale::FloatingPointShortest); }

double parseNumber(const QString &text, bool *ok)
{
    const std::optional<double> value = parseTurkishNumber(text);
    if (ok)
        *ok = value.has_value();
    return value.value_or(0.0);
}

QDate parseDate(const QString &text) { return parseTurkishDate(text); }

QString foldTurkish(const QString &text)
{
    // Per character, which is what Turkish needs (I -> ı, İ -> i) and many times faster than a
    // locale-aware pass; grids fold every value of a column once.
    QString folded(text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            *out++ = u == u'I' ? QChar(u'ı') : (u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 32)) : c);
        else
            *out++ = u == u'İ' ? QChar(u'i') : c.toLower();
    }
    return folded;
}

} // namespace stokdepo
