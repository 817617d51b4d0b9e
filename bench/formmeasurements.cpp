// Timings of the report forms as a user meets them: from asking for a form to its grid showing its
// first rows, and to every row being in (the grid reads a large result in slices through the event
// loop); the statement is timed apart, since the grid's share is what the form itself costs; and
// how the largest grid answers a typed filter value, a footer sum, a sort, a scroll and an export.
// The forms are real widgets; run under QT_QPA_PLATFORM=offscreen.

#include "measurements.h"

#include "core/db/connection.h"
#include "core/reports/listreports.h"
#include "gui/reports/listreportforms.h"
#include "gui/reports/periodtotalsform.h"
#include "gui/reports/reportform.h"
#include "gui/reports/userreportsdialog.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridparts.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace stokdepo::bench {

namespace {

// Lets the form lay itself out and paint what it shows, as the event loop would after a click.
void settle(QWidget &form)
{
    if (!form.isVisible())
        form.show();
    QApplication::processEvents();
    form.repaint();
    QApplication::processEvents();
}

// One form of the menu: how it is made, and what the user does before the rows show (nothing
// for a form that lists when it opens).
struct FormCase {
    QString name;
    std::function<ReportForm *()> make;
    std::function<void(ReportForm &)> ask;
};

// The statement (or the core computation) of the form's request alone, every row read through;
// a computed dataset is kept in `kept`, to be freed outside the timing as the form frees its rows.
void runStatementAlone(Connection &books, const ReportForm &form, reports::Dataset &kept)
{
    const reports::ReportRequest request = form.request();
    if (form.setup().rows) {
        kept = form.setup().rows(books, request);
        return;
    }
    const reports::ReportStatement statement = form.setup().statement(books, request);
    QSqlQuery query = books.exec(statement.sql, statement.values);
    while (query.next()) { }
}

} // namespace

