/*
 * Builds the consumables ledger datasets. ledgerCards picks the cards that have qualifying lines
 * for the filter and reads them as the master dataset. lineTests gives the receipt and issue
 * conditions and linesOfCards the card-list condition; these are spliced into each detail query,
 * and their values are bound in the same order. consumablesLedger adds a combined line list with
 * running balances and per-card totals, while ledgerCardsWithDetails adds receipts with supplier
 * names and issues with the card's extra attributes. nest attaches each detail to its card in the
 * order the nest calls run.
 */
#include "core/reports/consumablesledger.h"

#include "core/common/stockcode.h"
#include "core/db/connection.h"

#include <QHash>

namespace stokdepo::reports {

namespace {

// Which lines count, as a condition on STOKHAREKET H. Binds the depot once per "?" it holds.
struct LineTests {
    QString receipt;
    QString issue;
    QVariantList receiptValues;
    QVariantList issueValues;
};

LineTests lineTests(const Connection &books, const LedgerFilter &filter)
{
    // On SQLite "no receiving depot" is written as one expression: as "GDEPO IS NULL OR GDEPO = ''"
    // SQLite reads every issue line through the depot index instead of the card's own lines. On
    // PostgreSQL that expression hides how many lines it keeps, and the planner then reads every
    // receipt to find one card's.
    if (filter.depot.isEmpty())
        return {QStringLiteral("H.DURUM = 'GIRIS'"),
                books.dialect().isSqlite() ? QStringLiteral("H.DURUM = 'CIKIS' AND COALESCE(H.GDEPO, '') = ''")
                                           : QStringLiteral("H.DURUM = 'CIKIS' AND (H.GDEPO IS NULL OR H.GDEPO = '')"),
                {},
                {}};
    // With a depot D, a receipt is a GIRIS into D or a CIKIS from another depot into D, and an
    // issue is a CIKIS out of D whose receiving depot is empty or another one; a CIKIS from D to D
    // counts as neither. The receipt binds D twice, the issue once.
    return {QStringLiteral("((H.DURUM = 'GIRIS' AND H.GDEPO = ?) OR (H.DURUM = 'CIKIS' AND H.GDEPO = ? AND H.CDEPO <> H.GDEPO))"),
            QStringLiteral("H.DURUM = 'CIKIS' AND H.CDEPO = ? AND (H.GDEPO IS NULL OR H.GDEPO <> H.CDEPO)"),
            {filter.depot, filter.depot},
            {filter.depot}};
}

// The cards of the filter: a condition on STOK S and its values.
QString cardTest(const Connection &books, const LedgerFilter &filter, const LineTests &tests, QVariantList &values)
{
    QString sql = QStringLiteral("EXISTS (SELECT 1 FROM STOKHAREKET H WHERE H.STOKKODU = S.STOKKODU AND ((%1) OR (%2)))")
                      .arg(tests.receipt, tests.issue);
    // Receipt values come before issue values, matching %1 before %2 above; the prefix values
    // follow for the same reason.
    values << tests.receiptValues << tests.issueValues;
    if (!filter.stockPrefix.isEmpty()) {
        sql += QStringLiteral(" AND S.STOKKODU LIKE ?");
        // "%" and "_" are removed from the stock prefix so it matches only codes that start with
        // the literal text: "15_0" is bound as "150%".
        values << QString(filter.stockPrefix).replace(QLatin1Char('%'), QString()).replace(QLatin1Char('_'), QString()) + QLatin1Char('%');
    }
    if (!filter.namePrefix.isEmpty()) {
        sql += QStringLiteral(" AND ") + books.dialect().likeInsensitive(QStringLiteral("S.STOKADI"), QStringLiteral("?"));
        values << filter.namePrefix + QLatin1Char('%');
    }
    return sql;
}

Dataset query(const Connection &books, const QString &name, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = books.exec(sql, values);
    return datasetFromQuery(name, q);
}

// Master-detail by an equal key, for large details: every master row gets its detail rows in their order.
void nest(Dataset &master, const QString &masterKey, const Dataset &detail, const QString &detailKey)
{
    const int detailColumn = detail.fieldIndex(detailKey);
    QHash<QString, std::vector<int>> byKey;
    // Detail rows are indexed by key once, so each master row finds its own with one hash look-up
    // instead of a scan, and rows keep their order within a key.
    for (int i = 0; i < int(detail.rows.size()); ++i)
        byKey[detail.rows[std::size_t(i)].values.value(detailColumn).toString()].push_back(i);
    const int masterColumn = master.fieldIndex(masterKey);
    for (DataRow &row : master.rows) {
        // Every master row receives a detail dataset, empty when nothing matches, so each detail
        // sits at the same position for every card.
        Dataset own;
        own.name = detail.name;
        own.fields = detail.fields;
        for (const int i : byKey.value(row.values.value(masterColumn).toString()))
            own.rows.push_back(detail.rows[std::size_t(i)]);
        row.details.push_back(std::move(own));
    }
}

// The movement lines of the cards just read, as a condition on STOKHAREKET H. A few cards are
// named by their codes, each then an index look-up on either engine; a sub-select on the cards'
// condition leaves PostgreSQL guessing how many lines it matches, and it reads every line to be
// sure. Many cards go by that condition, as reading most lines is then the way anyway.
struct CardLines {
    QString sql;
    QVariantList values;
};

CardLines linesOfCards(const Dataset &cards, const QString &condition, const QVariantList &conditionValues)
{
    constexpr std::size_t kNamedAtMost = 500;
    // Above 500 cards, the list of codes gives way to a sub-select on the cards' own condition,
    // which needs that condition's values again.
    if (cards.rows.size() > kNamedAtMost)
        return {QStringLiteral(" AND H.STOKKODU IN (SELECT S.STOKKODU FROM STOK S WHERE %1)").arg(condition), conditionValues};
    // No card means no lines: the always-false test keeps the detail queries valid and empty.
    if (cards.rows.empty())
        return {QStringLiteral(" AND 1 = 0"), {}};
    const int code = cards.fieldIndex(QStringLiteral("STOKKODU"));
    CardLines named;
    QStringList marks;
    for (const DataRow &row : cards.rows) {
        marks << QStringLiteral("?");
        named.values << row.values.value(code);
    }
    // Three cards give " AND H.STOKKODU IN (?, ?, ?)" with their three codes bound.
    named.sql = QStringLiteral(" AND H.STOKKODU IN (%1)").arg(marks.join(QStringLiteral(", ")));
    return named;
}

// The cards of the filter, read as the master dataset `name`, with the tests for their lines.
struct LedgerCards {
    LineTests tests;
    Dataset cards;
    CardLines lines;
};

LedgerCards ledgerCards(const Connection &books, const LedgerFilter &filter, const QString &name)
{
    LedgerCards ledger;
    ledger.tests = lineTests(books, filter);
    QVariantList cardValues;
    const QString cards = cardTest(books, filter, ledger.tests, cardValues);
    // Cards come in stock-code order; cardValues feed both this query and, past the named limit,
    // the lines' sub-select.
    ledger.cards = query(books, name, QStringLiteral("SELECT S.* FROM STOK S WHERE %1 ORDER BY S.STOKKODU").arg(cards), cardValues);
    ledger.lines = linesOfCards(ledger.cards, cards, cardValues);
    return ledger;
}

double number(const DataRow &row, int column) { return row.values.value(column).toDouble(); }

} // namespace

Dataset consumablesLedger(const Connection &books, const LedgerFilter &filter)
{
    LedgerCards read = ledgerCards(books, filter, QStringLiteral("DMQT_DEF"));
    const LineTests &tests = read.tests;
    const CardLines &ofCards = read.lines;
    Dataset ledger = std::move(read.cards);
    // Receipts take every line column; issues take chosen columns plus the person in TALAN from
    // ISIM, empty when there is no such person.
    const Dataset receipts =
        query(books, QStringLiteral("DMGIRIS"),
              QStringLiteral("SELECT H.* FROM STOKHAREKET H WHERE %1%2 ORDER BY H.STOKKODU, H.TARIH, H.ID").arg(tests.receipt, ofCards.sql),
              tests.receiptValues + ofCards.values);
    const Dataset issues = query(
        books, QStringLiteral("DMCIKIS"),
        QStringLiteral("SELECT H.STOKKODU, H.CDEPO, H.ADET, H.TUTAR, H.ISLEM, H.SICIL_NO, H.FISNO, H.TARIH, H.FIYAT, H.DURUM, H.TALAN, "
                       "H.AYIR, I.ADI AS T_ADI, I.UNVAN, I.TCNO FROM STOKHAREKET H LEFT JOIN ISIM I ON I.KODU = H.TALAN "
                       "WHERE %1%2 ORDER BY H.STOKKODU, H.TARIH, H.ID")
            .arg(tests.issue, ofCards.sql),
        tests.issueValues + ofCards.values);

    // Both in one walk, per card: a day's receipts come before its issues.
    Dataset lines =
        query(books, QStringLiteral("QDEFTER"),
              QStringLiteral(
                  "SELECT L.STOKKODU, L.TARIH, L.FISNO, L.ISLEM, CASE WHEN L.YON = 0 THEN L.ADET ELSE 0 END AS \"GIRENADET\", "
                  "CASE WHEN L.YON = 0 THEN L.FIYAT END AS \"GIRENFIYAT\", CASE WHEN L.YON = 0 THEN L.TUTAR ELSE 0 END AS \"GIRENTUTAR\", "
                  "CASE WHEN L.YON = 1 THEN L.ADET ELSE 0 END AS \"CIKANADET\", CASE WHEN L.YON = 1 THEN L.FIYAT END AS \"CIKANFIYAT\", "
                  "CASE WHEN L.YON = 1 THEN L.TUTAR ELSE 0 END AS \"CIKANTUTAR\", I.ADI AS T_ADI, I.UNVAN, I.TCNO "
                  "FROM (SELECT H.ID, H.STOKKODU, H.TARIH, H.FISNO, H.ISLEM, H.ADET, H.FIYAT, H.TUTAR, H.TALAN, "
                  "CASE WHEN (%1) THEN 0 ELSE 1 END AS YON FROM STOKHAREKET H WHERE ((%1) OR (%2))%3) L "
                  "LEFT JOIN ISIM I ON I.KODU = L.TALAN AND L.YON = 1 ORDER BY L.STOKKODU, L.TARIH, L.YON, L.ID")
                  .arg(tests.receipt, tests.issue, ofCards.sql),
              tests.receiptValues + tests.receiptValues + tests.issueValues + ofCards.values);
    // The running-balance columns are appended after the query's own. The query above binds the
    // receipt values twice, because the receipt test appears both in the YON case and in the
    // WHERE, then the issue values, then the card values.
    lines.fields << QStringLiteral("KALANADET") << QStringLiteral("KALANTUTAR");
    {
        const int code = lines.fieldIndex(QStringLiteral("STOKKODU"));
        const int inQty = lines.fieldIndex(QStringLiteral("GIRENADET")), inAmount = lines.fieldIndex(QStringLiteral("GIRENTUTAR"));
        const int outQty = lines.fieldIndex(QStringLiteral("CIKANADET")), outAmount = lines.fieldIndex(QStringLiteral("CIKANTUTAR"));
        QString current;
        double quantity = 0, amount = 0;
        for (DataRow &row : lines.rows) {
            // The balance restarts at each new stock code, relying on the STOKKODU order of the
            // rows. A receipt of 10 worth 100 and then an issue of 4 worth 40 show 10/100 on the
            // first row and 6/60 on the second.
            if (row.values.value(code).toString() != current) {
                current = row.values.value(code).toString();
                quantity = amount = 0;
            }
            quantity += number(row, inQty) - number(row, outQty);
            amount += number(row, inAmount) - number(row, outAmount);
            row.values << quantity << amount;
        }
    }

    // These calls put receipts, issues and the running lines at details 0, 1 and 2 of each card.
    nest(ledger, QStringLiteral("STOKKODU"), receipts, QStringLiteral("STOKKODU"));
    nest(ledger, QStringLiteral("STOKKODU"), issues, QStringLiteral("STOKKODU"));
    nest(ledger, QStringLiteral("STOKKODU"), lines, QStringLiteral("STOKKODU"));

    // The card's totals.
    ledger.fields << QStringLiteral("GIRENADET") << QStringLiteral("GIRENTUTAR") << QStringLiteral("CIKANADET")
                  << QStringLiteral("CIKANTUTAR") << QStringLiteral("KALANADET") << QStringLiteral("KALANTUTAR")
                  << QStringLiteral("TASINIRKODU");
    const int cardCode = ledger.fieldIndex(QStringLiteral("STOKKODU"));
    // Indices from `lines` hold for its nested copies because nest copies its fields.
    const int inQty = lines.fieldIndex(QStringLiteral("GIRENADET")), inAmount = lines.fieldIndex(QStringLiteral("GIRENTUTAR"));
    const int outQty = lines.fieldIndex(QStringLiteral("CIKANADET")), outAmount = lines.fieldIndex(QStringLiteral("CIKANTUTAR"));
    for (DataRow &card : ledger.rows) {
        double totals[4] = {0, 0, 0, 0};
        // Only the nested running lines are summed; the remainder is received minus issued, so 10
        // in and 4 out leave 6, and TASINIRKODU is dottedStockCode of the card's code.
        for (const Dataset &detail : card.details)
            if (detail.name == lines.name)
                for (const DataRow &row : detail.rows) {
                    totals[0] += number(row, inQty);
                    totals[1] += number(row, inAmount);
                    totals[2] += number(row, outQty);
                    totals[3] += number(row, outAmount);
                }
        card.values << totals[0] << totals[1] << totals[2] << totals[3] << totals[0] - totals[2] << totals[1] - totals[3]
                    << dottedStockCode(card.values.value(cardCode).toString());
    }
    return ledger;
}

Dataset ledgerCardsWithDetails(const Connection &books, const LedgerFilter &filter)
{
    LedgerCards read = ledgerCards(books, filter, QStringLiteral("DMQDTD"));
    const LineTests &tests = read.tests;
    const CardLines &ofCards = read.lines;
    Dataset master = std::move(read.cards);
    // Receipts also take the supplier's title from SATICI through CKODU, empty when there is no
    // such supplier.
    const Dataset receipts = query(
        books, QStringLiteral("DMQG"),
        QStringLiteral("SELECT H.STOKKODU, C.UNVANI, H.TARIH, H.GDEPO, H.ADET, H.FIYAT, H.TUTAR, H.ISLEM, H.DURUM, H.SICIL_NO, H.FISNO "
                       "FROM STOKHAREKET H INNER JOIN STOK K ON K.STOKKODU = H.STOKKODU LEFT JOIN SATICI C ON C.KODU = H.CKODU "
                       "WHERE %1%2 ORDER BY H.STOKKODU, H.TARIH, H.ID")
            .arg(tests.receipt, ofCards.sql),
        tests.receiptValues + ofCards.values);
    // STOKALT is grouped per stock code with MAX on each attribute, so a card with several STOKALT
    // rows still gives one row per issue line.
    const Dataset issues =
        query(books, QStringLiteral("DMQC"),
              QStringLiteral(
                  "SELECT H.STOKKODU, H.CDEPO, H.ADET, H.FIYAT, H.TUTAR, H.ISLEM, H.SICIL_NO, H.FISNO, H.TARIH, H.DURUM, H.TALAN, H.AYIR, "
                  "A.MARKASI, A.MODELI, A.SASENO, A.MOTORNO, A.PLAKANO, A.DIGER, A.TESLIMDURUMU, A.OZELLIKLERI, "
                  "I.ADI AS T_ADI, I.UNVAN, I.TCNO FROM STOKHAREKET H "
                  "LEFT JOIN (SELECT STOKKODU, MAX(MARKASI) AS MARKASI, MAX(MODELI) AS MODELI, MAX(SASENO) AS SASENO, "
                  "MAX(MOTORNO) AS MOTORNO, MAX(PLAKANO) AS PLAKANO, MAX(DIGER) AS DIGER, MAX(TESLIMDURUMU) AS TESLIMDURUMU, "
                  "MAX(OZELLIKLERI) AS OZELLIKLERI FROM STOKALT GROUP BY STOKKODU) A ON A.STOKKODU = H.STOKKODU "
                  "LEFT JOIN ISIM I ON I.KODU = H.TALAN WHERE %1%2 ORDER BY H.STOKKODU, H.TARIH, H.ID")
                  .arg(tests.issue, ofCards.sql),
              tests.issueValues + ofCards.values);
    // Only receipts and issues are nested here, as details 0 and 1.
    nest(master, QStringLiteral("STOKKODU"), receipts, QStringLiteral("STOKKODU"));
    nest(master, QStringLiteral("STOKKODU"), issues, QStringLiteral("STOKKODU"));
    return master;
}

} // namespace stokdepo::reports
