#include "core/reports/stockvalue.h"

#include "core/common/money.h"
#include "core/db/connection.h"
#include "core/db/rowcursor.h"
#include "core/reports/directories.h"
#include "core/schema/depotstocktotals.h"

#include <algorithm>

namespace stokdepo::reports {

namespace {

// One side's sums per depot and stock: DEPO, STOKKODU, GIREN, CIKAN, FTOPLAM, FSAYI. The receiving
// side (`GDEPO`) sums what came in up to the date (bound first) and every unit price into the
// depot, whatever its date; the issuing side (`CDEPO`) what went out up to the date. `condition`
// narrows the lines (" AND ...").
QString sideSums(bool receiving, const QString &condition = QString())
{
    return receiving ? QStringLiteral("SELECT GDEPO AS DEPO, STOKKODU, SUM(CASE WHEN TARIH <= ? THEN ADET ELSE 0 END) AS GIREN, "
                                      "0 AS CIKAN, SUM(FIYAT) AS FTOPLAM, COUNT(FIYAT) AS FSAYI FROM STOKHAREKET "
                                      "WHERE GDEPO IS NOT NULL%1 GROUP BY GDEPO, STOKKODU")
                           .arg(condition)
                     : QStringLiteral("SELECT CDEPO, STOKKODU, 0, SUM(CASE WHEN TARIH <= ? THEN ADET ELSE 0 END), 0, 0 "
                                      "FROM STOKHAREKET WHERE CDEPO IS NOT NULL%1 GROUP BY CDEPO, STOKKODU")
                           .arg(condition);
}

} // namespace

QString stockValueSelect(const Dialect &dialect)
{
    // Receipts and issues are summed per (depot, stock) in one pass each, then put together: no
    // sub-select per row. Every depot is listed, one without lines once with empty stock columns.
    //
    // On PostgreSQL the rows are ordered by the cards' and depots' places (numbered over the few
    // cards and depots) instead of by their texts: comparing the codes under the database's
    // collation for every pair of rows cost more than building the sums. The order is the same: a
    // card without an account code (or a code without a card) has no place and falls back on the
    // code itself, where the plain order puts it.
    const QString depots = dialect.isPostgres()
        ? QStringLiteral("(SELECT KODU, ADI, ROW_NUMBER() OVER (ORDER BY KODU) AS SIRA FROM DEPO) DEPO")
        : QStringLiteral("DEPO");
    const QString places = dialect.isPostgres()
        ? QStringLiteral(" LEFT JOIN (SELECT STOKKODU AS KOD, ROW_NUMBER() OVER (ORDER BY MUHASEBEKODU, STOKKODU) AS SIRA FROM STOK "
                         "WHERE MUHASEBEKODU IS NOT NULL) SS ON SS.KOD = B.STOKKODU")
        : QString();
    return QStringLiteral("SELECT DEPO.ADI AS DEPOADI, DEPO.KODU AS DEPOKODU, B.STOKKODU, ST.SFIYAT, ST.MUHASEBEKODU, ST.STOKADI, "
                          "COALESCE(B.KALAN, 0) AS KALAN, COALESCE(B.FIYAT, 0) AS FIYAT FROM %3 LEFT JOIN ("
                          "SELECT M.DEPO, M.STOKKODU, %1 AS KALAN, %2 AS FIYAT FROM (%5 UNION ALL %6) M "
                          "GROUP BY M.DEPO, M.STOKKODU) B ON B.DEPO = DEPO.KODU "
                          "LEFT JOIN STOK ST ON ST.STOKKODU = B.STOKKODU%4")
        .arg(dialect.round(QStringLiteral("SUM(M.GIREN) - SUM(M.CIKAN)"), 3),
             dialect.round(QStringLiteral("SUM(M.FTOPLAM) / NULLIF(SUM(M.FSAYI), 0)"), 3), depots, places, sideSums(true),
             sideSums(false));
}

QString stockValueOrder(const Dialect &dialect)
{
    return dialect.isPostgres() ? QStringLiteral("ORDER BY SS.SIRA, CASE WHEN SS.SIRA IS NULL THEN B.STOKKODU END, DEPO.SIRA")
                                : QStringLiteral("ORDER BY ST.MUHASEBEKODU, B.STOKKODU, DEPO.KODU");
}

std::vector<ReportField> stockValueFields()
{
    return {{QStringLiteral("DEPOADI"), FieldType::Text, QStringLiteral("DEPO.ADI")},
            {QStringLiteral("DEPOKODU"), FieldType::Text, QStringLiteral("DEPO.KODU")},
            {QStringLiteral("STOKKODU"), FieldType::Text, QStringLiteral("B.STOKKODU")},
            {QStringLiteral("SFIYAT"), FieldType::Number, QStringLiteral("ST.SFIYAT")},
            {QStringLiteral("MUHASEBEKODU"), FieldType::Text, QStringLiteral("ST.MUHASEBEKODU")},
            {QStringLiteral("STOKADI"), FieldType::Text, QStringLiteral("ST.STOKADI")},
            {QStringLiteral("KALAN"), FieldType::Number, QStringLiteral("COALESCE(B.KALAN, 0)")},
            {QStringLiteral("FIYAT"), FieldType::Number, QStringLiteral("COALESCE(B.FIYAT, 0)")}};
}

namespace {

// The rows of stockValueRows: the two sides' sums read, then put in order.
class StockValueBuilder {
public:
    StockValueBuilder(const Connection &books, const QString &depot, const QString &stock)
        : m_books(books), m_depot(depot), m_stock(stock), m_depots(books, depot),
          m_cards(books, QStringLiteral("MUHASEBEKODU, STOKKODU"), stock)
    {
    }

