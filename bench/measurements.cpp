#include "measurements.h"

#include "core/costing/costing.h"
#include "core/costing/lotcost.h"
#include "core/costing/stockbalance.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/masterdata/stocksearch.h"
#include "core/schema/migrations.h"
#include "core/vouchers/voucherlist.h"
#include "core/vouchers/voucherstore.h"
#include "gui/widgets/gridtablemodel.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace stokdepo::bench {

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The peak resident memory of this process in MB since the last resetPeakMemory() (Linux lets a
// process reset its high-water mark); elsewhere the peak since the start.
void resetPeakMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0); // what earlier calls freed leaves the count
#endif
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The CPU time so far of the PostgreSQL server process that serves this connection, when the
// server runs on this machine and /proc shows it; else -1.
qint64 serverPid = 0;
double serverCpuMs()
{
    if (serverPid <= 0)
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(serverPid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // After "pid (name) ": state is field 3, utime and stime fields 14 and 15, in clock ticks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

QStringList column(Connection &books, const QString &sql)
{
    QStringList values;
    QSqlQuery q = books.exec(sql);
    while (q.next())
        values << q.value(0).toString();
    return values;
}

} // namespace

// The median CPU time of this process (user + system), and of the PostgreSQL server process, over
// the calls of the last timed(): on a shared machine they move far less than the wall time.
static double lastCpuMs = 0;
static double lastServerCpuMs = -1;

double timed(int runs, const std::function<void()> &work, const std::function<void()> &prepare)
{
    std::vector<double> ms;
    std::vector<double> cpu;
    std::vector<double> serverCpu;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        resetPeakMemory();
        QElapsedTimer clock;
        const double cpuStart = processCpuMs();
        const double serverStart = serverCpuMs();
        clock.start();
        work();
        ms.push_back(clock.nsecsElapsed() / 1e6);
        cpu.push_back(processCpuMs() - cpuStart);
        serverCpu.push_back(serverStart < 0 ? -1 : serverCpuMs() - serverStart);
    }
    lastCpuMs = median(cpu);
    lastServerCpuMs = median(serverCpu);
    return median(ms);
}

double lastTimedCpuMs() { return lastCpuMs; }

