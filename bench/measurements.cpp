#include "measurements.h"

#include "core/costing/costing.h"
#include "core/costing/lotcost.h"
#include "core/costing/stockbalance.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/masterdata/stocksearch.h"
#include "core/vouchers/voucherstore.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <QFile>

#include <sys/resource.h>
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

// Median milliseconds of `runs` calls of `work`; `prepare` runs before each call, untimed.
double timed(int runs, const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        work();
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return median(ms);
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

void measure(const Options &o, QTextStream &out)
{
    Connection books(QStringLiteral("bench"));
    books.arm();
    books.open(o.server, o.database);
    const QString engine = o.server.engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    const int lineCount = books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt();
    out << QStringLiteral("%1, %2 hareket satırı, %3 tekrar (medyan)\n").arg(engine).arg(lineCount).arg(o.runs) << Qt::flush;

    // The peak is that of the last timed call.
    const auto report = [&](const QString &name, double ms, double reference, const QString &target) {
        out << QStringLiteral("  %1 %2 ms  (%3 × tam tarama)  en çok bellek %4 MB  hedef %5\n")
                   .arg(name, -44)
                   .arg(ms, 10, 'f', ms < 10 ? 3 : 1)
                   .arg(reference > 0 ? ms / reference : 0, 8, 'f', 3)
                   .arg(peakMemoryMb(), 7, 'f', 0)
                   .arg(target)
            << Qt::flush;
    };

    const double scan = timed(std::max(5, o.runs), [&] { books.scalar(QStringLiteral("SELECT SUM(ADET) FROM STOKHAREKET")); });
    report(QStringLiteral("tam tarama SELECT SUM(ADET)"), scan, scan, QStringLiteral("-"));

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
        if (!sqlite)
            books.exec(QStringLiteral("VACUUM ANALYZE STOKHAREKET"));
    };
    const double full = timed(
        o.runs, [&] { ButunCikislariDuzenle(books); }, resetCosting);
    report(QStringLiteral("bütün çıkışlar, sıfırdan"), full, scan, sqlite ? QStringLiteral("≤ 5000") : QStringLiteral("≤ 15000"));
    const double again = timed(o.runs, [&] { ButunCikislariDuzenle(books); });
    report(QStringLiteral("bütün çıkışlar, değişiklik yok"), again, scan, sqlite ? QStringLiteral("≤ 3000") : QStringLiteral("≤ 8000"));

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
    exits.remove(last);
    report(QStringLiteral("250 satırlı çıkış fişi, maliyetiyle"), voucher, scan,
           sqlite ? QStringLiteral("≤ 100") : QStringLiteral("≤ 150"));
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

    // The stock picker: one search per keystroke, as a clerk types the first letters of a name, a
    // code or a barcode.
    const StockSearch search(books);
    const QStringList names = column(books, QStringLiteral("SELECT STOKADI FROM STOK ORDER BY ID"));
    const QStringList barcodes = column(books, QStringLiteral("SELECT COALESCE(BARKOD, STOKKODU) FROM STOK ORDER BY ID"));
    const auto typed = [&](const QStringList &values, StockSearchField field) {
        std::vector<double> ms;
        for (int i = 0; i < 25; ++i) {
            const QString value = values.at(int(std::uniform_int_distribution<int>(0, int(values.size()) - 1)(random)));
            for (int length = 1; length <= std::min<int>(5, int(value.size())); ++length) {
                QElapsedTimer clock;
                clock.start();
                search.find(field, value.left(length));
                ms.push_back(clock.nsecsElapsed() / 1e6);
            }
        }
        return median(ms);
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

    measureListReports(books, std::max(3, o.runs),
                       [&](const QString &name, double ms, const QString &target) { report(name, ms, scan, target); });
}

} // namespace stokdepo::bench
