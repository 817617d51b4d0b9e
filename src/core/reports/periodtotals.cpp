/*
 * Builds the QSTOKTOP rows of the four totals reports. Three of them are single grouped statements
 * over the period's movement lines, with an optional depot condition; each passes through read,
 * which names the dataset and appends the dotted stock code. inOutRemaining instead reads the
 * lines once and sums them in memory per depot and card place. It then orders those sums by depot
 * and stock code and builds the rows from the depot and card directories. periodText words a
 * period for the printed selection.
 */
#include "core/reports/periodtotals.h"

#include "core/common/stockcode.h"
#include "core/db/connection.h"
#include "core/db/rowcursor.h"
#include "core/reports/directories.h"


#include <algorithm>
#include <numeric>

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
    // Appended after the statement's own columns, with one value per row.
    rows.fields << QStringLiteral("TASINIRKODU");
    for (DataRow &row : rows.rows)
        row.values << QVariant(dottedStockCode(row.values.value(code).toString()));
    return rows;
}

} // namespace

Dataset movementTotals(const Connection &books, const Period &period, const QString &direction, const QString &depot)
{
    // FIYAT is the quantity-weighted average: lines of 2 for 20 and 3 for 45 give 65 / 5 = 13, and
    // a group whose quantities sum to 0 gets 0 rather than a division by zero. Lines merge only
    // when stock, direction, date, current account, both depots and name all match.
    QString sql = QStringLiteral("SELECT H.STOKKODU, H.CKODU AS CARIKODU, H.GDEPO, H.CDEPO, SUM(H.ADET) AS ADET, %1, "
                                 "SUM(H.TUTAR) AS TUTAR, H.DURUM, H.TARIH, S.STOKADI "
                                 "FROM STOKHAREKET H LEFT JOIN STOK S ON S.STOKKODU = H.STOKKODU WHERE H.TARIH BETWEEN ? AND ?")
                      .arg(QLatin1String(kAveragePrice));
    // Values follow the placeholders in the order the conditions are appended: the period, then
    // the direction, then the depot twice.
    QVariantList values{period.first(), period.last()};
    if (!direction.isEmpty()) {
        sql += QStringLiteral(" AND H.DURUM = ?");
        values << direction;
    }
    if (!depot.isEmpty()) {
        // A depot matches on either side, so a transfer shows for both of its depots.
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
    // Places of the depot and card in their directories, used to look up names and codes when the
    // rows are built.
    int depot = 0;
    int stock = 0;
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
    DepotDirectory depots(books, depot);
    CardDirectory cards(books, QStringLiteral("STOKKODU"));
    QString sql = QStringLiteral("SELECT GDEPO, CDEPO, STOKKODU, ADET, TUTAR FROM STOKHAREKET WHERE TARIH BETWEEN ? AND ?");
    QVariantList values{period.first(), period.last()};
    if (!depot.isEmpty()) {
        sql += QStringLiteral(" AND (GDEPO = ? OR CDEPO = ?)");
        values << depot << depot;
    }
    DepotCardSums<InOut> sums;
    // A depot the books do not define, or an empty code, is left out.
    const auto placeOf = [&](const RowCursor &line, int column) { return line.utf8(column).isEmpty() ? -1 : depots.placeOf(line, column); };
    {
        RowCursor lines(books, sql, values);
        while (lines.next()) {
            // GDEPO is the receiving side and CDEPO the issuing side: a receipt from outside has
            // only GDEPO, an issue leaving the books only CDEPO, a transfer both.
            const int into = placeOf(lines, 0);
            const int outOf = placeOf(lines, 1);
            // A line with neither depot known is skipped before its card is looked up.
            if (into < 0 && outOf < 0)
                continue;
            const int card = cards.cardOf(lines, 2);
            const double quantity = lines.real(3);
            const double amount = lines.real(4);
            // The two sides are counted independently, so one transfer line adds its quantity and
            // amount to two sums.
            if (into >= 0) {
                InOut &sum = sums.of(into, card);
                sum.inQuantity += quantity;
                sum.inAmount += amount;
            }
            if (outOf >= 0) {
                InOut &sum = sums.of(outOf, card);
                sum.outQuantity += quantity;
                sum.outAmount += amount;
            }
        }
    }

    // By depot, then stock code: the places the books gave the depots and cards, or when the lines
    // bring codes no card has, the bytes of every code (see CardDirectory::placesByCode).
    std::vector<int> cardPlaces(std::size_t(cards.count()));
    // With only the books' cards, a card's place is its own index; cards added for codes the lines
    // brought need places worked out by code.
    if (cards.count() > cards.fromBooks())
        cardPlaces = cards.placesByCode(books.dialect().isSqlite());
    else
        std::iota(cardPlaces.begin(), cardPlaces.end(), 0);
    std::vector<std::pair<std::pair<int, int>, std::uint32_t>> order;
    const std::vector<InOut> &summed = sums.all();
    order.reserve(summed.size());
    // Sorted by depot place, then card place, with the sum's index as the last key so that equal
    // keys keep a fixed order: (depot 0, card 5) comes before (depot 1, card 0).
    for (std::uint32_t k = 0; k < std::uint32_t(summed.size()); ++k)
        order.push_back({{summed[k].depot, cardPlaces[std::size_t(summed[k].stock)]}, k});
    std::sort(order.begin(), order.end());

    Dataset rows;
    rows.name = QStringLiteral("QSTOKTOP");
    // Thirteen fields, in the order rowValues receives them below.
    rows.fields =
        QStringList{QStringLiteral("DEPOADI"),      QStringLiteral("DEPOKODU"),   QStringLiteral("STOKKODU"),  QStringLiteral("SFIYAT"),
                    QStringLiteral("MUHASEBEKODU"), QStringLiteral("STOKADI"),    QStringLiteral("GIRENADET"), QStringLiteral("GIRENTUTAR"),
                    QStringLiteral("CIKANADET"),    QStringLiteral("CIKANTUTAR"), QStringLiteral("KALANADET"), QStringLiteral("KALANTUTAR"),
                    QStringLiteral("TASINIRKODU")};
    std::vector<QVariant> dotted(std::size_t(cards.count())); // TASINIRKODU, once per card
    for (int c = 0; c < cards.count(); ++c)
        dotted[std::size_t(c)] = dottedStockCode(cards[c].code.toString());
    fillRows(rows.rows, order.size(), [&](std::size_t i) {
        const InOut &sum = summed[order[i].second];
        const DepotEntry &at = depots[sum.depot];
        const CardEntry &card = cards[sum.stock];
        // KALANTUTAR values the remaining quantity at the card's last price, not from the in and
        // out amounts: in 10, out 4 at price 2.5 gives KALANADET 6 and KALANTUTAR 15.
        const double remaining = sum.inQuantity - sum.outQuantity;
        return rowValues(at.name, at.code, card.code, card.lastPrice, card.account, card.name, sum.inQuantity, sum.inAmount,
                         sum.outQuantity, sum.outAmount, remaining, remaining * card.lastPrice.toDouble(), dotted[std::size_t(sum.stock)]);
    });
    // Over the whole book every depot shows, a depot without movements as one row with no stock,
    // in its place by code.
    if (period.isWhole()) {
        const std::vector<bool> moved = sums.held(depots.count());
        // Typed null values leave the stock columns of a depot without movements empty, with 0 in
        // each sum.
        const QVariant noText(QMetaType::fromType<QString>());
        const QVariant noNumber(QMetaType::fromType<double>());
        bool added = false;
        for (int place = 0; place < depots.count(); ++place)
            if (!moved[std::size_t(place)]) {
                rows.addRow({depots[place].name, depots[place].code.toString(), noText, noNumber, noText, noText, 0.0, 0.0, 0.0, 0.0,
                             0.0, 0.0, QString()});
                added = true;
            }
        // A re-sort is needed only when rows were added; sorting stably by the DEPOKODU text
        // places each empty depot among the others and keeps each depot's stocks in code order.
        if (added)
            std::stable_sort(rows.rows.begin(), rows.rows.end(),
                             [](const DataRow &a, const DataRow &b) { return a.values[1].toString() < b.values[1].toString(); });
    }
    return rows;
}

Dataset issueTotals(const Connection &books, const Period &period, const QString &depot)
{
    // MAX picks one name per stock, since STOKADI is not grouped; rows are per stock and issuing
    // depot.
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
    // Rows are per stock, current account and receiving depot.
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
    // Quoted dd.MM.yyyy dates separated by a space; an invalid date drops out and the rest is
    // trimmed.
    return QStringLiteral("%1 %2").arg(day(period.from), day(period.to)).trimmed();
}

} // namespace stokdepo::reports