    Dataset rows(const QString &name, const QDate &date)
    {
        if (keepsDepotStockTotals(m_books)) {
            readTotals(date);
            // Lines without a stock code have no totals of their own.
            readSide(true, date, QStringLiteral(" AND STOKKODU IS NULL"));
            readSide(false, date, QStringLiteral(" AND STOKKODU IS NULL"));
        } else {
            readSide(true, date);
            readSide(false, date);
        }
        Dataset rows;
        rows.name = name;
        for (const ReportField &field : stockValueFields())
            rows.fields << field.name;
        const std::vector<Place> order = ordered();
        const QVariant zero(0.0);
        const QVariant noText(QMetaType::fromType<QString>());
        const QVariant noNumber(QMetaType::fromType<double>());
        fillRows(rows.rows, order.size(), [&](std::size_t i) {
            const Place &place = order[i];
            const DepotEntry &depot = m_depots[place.depot];
            if (place.card < 0)
                return rowValues(depot.name, depot.code, noText, noNumber, noText, noText, zero, zero);
            const CardEntry &card = m_cards[place.card];
            return rowValues(depot.name, depot.code, card.code, card.lastPrice, card.account, card.name, place.balance, place.price);
        });
        return rows;
    }

private:
    struct Sums {
        int depot = 0;
        int stock = 0;
        double in = 0.0;
        double out = 0.0;
        double priceSum = 0.0;
        qint64 priceCount = 0;
    };
    // A row of the list, with what it shows of its pair (read in the pairs' order, before ordering,
    // rather than looked up in the list's order).
    struct Place {
        int depot;
        int card; // -1: a depot without lines
        double balance;
        double price;
    };

    // The chosen depot and stock as conditions on `depotColumns` (one of them must hold the depot)
    // and STOKKODU, after `values`.
    QString narrowed(const QStringList &depotColumns, QVariantList &values) const
    {
        QString condition;
        if (!m_depot.isEmpty()) {
            QStringList either;
            for (const QString &column : depotColumns) {
                either << column + QStringLiteral(" = ?");
                values << m_depot;
            }
            condition += QStringLiteral(" AND (%1)").arg(either.join(QStringLiteral(" OR ")));
        }
        if (!m_stock.isEmpty()) {
            condition += QStringLiteral(" AND STOKKODU = ?");
            values << m_stock;
        }
        return condition;
    }

    // One side's sums, added to the (depot, stock) pairs.
    void readSide(bool receiving, const QDate &date, const QString &only = QString())
    {
        QVariantList values{date};
        const QString condition = narrowed({receiving ? QStringLiteral("GDEPO") : QStringLiteral("CDEPO")}, values) + only;
        RowCursor rows(m_books, sideSums(receiving, condition), values);
        while (rows.next()) {
            const int depot = m_depots.placeOf(rows, 0);
            if (depot < 0) // a depot the books do not define
                continue;
            Sums &pair = m_sums.of(depot, m_cards.cardOf(rows, 1));
            if (receiving) {
                pair.in = rows.real(2);
                pair.priceSum = rows.real(4);
                pair.priceCount = qint64(rows.real(5));
            } else {
                pair.out = rows.real(3);
            }
        }
    }

    // The pairs from the running totals, less what the lines after the date brought or took. The
    // price average is over every date and comes whole (sum / count, as the statement divides).
    void readTotals(const QDate &date)
    {
        QVariantList values;
        const QString condition = narrowed({QStringLiteral("DEPO")}, values);
        RowCursor totals(m_books,
                         QStringLiteral("SELECT DEPO, STOKKODU, GIREN - CIKAN, FTOPLAM / NULLIF(FSAYI, 0) FROM DEPOSTOKTOPLAM "
                                        "WHERE SATIR > 0") + condition,
                         values);
        m_sums.reserve(totals.rowCount());
        while (totals.next()) {
            const int depot = m_depots.placeOf(totals, 0);
            if (depot < 0)
                continue;
            Sums &pair = m_sums.add(depot, m_cards.cardOf(totals, 1)); // one row per pair
            pair.in = totals.real(2);
            if (!totals.isNull(3)) {
                pair.priceSum = totals.real(3);
                pair.priceCount = 1;
            }
        }
        QVariantList later{date};
        const QString laterCondition = narrowed({QStringLiteral("GDEPO"), QStringLiteral("CDEPO")}, later);
        RowCursor lines(m_books,
                        QStringLiteral("SELECT GDEPO, CDEPO, STOKKODU, ADET FROM STOKHAREKET WHERE TARIH > ? AND STOKKODU IS NOT NULL") +
                            laterCondition,
                        later);
        while (lines.next()) {
            const int card = m_cards.cardOf(lines, 2);
            const double quantity = lines.real(3);
            if (const int into = m_depots.placeOf(lines, 0); into >= 0)
                m_sums.of(into, card).in -= quantity;
            if (const int outOf = m_depots.placeOf(lines, 1); outOf >= 0)
                m_sums.of(outOf, card).out -= quantity;
        }
    }

