#include "core/reports/periodtotals.h"

#include "core/common/stockcode.h"
#include "core/db/connection.h"
#include "core/db/rowcursor.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

#include <vector>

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
    // One pass per side over the period's lines, summed per depot and stock; the names and prices of
    // depots and cards are looked up here, not joined: a join on "receiving or issuing depot" reads
    // the lines once per depot, and the planners misjudge the size of the sums and join the cards
    // row by row.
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

    // On PostgreSQL the sums are put in order here, by the places of their depot and card in the
    // server's own order of the few depots and cards: sorting every sum by its texts under the
    // database's collation cost more than summing. A stock code without a card has no place; then
    // the server orders the sums after all. SQLite groups by sorting, in the wanted order already.
    const bool ordersHere = books.dialect().isPostgres();
    QMap<QString, QString> depots; // code -> name, in code order
    QHash<QString, int> depotPlaces;
    {
        QSqlQuery q = books.exec(depot.isEmpty() ? QStringLiteral("SELECT KODU, ADI FROM DEPO ORDER BY KODU")
                                                 : QStringLiteral("SELECT KODU, ADI FROM DEPO WHERE KODU = ?"),
                                 depot.isEmpty() ? QVariantList{} : QVariantList{depot});
        while (q.next()) {
            depotPlaces.insert(q.value(0).toString(), int(depotPlaces.size()));
            depots.insert(q.value(0).toString(), q.value(1).toString());
        }
    }
    struct Card {
        QVariant lastPrice;
        QVariant account;
        QVariant name;
        QVariant dotted;
        int place = 0;
    };
    QHash<QString, Card> cards;
    {
        RowCursor q(books, QStringLiteral("SELECT STOKKODU, SFIYAT, MUHASEBEKODU, STOKADI FROM STOK ORDER BY STOKKODU"));
        while (q.next()) {
            const QString code = q.text(0);
            cards.insert(code, {q.isNull(1) ? QVariant(QMetaType::fromType<double>()) : QVariant(q.real(1)),
                                q.isNull(2) ? QVariant(QMetaType::fromType<QString>()) : QVariant(q.text(2)),
                                q.isNull(3) ? QVariant(QMetaType::fromType<QString>()) : QVariant(q.text(3)),
                                QVariant(dottedStockCode(code)), int(cards.size())});
        }
    }

    Dataset rows;
    rows.name = QStringLiteral("QSTOKTOP");
    rows.fields =
        QStringList{QStringLiteral("DEPOADI"),      QStringLiteral("DEPOKODU"),   QStringLiteral("STOKKODU"),  QStringLiteral("SFIYAT"),
                    QStringLiteral("MUHASEBEKODU"), QStringLiteral("STOKADI"),    QStringLiteral("GIRENADET"), QStringLiteral("GIRENTUTAR"),
                    QStringLiteral("CIKANADET"),    QStringLiteral("CIKANTUTAR"), QStringLiteral("KALANADET"), QStringLiteral("KALANTUTAR"),
                    QStringLiteral("TASINIRKODU")};
    const QString sumsSql = QStringLiteral("SELECT DEPOKODU, STOKKODU, SUM(GA), SUM(GT), SUM(CA), SUM(CT) FROM (%1 UNION ALL %2) U "
                                           "GROUP BY DEPOKODU, STOKKODU")
                                .arg(in, out);
    const QString orderedSql = sumsSql + QStringLiteral(" ORDER BY DEPOKODU, STOKKODU");
    std::vector<std::pair<qint64, std::size_t>> places; // (depot place, card place) -> row
    bool placed = true;
    // Reads the sums of `sql`; while `placing`, gives up at a code without a card (`placed` false).
    const auto readSums = [&](const QString &sql, bool placing) {
        RowCursor sums(books, sql, values);
        while (sums.next()) {
            const QString code = sums.text(0);
            const auto known = depots.constFind(code);
            if (known == depots.constEnd()) // a depot the books do not define
                continue;
            const QString stock = sums.text(1);
            const auto card = cards.constFind(stock);
            const double inQty = sums.real(2), inAmount = sums.real(3);
            const double outQty = sums.real(4), outAmount = sums.real(5);
            if (card == cards.constEnd()) {
                placed = false;
                if (placing)
                    return;
                rows.addRow({known.value(), code, stock, QVariant(), QVariant(), QVariant(), inQty, inAmount, outQty, outAmount,
                             inQty - outQty, (inQty - outQty) * 0.0, dottedStockCode(stock)});
                continue;
            }
            if (placing)
                places.emplace_back(qint64(depotPlaces.value(code)) << 32 | card->place, rows.rows.size());
            QVector<QVariant> row(13);
            row[0] = known.value();
            row[1] = code;
            row[2] = stock;
            row[3] = card->lastPrice;
            row[4] = card->account;
            row[5] = card->name;
            row[6] = inQty;
            row[7] = inAmount;
            row[8] = outQty;
            row[9] = outAmount;
            row[10] = inQty - outQty;
            row[11] = (inQty - outQty) * card->lastPrice.toDouble();
            row[12] = card->dotted;
            rows.rows.push_back(DataRow{std::move(row), {}});
        }
    };
    readSums(ordersHere ? sumsSql : orderedSql, ordersHere);
    if (ordersHere && !placed) { // a stock code without a card: the server orders
        rows.rows.clear();
        places.clear();
        readSums(orderedSql, false);
    } else if (ordersHere) {
        std::sort(places.begin(), places.end());
        std::vector<DataRow> ordered;
        ordered.reserve(rows.rows.size());
        for (const auto &place : places)
            ordered.push_back(std::move(rows.rows[place.second]));
        rows.rows = std::move(ordered);
    }
    // Over the whole book every depot shows, a depot without movements as one row with no stock,
    // in its place by code.
    if (period.isWhole()) {
        QSet<QString> moved;
        for (const DataRow &row : rows.rows)
            moved.insert(row.values[1].toString());
        const QVariant noText(QMetaType::fromType<QString>());
        const QVariant noNumber(QMetaType::fromType<double>());
        bool added = false;
        for (auto it = depots.constBegin(); it != depots.constEnd(); ++it)
            if (!moved.contains(it.key())) {
                rows.addRow({it.value(), it.key(), noText, noNumber, noText, noText, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, QString()});
                added = true;
            }
        if (added)
            std::stable_sort(rows.rows.begin(), rows.rows.end(),
                             [](const DataRow &a, const DataRow &b) { return a.values[1].toString() < b.values[1].toString(); });
    }
    return rows;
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
    const auto day = [](const QDate &date) {
        return date.isValid() ? QStringLiteral("'%1'").arg(date.toString(QStringLiteral("dd.MM.yyyy"))) : QString();
    };
    return QStringLiteral("%1 %2").arg(day(period.from), day(period.to)).trimmed();
}

} // namespace stokdepo::reports
