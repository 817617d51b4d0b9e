#include "core/costing/costing.h"

#include "core/common/money.h"
#include "core/common/numberwords.h"
#include "core/costing/costinglocks.h"
#include "core/costing/lotcost.h"
#include "core/db/bulkwriter.h"
#include "core/db/connection.h"
#include "core/db/rowcursor.h"
#include "core/db/transaction.h"
#include "core/schema/schema.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace stokdepo {

namespace {

constexpr int kCodesPerStatement = 500;
constexpr int kRowsForIndexRebuild = 2000;
constexpr qint64 kIdsPerRead = 100000;

bool same(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b))); }

// Dates as yyyymmdd numbers: they order like dates and cost nothing to compare. A line without a
// date counts as the oldest.
constexpr int kNoDate = -1;

int dateKey(const QByteArray &text) // ISO "yyyy-MM-dd"
{
    if (text.size() < 10)
        return kNoDate;
    int key = 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const int digit = text.at(i) - '0';
        if (digit < 0 || digit > 9)
            return kNoDate;
        key = key * 10 + digit;
    }
    return key;
}

struct Receipt {
    int id;
    int stock;
    int depot;
    int date;
    double quantity;
    double price;
    double consumedStored;
    double consumed;
};

struct Draw {
    int receiptId;
    double quantity;
    double price;
};

struct Issue {
    int id;
    int stock;
    int fromDepot;
    int toDepot;
    int date;
    double quantity;
    double price;
    double amount;
    double vatRate;
    double vatAmount;
    int number; // voucher number, as a code number
    bool fromExitVoucher;
    bool covered;
    double newPrice;
    std::vector<Draw> draws;

    // To the kuruş. A line the lots cover is priced per lot price: the quantity drawn at that price
    // x the price, rounded, and its VAT, rounded; the line's amount and VAT are the sums of these.
    // The printed voucher shows one row per lot price, so every row has quantity x price = amount
    // and the rows add up to the line. Any other line costs quantity x price.
    std::pair<double, double> newAmounts() const
    {
        if (!covered) {
            const double amount = lineAmount(quantity, newPrice);
            return {amount, vatOf(amount, vatRate)};
        }
        std::map<double, double> quantityAtPrice;
        for (const Draw &draw : draws)
            quantityAtPrice[draw.price] += draw.quantity;
        double amount = 0.0;
        double vat = 0.0;
        for (const auto &[price, drawn] : quantityAtPrice) {
            const double part = lineAmount(drawn, price);
            amount += part;
            vat += vatOf(part, vatRate);
        }
        return {roundToKurus(amount), roundToKurus(vat)};
    }
};

struct StoredDraw {
    int issueId;
    int id;
    int stock;
    int receiptId;
    double quantity;
    double price;
};

template <typename Row> bool byStockDateId(const Row &a, const Row &b)
{
    if (a.stock != b.stock)
        return a.stock < b.stock;
    if (a.date != b.date)
        return a.date < b.date;
    return a.id < b.id;
}

// Small integer numbers for codes, so the walk compares integers instead of texts.
class CodeNumbers {
public:
    int of(const QByteArray &code)
    {
        if (code.isEmpty())
            return -1;
        const auto found = m_numbers.constFind(code);
        if (found != m_numbers.constEnd())
            return found.value();
        const QByteArray kept(code.constData(), code.size()); // the cursor's bytes live only until its next row
        m_codes << QString::fromUtf8(kept);
        m_bytes.push_back(kept);
        return *m_numbers.insert(kept, int(m_codes.size()) - 1);
    }
    const QString &code(int number) const { return m_codes.at(number); }
    // The UTF-8 bytes of a code, as they were read.
    const QByteArray &bytes(int number) const { return m_bytes.at(std::size_t(number)); }
    // The number of a code seen before, or -1.
    int find(const QByteArray &code) const { return m_numbers.value(code, -1); }
    int count() const { return int(m_codes.size()); }

private:
    QHash<QByteArray, int> m_numbers;
    QStringList m_codes;
    std::vector<QByteArray> m_bytes;
};