    // The statement's order: cards with an account code by their place in the account plan, the
    // others (and a depot without lines, as no code) by their code where the engine puts empty
    // account codes, first on SQLite and last on PostgreSQL; within a card by depot code. The cards
    // are ranked once, then the rows dealt out to their card's place (sorting 300,000 rows cost
    // more than everything after reading them).
    std::vector<Place> ordered() const
    {
        const bool emptyFirst = m_books.dialect().isSqlite();
        const quint64 filedGroup = emptyFirst ? 1 : 0;
        const quint64 unfiledGroup = emptyFirst ? 0 : 1;
        const std::vector<int> codePlaces = m_cards.placesByCode(emptyFirst);
        const std::size_t cards = std::size_t(m_cards.count());
        std::vector<quint64> cardOrder(cards); // group, place (signed), card
        int filed = 0;
        for (std::size_t c = 0; c < cards; ++c) {
            const bool inPlan = int(c) < m_cards.fromBooks() && !m_cards[int(c)].account.isNull(); // the plan's order
            const int place = inPlan ? filed++ : codePlaces[c];
            cardOrder[c] = (inPlan ? filedGroup : unfiledGroup) << 63 | quint64(quint32(place) ^ 0x80000000u) << 31 | quint64(c);
        }
        std::sort(cardOrder.begin(), cardOrder.end());
        // Buckets: each card's at its rank, after (SQLite) or before (PostgreSQL) the one of the
        // depots without lines, which lines without a stock code share (neither has a code).
        const std::size_t depotsWithoutLines = emptyFirst ? 0 : cards;
        std::vector<std::size_t> bucketOfCard(cards);
        for (std::size_t rank = 0; rank < cards; ++rank)
            bucketOfCard[std::size_t(cardOrder[rank] & 0x7fffffffu)] = emptyFirst ? rank + 1 : rank;
        if (m_cards.noCode() >= 0)
            bucketOfCard[std::size_t(m_cards.noCode())] = depotsWithoutLines;

        std::vector<Place> rows;
        std::vector<std::size_t> buckets; // of each row
        rows.reserve(m_sums.all().size() + std::size_t(m_depots.count()));
        buckets.reserve(rows.capacity());
        for (const Sums &pair : m_sums.all()) {
            const double balance = roundDecimal(pair.in - pair.out, 3);
            const double price = pair.priceCount > 0 ? roundDecimal(pair.priceSum / double(pair.priceCount), 3) : 0.0;
            rows.push_back({pair.depot, pair.stock, balance, price});
            buckets.push_back(bucketOfCard[std::size_t(pair.stock)]);
        }
        if (m_stock.isEmpty()) { // every depot shows; one without lines once, without a stock
            const std::vector<bool> held = m_sums.held(m_depots.count());
            for (int d = 0; d < m_depots.count(); ++d)
                if (!held[std::size_t(d)]) {
                    rows.push_back({d, -1, 0.0, 0.0});
                    buckets.push_back(depotsWithoutLines);
                }
        }
        std::vector<std::size_t> starts(cards + 2, 0);
        for (const std::size_t bucket : buckets)
            ++starts[bucket + 1];
        for (std::size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        std::vector<Place> order(rows.size());
        std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
        for (std::size_t r = 0; r < rows.size(); ++r)
            order[next[buckets[r]]++] = rows[r];
        for (std::size_t b = 0; b + 1 < starts.size(); ++b) // a card's few depots, by code
            std::sort(order.begin() + std::ptrdiff_t(starts[b]), order.begin() + std::ptrdiff_t(starts[b + 1]),
                      [](const Place &a, const Place &b) { return a.depot < b.depot; });
        return order;
    }

    const Connection &m_books;
    const QString m_depot;
    const QString m_stock;
    DepotDirectory m_depots;
    CardDirectory m_cards;
    DepotCardSums<Sums> m_sums;
};

} // namespace

// Joining and ordering some 300,000 sums in the statement cost SQLite more than building them (it
// sorts them again to put the two sides together, then once more for the order); here the sides
// meet in a hash table and the rows are put in the statement's order by the places of their card
// and depot.
Dataset stockValueRows(const Connection &books, const QString &name, const QDate &date, const QString &depot, const QString &stock)
{
    return StockValueBuilder(books, depot, stock).rows(name, date);
}

} // namespace stokdepo::reports
