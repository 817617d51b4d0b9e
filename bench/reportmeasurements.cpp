// Timings of the list reports, the stock value and the depot movements: the statement a report
// form runs and every row read, as the headless report and the printout read them.

#include "measurements.h"

#include "core/db/connection.h"
#include "core/reports/listreports.h"

namespace stokdepo::bench {

namespace {

// Median milliseconds of running `key` for `request` and reading its rows; `rows` gets their count.
double timedReport(Connection &books, const QString &key, const reports::ReportRequest &request, int runs, int &rows)
{
    return timed(runs, [&] { rows = int(reports::listReportRows(books, key, request).rows.size()); });
}

} // namespace

void measureListReports(Connection &books, int runs, const ReportTiming &report)
{
    const bool sqlite = books.dialect().isSqlite();
    const QDate lastDate = books.scalar(QStringLiteral("SELECT MAX(TARIH) FROM STOKHAREKET")).toDate();
    int rows = 0;

    reports::ReportRequest value;
    value.date = lastDate.addMonths(-6);
    const double stockValue = timedReport(books, reports::keys::stockValueReport(), value, runs, rows);
    report(QStringLiteral("stok değer raporu, her stok × depo (%1 satır)").arg(rows), stockValue,
           sqlite ? QStringLiteral("≤ 1000") : QStringLiteral("≤ 500"));

    reports::ReportRequest month;
    month.from = lastDate.addMonths(-6);
    month.to = month.from.addMonths(1).addDays(-1);
    const double depotMonth = timedReport(books, reports::keys::depotMovementsReport(), month, runs, rows);
    report(QStringLiteral("depo hareketleri, bir ay (%1 satır)").arg(rows), depotMonth, QStringLiteral("≤ 300"));
    month.depot = books.scalar(QStringLiteral("SELECT KODU FROM DEPO ORDER BY KODU")).toString();
    const double oneDepot = timedReport(books, reports::keys::depotMovementsReport(), month, runs, rows);
    report(QStringLiteral("depo hareketleri, bir ay, bir depo (%1 satır)").arg(rows), oneDepot, QStringLiteral("≤ 300"));

    // Three conditions of the filter builder: a period of a month and the issues only.
    reports::ReportRequest filtered;
    const QString from = month.from.toString(QStringLiteral("dd.MM.yyyy"));
    const QString to = month.to.toString(QStringLiteral("dd.MM.yyyy"));
    filtered.conditions = {{QStringLiteral("TARIH"), QStringLiteral(">="), from, false},
                           {QStringLiteral("TARIH"), QStringLiteral("<="), to, false},
                           {QStringLiteral("DURUM"), QStringLiteral("="), QStringLiteral("CIKIS"), false}};
    const double list = timedReport(books, reports::keys::generalMovementsReport(), filtered, runs, rows);
    report(QStringLiteral("genel hareket listesi, üç koşul (%1 satır)").arg(rows), list, QStringLiteral("≤ 300"));

    // One card's movements ("Detay göster").
    reports::ReportRequest card;
    card.stock = books.scalar(QStringLiteral("SELECT STOKKODU FROM STOK ORDER BY ID")).toString();
    const double detail = timedReport(books, reports::keys::generalMovementsReport(), card, runs, rows);
    report(QStringLiteral("bir kartın hareketleri (%1 satır)").arg(rows), detail, QStringLiteral("≤ 300"));

    const double exits = timedReport(books, reports::keys::exitVouchersReport(), {}, runs, rows);
    report(QStringLiteral("çıkış fişleri raporu, tüm liste (%1 satır)").arg(rows), exits, QStringLiteral("≤ 500"));
}

} // namespace stokdepo::bench