void measureReportForms(Connection &books, int runs, const ReportTiming &report)
{
    const QDate last = books.scalar(QStringLiteral("SELECT MAX(TARIH) FROM STOKHAREKET")).toDate();
    const QDate yearStart(last.year(), 1, 1), yearEnd(last.year(), 12, 31);
    const QDate monthStart = last.addMonths(-6), monthEnd = last.addMonths(-5).addDays(-1);
    const auto listed = [](ReportForm &form) { form.list(); };
    const auto period = [=](ReportForm &form) {
        form.setPeriod(yearStart, yearEnd);
        form.list();
    };
    const auto listForm = [&books](const QString &key) { return [&books, key] { return newListReportForm(books, key); }; };
    const auto totalsForm = [&books](PeriodTotalsKind kind) {
        return [&books, kind] { return new ReportForm(books, periodTotalsSetup(kind)); };
    };

    const QString from = monthStart.toString(QStringLiteral("dd.MM.yyyy"));
    const QString to = monthEnd.toString(QStringLiteral("dd.MM.yyyy"));
    const std::vector<reports::FilterCondition> threeConditions = {
        {QStringLiteral("TARIH"), QStringLiteral(">="), from, false},
        {QStringLiteral("TARIH"), QStringLiteral("<="), to, false},
        {QStringLiteral("DURUM"), QStringLiteral("="), QStringLiteral("CIKIS"), false}};

    // The items of "Raporlar" in menu order, F8 among them; the list reports with "&Tüm Liste" and
    // an empty filter builder, the period forms over the books' latest year.
    const std::vector<FormCase> cases = {
        {QStringLiteral("Stok Kartları Listesi"), listForm(reports::keys::stockCardsReport()), listed},
        {QStringLiteral("Genel Stok Hareket, üç koşul"), listForm(reports::keys::generalMovementsReport()),
         [&](ReportForm &form) {
             form.setFilter(threeConditions);
             form.list();
         }},
        {QStringLiteral("F8 Stok Değer Listesi"), [&books] { return new ReportForm(books, stockValueSetup()); },
         [=](ReportForm &form) {
             form.setDate(monthStart);
             form.list();
         }},
        {QStringLiteral("Depo Giriş - Çıkış Toplamlı, bir yıl"), totalsForm(PeriodTotalsKind::MovementTotals), period},
        {QStringLiteral("Depoya Göre Stok İşlem, bir ay"), [&books] { return newDepotMovementsForm(books); },
         [=](ReportForm &form) {
             form.setPeriod(monthStart, monthEnd);
             form.list();
         }},
        {QStringLiteral("İstek Fişleri Listesi"), listForm(reports::keys::requestVouchersReport()), listed},
        {QStringLiteral("Alış Fişleri Listesi"), listForm(reports::keys::entryVouchersReport()), listed},
        {QStringLiteral("Çıkış Fişleri Listesi"), listForm(reports::keys::exitVouchersReport()), listed},
        {QStringLiteral("Tarih Aralığı (Alışlar), bir yıl"), totalsForm(PeriodTotalsKind::IssueTotals), period},
        {QStringLiteral("Tarih Aralığı (Çıkışlar), bir yıl"), totalsForm(PeriodTotalsKind::ReceiptTotals), period},
        {QStringLiteral("Tarih Aralığı (Giriş Çıkış Kalan), bir yıl"), totalsForm(PeriodTotalsKind::InOutRemaining), period},
    };

    for (const FormCase &c : cases) {
        std::unique_ptr<ReportForm> form;
        const auto open = [&] {
            form.reset(c.make());
            c.ask(*form);
            settle(*form);
        };
        const double first = timed(runs, open, [&] { form.reset(); });
        const int rows = form->grid()->totalRowCount();
        report(QStringLiteral("form: %1 (%2 satır), ilk satırlar").arg(c.name).arg(rows), first, QStringLiteral("-"));
        const double all = timed(
            runs,
            [&] {
                open();
                while (form->grid()->isReading())
                    QApplication::processEvents();
            },
            [&] { form.reset(); });
        const double allCpu = lastTimedCpuMs();
        report(QStringLiteral("  bütün satırlar okununca"), all, QStringLiteral("-"));
        reports::Dataset kept;
        const double statement = timed(
            runs, [&] { runStatementAlone(books, *form, kept); }, [&] { kept = reports::Dataset(); });
        report(QStringLiteral("  sorgusu tek başına"), statement, QStringLiteral("-"));
        // In this process's CPU time: on a shared machine the wall times of two runs differ by more
        // than the grid costs. The line's own CPU column repeats the statement's.
        report(QStringLiteral("  formun payı, işlemci (bütün satırlar − sorgu)"), allCpu - lastTimedCpuMs(), QStringLiteral("≤ 500"));
    }

    {
        std::unique_ptr<UserReportsDialog> dialog;
        const double open = timed(
            runs,
            [&] {
                dialog = std::make_unique<UserReportsDialog>(books);
                settle(*dialog);
            },
            [&] { dialog.reset(); });
        report(QStringLiteral("form: Kullanıcı Raporları"), open, QStringLiteral("≤ 500"));
    }

    // The largest grid, F8's, kept open: what a user does with it. It is drawn to a picture as it
    // shows its first page and again with every row in, to be looked at.
    const FormCase &stockValue =
        *std::find_if(cases.begin(), cases.end(), [](const FormCase &c) { return c.name.startsWith(QLatin1String("F8")); });
    std::unique_ptr<ReportForm> largest(stockValue.make());
    largest->resize(1280, 800);
    stockValue.ask(*largest);
    settle(*largest);
    const auto picture = [&](const char *file) {
        const QString path = QDir::temp().filePath(QString::fromLatin1(file));
        largest->grab().save(path);
        qInfo().noquote() << QStringLiteral("  %1: resmi %2").arg(largest->windowTitle(), path);
    };
    picture("stokdepo-bench-stokdeger-ilk.png");
    while (largest->grid()->isReading())
        QApplication::processEvents();
    settle(*largest);
    picture("stokdepo-bench-stokdeger.png");
    DataGrid &grid = *largest->grid();
    const QString name = largest->windowTitle();
    const auto repaint = [&] {
        QApplication::processEvents();
        grid.view()->viewport()->repaint();
    };
    const QStringList letters = {QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("a"), QStringLiteral("t")};
    int typed = 0;
    const double filter = timed(
        runs,
        [&] {
            grid.setFilterRowText(QStringLiteral("STOKADI"), letters.at(typed++ % letters.size()));
            repaint();
        },
        [&] { grid.setFilterRowText(QStringLiteral("STOKADI"), QString()); });
    report(QStringLiteral("%1: süzme satırına bir harf (%2 satır kalır)").arg(name).arg(grid.rowsUserSees().size()), filter,
           QStringLiteral("≤ 300"));
    grid.setFilterRowText(QStringLiteral("STOKADI"), QString());

    const double sums = timed(runs, [&] { grid.setSummary(QStringLiteral("KALAN"), GridSummary::Sum); });
    report(QStringLiteral("%1: alt toplamlar (%2 satır)").arg(name).arg(grid.rowsUserSees().size()), sums, QStringLiteral("≤ 300"));

    const int nameColumn = grid.table()->fieldIndex(QStringLiteral("STOKADI"));
    const int balanceColumn = grid.table()->fieldIndex(QStringLiteral("KALAN"));
    const auto unsorted = [&] { grid.view()->sortByColumn(-1, Qt::AscendingOrder); };
    const double sortText = timed(
        runs,
        [&] {
            grid.view()->sortByColumn(nameColumn, Qt::AscendingOrder);
            repaint();
        },
        unsorted);
    report(QStringLiteral("%1: stok adına göre sıralama").arg(name), sortText, QStringLiteral("≤ 1000"));
    const double sortNumber = timed(
        runs,
        [&] {
            grid.view()->sortByColumn(balanceColumn, Qt::DescendingOrder);
            repaint();
        },
        unsorted);
    report(QStringLiteral("%1: kalana göre sıralama").arg(name), sortNumber, QStringLiteral("≤ 300"));
    unsorted();

    const double scroll = timed(runs, [&] {
        grid.view()->scrollToBottom();
        repaint();
        grid.view()->scrollToTop();
        repaint();
    });
    report(QStringLiteral("%1: sona ve başa kaydırma").arg(name), scroll, QStringLiteral("≤ 100"));

    const QString file = QDir::temp().filePath(QStringLiteral("stokdepo-bench-grid.xlsx"));
    const double exported = timed(1, [&] { writeGridXlsx(grid, file); });
    report(QStringLiteral("%1: Excel'e bütün satırlar (%2)").arg(name).arg(grid.rowsUserSees().size()), exported, QStringLiteral("-"));
    QFile::remove(file);
    largest.reset();
}

} // namespace stokdepo::bench
