#include "core/reports/periodtotals.h"

#include "core/common/codeindex.h"
#include "core/common/stockcode.h"
#include "core/db/connection.h"
#include "core/db/rowcursor.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <numeric>

#include <string>
#include <unordered_map>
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

namespace {

// What one depot received and issued of one stock in the period.
struct InOut {
    int depot;
    int stock;
    double inQuantity = 0.0;
    double inAmount = 0.0;
    double outQuantity = 0.0;
    double outAmount = 0.0;
};

} // namespace

Dataset inOutRemaining(const Connection &books, const Period &period, const QString &depot)
{
    // The period's lines are read once and summed here per depot and stock, a transfer into one
    // depot and out of the other: grouping them in the statement made the engine sort every line
    // (twice for a transfer) by its texts, which cost several times the reading.
    QMap<QString, QString> depots; // code -> name, in code order
    struct Depot {
        QVariant code;
        QVariant name;
    };
    std::vector<Depot> depotList; // by place in the books' own order
    std::unordered_map<std::string, int> depotPlaces;
    {
        QSqlQuery q = books.exec(depot.isEmpty() ? QStringLiteral("SELECT KODU, ADI FROM DEPO ORDER BY KODU")
                                                 : QStringLiteral("SELECT KODU, ADI FROM DEPO WHERE KODU = ?"),
                                 depot.isEmpty() ? QVariantList{} : QVariantList{depot});
        while (q.next()) {
            const QString code = q.value(0).toString();
            if (!code.isEmpty() && depotPlaces.emplace(code.toStdString(), int(depotList.size())).second)
                depotList.push_back({code, q.value(1).toString()});
            depots.insert(code, q.value(1).toString());
        }
    }
    // Cards in stock code order; a code only the lines know becomes a card without name or price
    // (a line without a stock code, one with an empty code).
    struct Card {
        QVariant code;
        QVariant lastPrice;
        QVariant account;
        QVariant name;
        QVariant dotted;
        bool known = true;
        bool noCode = false;
    };
    std::vector<Card> cards;
    CodeIndex cardOf(std::size_t(std::max<qint64>(0, books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toLongLong())));
    {
        RowCursor q(books, QStringLiteral("SELECT STOKKODU, SFIYAT, MUHASEBEKODU, STOKADI FROM STOK ORDER BY STOKKODU"));
        while (q.next()) {
            if (cardOf.find(codeView(q.utf8(0))) >= 0)
                continue;
            const QString code = q.text(0);
            cardOf.insert(codeView(q.utf8(0)), int(cards.size()));
            cards.push_back({code, q.isNull(1) ? QVariant(QMetaType::fromType<double>()) : QVariant(q.real(1)),
                             q.isNull(2) ? QVariant(QMetaType::fromType<QString>()) : QVariant(q.text(2)),
                             q.isNull(3) ? QVariant(QMetaType::fromType<QString>()) : QVariant(q.text(3)),
                             QVariant(dottedStockCode(code))});
        }
    }
    const std::size_t carded = cards.size();
    int noCode = -1;
    const auto cardFor = [&](RowCursor &line) {
        if (line.isNull(2)) {
            if (noCode < 0) {
                noCode = int(cards.size());
                cards.push_back({QString(), QVariant(), QVariant(), QVariant(), QString(), false, true});
            }
            return noCode;
        }
        const int card = cardOf.find(codeView(line.utf8(2)));
        if (card >= 0)
            return card;
        const QString code = line.text(2);
        cardOf.insert(codeView(line.utf8(2)), int(cards.size()));
        cards.push_back({code, QVariant(), QVariant(), QVariant(), dottedStockCode(code), false});
        return int(cards.size()) - 1;
    };

    QString sql = QStringLiteral("SELECT GDEPO, CDEPO, STOKKODU, ADET, TUTAR FROM STOKHAREKET WHERE TARIH BETWEEN ? AND ?");
    QVariantList values{period.first(), period.last()};
    if (!depot.isEmpty()) {
        sql += QStringLiteral(" AND (GDEPO = ? OR CDEPO = ?)");
        values << depot << depot;
    }
    std::vector<InOut> sums;
    std::unordered_map<quint64, std::uint32_t> sumsOf;
    const auto sumOf = [&](int depotPlace, int card) -> InOut & {
        const auto [at, added] = sumsOf.try_emplace(quint64(quint32(depotPlace)) << 32 | quint32(card), std::uint32_t(sums.size()));
        if (added)
            sums.push_back({depotPlace, card});
        return sums[at->second];
    };
    const auto placeOf = [&](RowCursor &line, int column) {
        if (line.isNull(column))
            return -1;
        const auto found = depotPlaces.find(std::string(codeView(line.utf8(column))));
        return found == depotPlaces.end() ? -1 : found->second; // a depot the books do not define: left out
    };
    {
        RowCursor lines(books, sql, values);
        while (lines.next()) {
            const int into = placeOf(lines, 0);
            const int outOf = placeOf(lines, 1);
            if (into < 0 && outOf < 0)
                continue;
            const int card = cardFor(lines);
            const double quantity = lines.real(3);
            const double amount = lines.real(4);
            if (into >= 0) {
                InOut &sum = sumOf(into, card);
                sum.inQuantity += quantity;
                sum.inAmount += amount;
            }
            if (outOf >= 0) {
                InOut &sum = sumOf(outOf, card);
                sum.outQuantity += quantity;
                sum.outAmount += amount;
            }
        }
    }

    // By depot, then stock code: the places the books gave the depots and cards. A code only the
    // lines know goes by its bytes among the others (on SQLite that is the books' own order; on
    // PostgreSQL it is where a collation puts codes of digits); no code first on SQLite and last
    // on PostgreSQL, where each puts an empty value.
    std::vector<int> cardPlaces(cards.size());
    std::iota(cardPlaces.begin(), cardPlaces.end(), 0);
    if (cards.size() > carded) {
        std::vector<std::pair<QByteArray, int>> byBytes;
        for (int c = 0; c < int(cards.size()); ++c)
            if (c != noCode)
                byBytes.emplace_back(cards[std::size_t(c)].code.toString().toUtf8(), c);
        std::sort(byBytes.begin(), byBytes.end());
        const bool emptyFirst = books.dialect().isSqlite();
        for (int k = 0; k < int(byBytes.size()); ++k)
            cardPlaces[std::size_t(byBytes[std::size_t(k)].second)] = k + (emptyFirst ? 1 : 0);
        if (noCode >= 0)
            cardPlaces[std::size_t(noCode)] = emptyFirst ? 0 : int(byBytes.size());
    }
    std::vector<std::pair<qint64, std::uint32_t>> order;
    order.reserve(sums.size());
    for (std::uint32_t k = 0; k < std::uint32_t(sums.size()); ++k)
        order.emplace_back(qint64(sums[k].depot) << 32 | cardPlaces[std::size_t(sums[k].stock)], k);
    std::sort(order.begin(), order.end());

    Dataset rows;
    rows.name = QStringLiteral("QSTOKTOP");
    rows.fields =
        QStringList{QStringLiteral("DEPOADI"),      QStringLiteral("DEPOKODU"),   QStringLiteral("STOKKODU"),  QStringLiteral("SFIYAT"),
                    QStringLiteral("MUHASEBEKODU"), QStringLiteral("STOKADI"),    QStringLiteral("GIRENADET"), QStringLiteral("GIRENTUTAR"),
                    QStringLiteral("CIKANADET"),    QStringLiteral("CIKANTUTAR"), QStringLiteral("KALANADET"), QStringLiteral("KALANTUTAR"),
                    QStringLiteral("TASINIRKODU")};
    rows.rows.reserve(order.size());
    for (const auto &entry : order) {
        const InOut &sum = sums[entry.second];
        const Depot &at = depotList[std::size_t(sum.depot)];
        const Card &card = cards[std::size_t(sum.stock)];
        const double remaining = sum.inQuantity - sum.outQuantity;
        QVector<QVariant> row(13);
        row[0] = at.name;
        row[1] = at.code;
        row[2] = card.code;
        row[3] = card.lastPrice;
        row[4] = card.account;
        row[5] = card.name;
        row[6] = sum.inQuantity;
        row[7] = sum.inAmount;
        row[8] = sum.outQuantity;
        row[9] = sum.outAmount;
        row[10] = remaining;
        row[11] = remaining * card.lastPrice.toDouble();
        row[12] = card.dotted;
        rows.rows.push_back(DataRow{std::move(row), {}});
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
