#include "core/reports/periodtotals.h"

#include "core/common/stockcode.h"
#include "core/db/connection.h"

namespace stokdepo::reports {

namespace {

// FIYAT of a grouped row: the average price of its lines, weighted by quantity.
const char *const kAveragePrice = "CASE WHEN SUM(H.ADET) <> 0 THEN SUM(H.TUTAR) / SUM(H.ADET) ELSE 0 END AS FIYAT";

Dataset read(const Connection &books, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = books.exec(sql, values);
    Dataset rows = datasetFromQuery(QStringLiteral("QSTOKTOP"), query);
    // TASINIRKODU: the stock code dotted by level, as the printed forms show it.
    const int code = rows.fieldIndex(QStringLiteral("STOKKODU"));
    rows.fields << QStringLiteral("TASINIRKODU");
    for (DataRow &row : rows.rows)
        row.values << QVariant(dottedStockCode(row.values.value(code).toString()));
    return rows;
}

} // namespace

Dataset movementTotals(const Connection &books, const Period &period, const QString &direction, const QString &depot)
{
    QString sql = QStringLiteral("SELECT H.STOKKODU, H.CKODU AS CARIKODU, H.GDEPO, H.CDEPO, SUM(H.ADET) AS ADET, %1, "
                                 "SUM(H.TUTAR) AS TUTAR, H.DURUM, H.TARIH, S.STOKADI "
                                 "FROM STOKHAREKET H LEFT JOIN STOK S ON S.STOKKODU = H.STOKKODU WHERE H.TARIH BETWEEN ? AND ?")
                      .arg(QLatin1String(kAveragePrice));
    QVariantList values{period.first(), period.last()};
    if (!direction.isEmpty()) {
        sql += QStringLiteral(" AND H.DURUM = ?");
        values << direction;
    }
    if (!depot.isEmpty()) {
        sql += QStringLiteral(" AND (H.GDEPO = ? OR H.CDEPO = ?)");
        values << depot << depot;
    }
    sql += QStringLiteral(" GROUP BY H.STOKKODU, H.DURUM, H.TARIH, H.CKODU, H.GDEPO, H.CDEPO, S.STOKADI "
                          "ORDER BY H.STOKKODU, H.TARIH, H.DURUM, H.CKODU, H.GDEPO, H.CDEPO");
    return read(books, sql, values);
}

Dataset inOutRemaining(const Connection &books, const Period &period, const QString &depot)
{
    // One pass per side over the period's lines, summed per depot and stock before anything is
    // joined: a join on "receiving or issuing depot" would read the lines once per depot.
    const QString side = QStringLiteral("SELECT %1 AS DEPOKODU, STOKKODU, %2 FROM STOKHAREKET "
                                        "WHERE TARIH BETWEEN ? AND ? AND %1 IS NOT NULL AND %1 <> ''%3");
    const auto depotTest = [&](const QString &column) { return depot.isEmpty() ? QString() : QStringLiteral(" AND %1 = ?").arg(column); };
    const QString in = side.arg(QStringLiteral("GDEPO"), QStringLiteral("ADET AS GA, TUTAR AS GT, 0.0 AS CA, 0.0 AS CT"),
                                depotTest(QStringLiteral("GDEPO")));
    const QString out = side.arg(QStringLiteral("CDEPO"), QStringLiteral("0.0, 0.0, ADET, TUTAR"), depotTest(QStringLiteral("CDEPO")));
    QVariantList values{period.first(), period.last()};
    if (!depot.isEmpty())
        values << depot;
    const QVariantList oneSide = values;
    values += oneSide;

    // Over the whole book every depot shows, with or without movements.
    const bool everyDepot = period.isWhole();
    QString sql = QStringLiteral("SELECT D.ADI AS DEPOADI, D.KODU AS \"DEPOKODU\", X.STOKKODU, ST.SFIYAT, ST.MUHASEBEKODU, ST.STOKADI, "
                                 "COALESCE(X.GIRENADET, 0) AS \"GIRENADET\", COALESCE(X.GIRENTUTAR, 0) AS \"GIRENTUTAR\", "
                                 "COALESCE(X.CIKANADET, 0) AS \"CIKANADET\", COALESCE(X.CIKANTUTAR, 0) AS \"CIKANTUTAR\", "
                                 "COALESCE(X.GIRENADET, 0) - COALESCE(X.CIKANADET, 0) AS \"KALANADET\", "
                                 "(COALESCE(X.GIRENADET, 0) - COALESCE(X.CIKANADET, 0)) * COALESCE(ST.SFIYAT, 0) AS \"KALANTUTAR\" "
                                 "FROM DEPO D %1 JOIN (SELECT DEPOKODU, STOKKODU, SUM(GA) AS GIRENADET, SUM(GT) AS GIRENTUTAR, "
                                 "SUM(CA) AS CIKANADET, SUM(CT) AS CIKANTUTAR FROM (%2 UNION ALL %3) U GROUP BY DEPOKODU, STOKKODU) X "
                                 "ON X.DEPOKODU = D.KODU LEFT JOIN STOK ST ON ST.STOKKODU = X.STOKKODU")
                      .arg(everyDepot ? QStringLiteral("LEFT") : QStringLiteral("INNER"), in, out);
    if (!depot.isEmpty()) {
        sql += QStringLiteral(" WHERE D.KODU = ?");
        values << depot;
    }
    sql += QStringLiteral(" ORDER BY D.KODU, X.STOKKODU");
    return read(books, sql, values);
}

Dataset issueTotals(const Connection &books, const Period &period, const QString &depot)
{
    QString sql = QStringLiteral("SELECT H.STOKKODU, H.CDEPO, SUM(H.ADET) AS ADET, %1, SUM(H.TUTAR) AS TUTAR, MAX(S.STOKADI) AS STOKADI "
                                 "FROM STOKHAREKET H LEFT JOIN STOK S ON S.STOKKODU = H.STOKKODU "
                                 "WHERE H.DURUM = 'CIKIS' AND H.TARIH BETWEEN ? AND ?")
                      .arg(QLatin1String(kAveragePrice));
    QVariantList values{period.first(), period.last()};
    if (!depot.isEmpty()) {
        sql += QStringLiteral(" AND H.CDEPO = ?");
        values << depot;
    }
    sql += QStringLiteral(" GROUP BY H.STOKKODU, H.CDEPO ORDER BY H.STOKKODU, H.CDEPO");
    return read(books, sql, values);
}

Dataset receiptTotals(const Connection &books, const Period &period, const QString &depot)
{
    QString sql = QStringLiteral("SELECT H.STOKKODU, MAX(S.STOKADI) AS STOKADI, H.CKODU AS CARIKODU, H.GDEPO, SUM(H.ADET) AS ADET, %1, "
                                 "SUM(H.TUTAR) AS TUTAR FROM STOKHAREKET H LEFT JOIN STOK S ON S.STOKKODU = H.STOKKODU "
                                 "WHERE H.DURUM = 'GIRIS' AND H.TARIH BETWEEN ? AND ?")
                      .arg(QLatin1String(kAveragePrice));
    QVariantList values{period.first(), period.last()};
    if (!depot.isEmpty()) {
        sql += QStringLiteral(" AND H.GDEPO = ?");
        values << depot;
    }
    sql += QStringLiteral(" GROUP BY H.STOKKODU, H.CKODU, H.GDEPO ORDER BY H.STOKKODU, H.CKODU, H.GDEPO");
    return read(books, sql, values);
}

QString periodText(const Period &period)
{
    const auto day = [](const QDate &date) { return date.isValid() ? QStringLiteral("'%1'").arg(date.toString(QStringLiteral("dd.MM.yyyy"))) : QString(); };
    return QStringLiteral("%1 %2").arg(day(period.from), day(period.to)).trimmed();
}

} // namespace stokdepo::reports
