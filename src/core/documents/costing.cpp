/*
 * Recomputes the cost of stock issue lines by first in, first out over receipt lots, and writes
 * back only what changed. CostingRun loads receipt lines, issue lines and the stored lot draws
 * (CIKISLOT) for the given stock codes, or for all codes. It sorts them by stock, date and ID,
 * then walks each stock code. Issues draw from the open lots of their issuing depot in order, and
 * lines the lots cannot fully cover get a fallback price. Writing then updates lot consumption,
 * line prices and VAT, the draw rows and the totals of the exit vouchers touched. All of it runs
 * under one TransactionGuard.
 */
#include "costing.h"

#include "data/bulkwriter.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/transaction.h"
#include "lotcost.h"
#include "numberwords.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <vector>

namespace stokdepo {

namespace {

// Each IN list is split into chunks of this many values, so 1200 codes run as three statements of
// 500, 500 and 200.
constexpr int kCodesPerStatement = 500;

bool same(double a, double b)
{
    // Uses a relative tolerance of 1e-9 of the larger magnitude (with a floor of 1). So 100.0 and
    // 100.0000000001 count as the same, and floating noise alone never causes a write.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

struct Receipt {
    int id;
    QString stock;
    QString depot;
    QDate date;
    double quantity;
    double price;
    // consumedStored is E_CIKAN as loaded. The walk rebuilds consumed from zero, and write
    // compares the two.
    double consumedStored;
    double consumed = 0.0;
};

struct Draw {
    int receiptId;
    double quantity;
    double price;
};

struct Issue {
    int id;
    QString stock;
    QString fromDepot;
    QString toDepot;
    QDate date;
    double quantity;
    double price;
    double amount;
    double vatRate;
    double vatAmount;
    QString number;
    QString origin;
    // covered is set only when the lots supplied the whole quantity; newPrice then holds their
    // weighted cost.
    bool covered = false;
    double newPrice = 0.0;
    // draws holds the lots in the order they were taken, and writeDraws compares against the
    // stored rows in that order.
    std::vector<Draw> draws;
};

struct StoredDraw {
    int id;
    QString stock;
    int issueId;
    int receiptId;
    double quantity;
    double price;
};

template <typename Row>
bool byStockDateId(const Row &a, const Row &b)
{
    if (a.stock != b.stock)
        return a.stock < b.stock;
    if (a.date != b.date)
        return a.date < b.date; // a line without a date counts as the oldest
    return a.id < b.id;
}

// "STOKKODU IN (?, ?, ...)" for one chunk of codes; empty when every code is wanted.
QString codeFilter(const QString &column, int count)
{
    // For column STOKKODU and count 3 this gives " AND STOKKODU IN (?, ?, ?)".
    return QStringLiteral(" AND %1 IN (%2)").arg(column, QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")));
}

// Runs `sql` once per chunk of codes (or once for all when `codes` is null) and hands each row on.
template <typename Handler>
void forEachRow(const Connection &books, const QString &sql, const QString &codeColumn, const QStringList *codes, Handler handle)
{
    // With no code list, one unfiltered query runs.
    if (!codes) {
        QSqlQuery rows = books.exec(sql);
        while (rows.next())
            handle(rows);
        return;
    }
    for (int first = 0; first < codes->size(); first += kCodesPerStatement) {
        const QStringList chunk = codes->mid(first, kCodesPerStatement);
        // The filter is appended to `sql`, so every caller's SQL ends in a WHERE clause; "WHERE 1
        // = 1" exists for that.
        QSqlQuery rows = books.exec(sql + codeFilter(codeColumn, int(chunk.size())), QVariantList(chunk.cbegin(), chunk.cend()));
        while (rows.next())
            handle(rows);
    }
}

class CostingRun {
public:
    CostingRun(Connection &books, const QStringList *codes) : m_books(books), m_codes(codes) {}

    CostingResult run(const CostingProgress &progress)
    {
        // Everything from load to the last write runs under this guard. A throw anywhere before
        // commit leaves nothing half written when the guard owns the transaction.
        TransactionGuard transaction(m_books);
        load();
        walkAll(progress);
        write();
        transaction.commit();
        return m_result;
    }

private:
    void load()
    {
        forEachRow(m_books,
                   QStringLiteral("SELECT ID, STOKKODU, GDEPO, TARIH, ADET, FIYAT, E_CIKAN FROM STOKHAREKET WHERE DURUM = 'GIRIS'"),
                   QStringLiteral("STOKKODU"), m_codes, [this](QSqlQuery &r) {
                       // consumed starts at 0 whatever E_CIKAN says, because the walk re-consumes
                       // every lot from scratch.
                       m_receipts.push_back({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toDate(),
                                             r.value(4).toDouble(), r.value(5).toDouble(), r.value(6).toDouble(), 0.0});
                   });
        forEachRow(m_books,
                   QStringLiteral("SELECT ID, STOKKODU, CDEPO, GDEPO, TARIH, ADET, FIYAT, TUTAR, KDVORAN, KDVTUTAR, FISNO, AYIR "
                                  "FROM STOKHAREKET WHERE DURUM = 'CIKIS'"),
                   QStringLiteral("STOKKODU"), m_codes, [this](QSqlQuery &r) {
                       // For issues, CDEPO is read as the issuing depot and GDEPO as the receiving
                       // depot, which is how transfers are seen.
                       m_issues.push_back({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                                           r.value(4).toDate(), r.value(5).toDouble(), r.value(6).toDouble(), r.value(7).toDouble(),
                                           r.value(8).toDouble(), r.value(9).toDouble(), r.value(10).toString(), r.value(11).toString(),
                                           false, 0.0, {}});
                   });
        // The trace so far: of these stock codes, and of their issue lines (in case a line changed code).
        const QString draws = QStringLiteral("SELECT ID, STOKKODU, CIKISID, GIRISID, ADET, FIYAT FROM CIKISLOT WHERE 1 = 1");
        // A draw can be reached twice, once through its stock code and once through its issue
        // line. The ID set keeps each draw only once.
        const auto keep = [this](QSqlQuery &r) {
            const StoredDraw d{r.value(0).toInt(), r.value(1).toString(), r.value(2).toInt(), r.value(3).toInt(), r.value(4).toDouble(),
                               r.value(5).toDouble()};
            if (!m_storedDrawIds.contains(d.id)) {
                m_storedDrawIds.insert(d.id);
                m_storedDraws[d.issueId].push_back(d);
            }
        };
        forEachRow(m_books, draws, QStringLiteral("STOKKODU"), m_codes, keep);
        // A full run has already read every draw, so only a code-limited run also fetches draws by
        // issue ID.
        if (m_codes)
            loadDrawsOfIssueLines(keep);

        // Sorting makes each stock code's lines contiguous, which walkAll relies on. It also
        // leaves each depot's receipts in date, ID order for the FIFO walk.
        std::sort(m_receipts.begin(), m_receipts.end(), byStockDateId<Receipt>);
        std::sort(m_issues.begin(), m_issues.end(), byStockDateId<Issue>);
    }

    template <typename Keep>
    void loadDrawsOfIssueLines(Keep keep)
    {
        std::vector<int> ids;
        ids.reserve(m_issues.size());
        for (const Issue &issue : m_issues)
            ids.push_back(issue.id);
        // Issue IDs are chunked the same way as codes, 500 per IN list.
        for (std::size_t first = 0; first < ids.size(); first += kCodesPerStatement) {
            const std::size_t count = std::min<std::size_t>(kCodesPerStatement, ids.size() - first);
            QVariantList values;
            for (std::size_t i = 0; i < count; ++i)
                values << ids[first + i];
            QSqlQuery rows = m_books.exec(QStringLiteral("SELECT ID, STOKKODU, CIKISID, GIRISID, ADET, FIYAT FROM CIKISLOT WHERE 1 = 1")
                                              + codeFilter(QStringLiteral("CIKISID"), int(count)),
                                          values);
            while (rows.next())
                keep(rows);
        }
    }

    void walkAll(const CostingProgress &progress)
    {
        // Both lists are sorted by stock code: walk them side by side, one stock code at a time.
        QSet<QString> stocks;
        for (const Receipt &r : m_receipts)
            stocks.insert(r.stock);
        for (const Issue &i : m_issues)
            stocks.insert(i.stock);
        // total is the number of distinct codes, used only for progress.
        const int total = int(stocks.size());

        std::size_t r = 0;
        std::size_t i = 0;
        int done = 0;
        while (r < m_receipts.size() || i < m_issues.size()) {
            QString stock;
            // This is a merge step: it takes the smaller code at the heads of the two lists. For
            // example, with receipts at "A" and issues at "B", it walks "A" with an empty issue
            // range. A code with only receipts or only issues is still walked.
            if (r < m_receipts.size() && (i >= m_issues.size() || m_receipts[r].stock <= m_issues[i].stock))
                stock = m_receipts[r].stock;
            else
                stock = m_issues[i].stock;
            const std::size_t rFirst = r;
            while (r < m_receipts.size() && m_receipts[r].stock == stock)
                ++r;
            const std::size_t iFirst = i;
            while (i < m_issues.size() && m_issues[i].stock == stock)
                ++i;
            walkStock(rFirst, r, iFirst, i);
            ++done;
            // Progress is reported every 200 codes and once at the end.
            if (progress && (done % 200 == 0 || done == total))
                progress(done, total);
        }
        m_result.stockCodes = done;
    }

    // First in, first out over the lots of one stock code.
    void walkStock(std::size_t receiptsFirst, std::size_t receiptsEnd, std::size_t issuesFirst, std::size_t issuesEnd)
    {
        // These pointers into m_receipts stay valid because the vector is not resized after load.
        std::map<QString, std::vector<Receipt *>> lotsByDepot;
        for (std::size_t k = receiptsFirst; k < receiptsEnd; ++k)
            lotsByDepot[m_receipts[k].depot].push_back(&m_receipts[k]); // already in date, ID order
        // firstOpen is a per-depot index of the first lot that may still have stock, so later
        // issues skip lots already used up at the front.
        std::map<QString, std::size_t> firstOpen;

        for (std::size_t k = issuesFirst; k < issuesEnd; ++k) {
            Issue &issue = m_issues[k];
            double remaining = issue.quantity;
            double cost = 0.0;
            double drawn = 0.0;
            auto depotLots = lotsByDepot.find(issue.fromDepot);
            // An issue with no issuing depot, or whose depot never received this code, draws
            // nothing.
            if (depotLots != lotsByDepot.end() && !issue.fromDepot.isEmpty()) {
                std::vector<Receipt *> &lots = depotLots->second;
                std::size_t &cursor = firstOpen[issue.fromDepot];
                for (std::size_t l = cursor; l < lots.size() && remaining > kQuantityEpsilon; ++l) {
                    Receipt &lot = *lots[l];
                    // Lots are in date order, so the first lot dated after the issue ends the
                    // search. The check is skipped when either date is missing.
                    if (issue.date.isValid() && lot.date.isValid() && lot.date > issue.date)
                        break; // received later: not there yet
                    const double open = lot.quantity - lot.consumed;
                    if (open <= kQuantityEpsilon) {
                        // The cursor only advances past an empty lot that sits at the cursor, so
                        // it never skips a lot that is still open.
                        if (l == cursor)
                            ++cursor;
                        continue;
                    }
                    // Example: an issue of 15 against lots of 10 at 2.0 and 10 at 3.0 takes 10
                    // then 5. Cost is 35, and newPrice is 35 / 15 = 2.333….
                    const double take = std::min(open, remaining);
                    lot.consumed += take;
                    remaining -= take;
                    cost += take * lot.price;
                    drawn += take;
                    issue.draws.push_back({lot.id, take, lot.price});
                    // Consumption is snapped to the lot quantity so a residue below
                    // kQuantityEpsilon does not stay as a tiny open amount.
                    if (lot.quantity - lot.consumed <= kQuantityEpsilon) {
                        lot.consumed = lot.quantity;
                        if (l == cursor)
                            ++cursor;
                    }
                }
            }
            // A line counts as covered only if its whole quantity was drawn. A zero-quantity line
            // draws nothing and so falls to the shortfall pricing.
            issue.covered = remaining <= kQuantityEpsilon && drawn > 0;
            if (issue.covered)
                issue.newPrice = cost / drawn;
        }
        // Shortfalls are priced after every issue of this code has drawn, so newPrice of covered
        // transfers is final when read.
        priceShortfalls(receiptsFirst, receiptsEnd, issuesFirst, issuesEnd);
    }

    // A line the lots do not cover takes the price of the latest movement into its issuing depot, as
    // the stock picker proposes it; that movement may itself be a transfer priced by this run.
    void priceShortfalls(std::size_t receiptsFirst, std::size_t receiptsEnd, std::size_t issuesFirst, std::size_t issuesEnd)
    {
        struct Latest {
            QDate date;
            int id = -1;
            const Receipt *receipt = nullptr;
            Issue *transfer = nullptr;
        };
        std::map<QString, Latest> latestInto;
        // Each depot keeps its latest incoming movement, judged by date with the higher ID winning
        // a tie. Movements with an empty depot are ignored.
        const auto consider = [&](const QString &depot, const QDate &date, int id, const Receipt *receipt, Issue *transfer) {
            if (depot.isEmpty())
                return;
            Latest &l = latestInto[depot];
            if (l.id < 0 || date > l.date || (date == l.date && id > l.id))
                l = {date, id, receipt, transfer};
        };
        for (std::size_t k = receiptsFirst; k < receiptsEnd; ++k)
            consider(m_receipts[k].depot, m_receipts[k].date, m_receipts[k].id, &m_receipts[k], nullptr);
        // A transfer counts as a movement into its receiving depot, so its own price can feed
        // later shortfalls.
        for (std::size_t k = issuesFirst; k < issuesEnd; ++k)
            consider(m_issues[k].toDepot, m_issues[k].date, m_issues[k].id, nullptr, &m_issues[k]);

        // Resolve with a guard against transfers that point at each other.
        std::function<double(Issue &, int)> priceOf = [&](Issue &issue, int depth) -> double {
            if (issue.covered)
                return issue.newPrice;
            const auto found = latestInto.find(issue.fromDepot);
            // Recursion stops past depth 64, and the line keeps its loaded price.
            if (found == latestInto.end() || depth > 64)
                return issue.price; // nothing ever came into the depot: the line keeps its own price
            const Latest &l = found->second;
            if (l.receipt)
                return l.receipt->price;
            // A transfer whose own line is the latest movement into its issuing depot would
            // otherwise call itself.
            if (l.transfer == &issue)
                return issue.price;
            // Example: line A issues from depot X, and the latest movement into X is transfer B. A
            // then takes B's price, found by the same rules.
            return priceOf(*l.transfer, depth + 1);
        };
        for (std::size_t k = issuesFirst; k < issuesEnd; ++k)
            if (!m_issues[k].covered)
                m_issues[k].newPrice = priceOf(m_issues[k], 0);
    }

    void write()
    {
        BulkWriter lots(m_books, BulkWriter::Operation::Update, QStringLiteral("STOKHAREKET"), {QStringLiteral("ID"), QStringLiteral("E_CIKAN")},
                        {BulkWriter::Type::Int, BulkWriter::Type::Float});
        for (const Receipt &r : m_receipts) {
            // Only receipts whose consumption actually moved are updated, and each one counts
            // toward lotsChanged.
            if (!same(r.consumed, r.consumedStored)) {
                lots.add({r.id, r.consumed});
                ++m_result.lotsChanged;
            }
        }
        lots.flush();

        BulkWriter prices(m_books, BulkWriter::Operation::Update, QStringLiteral("STOKHAREKET"),
                          {QStringLiteral("ID"), QStringLiteral("FIYAT"), QStringLiteral("TUTAR"), QStringLiteral("KDVTUTAR")},
                          {BulkWriter::Type::Int, BulkWriter::Type::Float, BulkWriter::Type::Float, BulkWriter::Type::Float});
        QSet<QString> changedVouchers;
        for (const Issue &issue : m_issues) {
            // Example: 4 units at 2.5 with a rate of 18 give an amount of 10.0 and VAT of 1.8. The
            // line is skipped when price, amount and VAT all match what is stored.
            const double amount = issue.newPrice * issue.quantity;
            const double vat = amount * issue.vatRate / 100.0;
            if (same(issue.newPrice, issue.price) && same(amount, issue.amount) && same(vat, issue.vatAmount))
                continue;
            prices.add({issue.id, issue.newPrice, amount, vat});
            ++m_result.linesRepriced;
            // Only lines from exit vouchers (AYIR 'CFISI') put their voucher number up for header
            // recalculation.
            if (issue.origin == QLatin1String("CFISI"))
                changedVouchers.insert(issue.number);
        }
        // Prices must be flushed before updateHeaders, which sums TUTAR and KDVTUTAR back from
        // STOKHAREKET.
        prices.flush();

        writeDraws();
        updateHeaders(changedVouchers);
    }

    void writeDraws()
    {
        BulkWriter removed(m_books, BulkWriter::Operation::Delete, QStringLiteral("CIKISLOT"), {QStringLiteral("ID")}, {BulkWriter::Type::Int});
        BulkWriter added(m_books, BulkWriter::Operation::Insert, QStringLiteral("CIKISLOT"),
                         {QStringLiteral("STOKKODU"), QStringLiteral("CIKISID"), QStringLiteral("GIRISID"), QStringLiteral("ADET"),
                          QStringLiteral("FIYAT")},
                         {BulkWriter::Type::Text, BulkWriter::Type::Int, BulkWriter::Type::Int, BulkWriter::Type::Float, BulkWriter::Type::Float});
        QSet<int> current;
        for (const Issue &issue : m_issues) {
            current.insert(issue.id);
            // operator[] adds an empty entry for a line with no stored draws. The loop below skips
            // those entries because current holds their IDs.
            const std::vector<StoredDraw> &stored = m_storedDraws[issue.id];
            // A line counts as unchanged only with the same number of draws, matching receipt,
            // stock, quantity and price, in the same order.
            bool unchanged = stored.size() == issue.draws.size();
            for (std::size_t k = 0; unchanged && k < stored.size(); ++k)
                unchanged = stored[k].receiptId == issue.draws[k].receiptId && stored[k].stock == issue.stock
                            && same(stored[k].quantity, issue.draws[k].quantity) && same(stored[k].price, issue.draws[k].price);
            if (unchanged)
                continue;
            // A changed line has its whole draw set replaced, not patched.
            for (const StoredDraw &d : stored)
                removed.add({d.id});
            for (const Draw &d : issue.draws)
                added.add({issue.stock, issue.id, d.receiptId, d.quantity, d.price});
            ++m_result.drawsRewritten;
        }
        // Draws of issue lines that are gone (a deleted or corrected voucher).
        for (auto it = m_storedDraws.cbegin(); it != m_storedDraws.cend(); ++it)
            if (!current.contains(it.key()))
                for (const StoredDraw &d : it.value())
                    removed.add({d.id});
        // Deletes are flushed before inserts.
        removed.flush();
        added.flush();
    }

    // Totals and the total in words of the exit vouchers whose lines changed.
    void updateHeaders(const QSet<QString> &numbers)
    {
        // With no changed vouchers the list is empty, forEachRow runs no chunk, and no header is
        // touched.
        const QStringList list(numbers.cbegin(), numbers.cend());
        QHash<QString, std::pair<double, double>> sums;
        forEachRow(m_books,
                   QStringLiteral("SELECT FISNO, TUTAR, KDVTUTAR FROM STOKHAREKET WHERE DURUM = 'CIKIS' AND AYIR = 'CFISI'"),
                   QStringLiteral("FISNO"), &list, [&sums](QSqlQuery &r) {
                       // Sums cover every line of each voucher, not only the repriced ones.
                       auto &s = sums[r.value(0).toString()];
                       s.first += r.value(1).toDouble();
                       s.second += r.value(2).toDouble();
                   });
        BulkWriter headers(m_books, BulkWriter::Operation::Update, QStringLiteral("CSTOKFIS"),
                           {QStringLiteral("ID"), QStringLiteral("TUTAR"), QStringLiteral("TUTARKDV"), QStringLiteral("GTOPLAM"),
                            QStringLiteral("YAZI")},
                           {BulkWriter::Type::Int, BulkWriter::Type::Float, BulkWriter::Type::Float, BulkWriter::Type::Float,
                            BulkWriter::Type::Text});
        forEachRow(m_books, QStringLiteral("SELECT ID, FISNO, TUTAR, TUTARKDV, GTOPLAM, YAZI FROM CSTOKFIS WHERE 1 = 1"),
                   QStringLiteral("FISNO"), &list, [&](QSqlQuery &r) {
                       // A voucher with no lines left gets zero sums.
                       const auto s = sums.value(r.value(1).toString());
                       const double total = s.first + s.second;
                       // The words come from AmountInWords passed through fitToColumn for
                       // CSTOKFIS.YAZI. A header is rewritten when its totals or its words differ.
                       const QString words = fitToColumn(QStringLiteral("CSTOKFIS"), QStringLiteral("YAZI"), AmountInWords(total));
                       if (same(s.first, r.value(2).toDouble()) && same(s.second, r.value(3).toDouble())
                           && same(total, r.value(4).toDouble()) && words == r.value(5).toString())
                           return;
                       headers.add({r.value(0).toInt(), s.first, s.second, total, words});
                       ++m_result.headersUpdated;
                   });
        headers.flush();
    }

    Connection &m_books;
    // A null m_codes means the run covers every stock code.
    const QStringList *m_codes;
    std::vector<Receipt> m_receipts;
    std::vector<Issue> m_issues;
    // m_storedDraws holds the stored draws keyed by issue line ID, as loaded before the walk.
    QHash<int, std::vector<StoredDraw>> m_storedDraws;
    QSet<int> m_storedDrawIds;
    CostingResult m_result;
};

} // namespace

CostingResult recostStockCodes(Connection &books, const QStringList &stockCodes)
{
    QStringList codes = stockCodes;
    // Empty and duplicate codes are dropped. A list with nothing left returns an empty result
    // without opening a transaction.
    codes.removeAll(QString());
    codes.removeDuplicates();
    if (codes.isEmpty())
        return {};
    return CostingRun(books, &codes).run({});
}

// Recosts a single stock code through the same path as a code list.
CostingResult CikislariDuzenle(Connection &books, const QString &stockCode)
{
    return recostStockCodes(books, {stockCode});
}

// Recosts every stock code and reports progress.
CostingResult ButunCikislariDuzenle(Connection &books, const CostingProgress &progress)
{
    return CostingRun(books, nullptr).run(progress);
}

} // namespace stokdepo
