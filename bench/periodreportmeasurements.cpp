// Timings of the period reports over the books' latest year.

#include "measurements.h"

#include "core/db/connection.h"
#include "core/reports/consumablesledger.h"
#include "core/reports/countsheet.h"
#include "core/reports/managementaccount.h"
#include "core/reports/periodtotals.h"

namespace stokdepo::bench {

void measurePeriodReports(Connection &books, int n, const ReportTiming &report)
{
    // Picks the looser in/out/remaining target on SQLite.
    const bool sqlite = books.dialect().isSqlite();

    const QDate last = books.scalar(QStringLiteral("SELECT MAX(TARIH) FROM STOKHAREKET")).toDate();
    // For example, a latest TARIH of 14.03.2025 gives the period 01.01.2025 to 31.12.2025,
    // whatever day the data ends on.
    const reports::Period year{QDate(last.year(), 1, 1), QDate(last.year(), 12, 31)};

    std::size_t rows = 0;
    // rows is set inside the timed work, so the label shows the row count of the last call.
    const double inOut = timed(n, [&] { rows = reports::inOutRemaining(books, year, QString()).rows.size(); });
    report(QStringLiteral("giriş-çıkış-kalan, bir yıl (%1 satır)").arg(rows), inOut,
           sqlite ? QStringLiteral("≤ 250") : QStringLiteral("≤ 150"));

    const double account = timed(n, [&] { rows = reports::managementAccountGroups(books, year).rows.size(); });
    report(QStringLiteral("yönetim hesabı cetveli, bir yıl (%1 grup)").arg(rows), account, QStringLiteral("≤ 500"));

    // The depot with the most lines.
    const QString depot = books
                              .scalar(QStringLiteral("SELECT GDEPO FROM STOKHAREKET WHERE GDEPO IS NOT NULL GROUP BY GDEPO "
                                                     "ORDER BY COUNT(*) DESC LIMIT 1"))
                              .toString();
    // The sheet is made once, outside the timing; each timed call refills it for the busiest depot
    // as of 31 December.
    reports::CountSheet sheet(books, reports::CountSheetKind::Count);
    const double refill = timed(n, [&] { sheet.refill(depot, year.to); });
    report(QStringLiteral("sayım listesini doldurma, bir depo"), refill, QStringLiteral("≤ 300"));
    // The refills leave SAYIM rows for that depot; they are deleted once the timing is done.
    books.exec(QStringLiteral("DELETE FROM SAYIM WHERE DEPO = ?"), {depot});

    const QString card =
        books.scalar(QStringLiteral("SELECT STOKKODU FROM STOKHAREKET GROUP BY STOKKODU ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    // Only the card filter is set, to the stock code with the most movement lines; the result is
    // discarded.
    const double ledger = timed(n, [&] { reports::consumablesLedger(books, reports::LedgerFilter{QString(), card, QString()}); });
    report(QStringLiteral("tüketim defteri, bir kart"), ledger, QStringLiteral("-"));
}

} // namespace stokdepo::bench