// "STOKKODU IN (?, ?, ...)" for one chunk of codes.
QString codeFilter(const QString &column, int count)
{
    return QStringLiteral(" AND %1 IN (%2)").arg(column, QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")));
}

// Runs `sql` once per chunk of codes (or once for all when `codes` is null) and hands each row on.
template <typename Handler>
void forEachRow(const Connection &books, const QString &sql, const QString &codeColumn, const QStringList *codes, Handler handle)
{
    if (!codes && books.dialect().isPostgres()) {
        // libpq hands over a whole result at once: the rows come in ranges of IDs, so that only one
        // range is held in memory at a time.
        const QString table = sql.section(QStringLiteral(" FROM "), 1).section(QLatin1Char(' '), 0, 0); // one table per query here
        QSqlQuery bounds = books.exec(QStringLiteral("SELECT MIN(ID), MAX(ID) FROM ") + table);
        if (!bounds.next() || bounds.value(0).isNull())
            return;
        const qint64 last = bounds.value(1).toLongLong();
        for (qint64 first = bounds.value(0).toLongLong(); first <= last; first += kIdsPerRead) {
            RowCursor rows(books, sql + QStringLiteral(" AND ID >= ? AND ID < ?"), {first, first + kIdsPerRead});
            while (rows.next())
                handle(rows);
        }
        return;
    }
    if (!codes) {
        RowCursor rows(books, sql);
        while (rows.next())
            handle(rows);
        return;
    }
    for (int first = 0; first < codes->size(); first += kCodesPerStatement) {
        const QStringList chunk = codes->mid(first, kCodesPerStatement);
        RowCursor rows(books, sql + codeFilter(codeColumn, int(chunk.size())), QVariantList(chunk.cbegin(), chunk.cend()));
        while (rows.next())
            handle(rows);
    }
}

class CostingRun {
public:
    CostingRun(Connection &books, const QStringList *codes) : m_books(books), m_codes(codes) { }

    CostingResult run(const CostingProgress &progress)
    {
        TransactionGuard transaction(m_books);
        // Another workstation's costing of these codes (or a full run) finishes first; what is read
        // below then includes what it wrote.
        if (m_codes)
            lockStockCodesForCosting(m_books, *m_codes);
        else
            lockAllForCosting(m_books);
        load();
        walkAll(progress);
        write();
        transaction.commit();
        return m_result;
    }

private:
    void load()
    {
        // One pass over the movement lines: receipts become lots, issues the lines to cost.
        forEachRow(m_books,
                   QStringLiteral("SELECT ID, STOKKODU, GDEPO, CDEPO, TARIH, ADET, FIYAT, E_CIKAN, DURUM, TUTAR, KDVORAN, KDVTUTAR, "
                                  "FISNO, AYIR FROM STOKHAREKET WHERE DURUM IN ('GIRIS', 'CIKIS')"),
                   QStringLiteral("STOKKODU"), m_codes, [this](RowCursor &r) {
                       if (r.utf8(8) == "GIRIS") {
                           m_receipts.push_back({r.integer(0), m_stocks.of(r.utf8(1)), m_depots.of(r.utf8(2)), dateKey(r.utf8(4)),
                                                 r.real(5), r.real(6), r.real(7), 0.0});
                           return;
                       }
                       const bool fromExitVoucher = r.utf8(13) == "CFISI";
                       m_issues.push_back({r.integer(0),
                                           m_stocks.of(r.utf8(1)),
                                           m_depots.of(r.utf8(3)),
                                           m_depots.of(r.utf8(2)),
                                           dateKey(r.utf8(4)),
                                           r.real(5),
                                           r.real(6),
                                           r.real(9),
                                           r.real(10),
                                           r.real(11),
                                           fromExitVoucher ? m_numbers.of(r.utf8(12)) : -1,
                                           fromExitVoucher,
                                           false,
                                           0.0,
                                           {}});
                   });

        // The trace so far of these stock codes. A trace row carries its issue line's stock code (the
        // code change moves both), so the code finds every row, also those of lines that are gone.
        forEachRow(m_books, QStringLiteral("SELECT ID, STOKKODU, CIKISID, GIRISID, ADET, FIYAT FROM CIKISLOT WHERE 1 = 1"),
                   QStringLiteral("STOKKODU"), m_codes, [this](RowCursor &r) {
                       m_storedDraws.push_back({r.integer(2), r.integer(0), m_stocks.of(r.utf8(1)), r.integer(3), r.real(4), r.real(5)});
                   });
        std::sort(m_storedDraws.begin(), m_storedDraws.end(),
                  [](const StoredDraw &a, const StoredDraw &b) { return a.issueId != b.issueId ? a.issueId < b.issueId : a.id < b.id; });

        std::sort(m_receipts.begin(), m_receipts.end(), byStockDateId<Receipt>);
        std::sort(m_issues.begin(), m_issues.end(), byStockDateId<Issue>);
    }

    void walkAll(const CostingProgress &progress)
    {
        // Both lists are sorted by stock number: walk them side by side, one stock code at a time.
        const int total = m_stocks.count();
        std::size_t r = 0;
        std::size_t i = 0;
        int done = 0;
        m_lotsByDepot.resize(std::size_t(std::max(1, m_depots.count())));
        while (r < m_receipts.size() || i < m_issues.size()) {
            const int stock = r < m_receipts.size() && (i >= m_issues.size() || m_receipts[r].stock <= m_issues[i].stock)
                ? m_receipts[r].stock
                : m_issues[i].stock;
            const std::size_t rFirst = r;
            while (r < m_receipts.size() && m_receipts[r].stock == stock)
                ++r;
            const std::size_t iFirst = i;
            while (i < m_issues.size() && m_issues[i].stock == stock)
                ++i;
            walkStock(rFirst, r, iFirst, i);
            ++done;
            if (progress && (done % 200 == 0 || done == total))
                progress(done, total);
        }
        m_result.stockCodes = done;
    }

    // First in, first out over the lots of one stock code.
    void walkStock(std::size_t receiptsFirst, std::size_t receiptsEnd, std::size_t issuesFirst, std::size_t issuesEnd)
    {
        std::vector<int> usedDepots;
        for (std::size_t k = receiptsFirst; k < receiptsEnd; ++k) {
            const int depot = m_receipts[k].depot;
            if (depot < 0)
                continue;
            DepotLots &lots = m_lotsByDepot[std::size_t(depot)];
            if (lots.lots.empty())
                usedDepots.push_back(depot);
            lots.lots.push_back(&m_receipts[k]); // already in date, ID order
        }

        for (std::size_t k = issuesFirst; k < issuesEnd; ++k) {
            Issue &issue = m_issues[k];
            double remaining = issue.quantity;
            double cost = 0.0;
            double drawn = 0.0;
            if (issue.fromDepot >= 0) {
                DepotLots &depot = m_lotsByDepot[std::size_t(issue.fromDepot)];
                for (std::size_t l = depot.firstOpen; l < depot.lots.size() && remaining > kQuantityEpsilon; ++l) {
                    Receipt &lot = *depot.lots[l];
                    if (lot.date > issue.date)
                        break; // received later: not there yet
                    const double open = lot.quantity - lot.consumed;
                    if (open > kQuantityEpsilon) {
                        const double take = std::min(open, remaining);
                        lot.consumed += take;
                        remaining -= take;
                        cost += take * lot.price;
                        drawn += take;
                        issue.draws.push_back({lot.id, take, lot.price});
                        if (lot.quantity - lot.consumed > kQuantityEpsilon)
                            continue;
                        lot.consumed = lot.quantity;
                    }
                    if (l == depot.firstOpen)
                        ++depot.firstOpen;
                }
            }
            issue.covered = remaining <= kQuantityEpsilon && drawn > 0;
            if (issue.covered)
                issue.newPrice = cost / drawn;
        }
        priceShortfalls(receiptsFirst, receiptsEnd, issuesFirst, issuesEnd);
        for (const int depot : usedDepots)
            m_lotsByDepot[std::size_t(depot)] = {};
    }

    // A line the lots do not cover takes the price of the latest movement into its issuing depot, as
    // the stock picker proposes it; that movement may itself be a transfer priced by this run.
    void priceShortfalls(std::size_t receiptsFirst, std::size_t receiptsEnd, std::size_t issuesFirst, std::size_t issuesEnd)
    {
        bool anyShort = false;
        for (std::size_t k = issuesFirst; k < issuesEnd && !anyShort; ++k)
            anyShort = !m_issues[k].covered;
        if (!anyShort)
            return;

        struct Latest {
            int date = kNoDate;
            int id = -1;
            const Receipt *receipt = nullptr;
            Issue *transfer = nullptr;
        };
        std::map<int, Latest> latestInto;
        const auto consider = [&](int depot, int date, int id, const Receipt *receipt, Issue *transfer) {
            if (depot < 0)
                return;
            Latest &l = latestInto[depot];
            if (l.id < 0 || date > l.date || (date == l.date && id > l.id))
                l = {date, id, receipt, transfer};
        };
        for (std::size_t k = receiptsFirst; k < receiptsEnd; ++k)
            consider(m_receipts[k].depot, m_receipts[k].date, m_receipts[k].id, &m_receipts[k], nullptr);
        for (std::size_t k = issuesFirst; k < issuesEnd; ++k)
            consider(m_issues[k].toDepot, m_issues[k].date, m_issues[k].id, nullptr, &m_issues[k]);

        // Transfers that point at each other end the chain: the line keeps its own price.
        std::function<double(Issue &, int)> priceOf = [&](Issue &issue, int depth) -> double {
            if (issue.covered)
                return issue.newPrice;
            const auto found = latestInto.find(issue.fromDepot);
            if (found == latestInto.end() || depth > 64)
                return issue.price; // nothing ever came into the depot
            const Latest &l = found->second;
            if (l.receipt)
                return l.receipt->price;
            if (l.transfer == &issue)
                return issue.price;
            return priceOf(*l.transfer, depth + 1);
        };
        for (std::size_t k = issuesFirst; k < issuesEnd; ++k)
            if (!m_issues[k].covered)
                m_issues[k].newPrice = priceOf(m_issues[k], 0);
    }

    void write()
    {
        BulkWriter lots(m_books, BulkWriter::Operation::Update, QStringLiteral("STOKHAREKET"),
                        {QStringLiteral("ID"), QStringLiteral("E_CIKAN")}, {BulkWriter::Type::Int, BulkWriter::Type::Float});
        for (const Receipt &r : m_receipts) {
            if (!same(r.consumed, r.consumedStored)) {
                lots.addRow(r.id, r.consumed);
                ++m_result.lotsChanged;
            }
        }
        lots.flush();

        BulkWriter prices(m_books, BulkWriter::Operation::Update, QStringLiteral("STOKHAREKET"),
                          {QStringLiteral("ID"), QStringLiteral("FIYAT"), QStringLiteral("TUTAR"), QStringLiteral("KDVTUTAR")},
                          {BulkWriter::Type::Int, BulkWriter::Type::Float, BulkWriter::Type::Float, BulkWriter::Type::Float});
        // Per exit voucher number: whether a line changed, and the sums of its lines before and after
        // (a full run holds every line of every voucher, so these are the voucher's totals).
        m_voucherChanged.assign(std::size_t(m_numbers.count()), false);
        m_voucherSums.assign(std::size_t(m_numbers.count()), {});
        for (const Issue &issue : m_issues) {
            const auto [amount, vat] = issue.newAmounts();
            const bool unchanged = same(issue.newPrice, issue.price) && same(amount, issue.amount) && same(vat, issue.vatAmount);
            if (issue.fromExitVoucher && issue.number >= 0) {
                VoucherSums &sums = m_voucherSums[std::size_t(issue.number)];
                sums.oldAmount += roundToKurus(issue.amount);
                sums.oldVat += roundToKurus(issue.vatAmount);
                sums.amount += amount;
                sums.vat += vat;
                if (!unchanged)
                    m_voucherChanged[std::size_t(issue.number)] = true;
            }
            if (unchanged)
                continue;
            prices.addRow(issue.id, issue.newPrice, amount, vat);
            ++m_result.linesRepriced;
        }
        prices.flush();

        writeDraws();
        updateHeaders();
    }

    // The stored trace of a line against the new one: usually in the same order, else in any order.
    static bool sameDraws(const StoredDraw *stored, std::size_t count, const Issue &issue)
    {
        if (count != issue.draws.size())
            return false;
        const auto equal = [&](const StoredDraw &a, const Draw &b) {
            return a.receiptId == b.receiptId && a.stock == issue.stock && same(a.quantity, b.quantity) && same(a.price, b.price);
        };
        bool inOrder = true;
        for (std::size_t k = 0; inOrder && k < count; ++k)
            inOrder = equal(stored[k], issue.draws[k]);
        if (inOrder)
            return true;
        std::vector<StoredDraw> old(stored, stored + count);
        std::vector<Draw> fresh = issue.draws;
        std::sort(old.begin(), old.end(), [](const StoredDraw &a, const StoredDraw &b) { return a.receiptId < b.receiptId; });
        std::sort(fresh.begin(), fresh.end(), [](const Draw &a, const Draw &b) { return a.receiptId < b.receiptId; });
        for (std::size_t k = 0; k < count; ++k)
            if (!equal(old[k], fresh[k]))
                return false;
        return true;
    }

    void writeDraws()
    {
        BulkWriter removed(m_books, BulkWriter::Operation::Delete, QStringLiteral("CIKISLOT"), {QStringLiteral("ID")},
                           {BulkWriter::Type::Int});
        BulkWriter added(
            m_books, BulkWriter::Operation::Insert, QStringLiteral("CIKISLOT"),
            {QStringLiteral("CIKISID"), QStringLiteral("GIRISID"), QStringLiteral("STOKKODU"), QStringLiteral("ADET"),
             QStringLiteral("FIYAT")},
            {BulkWriter::Type::Int, BulkWriter::Type::Int, BulkWriter::Type::Text, BulkWriter::Type::Float, BulkWriter::Type::Float});
        std::vector<const Issue *> byId;
        byId.reserve(m_issues.size());
        for (const Issue &issue : m_issues)
            byId.push_back(&issue);
        std::sort(byId.begin(), byId.end(), [](const Issue *a, const Issue *b) { return a->id < b->id; });

        // Both lists in issue-line order: walk them together.
        std::size_t d = 0;
        for (const Issue *issue : byId) {
            while (d < m_storedDraws.size() && m_storedDraws[d].issueId < issue->id)
                removed.addRow(m_storedDraws[d++].id); // the line is gone (a deleted or corrected voucher)
            const std::size_t first = d;
            while (d < m_storedDraws.size() && m_storedDraws[d].issueId == issue->id)
                ++d;
            if (sameDraws(m_storedDraws.data() + first, d - first, *issue))
                continue;
            for (std::size_t k = first; k < d; ++k)
                removed.addRow(m_storedDraws[k].id);
            for (const Draw &draw : issue->draws)
                added.addRow(issue->id, draw.receiptId, m_stocks.bytes(issue->stock), draw.quantity, draw.price);
            ++m_result.drawsRewritten;
        }
        while (d < m_storedDraws.size())
            removed.addRow(m_storedDraws[d++].id);
        const std::size_t keptDraws = m_storedDraws.size() - std::size_t(removed.pending());
        removed.flush();
        m_storedDraws = {};
        // Many new rows into a small trace (a run from scratch): the rows go in without the secondary
        // indexes, which are built again after in one sorted pass instead of row by row.
        const bool rebuildIndexes = added.pending() >= kRowsForIndexRebuild && std::size_t(added.pending()) > 2 * keptDraws;
        QStringList indexes;
        if (rebuildIndexes)
            indexes = dropSecondaryIndexes(m_books, QStringLiteral("CIKISLOT"));
        added.flush();
        for (const QString &create : indexes)
            m_books.exec(create);
    }

    // Totals and the total in words of the exit vouchers whose lines changed. A full run holds every
    // line of every voucher and looks only at vouchers whose line sums moved; a partial one reads the
    // changed vouchers' other lines.
    void updateHeaders()
    {
        std::vector<int> changed;
        for (int number = 0; number < int(m_voucherChanged.size()); ++number) {
            if (!m_voucherChanged[std::size_t(number)])
                continue;
            const VoucherSums &s = m_voucherSums[std::size_t(number)];
            if (!m_codes && same(roundToKurus(s.amount), roundToKurus(s.oldAmount)) && same(roundToKurus(s.vat), roundToKurus(s.oldVat)))
                continue;
            changed.push_back(number);
        }
        if (changed.empty())
            return;
        std::vector<bool> wanted(m_voucherChanged.size(), false);
        for (const int number : changed)
            wanted[std::size_t(number)] = true;
        QStringList list;
        if (m_codes) {
            for (const int number : changed)
                list << m_numbers.code(number);
            for (VoucherSums &s : m_voucherSums)
                s = {};
            forEachRow(m_books, QStringLiteral("SELECT FISNO, TUTAR, KDVTUTAR FROM STOKHAREKET WHERE DURUM = 'CIKIS' AND AYIR = 'CFISI'"),
                       QStringLiteral("FISNO"), &list, [this](RowCursor &r) {
                           const int number = m_numbers.find(r.utf8(0));
                           if (number < 0)
                               return;
                           VoucherSums &s = m_voucherSums[std::size_t(number)];
                           s.amount += roundToKurus(r.real(1));
                           s.vat += roundToKurus(r.real(2));
                       });
        }
        BulkWriter headers(
            m_books, BulkWriter::Operation::Update, QStringLiteral("CSTOKFIS"),
            {QStringLiteral("ID"), QStringLiteral("TUTAR"), QStringLiteral("TUTARKDV"), QStringLiteral("GTOPLAM"), QStringLiteral("YAZI")},
            {BulkWriter::Type::Int, BulkWriter::Type::Float, BulkWriter::Type::Float, BulkWriter::Type::Float, BulkWriter::Type::Text});
        const auto compare = [&](RowCursor &r) {
            const int number = m_numbers.find(r.utf8(1));
            if (number < 0 || !wanted[std::size_t(number)])
                return;
            const VoucherSums &sums = m_voucherSums[std::size_t(number)];
            const double amount = roundToKurus(sums.amount);
            const double vat = roundToKurus(sums.vat);
            const double total = roundToKurus(amount + vat);
            const bool sameNumbers = same(amount, r.real(2)) && same(vat, r.real(3)) && same(total, r.real(4));
            const QString words = fitToColumn(QStringLiteral("CSTOKFIS"), QStringLiteral("YAZI"), AmountInWords(total));
            if (sameNumbers && words == r.text(5))
                return;
            headers.addRow(r.integer(0), amount, vat, total, words);
            ++m_result.headersUpdated;
        };
        const QString sql = QStringLiteral("SELECT ID, FISNO, TUTAR, TUTARKDV, GTOPLAM, YAZI FROM CSTOKFIS WHERE 1 = 1");
        forEachRow(m_books, sql, QStringLiteral("FISNO"), m_codes ? &list : nullptr, compare);
        headers.flush();
    }

    struct VoucherSums {
        double oldAmount = 0.0;
        double oldVat = 0.0;
        double amount = 0.0;
        double vat = 0.0;
    };

    struct DepotLots {
        std::vector<Receipt *> lots;
        std::size_t firstOpen = 0;
    };

    Connection &m_books;
    const QStringList *m_codes;
    CodeNumbers m_stocks;
    CodeNumbers m_depots;
    CodeNumbers m_numbers;
    std::vector<Receipt> m_receipts;
    std::vector<Issue> m_issues;
    std::vector<DepotLots> m_lotsByDepot;
    std::vector<StoredDraw> m_storedDraws;
    std::vector<bool> m_voucherChanged; // by voucher number
    std::vector<VoucherSums> m_voucherSums;
    CostingResult m_result;
};

} // namespace

CostingResult recostStockCodes(Connection &books, const QStringList &stockCodes)
{
    QStringList codes = stockCodes;
    codes.removeAll(QString());
    codes.removeDuplicates();
    if (codes.isEmpty())
        return {};
    return CostingRun(books, &codes).run({});
}

CostingResult CikislariDuzenle(Connection &books, const QString &stockCode) { return recostStockCodes(books, {stockCode}); }

CostingResult ButunCikislariDuzenle(Connection &books, const CostingProgress &progress) { return CostingRun(books, nullptr).run(progress); }

} // namespace stokdepo
