#include "core/reports/stockvalue.h"

#include "core/common/codeindex.h"
#include "core/common/money.h"
#include "core/db/connection.h"
#include "core/db/rowcursor.h"


#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <unordered_map>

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

constexpr int kNoPlace = -1;

// A code as a key: short codes stay inside the string, so a lookup allocates nothing.
std::string keyOf(const QByteArray &bytes) { return std::string(bytes.constData(), std::size_t(bytes.size())); }


struct Card {
    QVariant code;
    QVariant lastPrice;
    QVariant account;
    QVariant name;
    int accountPlace = kNoPlace; // place in the account plan's order; none without an account code
};

struct Sums {
    int depot;
    int stock;
    double in = 0.0;
    double out = 0.0;
    double priceSum = 0.0;
    qint64 priceCount = 0;
};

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

// The rows of stockValueRows: depots, cards and the two sides' sums read, then put in order.
class StockValueBuilder {
public:
    StockValueBuilder(const Connection &books, const QString &depot, const QString &stock)
        : m_books(books), m_depot(depot), m_stock(stock),
          m_cardOfCode(std::size_t(std::max<qint64>(0, books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toLongLong())))
    {
    }

    Dataset rows(const QString &name, const QDate &date)
    {
        readDepots();
        readCards();
        readSide(true, date);
        readSide(false, date);
        Dataset rows;
        rows.name = name;
        for (const ReportField &field : stockValueFields())
            rows.fields << field.name;
        const std::vector<Place> order = ordered();
        rows.rows.reserve(order.size());
        const QVariant zero(0.0);
        for (const Place &place : order) {
            const auto &[depotCode, depotName] = m_depots[std::size_t(place.depot)];
            if (place.sums < 0) {
                rows.rows.push_back(DataRow{{depotName, depotCode, m_nullText, m_nullNumber, m_nullText, m_nullText, zero, zero}, {}});
                continue;
            }
            const Sums &pair = m_sums[std::size_t(place.sums)];
            const Card &card = m_cards[std::size_t(pair.stock)];
            const double price = pair.priceCount > 0 ? roundDecimal(pair.priceSum / double(pair.priceCount), 3) : 0.0;
            rows.rows.push_back(DataRow{{depotName, depotCode, card.code, card.lastPrice, card.account, card.name,
                                         QVariant(roundDecimal(pair.in - pair.out, 3)), QVariant(price)},
                                        {}});
        }
        return rows;
    }

private:
    struct Place {
        int group;
        int place;
        int depot;
        int sums; // -1: a depot without lines
    };

    QVariant textOrNull(RowCursor &row, int column) const { return row.isNull(column) ? m_nullText : QVariant(row.text(column)); }

    // Depots in code order, as the books define them: a line into or out of another depot is left out.
    void readDepots()
    {
        RowCursor rows(m_books,
                       m_depot.isEmpty() ? QStringLiteral("SELECT KODU, ADI FROM DEPO ORDER BY KODU")
                                         : QStringLiteral("SELECT KODU, ADI FROM DEPO WHERE KODU = ? ORDER BY KODU"),
                       m_depot.isEmpty() ? QVariantList{} : QVariantList{m_depot});
        while (rows.next()) {
            if (!rows.isNull(0))
                m_depotPlaces.emplace(keyOf(rows.utf8(0)), int(m_depots.size()));
            m_depots.emplace_back(textOrNull(rows, 0), textOrNull(rows, 1));
        }
    }

    // Cards in the order of the account plan.
    void readCards()
    {
        RowCursor rows(m_books,
                       QStringLiteral("SELECT STOKKODU, SFIYAT, MUHASEBEKODU, STOKADI FROM STOK%1 ORDER BY MUHASEBEKODU, STOKKODU")
                           .arg(m_stock.isEmpty() ? QString() : QStringLiteral(" WHERE STOKKODU = ?")),
                       m_stock.isEmpty() ? QVariantList{} : QVariantList{m_stock});
        int accountPlace = 0;
        while (rows.next()) {
            if (rows.isNull(0) || m_cardOfCode.find(codeView(rows.utf8(0))) >= 0)
                continue;
            m_cardOfCode.insert(codeView(rows.utf8(0)), int(m_cards.size()));
            m_cards.push_back({textOrNull(rows, 0), rows.isNull(1) ? m_nullNumber : QVariant(rows.real(1)), textOrNull(rows, 2),
                               textOrNull(rows, 3), rows.isNull(2) ? kNoPlace : accountPlace++});
        }
    }

    // The card of a summed row's stock code; a code seen only on lines gets a card with nothing.
    int cardOf(RowCursor &row, int column)
    {
        if (row.isNull(column)) {
            if (m_noCode < 0) {
                m_noCode = int(m_cards.size());
                m_cards.push_back({m_nullText, m_nullNumber, m_nullText, m_nullText, kNoPlace});
            }
            return m_noCode;
        }
        const std::string_view code = codeView(row.utf8(column));
        const int card = m_cardOfCode.find(code);
        if (card >= 0)
            return card;
        m_cardOfCode.insert(code, int(m_cards.size()));
        m_cards.push_back({QVariant(row.text(column)), m_nullNumber, m_nullText, m_nullText, kNoPlace});
        return int(m_cards.size()) - 1;
    }

