/*
 * Times four period reports over the latest year that has movement lines, and prints each median
 * with a target and its ratio to `scan`. medianMs wraps each call in a wall-clock timer and
 * returns the middle sample. The count-sheet refill writes SAYIM rows for one depot, and those
 * rows are deleted once its timing is done.
 */
#include "periodreportbench.h"

#include "core/db/connection.h"
#include "core/reports/consumablesledger.h"
#include "core/reports/countsheet.h"
#include "core/reports/managementaccount.h"
#include "core/reports/periodtotals.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace stokdepo::bench {

namespace {

// Samples are sorted and the one at size/2 is taken: with 3 runs that is the second smallest, with
// 4 the third. Callers here pass at least 3, so the vector is never empty.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

void measurePeriodReports(Connection &books, int runs, double scan, QTextStream &out)
{
    const bool sqlite = books.dialect().isSqlite();
    // The name is left-aligned in 44 columns. Milliseconds get three decimals below 10 ms and one
    // from there on. The ratio shows 0 when scan is not positive.
    const auto report = [&](const QString &name, double ms, const QString &target) {
        out << QStringLiteral("  %1 %2 ms  (%3 × tam tarama)  hedef %4\n")
                   .arg(name, -44)
                   .arg(ms, 10, 'f', ms < 10 ? 3 : 1)
                   .arg(scan > 0 ? ms / scan : 0, 8, 'f', 3)
                   .arg(target)
            << Qt::flush;
    };

    const QDate last = books.scalar(QStringLiteral("SELECT MAX(TARIH) FROM STOKHAREKET")).toDate();
    // For example, a latest TARIH of 14.03.2025 gives the period 01.01.2025 to 31.12.2025.
    const reports::Period year{QDate(last.year(), 1, 1), QDate(last.year(), 12, 31)};
    const int n = std::max(3, runs);

    std::size_t rows = 0;
    const double inOut = medianMs(n, [&] { rows = reports::inOutRemaining(books, year, QString()).rows.size(); });
    report(QStringLiteral("giriş-çıkış-kalan, bir yıl (%1 satır)").arg(rows), inOut,
           sqlite ? QStringLiteral("≤ 250") : QStringLiteral("≤ 150"));

    const double account = medianMs(n, [&] { rows = reports::managementAccountGroups(books, year).rows.size(); });
    report(QStringLiteral("yönetim hesabı cetveli, bir yıl (%1 grup)").arg(rows), account, QStringLiteral("≤ 500"));

    // The depot with the most lines.
    const QString depot = books
                              .scalar(QStringLiteral("SELECT GDEPO FROM STOKHAREKET WHERE GDEPO IS NOT NULL GROUP BY GDEPO "
                                                     "ORDER BY COUNT(*) DESC LIMIT 1"))
                              .toString();
    reports::CountSheet sheet(books, reports::CountSheetKind::Count);
    const double refill = medianMs(n, [&] { sheet.refill(depot, year.to); });
    report(QStringLiteral("sayım listesini doldurma, bir depo"), refill, QStringLiteral("≤ 300"));
    // Removes the count lines that the timed refills left for that depot.
    books.exec(QStringLiteral("DELETE FROM SAYIM WHERE DEPO = ?"), {depot});

    const QString card =
        books.scalar(QStringLiteral("SELECT STOKKODU FROM STOKHAREKET GROUP BY STOKKODU ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    const double ledger = medianMs(n, [&] { reports::consumablesLedger(books, reports::LedgerFilter{QString(), card, QString()}); });
    report(QStringLiteral("tüketim defteri, bir kart"), ledger, QStringLiteral("-"));
}

} // namespace stokdepo::bench
