#include "core/costing/costing.h"

#include "core/common/codenumbers.h"
#include "core/common/money.h"
#include "core/common/numberwords.h"
#include "core/costing/costinglocks.h"
#include "core/costing/lotcost.h"
#include "core/db/bulkwriter.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/rowcursor.h"
#include "core/db/transaction.h"
#include "core/schema/schema.h"

#include <QDate>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace stokdepo {

namespace {

constexpr int kCodesPerStatement = 500;
constexpr std::size_t kRowsForIndexRebuild = 2000;
constexpr qint64 kIdsPerRead = 100000;
constexpr int kRowsPerWrite = 65536; // rows a writer holds before it writes them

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

// One draw of an issue line from a lot: the lot by its place among the run's receipts.
struct Draw {
    std::uint32_t receipt;
    double quantity;
};

struct Issue {
    int id;
    int stock;
    int fromDepot;
    int toDepot;
    int date;
    int number; // the exit voucher's number as a code number; -1 for lines of no exit voucher
    double quantity;
    double price;
    double amount;
    double vatRate;
    double vatAmount;
    double newPrice = 0.0;
    std::uint32_t firstDraw = 0; // its draws, in the run's one array of draws
    std::uint32_t drawCount = 0;
    bool covered = false;
    bool traceChanged = false;
};

struct StoredDraw {
    int issueId;
    int id;
    int stock;
    int receiptId;
    double quantity;
    double price;
};

template <typename Row> bool byId(const Row &a, const Row &b) { return a.id < b.id; }

// The order of the walk: by stock code, date and ID, as places in `rows`. The keys are sorted as
// pairs of plain integers, which is much cheaper than moving the rows themselves.
template <typename Row> std::vector<std::uint32_t> walkOrder(const std::vector<Row> &rows)
{
    const auto ordered = [](int value) { return std::uint64_t(std::uint32_t(value) ^ 0x80000000u); }; // signed order as unsigned
    struct Key {
        std::uint64_t stockAndDate;
        std::uint64_t idAndPlace;
    };
    std::vector<Key> keys(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
        keys[k] = {ordered(rows[k].stock) << 32 | ordered(rows[k].date), ordered(rows[k].id) << 32 | std::uint64_t(k)};
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return a.stockAndDate != b.stockAndDate ? a.stockAndDate < b.stockAndDate : a.idAndPlace < b.idAndPlace;
    });
    std::vector<std::uint32_t> order(rows.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
        order[k] = std::uint32_t(keys[k].idAndPlace);
    return order;
}

// "STOKKODU IN (?, ?, ...)" for one chunk of codes.
QString codeFilter(const QString &column, int count)
{
    return QStringLiteral(" AND %1 IN (%2)").arg(column, QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")));
}

// One result of libpq, read as RowCursor reads one (text values, a null as 0 or empty).
class PostgresRows {
public:
    explicit PostgresRows(PGresult *result) : m_result(result), m_rows(PQntuples(result)) { }
    bool next() { return ++m_row < m_rows; }
    int integer(int column) const
    {
        const std::string_view text = value(column);
        int number = 0;
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    }
    double real(int column) const
    {
        const std::string_view text = value(column);
        double number = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    }
    QByteArray utf8(int column) const
    {
        const std::string_view text = value(column);
        return QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    }
    QString text(int column) const { return QString::fromUtf8(utf8(column)); }
    int row() const { return m_row; }

private:
    std::string_view value(int column) const
    {
        if (PQgetisnull(m_result, m_row, column))
            return {};
        return {PQgetvalue(m_result, m_row, column), std::size_t(PQgetlength(m_result, m_row, column))};
    }
    PGresult *m_result;
    int m_rows;
    int m_row = -1;
};

[[noreturn]] void failPostgres(PGconn *conn, PGresult *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    const QString code = QString::fromLatin1(state ? state : "");
    throw DbError::fromSql(QSqlError(QStringLiteral("PostgreSQL"), message, QSqlError::StatementError, code));
}

// A whole table on PostgreSQL, in ranges of IDs: libpq holds a whole result in memory, so one range
// at a time. Through libpq's pipeline mode the query of the next range is already out while the
// rows of one range are handled, so the server reads ahead instead of waiting for the request; only
// kRangesAhead ranges are asked for ahead, so a server faster than the program does not pile the
// whole table up in libpq's input buffer. `handle` must not use the connection.
template <typename Handler> void forEachRowInRanges(const Connection &books, const QString &sql, Handler handle)
{
    constexpr std::size_t kRangesAhead = 2;
    const QString table = sql.section(QStringLiteral(" FROM "), 1).section(QLatin1Char(' '), 0, 0); // one table per query here
    const QVariant driverHandle = books.database().driver()->handle();
    PGconn *conn = driverHandle.isValid() ? *static_cast<PGconn *const *>(driverHandle.constData()) : nullptr;
    if (!conn)
        throw DbError(DbError::Kind::Connection, QStringLiteral("PostgreSQL bağlantısına erişilemedi."));
    // The bounds through libpq itself: a query sent outside a pipeline also clears the single-row
    // mode the driver may have left set, which a pipeline's first query would otherwise inherit.
    std::vector<QByteArray> firsts;
    {
        const std::unique_ptr<PGresult, void (*)(PGresult *)> bounds(
            PQexec(conn, (QStringLiteral("SELECT MIN(ID), MAX(ID) FROM ") + table).toUtf8().constData()), PQclear);
        if (PQresultStatus(bounds.get()) != PGRES_TUPLES_OK)
            failPostgres(conn, bounds.get());
        if (PQntuples(bounds.get()) != 1 || PQgetisnull(bounds.get(), 0, 0))
            return;
        const qint64 last = QByteArray(PQgetvalue(bounds.get(), 0, 1)).toLongLong();
        for (qint64 first = QByteArray(PQgetvalue(bounds.get(), 0, 0)).toLongLong(); first <= last; first += kIdsPerRead)
            firsts.push_back(QByteArray::number(first));
    }

    if (PQenterPipelineMode(conn) != 1)
        failPostgres(conn, nullptr);
    // Whatever happens, the pipeline is closed by a sync, every result up to it is taken and the
    // connection left as the driver knows it.
    struct Pipeline {
        PGconn *conn;
        bool syncSent = false;
        bool synced = false;
        ~Pipeline()
        {
            if (!syncSent)
                syncSent = PQpipelineSync(conn) == 1;
            while (syncSent && !synced) {
                PGresult *r = PQgetResult(conn);
                if (!r) {
                    if (PQpipelineStatus(conn) == PQ_PIPELINE_OFF || PQstatus(conn) != CONNECTION_OK)
                        break;
                    continue;
                }
                synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
            }
            PQexitPipelineMode(conn);
        }
    } pipeline{conn};
    const QByteArray text = (sql + QStringLiteral(" AND ID >= $1::int8 AND ID < $1::int8 + %1").arg(kIdsPerRead)).toUtf8();
    std::size_t sent = 0;
    // The next range's query, and a request that the server send what it has without waiting for
    // the sync at the end; the sync goes with the last one.
    const auto sendNext = [&] {
        const char *values[] = {firsts[sent].constData()};
        if (PQsendQueryParams(conn, text.constData(), 1, nullptr, values, nullptr, nullptr, 0) != 1)
            failPostgres(conn, nullptr);
        ++sent;
        if (sent == firsts.size()) {
            if (PQpipelineSync(conn) != 1)
                failPostgres(conn, nullptr);
            pipeline.syncSent = true;
        } else if (PQsendFlushRequest(conn) != 1 || PQflush(conn) != 0) {
            failPostgres(conn, nullptr);
        }
    };
    while (sent < std::min(kRangesAhead, firsts.size()))
        sendNext();
    for (std::size_t k = 0; k < firsts.size(); ++k) {
        PGresult *result = PQgetResult(conn);
        const std::unique_ptr<PGresult, void (*)(PGresult *)> held(result, PQclear);
        if (!result || PQresultStatus(result) != PGRES_TUPLES_OK)
            failPostgres(conn, result);
        PGresult *end = PQgetResult(conn); // the end of this query's results
        if (end)
            PQclear(end);
        if (sent < firsts.size())
            sendNext(); // the server reads it while these rows are handled
        PostgresRows rows(result);
        while (rows.next()) {
            handle(rows);
            if (rows.row() % 4096 == 4095)
                PQconsumeInput(conn); // the next range's rows, as far as they have come
        }
    }
    PGresult *sync = PQgetResult(conn);
    pipeline.synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    if (sync)
        PQclear(sync);
}

// Runs `sql` once per chunk of codes (or once for all when `codes` is null) and hands each row on.
// `leading` are the values of the placeholders `sql` has itself, bound before the codes.
template <typename Handler>
void forEachRow(const Connection &books, const QString &sql, const QString &codeColumn, const QStringList *codes, Handler handle,
                const QVariantList &leading = {})
{
    if (!codes && books.dialect().isPostgres() && leading.isEmpty()) {
        forEachRowInRanges(books, sql, handle);
        return;
    }
    if (!codes) {
        RowCursor rows(books, sql, leading);
        while (rows.next())
            handle(rows);
        return;
    }
    for (int first = 0; first < codes->size(); first += kCodesPerStatement) {
        const QStringList chunk = codes->mid(first, kCodesPerStatement);
        RowCursor rows(books, sql + codeFilter(codeColumn, int(chunk.size())), leading + QVariantList(chunk.cbegin(), chunk.cend()));
        while (rows.next())
            handle(rows);
    }
}

class CostingRun {
public:
    CostingRun(Connection &books, const QStringList *codes) : m_books(books), m_codes(codes), m_depot(nullptr) { }
    // The run after a change to issue lines of `depot` alone (recostStockCodesOfDepot).
    CostingRun(Connection &books, const QStringList *codes, const QString *depot, std::vector<int> removedIssues)
        : m_books(books), m_codes(codes), m_depot(depot), m_removedIssues(std::move(removedIssues))
    {
        std::sort(m_removedIssues.begin(), m_removedIssues.end());
    }

    CostingResult run(const CostingProgress &progress)
    {
        TransactionGuard transaction(m_books);
        // Another workstation's costing of these codes (or a full run) finishes first; what is read
        // below then includes what it wrote.
        if (m_codes)
            lockStockCodesForCosting(m_books, *m_codes);
        else
            lockAllForCosting(m_books);
        load(m_codes, m_depot);
        walkAll(progress);
        if (m_depot)
            widenWhereOtherDepotsMayMove();
        loadTrace();
        write();
        transaction.commit();
        return m_result;
    }

private:
    // The lines of `codes` (every code when null), or of `depot` alone: its receipts and issues.
    void load(const QStringList *codes, const QString *depot)
    {
        if (!codes) {
            // Room for every line up front: a growing array copies itself, and while it does both
            // copies are in memory. Room not filled costs address space only, no memory.
            const QVariant rows = m_books.scalar(QStringLiteral("SELECT MAX(ID) - MIN(ID) + 1 FROM STOKHAREKET"));
            const std::size_t bound = std::size_t(std::max<qint64>(0, rows.toLongLong()));
            m_receipts.reserve(bound);
            m_issues.reserve(bound);
        }
        // One pass over the movement lines: receipts become lots, issues the lines to cost.
        const QString lines = depot ? QStringLiteral("((DURUM = 'GIRIS' AND GDEPO = ?) OR (DURUM = 'CIKIS' AND CDEPO = ?))")
                                    : QStringLiteral("DURUM IN ('GIRIS', 'CIKIS')");
        forEachRow(
            m_books,
            QStringLiteral("SELECT ID, STOKKODU, GDEPO, CDEPO, TARIH, ADET, FIYAT, E_CIKAN, DURUM, TUTAR, KDVORAN, KDVTUTAR, "
                           "FISNO, AYIR FROM STOKHAREKET WHERE ") +
                lines,
            QStringLiteral("STOKKODU"), codes, [this](auto &r) {
                       if (r.utf8(8) == "GIRIS") {
                           m_receipts.push_back({r.integer(0), m_stocks.of(r.utf8(1)), m_depots.of(r.utf8(2)), dateKey(r.utf8(4)),
                                                 r.real(5), r.real(6), r.real(7), 0.0});
                           return;
                       }
                       const bool fromExitVoucher = r.utf8(13) == "CFISI";
                       Issue issue{};
                       issue.id = r.integer(0);
                       issue.stock = m_stocks.of(r.utf8(1));
                       issue.fromDepot = m_depots.of(r.utf8(3));
                       issue.toDepot = m_depots.of(r.utf8(2));
                       issue.date = dateKey(r.utf8(4));
                       issue.number = fromExitVoucher ? m_numbers.of(r.utf8(12)) : -1;
                       issue.quantity = r.real(5);
                       issue.price = r.real(6);
                       issue.amount = r.real(9);
                       issue.vatRate = r.real(10);
                       issue.vatAmount = r.real(11);
                       m_issues.push_back(issue);
            },
            depot ? QVariantList{*depot, *depot} : QVariantList{});
        // Rows in ID order (SQLite's full scan gives them so): the writes go out in key order.
        if (!std::is_sorted(m_receipts.begin(), m_receipts.end(), byId<Receipt>))
            std::sort(m_receipts.begin(), m_receipts.end(), byId<Receipt>);
        if (!std::is_sorted(m_issues.begin(), m_issues.end(), byId<Issue>))
            std::sort(m_issues.begin(), m_issues.end(), byId<Issue>);
    }

    // After a run over one depot's lines: a code whose walk there may reach the other depots is read
    // and walked again whole. That is a line the lots do not cover (its price is that of the latest
    // movement into the depot, which may be a transfer priced elsewhere) and a transfer out of the
    // depot whose price moves (a line its receiving depot does not cover may take that price).
    void widenWhereOtherDepotsMayMove()
    {
        std::vector<bool> whole(std::size_t(m_stocks.count()), false);
        QStringList codes;
        for (const Issue &issue : m_issues)
            if (issue.stock >= 0 && !whole[std::size_t(issue.stock)] &&
                (!issue.covered || (issue.toDepot >= 0 && !same(issue.newPrice, issue.price)))) {
                whole[std::size_t(issue.stock)] = true;
                codes << m_stocks.code(issue.stock);
            }
        if (codes.isEmpty())
            return;
        const auto wholeStock = [&](const auto &row) { return row.stock >= 0 && whole[std::size_t(row.stock)]; };
        m_receipts.erase(std::remove_if(m_receipts.begin(), m_receipts.end(), wholeStock), m_receipts.end());
        m_issues.erase(std::remove_if(m_issues.begin(), m_issues.end(), wholeStock), m_issues.end());
        load(&codes, nullptr);
        m_wholeStocks = std::move(whole);
        m_wholeStocks.resize(std::size_t(m_stocks.count()), false);
        // The walk again from the start: no lot used, no draw made.
        for (Receipt &lot : m_receipts)
            lot.consumed = 0.0;
        m_draws.clear();
        m_result = {};
        walkAll({});
    }

    // After a run over one depot's lines, the stored trace rows it may change: those of the lines it
    // walked, of the depot's lots and of the lines the change removed; not those of the other
    // depots' lines (of a code walked whole every row).
    void keepDepotsTrace()
    {
        const auto walked = [&](int issueId) {
            const auto found = std::lower_bound(m_issues.begin(), m_issues.end(), issueId, [](const Issue &i, int id) { return i.id < id; });
            return found != m_issues.end() && found->id == issueId;
        };
        const auto depotsLot = [&](int receiptId) {
            const auto found =
                std::lower_bound(m_receipts.begin(), m_receipts.end(), receiptId, [](const Receipt &r, int id) { return r.id < id; });
            return found != m_receipts.end() && found->id == receiptId;
        };
        const auto kept = [&](const StoredDraw &draw) {
            if (draw.stock >= 0 && std::size_t(draw.stock) < m_wholeStocks.size() && m_wholeStocks[std::size_t(draw.stock)])
                return true;
            return walked(draw.issueId) || depotsLot(draw.receiptId) ||
                std::binary_search(m_removedIssues.begin(), m_removedIssues.end(), draw.issueId);
        };
        m_storedDraws.erase(std::remove_if(m_storedDraws.begin(), m_storedDraws.end(), [&](const StoredDraw &d) { return !kept(d); }),
                            m_storedDraws.end());
    }

    void loadTrace()
    {
        // Usually about as many rows as the walk drew (see load() on room up front).
        m_storedDraws.reserve(m_draws.size() + m_draws.size() / 8 + 1024);
        // The trace so far of these stock codes. A trace row carries its issue line's stock code (the
        // code change moves both), so the code finds every row, also those of lines that are gone.
        forEachRow(m_books, QStringLiteral("SELECT ID, STOKKODU, CIKISID, GIRISID, ADET, FIYAT FROM CIKISLOT WHERE 1 = 1"),
                   QStringLiteral("STOKKODU"), m_codes, [this](auto &r) {
                       m_storedDraws.push_back({r.integer(2), r.integer(0), m_stocks.of(r.utf8(1)), r.integer(3), r.real(4), r.real(5)});
                   });
        const auto byIssue = [](const StoredDraw &a, const StoredDraw &b) {
            return a.issueId != b.issueId ? a.issueId < b.issueId : a.id < b.id;
        };
        if (!std::is_sorted(m_storedDraws.begin(), m_storedDraws.end(), byIssue))
            std::sort(m_storedDraws.begin(), m_storedDraws.end(), byIssue);
        if (m_depot)
            keepDepotsTrace();
    }

    void walkAll(const CostingProgress &progress)
    {
        const std::vector<std::uint32_t> receipts = walkOrder(m_receipts);
        const std::vector<std::uint32_t> issues = walkOrder(m_issues);
        // Both orders are by stock code first: walk them side by side, one stock code at a time.
        const int total = m_stocks.count();
        const auto receiptStock = [&](std::size_t k) { return m_receipts[receipts[k]].stock; };
        const auto issueStock = [&](std::size_t k) { return m_issues[issues[k]].stock; };
        std::size_t r = 0;
        std::size_t i = 0;
        int done = 0;
        m_lotsByDepot.resize(std::size_t(std::max(1, m_depots.count())));
        m_draws.reserve(m_issues.size() * 4); // see load() on room up front
        while (r < receipts.size() || i < issues.size()) {
            const int stock =
                r < receipts.size() && (i >= issues.size() || receiptStock(r) <= issueStock(i)) ? receiptStock(r) : issueStock(i);
            const std::size_t rFirst = r;
            while (r < receipts.size() && receiptStock(r) == stock)
                ++r;
            const std::size_t iFirst = i;
            while (i < issues.size() && issueStock(i) == stock)
                ++i;
            walkStock(receipts.data() + rFirst, r - rFirst, issues.data() + iFirst, i - iFirst);
            ++done;
            if (progress && (done % 200 == 0 || done == total))
                progress(done, total);
        }
        m_result.stockCodes = done;
    }

    // First in, first out over the lots of one stock code; `receipts` and `issues` are its rows in
    // date, ID order.
    void walkStock(const std::uint32_t *receipts, std::size_t receiptCount, const std::uint32_t *issues, std::size_t issueCount)
    {
        m_usedDepots.clear();
        for (std::size_t k = 0; k < receiptCount; ++k) {
            const int depot = m_receipts[receipts[k]].depot;
            if (depot < 0)
                continue;
            DepotLots &lots = m_lotsByDepot[std::size_t(depot)];
            if (lots.lots.empty())
                m_usedDepots.push_back(depot);
            lots.lots.push_back(receipts[k]);
        }

        for (std::size_t k = 0; k < issueCount; ++k) {
            Issue &issue = m_issues[issues[k]];
            double remaining = issue.quantity;
            double cost = 0.0;
            double drawn = 0.0;
            issue.firstDraw = std::uint32_t(m_draws.size());
            if (issue.fromDepot >= 0) {
                DepotLots &depot = m_lotsByDepot[std::size_t(issue.fromDepot)];
                for (std::size_t l = depot.firstOpen; l < depot.lots.size() && remaining > kQuantityEpsilon; ++l) {
                    Receipt &lot = m_receipts[depot.lots[l]];
                    if (lot.date > issue.date)
                        break; // received later: not there yet
                    const double open = lot.quantity - lot.consumed;
                    if (open > kQuantityEpsilon) {
                        const double take = std::min(open, remaining);
                        lot.consumed += take;
                        remaining -= take;
                        cost += take * lot.price;
                        drawn += take;
                        m_draws.push_back({depot.lots[l], take});
                        if (lot.quantity - lot.consumed > kQuantityEpsilon)
                            continue;
                        lot.consumed = lot.quantity;
                    }
                    if (l == depot.firstOpen)
                        ++depot.firstOpen;
                }
            }
            issue.drawCount = std::uint32_t(m_draws.size() - issue.firstDraw);
            issue.covered = remaining <= kQuantityEpsilon && drawn > 0;
            if (issue.covered)
                issue.newPrice = cost / drawn;
        }
        priceShortfalls(receipts, receiptCount, issues, issueCount);
        for (const int depot : m_usedDepots) {
            m_lotsByDepot[std::size_t(depot)].lots.clear();
            m_lotsByDepot[std::size_t(depot)].firstOpen = 0;
        }
    }

    // A line the lots do not cover takes the price of the latest movement into its issuing depot, as
    // the stock picker proposes it; that movement may itself be a transfer priced by this run.
    void priceShortfalls(const std::uint32_t *receipts, std::size_t receiptCount, const std::uint32_t *issues, std::size_t issueCount)
    {
        bool anyShort = false;
        for (std::size_t k = 0; k < issueCount && !anyShort; ++k)
            anyShort = !m_issues[issues[k]].covered;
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
        for (std::size_t k = 0; k < receiptCount; ++k) {
            const Receipt &receipt = m_receipts[receipts[k]];
            consider(receipt.depot, receipt.date, receipt.id, &receipt, nullptr);
        }
        for (std::size_t k = 0; k < issueCount; ++k) {
            Issue &issue = m_issues[issues[k]];
            consider(issue.toDepot, issue.date, issue.id, nullptr, &issue);
        }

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
        for (std::size_t k = 0; k < issueCount; ++k) {
            Issue &issue = m_issues[issues[k]];
            if (!issue.covered)
                issue.newPrice = priceOf(issue, 0);
        }
    }

    // To the kuruş. A line the lots cover is priced per lot price: the quantity drawn at that price
    // x the price, rounded, and its VAT, rounded; the line's amount and VAT are the sums of these,
    // over the prices in ascending order. The printed voucher shows one row per lot price, so every
    // row has quantity x price = amount and the rows add up to the line. Any other line costs
    // quantity x price.
    std::pair<double, double> newAmounts(const Issue &issue)
    {
        if (!issue.covered) {
            const double amount = lineAmount(issue.quantity, issue.newPrice);
            return {amount, vatOf(amount, issue.vatRate)};
        }
        m_parts.clear();
        for (std::uint32_t k = 0; k < issue.drawCount; ++k) {
            const Draw &draw = m_draws[issue.firstDraw + k];
            m_parts.emplace_back(m_receipts[draw.receipt].price, draw.quantity);
        }
        // By price, draws of one price in draw order; a line has few draws, so an insertion sort.
        for (std::size_t k = 1; k < m_parts.size(); ++k)
            for (std::size_t j = k; j > 0 && m_parts[j].first < m_parts[j - 1].first; --j)
                std::swap(m_parts[j], m_parts[j - 1]);
        double amount = 0.0;
        double vat = 0.0;
        for (std::size_t k = 0; k < m_parts.size();) {
            const double price = m_parts[k].first;
            double drawn = 0.0;
            for (; k < m_parts.size() && !(price < m_parts[k].first); ++k)
                drawn += m_parts[k].second;
            const double part = lineAmount(drawn, price);
            amount += part;
            vat += vatOf(part, issue.vatRate);
        }
        return {roundToKurus(amount), roundToKurus(vat)};
    }

    void write()
    {
        // Lots and issue lines live in the same table. Both are in ID order: they are walked side by
        // side, and on SQLite both writers write their part of an ID range together, so each page of
        // the table is read and written once for both, while it is still in the cache.
        BulkWriter lots(m_books, BulkWriter::Operation::Update, QStringLiteral("STOKHAREKET"),
                        {QStringLiteral("ID"), QStringLiteral("E_CIKAN")}, {BulkWriter::Type::Int, BulkWriter::Type::Float});
        BulkWriter prices(m_books, BulkWriter::Operation::Update, QStringLiteral("STOKHAREKET"),
                          {QStringLiteral("ID"), QStringLiteral("FIYAT"), QStringLiteral("TUTAR"), QStringLiteral("KDVTUTAR")},
                          {BulkWriter::Type::Int, BulkWriter::Type::Float, BulkWriter::Type::Float, BulkWriter::Type::Float});
        const bool inStep = m_books.dialect().isSqlite();
        if (!inStep) {
            // On PostgreSQL all of each in one part: every part is a join with the whole movement
            // table (at a million lines, four more parts cost some 3 s of the server's time).
            lots.setRowsPerWrite(int(std::min<std::size_t>(m_receipts.size(), INT_MAX)));
            prices.setRowsPerWrite(int(std::min<std::size_t>(m_issues.size(), INT_MAX)));
        }
        // Per exit voucher number: whether a line changed, and the sums of its lines before and after
        // (a full run holds every line of every voucher, so these are the voucher's totals).
        m_voucherChanged.assign(std::size_t(m_numbers.count()), false);
        m_voucherSums.assign(std::size_t(m_numbers.count()), {});
        std::size_t r = 0;
        for (const Issue &issue : m_issues) {
            for (; r < m_receipts.size() && m_receipts[r].id < issue.id; ++r)
                addLot(lots, m_receipts[r]);
            const auto [amount, vat] = newAmounts(issue);
            const bool unchanged = same(issue.newPrice, issue.price) && same(amount, issue.amount) && same(vat, issue.vatAmount);
            if (issue.number >= 0) {
                VoucherSums &sums = m_voucherSums[std::size_t(issue.number)];
                sums.oldAmount += roundToKurus(issue.amount);
                sums.oldVat += roundToKurus(issue.vatAmount);
                sums.amount += amount;
                sums.vat += vat;
                if (!unchanged)
                    m_voucherChanged[std::size_t(issue.number)] = true;
            }
            if (!unchanged) {
                prices.addRow(issue.id, issue.newPrice, amount, vat);
                ++m_result.linesRepriced;
            }
            if (inStep && lots.pending() + prices.pending() >= kRowsPerWrite) {
                lots.flush();
                prices.flush();
            }
        }
        for (; r < m_receipts.size(); ++r)
            addLot(lots, m_receipts[r]);
        lots.flush();
        prices.flush();

        writeDraws();
        updateHeaders();
    }

    void addLot(BulkWriter &lots, const Receipt &lot)
    {
        if (same(lot.consumed, lot.consumedStored))
            return;
        lots.addRow(lot.id, lot.consumed);
        ++m_result.lotsChanged;
    }

    // The stored trace of a line against the new one: usually in the same order, else in any order.
    bool sameDraws(const StoredDraw *stored, std::size_t count, const Issue &issue) const
    {
        if (count != issue.drawCount)
            return false;
        const Draw *fresh = m_draws.data() + issue.firstDraw;
        const auto equal = [&](const StoredDraw &a, const Draw &b) {
            const Receipt &lot = m_receipts[b.receipt];
            return a.receiptId == lot.id && a.stock == issue.stock && same(a.quantity, b.quantity) && same(a.price, lot.price);
        };
        bool inOrder = true;
        for (std::size_t k = 0; inOrder && k < count; ++k)
            inOrder = equal(stored[k], fresh[k]);
        if (inOrder)
            return true;
        std::vector<StoredDraw> old(stored, stored + count);
        std::vector<Draw> renewed(fresh, fresh + count);
        std::sort(old.begin(), old.end(), [](const StoredDraw &a, const StoredDraw &b) { return a.receiptId < b.receiptId; });
        std::sort(renewed.begin(), renewed.end(),
                  [this](const Draw &a, const Draw &b) { return m_receipts[a.receipt].id < m_receipts[b.receipt].id; });
        for (std::size_t k = 0; k < count; ++k)
            if (!equal(old[k], renewed[k]))
                return false;
        return true;
    }

    void writeDraws()
    {
        // First the rows that go: those of lines whose draws changed, and those of lines that are gone
        // (a deleted or corrected voucher). Issues and the stored trace are both in issue-line order.
        BulkWriter removed(m_books, BulkWriter::Operation::Delete, QStringLiteral("CIKISLOT"), {QStringLiteral("ID")},
                           {BulkWriter::Type::Int});
        std::size_t removedCount = 0;
        std::size_t addedCount = 0;
        const auto remove = [&](const StoredDraw &draw) {
            removed.addRow(draw.id);
            ++removedCount;
        };
        std::size_t d = 0;
        for (Issue &issue : m_issues) {
            while (d < m_storedDraws.size() && m_storedDraws[d].issueId < issue.id)
                remove(m_storedDraws[d++]);
            const std::size_t first = d;
            while (d < m_storedDraws.size() && m_storedDraws[d].issueId == issue.id)
                ++d;
            if (sameDraws(m_storedDraws.data() + first, d - first, issue))
                continue;
            for (std::size_t k = first; k < d; ++k)
                remove(m_storedDraws[k]);
            issue.traceChanged = true;
            addedCount += issue.drawCount;
            ++m_result.drawsRewritten;
        }
        while (d < m_storedDraws.size())
            remove(m_storedDraws[d++]);
        removed.flush();
        const std::size_t keptDraws = m_storedDraws.size() - removedCount;
        m_storedDraws = {};

        // Many new rows into a small trace (a run from scratch): the rows go in without the secondary
        // indexes, which are built again after in one sorted pass instead of row by row.
        const bool rebuildIndexes = addedCount >= kRowsForIndexRebuild && addedCount > 2 * keptDraws;
        QStringList indexes;
        if (rebuildIndexes)
            indexes = dropSecondaryIndexes(m_books, QStringLiteral("CIKISLOT"));
        // By stock code (in the byte order of the code index), then issue line: the code index grows
        // at its end like the table, and building it again after reads its keys already in order.
        // The stock code comes first, so the writer keeps the rows in this order.
        BulkWriter added(
            m_books, BulkWriter::Operation::Insert, QStringLiteral("CIKISLOT"),
            {QStringLiteral("STOKKODU"), QStringLiteral("CIKISID"), QStringLiteral("GIRISID"), QStringLiteral("ADET"),
             QStringLiteral("FIYAT")},
            {BulkWriter::Type::Text, BulkWriter::Type::Int, BulkWriter::Type::Int, BulkWriter::Type::Float, BulkWriter::Type::Float});
        added.setRowsPerWrite(kRowsPerWrite);
        for (const std::uint32_t place : changedIssuesByStockCode()) {
            const Issue &issue = m_issues[place];
            for (std::uint32_t k = 0; k < issue.drawCount; ++k) {
                const Draw &draw = m_draws[issue.firstDraw + k];
                const Receipt &lot = m_receipts[draw.receipt];
                added.addRow(m_stocks.bytes(issue.stock), issue.id, lot.id, draw.quantity, lot.price);
            }
        }
        added.flush();
        for (const QString &create : indexes)
            m_books.exec(create);
        // A trace filled anew leaves PostgreSQL's planner with the old table's statistics until the
        // server gathers them again, up to a minute later; meanwhile a voucher's read of a few
        // codes' rows was planned as a scan of the whole trace.
        if (rebuildIndexes && m_books.dialect().isPostgres())
            m_books.exec(QStringLiteral("ANALYZE CIKISLOT"));
    }

    // The issue lines whose trace is rewritten, by stock code in byte order and then by ID (a stable
    // counting sort of the ID-ordered lines).
    std::vector<std::uint32_t> changedIssuesByStockCode() const
    {
        std::vector<int> codes(std::size_t(m_stocks.count()));
        std::iota(codes.begin(), codes.end(), 0);
        std::sort(codes.begin(), codes.end(), [this](int a, int b) { return m_stocks.bytes(a) < m_stocks.bytes(b); });
        // Ranks from 1; a line without a stock code (-1, an empty code) sorts first, at 0.
        std::vector<std::uint32_t> rank(codes.size() + 1, 0);
        for (std::size_t k = 0; k < codes.size(); ++k)
            rank[std::size_t(codes[k]) + 1] = std::uint32_t(k + 1);
        const auto rankOf = [&](const Issue &issue) { return rank[std::size_t(issue.stock + 1)]; };
        std::vector<std::uint32_t> start(rank.size() + 1, 0); // by rank: where its lines start
        for (const Issue &issue : m_issues)
            if (issue.traceChanged)
                ++start[rankOf(issue) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<std::uint32_t> ordered(start.back());
        for (std::size_t k = 0; k < m_issues.size(); ++k)
            if (m_issues[k].traceChanged)
                ordered[start[rankOf(m_issues[k])]++] = std::uint32_t(k);
        return ordered;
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
                       QStringLiteral("FISNO"), &list, [this](auto &r) {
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
        headers.setRowsPerWrite(INT_MAX); // nothing is written while the headers are read (see forEachRowInRanges)
        const auto compare = [&](auto &r) {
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
        std::vector<std::uint32_t> lots; // places among the receipts, in date, ID order
        std::size_t firstOpen = 0;
    };

    Connection &m_books;
    const QStringList *m_codes;
    const QString *m_depot;            // a run over this depot's lines (see recostStockCodesOfDepot)
    std::vector<int> m_removedIssues;  // issue lines the change removed, in ID order
    std::vector<bool> m_wholeStocks;   // by stock number: walked whole after all
    CodeNumbers m_stocks;
    CodeNumbers m_depots;
    CodeNumbers m_numbers;
    std::vector<Receipt> m_receipts;
    std::vector<Issue> m_issues;
    std::vector<Draw> m_draws; // every issue line's draws, one line after the other
    std::vector<DepotLots> m_lotsByDepot;
    std::vector<int> m_usedDepots;
    std::vector<std::pair<double, double>> m_parts; // (price, quantity) of one line's draws
    std::vector<StoredDraw> m_storedDraws;
    std::vector<bool> m_voucherChanged; // by voucher number
    std::vector<VoucherSums> m_voucherSums;
    CostingResult m_result;
};

} // namespace

CostingResult recostStockCodes(Connection &books, const QStringList &stockCodes)
{
    return recostStockCodesOfDepot(books, stockCodes, QString(), {});
}

CostingResult recostStockCodesOfDepot(Connection &books, const QStringList &stockCodes, const QString &depot,
                                      const std::vector<int> &removedIssues)
{
    QStringList codes = stockCodes;
    codes.removeAll(QString());
    codes.removeDuplicates();
    if (codes.isEmpty())
        return {};
    if (depot.isEmpty()) // no depot: every line of the codes
        return CostingRun(books, &codes).run({});
    return CostingRun(books, &codes, &depot, removedIssues).run({});
}

CostingResult CikislariDuzenle(Connection &books, const QString &stockCode) { return recostStockCodes(books, {stockCode}); }

CostingResult ButunCikislariDuzenle(Connection &books, const CostingProgress &progress) { return CostingRun(books, nullptr).run(progress); }

} // namespace stokdepo