void measure(const Options &o, QTextStream &out)
{
    Connection books(QStringLiteral("bench"));
    books.arm();
    books.open(o.server, o.database);
    // Books an older build generated are brought up to this one's schema, as the program does.
    prepareOnOpen(books, SchemaPlan::company());
    if (o.server.engine == Engine::PostgreSQL)
        serverPid = books.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    const QString engine = o.server.engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    const int lineCount = books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt();
    out << QStringLiteral("%1, %2 hareket satırı, %3 tekrar (medyan)\n").arg(engine).arg(lineCount).arg(o.runs) << Qt::flush;

    // The peak is that of the last timed call.
    const auto report = [&](const QString &name, double ms, double reference, const QString &target) {
        const QString server = lastServerCpuMs < 0 ? QString() : QStringLiteral("  sunucu işlemci %1 ms").arg(lastServerCpuMs, 9, 'f', 0);
        out << QStringLiteral("  %1 %2 ms  (%3 × tam tarama)  işlemci %4 ms%5  en çok bellek %6 MB  hedef %7\n")
                   .arg(name, -44)
                   .arg(ms, 10, 'f', ms < 10 ? 3 : 1)
                   .arg(reference > 0 ? ms / reference : 0, 8, 'f', 3)
                   .arg(lastCpuMs, 10, 'f', lastCpuMs < 10 ? 3 : 1)
                   .arg(server)
                   .arg(peakMemoryMb(), 7, 'f', 0)
                   .arg(target)
            << Qt::flush;
    };

    const double scan = timed(std::max(5, o.runs), [&] { books.scalar(QStringLiteral("SELECT SUM(ADET) FROM STOKHAREKET")); });
    report(QStringLiteral("tam tarama SELECT SUM(ADET)"), scan, scan, QStringLiteral("-"));

    const ReportTiming reportTiming = [&](const QString &name, double ms, const QString &target) { report(name, ms, scan, target); };
    if (o.only == QLatin1String("forms")) {
        measureReportForms(books, std::max(3, o.runs), reportTiming);
        return;
    }
    const bool costingOnly =
        o.only == QLatin1String("costing") || o.only == QLatin1String("unchanged") || o.only == QLatin1String("voucher");
    if (!costingOnly)
        measurePeriodReports(books, std::max(3, o.runs), reportTiming);
    if (o.only == QLatin1String("reports")) {
        measureListReports(books, std::max(3, o.runs), reportTiming);
        return;
    }

    const bool sqlite = o.server.engine == Engine::SQLite;
    // From scratch: no lot used, no trace, and every issue line off its first-in-first-out price (as
    // the picker's proposals are), so the run must write all three.
    const auto resetCosting = [&] {
        TransactionGuard t(books);
        books.exec(QStringLiteral("UPDATE STOKHAREKET SET E_CIKAN = 0 WHERE DURUM = 'GIRIS' AND E_CIKAN <> 0"));
        books.exec(QStringLiteral("UPDATE STOKHAREKET SET FIYAT = FIYAT * 1.01 + 0.01, TUTAR = (FIYAT * 1.01 + 0.01) * ADET, "
                                  "KDVTUTAR = (FIYAT * 1.01 + 0.01) * ADET * KDVORAN / 100 WHERE DURUM = 'CIKIS'"));
        books.exec(QStringLiteral("DELETE FROM CIKISLOT"));
        t.commit();
        if (!sqlite) // what autovacuum would have done by the time a clerk re-costs the books
            books.exec(QStringLiteral("VACUUM ANALYZE STOKHAREKET, DEPOSTOKTOPLAM"));
    };
    const bool voucherOnly = o.only == QLatin1String("voucher");
    if (o.only != QLatin1String("unchanged") && !voucherOnly) {
        const double full = timed(
            o.runs, [&] { ButunCikislariDuzenle(books); }, resetCosting);
        report(QStringLiteral("bütün çıkışlar, sıfırdan"), full, scan, sqlite ? QStringLiteral("≤ 4500") : QStringLiteral("≤ 12000"));
    }
    if (!voucherOnly) {
        CostingResult changed;
        const double again = timed(o.runs, [&] { changed = ButunCikislariDuzenle(books); });
        report(QStringLiteral("bütün çıkışlar, değişiklik yok"), again, scan, sqlite ? QStringLiteral("≤ 2000") : QStringLiteral("≤ 3000"));
        // What the last run changed: nothing, unless run once (--runs 1) on books an earlier build costed,
        // where it shows what that build left different.
        out << QStringLiteral("    son çalışmada değişen: %1 fiyat, %2 lot, %3 iz, %4 fiş başlığı\n")
                   .arg(changed.linesRepriced)
                   .arg(changed.lotsChanged)
                   .arg(changed.drawsRewritten)
                   .arg(changed.headersUpdated)
            << Qt::flush;
    }
    if (!o.only.isEmpty() && !voucherOnly)
        return;

    std::mt19937 random(7);
    const QStringList codes = column(books, QStringLiteral("SELECT STOKKODU FROM STOK ORDER BY STOKKODU"));
    const auto anyCode = [&] { return codes.at(int(std::uniform_int_distribution<int>(0, int(codes.size()) - 1)(random))); };
    const double one = timed(51, [&] { CikislariDuzenle(books, anyCode()); });
    report(QStringLiteral("bir stok kodu"), one, scan, QStringLiteral("≤ 5"));

    // A 250-line exit voucher of distinct stock codes, saved with its costing, then removed untimed.
    const QString depot = books.scalar(QStringLiteral("SELECT KODU FROM DEPO ORDER BY KODU")).toString();
    const QStringList stocked = column(books,
                                       QStringLiteral("SELECT STOKKODU FROM STOKHAREKET WHERE DURUM = 'GIRIS' AND GDEPO = '%1' "
                                                      "GROUP BY STOKKODU ORDER BY STOKKODU")
                                           .arg(depot));
    const VoucherStore exits(books, VoucherKind::Exit, Rights::all());
    Voucher last;
    std::size_t offset = 0;
    const double voucher = timed(
        11, [&] { exits.save(last); },
        [&] {
            if (!last.isNew())
                exits.remove(last);
            last = exits.startNew();
            last.number = QStringLiteral("B%1").arg(offset);
            last.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS"));
            last.setField(QStringLiteral("CDEPO"), depot);
            last.setField(QStringLiteral("TESLIMEDEN"), 1);
            for (int l = 0; l < 250; ++l) {
                VoucherLine line;
                line.stockCode = stocked.at(int((offset + std::size_t(l)) % std::size_t(stocked.size())));
                line.quantity = 1;
                line.vatRate = 20;
                last.lines.push_back(line);
            }
            offset += 250;
        });
    report(QStringLiteral("250 satırlı çıkış fişi, maliyetiyle"), voucher, scan, sqlite ? QStringLiteral("≤ 60") : QStringLiteral("≤ 100"));
    if (voucherOnly) {
        exits.remove(last);
        return;
    }
    // Opening a stored exit as its list opens one, by number: the 250-line one, and any of the year's.
    const double exitOpen = timed(21, [&] { exits.loadByNumber(last.number); });
    report(QStringLiteral("250 satırlı çıkış fişini açma (fiş no ile)"), exitOpen, scan, QStringLiteral("≤ 100"));
    exits.remove(last);
    const QStringList exitNumbers = column(books, QStringLiteral("SELECT FISNO FROM CSTOKFIS ORDER BY ID"));
    if (!exitNumbers.isEmpty()) {
        const double anyExit = timed(51, [&] {
            exits.loadByNumber(exitNumbers.at(int(std::uniform_int_distribution<int>(0, int(exitNumbers.size()) - 1)(random))));
        });
        report(QStringLiteral("kayıtlı bir çıkış fişini açma (fiş no ile)"), anyExit, scan, QStringLiteral("≤ 100"));
    }
    ButunCikislariDuzenle(books); // give back what the vouchers drew

    // A 250-line entry voucher: saved, then opened as the form opens a stored one; removed untimed.
    const VoucherStore entries(books, VoucherKind::Entry, Rights::all());
    Voucher entry;
    const double entrySave = timed(
        11, [&] { entries.save(entry); },
        [&] {
            if (!entry.isNew())
                entries.remove(entry);
            entry = entries.startNew();
            entry.number = QStringLiteral("BG%1").arg(offset++);
            entry.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
            entry.setField(QStringLiteral("GDEPO"), depot);
            entry.setField(QStringLiteral("CARIKODU"), QStringLiteral("B"));
            entry.setField(QStringLiteral("KAYITYET"), 1);
            entry.setField(QStringLiteral("KOMBASKAN"), 1);
            for (int l = 0; l < 250; ++l) {
                VoucherLine line;
                line.stockCode = codes.at(l % codes.size());
                line.quantity = 2;
                line.price = 3.5;
                line.vatRate = 20;
                hesapla(line);
                entry.lines.push_back(line);
            }
        });
    report(QStringLiteral("250 satırlı giriş fişi kaydı"), entrySave, scan, sqlite ? QStringLiteral("≤ 100") : QStringLiteral("≤ 150"));
    const double entryOpen = timed(21, [&] { entries.load(entry.id); });
    report(QStringLiteral("250 satırlı kayıtlı fişi açma"), entryOpen, scan, QStringLiteral("≤ 100"));
    entries.remove(entry);

    // The exit list: a month tab reads that month of the books' year and the grid holds every row;
    // then a voucher of the year opened from the list by its number.
    const int year = voucherListYear(books);
    const int yearExits = books
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS WHERE TARIH >= ? AND TARIH <= ?"),
                                      {QDate(year, 1, 1), QDate(year, 12, 31)})
                              .toInt();
    out << QStringLiteral("  %1 yılında %2 çıkış fişi\n").arg(year).arg(yearExits) << Qt::flush;
    GridTableModel listRows;
    int tab = 0; // three rounds of the twelve month tabs
    const double monthTab = timed(36, [&] {
        const BoundQuery query = voucherListQuery(VoucherKind::Exit, monthPeriod(year, tab++ % 12 + 1));
        QSqlQuery rows = books.exec(query.sql, query.values);
        listRows.load(rows);
    });
    report(QStringLiteral("çıkış listesi: bir ay sekmesi"), monthTab, scan, QStringLiteral("≤ 100"));
    const double allYears = timed(3, [&] {
        const BoundQuery query = voucherListQuery(VoucherKind::Exit);
        QSqlQuery rows = books.exec(query.sql, query.values);
        listRows.load(rows);
    });
    report(QStringLiteral("çıkış listesi: tüm liste (%1 fiş)").arg(listRows.rowCount()), allYears, scan, QStringLiteral("-"));
    QStringList yearNumbers;
    for (QSqlQuery q = books.exec(QStringLiteral("SELECT FISNO FROM CSTOKFIS WHERE TARIH >= ? AND TARIH <= ? ORDER BY ID"),
                                  {QDate(year, 1, 1), QDate(year, 12, 31)});
         q.next();)
        yearNumbers << q.value(0).toString();
    if (!yearNumbers.isEmpty()) {
        const VoucherStore reader(books, VoucherKind::Exit, Rights{});
        const double open = timed(101, [&] {
            const QString number = yearNumbers.at(int(std::uniform_int_distribution<int>(0, int(yearNumbers.size()) - 1)(random)));
            reader.load(storedVoucherId(books, VoucherKind::Exit, number));
        });
        report(QStringLiteral("listeden bir çıkış fişi açma"), open, scan, QStringLiteral("≤ 100"));
    }

    // The stock picker: one search per keystroke, as a clerk types the first letters of a name, a
    // code or a barcode.
    const StockSearch search(books);
    const QStringList names = column(books, QStringLiteral("SELECT STOKADI FROM STOK ORDER BY ID"));
    const QStringList barcodes = column(books, QStringLiteral("SELECT COALESCE(BARKOD, STOKKODU) FROM STOK ORDER BY ID"));
    const auto typed = [&](const QStringList &values, StockSearchField field) {
        QStringList keystrokes; // the first one to five letters of 25 values
        for (int i = 0; i < 25; ++i) {
            const QString value = values.at(int(std::uniform_int_distribution<int>(0, int(values.size()) - 1)(random)));
            for (int length = 1; length <= std::min<int>(5, int(value.size())); ++length)
                keystrokes << value.left(length);
        }
        int next = 0;
        return timed(int(keystrokes.size()), [&] { search.find(field, keystrokes.at(next++)); });
    };
    report(QStringLiteral("stok seçme: ad araması, tuş başına"), typed(names, StockSearchField::Name), scan, QStringLiteral("≤ 30"));
    report(QStringLiteral("stok seçme: kod araması, tuş başına"), typed(codes, StockSearchField::Code), scan, QStringLiteral("≤ 30"));
    report(QStringLiteral("stok seçme: barkod araması, tuş başına"), typed(barcodes, StockSearchField::Barcode), scan,
           QStringLiteral("≤ 30"));
    const double all = timed(5, [&] { search.find(StockSearchField::All, QString()); });
    report(QStringLiteral("stok seçme: tüm liste"), all, scan, QStringLiteral("-"));

    const StockBalance balances(books);
    const double balance = timed(1001, [&] { balances.of(depot, anyCode()); });
    report(QStringLiteral("bir stok bakiyesi"), balance, scan, QStringLiteral("≤ 1"));
    const double proposal = timed(1001, [&] { LotCost(books, QStringLiteral("GIRIS"), anyCode(), false, depot, 5); });
    report(QStringLiteral("bir LotCost önerisi"), proposal, scan, QStringLiteral("≤ 1"));

    measureListReports(books, std::max(3, o.runs), reportTiming);
    measureReportForms(books, std::max(3, o.runs), reportTiming);
}

} // namespace stokdepo::bench
