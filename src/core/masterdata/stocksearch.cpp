/*
 * Builds and runs the stock-card searches. pattern turns the typed text into a bound LIKE prefix,
 * sql picks the statement for the field from the connection's dialect, and find combines them.
 * find folds the pattern for SQLite name searches and caps every search but the full list at
 * kMatchLimit.
 */
#include "core/masterdata/stocksearch.h"

#include "core/db/connection.h"

#include <QLocale>
#include <QSqlQuery>

namespace stokdepo {

namespace {

const QString kColumns = QStringLiteral("SELECT STOKKODU, STOKADI, KDVORAN, BIRIM, BARKOD FROM STOK");

} // namespace

QString StockSearch::pattern(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled before underscores are escaped, so the escape added for "_" is not
    // doubled again: "a_b" becomes "a\_b%". A typed "%" is left as it is and stays a wildcard.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}

QString StockSearch::sql(const Connection &books, StockSearchField field)
{
    const Dialect &dialect = books.dialect();
    switch (field) {
    case StockSearchField::Name:
        // SQLite: the pattern comes folded already (see find), so the fold runs once per row, not twice.
        return kColumns + QStringLiteral(" WHERE ") +
            (dialect.isSqlite() ? QStringLiteral("%1(STOKADI) LIKE ?").arg(QLatin1String(kTurkishLower))
                                : dialect.likeInsensitive(QStringLiteral("STOKADI"), QStringLiteral("?"))) +
            QStringLiteral(" ESCAPE '\\' ORDER BY ") + dialect.orderText(QStringLiteral("STOKADI")) + QStringLiteral(", STOKKODU");
    // Codes and barcodes are compared as stored, with the same ESCAPE so pattern's escapes hold.
    case StockSearchField::Code: return kColumns + QStringLiteral(" WHERE STOKKODU LIKE ? ESCAPE '\\' ORDER BY STOKKODU");
    case StockSearchField::Barcode: return kColumns + QStringLiteral(" WHERE BARKOD LIKE ? ESCAPE '\\' ORDER BY BARKOD, STOKKODU");
    case StockSearchField::All: break;
    }
    return kColumns + QStringLiteral(" ORDER BY MUHASEBEKODU, STOKKODU");
}

std::vector<StockSearchRow> StockSearch::find(StockSearchField field, const QString &text) const
{
    // An empty text lists every card whatever the field, with no bound value and no limit.
    const StockSearchField used = text.isEmpty() ? StockSearchField::All : field;
    QVariantList values;
    if (used == StockSearchField::Name && m_books.dialect().isSqlite())
        values << QLocale(QLocale::Turkish, QLocale::Turkey).toLower(pattern(text));
    else if (used != StockSearchField::All)
        values << pattern(text);
    const QString statement = sql(m_books, used);
    QSqlQuery rows = m_books.exec(used == StockSearchField::All ? statement : m_books.dialect().limit(statement, kMatchLimit), values);
    std::vector<StockSearchRow> found;
    while (rows.next())
        found.push_back({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toDouble(), rows.value(3).toString(),
                         rows.value(4).toString()});
    return found;
}

} // namespace stokdepo