    // One side's sums, added to the (depot, stock) pairs.
    void readSide(bool receiving, const QDate &date)
    {
        QString condition;
        QVariantList values{date};
        if (!m_depot.isEmpty()) {
            condition += receiving ? QStringLiteral(" AND GDEPO = ?") : QStringLiteral(" AND CDEPO = ?");
            values << m_depot;
        }
        if (!m_stock.isEmpty()) {
            condition += QStringLiteral(" AND STOKKODU = ?");
            values << m_stock;
        }
        RowCursor rows(m_books, sideSums(receiving, condition), values);
        std::string depotCode; // the rows come by depot: each depot is looked up once
        int depotPlace = -1;
        bool first = true;
        while (rows.next()) {
            const std::string_view code = codeView(rows.utf8(0));
            if (first || code != depotCode) {
                first = false;
                depotCode = std::string(code);
                const auto found = m_depotPlaces.find(depotCode);
                depotPlace = found == m_depotPlaces.end() ? -1 : found->second;
            }
            if (depotPlace < 0)
                continue;
            const int card = cardOf(rows, 1);
            const auto [at, added] =
                m_sumsOf.try_emplace(quint64(quint32(depotPlace)) << 32 | quint32(card), std::uint32_t(m_sums.size()));
            if (added)
                m_sums.push_back({depotPlace, card});
            Sums &pair = m_sums[at->second];
            if (receiving) {
                pair.in = rows.real(2);
                pair.priceSum = rows.real(4);
                pair.priceCount = qint64(rows.real(5));
            } else {
                pair.out = rows.real(3);
            }
        }
    }

    // The statement's order: cards with an account code by their place, the others (and a depot
    // without lines, as an empty code) by their code where the engine puts empty account codes,
    // first on SQLite and last on PostgreSQL; within a card by depot code.
    std::vector<Place> ordered() const
    {
        const bool emptyFirst = m_books.dialect().isSqlite();
        const int emptyPlace = emptyFirst ? INT_MIN : INT_MAX;
        const int filedGroup = emptyFirst ? 1 : 0;
        const int unfiledGroup = emptyFirst ? 0 : 1;
        std::vector<int> codePlaces(m_cards.size(), emptyPlace);
        {
            std::vector<std::pair<QByteArray, int>> unfiled;
            for (int c = 0; c < int(m_cards.size()); ++c)
                if (m_cards[std::size_t(c)].accountPlace == kNoPlace && c != m_noCode)
                    unfiled.emplace_back(m_cards[std::size_t(c)].code.toString().toUtf8(), c);
            std::sort(unfiled.begin(), unfiled.end());
            for (int k = 0; k < int(unfiled.size()); ++k)
                codePlaces[std::size_t(unfiled[std::size_t(k)].second)] = k;
        }
        std::vector<Place> order;
        order.reserve(m_sums.size() + m_depots.size());
        for (int s = 0; s < int(m_sums.size()); ++s) {
            const Sums &pair = m_sums[std::size_t(s)];
            const Card &card = m_cards[std::size_t(pair.stock)];
            order.push_back(card.accountPlace != kNoPlace ? Place{filedGroup, card.accountPlace, pair.depot, s}
                                                          : Place{unfiledGroup, codePlaces[std::size_t(pair.stock)], pair.depot, s});
        }
        if (m_stock.isEmpty()) { // every depot shows; one without lines once, without a stock
            std::vector<bool> held(m_depots.size(), false);
            for (const Sums &pair : m_sums)
                held[std::size_t(pair.depot)] = true;
            for (int d = 0; d < int(m_depots.size()); ++d)
                if (!held[std::size_t(d)])
                    order.push_back({unfiledGroup, emptyPlace, d, -1});
        }
        std::sort(order.begin(), order.end(), [](const Place &a, const Place &b) {
            return std::tie(a.group, a.place, a.depot) < std::tie(b.group, b.place, b.depot);
        });
        return order;
    }

    const Connection &m_books;
    const QString m_depot;
    const QString m_stock;
    const QVariant m_nullText{QMetaType::fromType<QString>()};
    const QVariant m_nullNumber{QMetaType::fromType<double>()};
    std::vector<std::pair<QVariant, QVariant>> m_depots; // code, name
    std::unordered_map<std::string, int> m_depotPlaces;
    std::vector<Card> m_cards;
    CodeIndex m_cardOfCode; // stock code -> card
    int m_noCode = -1; // the card of lines without a stock code
    std::vector<Sums> m_sums;
    std::unordered_map<quint64, std::uint32_t> m_sumsOf;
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
