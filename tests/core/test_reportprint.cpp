// Reports on paper: the A4 page loop writes PDF files whose Turkish text can be read back, with
// "Sayfa n / m" on every page and the orientation the template declares; and stokdepo-admin
// renders an entry voucher of the demo company to HTML and PDF.

#include "core/common/money.h"
#include "core/common/numberwords.h"
#include "core/company/databases.h"
#include "core/company/defaultlayouts.h"
#include "core/costing/costing.h"
#include "core/db/connection.h"
#include "core/reports/reportdata.h"
#include "core/reports/templaterenderer.h"
#include "core/reports/turkishformat.h"
#include "core/vouchers/voucherstore.h"
#include "print/reportprinter.h"
#include "support/adminprocess.h"
#include "support/testdatabases.h"
#include "support/voucherlines.h"

#include <QDate>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// The text of a PDF file as poppler reads it; empty when pdftotext is not installed.
QString pdfText(const QString &file)
{
    // Returns empty when poppler's pdftotext is missing, and callers treat empty as a reason to
    // skip. -layout keeps each printed row on one line for the patterns below, and "-" sends the
    // text to standard output. The process is waited on for up to a minute.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfInfo works like pdfText but runs pdfinfo. The tests read its "Title:" and "Page size:" lines.
QString pdfInfo(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {file});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

using Outcome = AdminOutcome;

// admin forwards to runAdmin. The outcome's exitCode, out and err are what the tests check.
Outcome admin(const QString &settingsFile, const QStringList &arguments, const QString &input = QString())
{
    return runAdmin(settingsFile, arguments, input);
}

// longReport builds HTML whose stokdepo-sayfa meta carries the orientation as yon, plus a title,
// Turkish letters and a thead the page loop can repeat. Row i shows the amount "1.234," followed
// by i % 100 in two digits: row 7 gives 1.234,07 and row 150 gives 1.234,50. nowrap keeps each
// amount on one line.
QString longReport(int rows, const QString &orientation)
{
    QString html =
        QStringLiteral("<html><head><meta name=\"stokdepo-sayfa\" content=\"yon=%1; kenar=15\"><title>Deneme Listesi</title></head>"
                       "<body><p>Taşınır İşlem Fişi — ğüşıöç İĞÜŞÖÇ</p><table width=\"100%\" style=\"border-collapse: collapse\">"
                       "<thead><tr><th>Sıra</th><th>Taşınırın Adı</th><th>Tutarı</th></tr></thead><tbody>")
            .arg(orientation);
    for (int i = 1; i <= rows; ++i)
        html += QStringLiteral("<tr><td>%1</td><td>Çelik dolap %1</td><td style=\"white-space: nowrap\">1.234,%2</td></tr>")
                    .arg(i)
                    .arg(i % 100, 2, 10, QLatin1Char('0'));
    return html + QStringLiteral("</tbody></table></body></html>");
}

// "1.234,56" -> 1234.56.
double turkishNumber(QString text) { return text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

// Books with the institution, two depots, people, and stock cards K001..K080 (K001 with a long name).
void fillBooks(Connection &db)
{
    // Persons 1 and 2 are the signers saveVoucher refers to. Depot 01 and supplier S1 are the ones
    // its vouchers use.
    db.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI, HARCAMAYET) VALUES ('2026', 'Deneme Kurumu', 1)"));
    db.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (1, 'Ayşe Demir', 'Müdür'), (2, 'Ali Veli', 'Memur')"));
    db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Kırtasiye Ambarı')"));
    db.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S1', 'Misafir Ofis Ltd.')"));
    // Codes are "1500101" followed by i in two digits, so i = 2 gives 150010102. Names are
    // "Malzeme i", and every card is counted in ADET, which printedRows expects.
    for (int i = 1; i <= 80; ++i)
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, BIRIM) VALUES (?, ?, 'ADET')"),
                {QStringLiteral("1500101%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Malzeme %1").arg(i)});
}

// stockCode uses the same formula as fillBooks, so it names the cards inserted there.
QString stockCode(int i) { return QStringLiteral("1500101%1").arg(i, 2, 10, QLatin1Char('0')); }

// An entry is a purchase into depot 01 (GDEPO), and an exit is consumption out of it (CDEPO). Both
// are dated 2 March 2026, which the pages later show as 02.03.2026. The number returned is
// v.number as it stands after save.
QString saveVoucher(Connection &db, VoucherKind kind, std::vector<VoucherLine> lines)
{
    const VoucherStore store(db, kind, Rights::all());
    Voucher v = store.startNew();
    v.setField(QStringLiteral("ISLEMTIPI"), kind == VoucherKind::Entry ? QStringLiteral("SATIN ALMA") : QStringLiteral("TUKETIM"));
    v.setField(kind == VoucherKind::Entry ? QStringLiteral("GDEPO") : QStringLiteral("CDEPO"), QStringLiteral("01"));
    v.setField(QStringLiteral("CARIKODU"), QStringLiteral("S1"));
    v.setField(QStringLiteral("KAYITYET"), 1);
    v.setField(QStringLiteral("KOMBASKAN"), 1);
    v.setField(QStringLiteral("TESLIMEDEN"), 2);
    v.setField(QStringLiteral("TESLIMALAN"), 2);
    v.setField(QStringLiteral("TARIH"), QDate(2026, 3, 2));
    v.lines = std::move(lines);
    store.save(v);
    return v.number;
}

// The voucher printed with its shipped layout, as pdftotext reads it: one text per page.
QStringList printedPages(Connection &db, VoucherKind kind, const QString &number, const QString &file)
{
    // The entry voucher uses shipped layout 1 and the exit voucher layout 2. Both are filled from
    // voucherPrintDatasets.
    const QString html = reports::renderTemplate(reports::shippedTemplate(kind == VoucherKind::Entry ? 1 : 2),
                                                 reports::voucherPrintDatasets(db, kind, number));
    print::writePdf(html, file);
    // pdftotext ends each page with a form feed, so the split leaves empty pieces at the end,
    // which are dropped.
    QStringList pages = pdfText(file).split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A printed line row: "12   150.01.01.02   Malzeme 2   ADET   12   24,56   20   58,94   294,72".
struct PrintedRow {
    // The five numbers of a row, in the order they are printed: quantity, unit price, VAT rate,
    // VAT and amount.
    double quantity, price, rate, vat, amount;
};
std::vector<PrintedRow> printedRows(const QString &page)
{
    // The pattern matches one line: a row number, an account code of the form 150.dd.dd.dd,
    // "Malzeme n", ADET, then five numbers. MultilineOption anchors ^ and $ at each line. The
    // pattern is static, so it is compiled once.
    static const QRegularExpression row(
        QStringLiteral("^\\s*\\d+\\s+150\\.\\d\\d\\.\\d\\d\\.\\d\\d\\s+Malzeme \\d+\\s+ADET\\s+([\\d.,]+)\\s+([\\d.,]+)"
                       "\\s+([\\d.,]+)\\s+([\\d.,]+)\\s+([\\d.,]+)\\s*$"),
        QRegularExpression::MultilineOption);
    std::vector<PrintedRow> rows;
    for (auto it = row.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        rows.push_back({turkishNumber(m.captured(1)), turkishNumber(m.captured(2)), turkishNumber(m.captured(3)),
                        turkishNumber(m.captured(4)), turkishNumber(m.captured(5))});
    }
    return rows;
}

// The amount after a caption on the page ("Genel Toplam 253,00"), or after its n-th occurrence.
QList<double> amountsAfter(const QString &page, const QString &caption)
{
    QList<double> amounts;
    // The caption where it stands alone: "Toplam" is not the end of "Genel Toplam".
    const QRegularExpression after(QStringLiteral("(?:^|\\s\\s)") + QRegularExpression::escape(caption) +
                                       QStringLiteral("\\s+([\\d.,]+)(?:[ \\t]+([\\d.,]+))?"),
                                   QRegularExpression::MultilineOption);
    // Matches are taken in page order, so index 0 is the first time the caption appears.
    for (auto it = after.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        amounts << turkishNumber(m.captured(1));
        // A second number on the same line is kept too, which makes a carried-sum line give its
        // VAT and then its amount.
        if (!m.captured(2).isEmpty())
            amounts << turkishNumber(m.captured(2));
    }
    return amounts;
}

// Rounds to kuruş so that computed products and sums can be compared with the two-decimal amounts
// on the page.
double kurus(double v) { return roundToKurus(v); }

} // namespace

// m_folder is one temporary folder shared by every test for its output files.
class TestReportPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

private Q_SLOTS:
    void pdfWithTurkishTextOnNumberedPages()
    {
        const QString file = m_folder.filePath(QStringLiteral("liste.pdf"));
        // 150 rows must fill at least three portrait pages.
        const int pages = print::writePdf(longReport(150, QStringLiteral("dikey")), file);
        QVERIFY(pages >= 3);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The PDF header is checked before the text tools, so it runs even when poppler is
        // missing.
        QVERIFY(pdf.read(5) == "%PDF-");

        const QString text = pdfText(file);
        if (text.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY(text.contains(QStringLiteral("Taşınır İşlem Fişi — ğüşıöç İĞÜŞÖÇ")));
        QVERIFY(text.contains(QStringLiteral("Çelik dolap 150")));
        // Every page from 1 to the count writePdf returned carries the footer print::pageFooter
        // makes for it.
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(text.contains(print::pageFooter(page, pages)), qPrintable(print::pageFooter(page, pages)));
        // The table header repeats on every page.
        QCOMPARE(text.count(QStringLiteral("Taşınırın Adı")), pages);
        // The PDF title comes from the HTML <title>.
        QVERIFY(QRegularExpression(QStringLiteral("Title: +Deneme Listesi")).match(pdfInfo(file)).hasMatch());
    }

    // The patterns match A4 in points, 595 by 842, also allowing 841 and a fraction; landscape
    // swaps the two sides.
    void orientationFromTheTemplate_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("size");
        QTest::newRow("portrait") << "dikey"
                                  << "595(\\.\\d+)? x 84[12]";
        QTest::newRow("landscape") << "yatay"
                                   << "84[12](\\.\\d+)? x 595";
    }
    void orientationFromTheTemplate()
    {
        QFETCH(QString, orientation);
        QFETCH(QString, size);
        const QString file = m_folder.filePath(orientation + QStringLiteral(".pdf"));
        print::writePdf(longReport(3, orientation), file);
        const QString info = pdfInfo(file);
        if (info.isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        QVERIFY2(QRegularExpression(QStringLiteral("Page size: +") + size).match(info).hasMatch(), qPrintable(info));
    }

    // An exit voucher read back as an examiner reads it: every row has quantity x price = amount and
    // its VAT, the columns add up to the totals, the words read the grand total, and the line drawn
    // from two lots prints one row per lot price.
    void printedVoucherAddsUp()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        TestCompany company;
        Connection &db = company.books();
        fillBooks(db);
        // Stock 2 comes in as two lots: 12 at 24.56 and 17 at 27.28. The other two prices have a
        // third decimal, so the kuruş rounding of quantity times price is tested.
        saveVoucher(db, VoucherKind::Entry,
                    {voucherLine(stockCode(2), 12, 24.56, 18), voucherLine(stockCode(2), 17, 27.28, 18),
                     voucherLine(stockCode(3), 7, 1.005, 18), voucherLine(stockCode(4), 3, 0.335, 18)});
        // The exit takes all 29 of stock 2, which spans both lots. Its lines give price 0, so the
        // printed prices must come from the entry.
        const QString number =
            saveVoucher(db, VoucherKind::Exit,
                        {voucherLine(stockCode(2), 29, 0, 18), voucherLine(stockCode(3), 7, 0, 18), voucherLine(stockCode(4), 3, 0, 18)});
        const QStringList pages = printedPages(db, VoucherKind::Exit, number, m_folder.filePath(QStringLiteral("cikis.pdf")));
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first();
        const std::vector<PrintedRow> rows = printedRows(page);
        QCOMPARE(rows.size(), size_t(4)); // 29 split into 12 at 24,56 and 17 at 27,28
        // The first lot, at 24.56, prints before the second.
        QCOMPARE(rows.at(0).quantity, 12.0);
        QCOMPARE(rows.at(0).price, 24.56);
        QCOMPARE(rows.at(1).quantity, 17.0);
        double amounts = 0, vats = 0;
        for (const PrintedRow &r : rows) {
            // Each amount is quantity times price, rounded to kuruş, and each VAT is amount times
            // rate over 100, rounded the same way.
            QCOMPARE(kurus(r.quantity * r.price), r.amount);
            QCOMPARE(kurus(r.amount * r.rate / 100), r.vat);
            amounts += r.amount;
            vats += r.vat;
        }
        // value(0) gives 0.0 when the caption is missing, so a missing total fails the comparisons
        // below.
        const double total = amountsAfter(page, QStringLiteral("Toplam")).value(0);
        const double vatTotal = amountsAfter(page, QStringLiteral("KDV Toplamı")).value(0);
        const double grand = amountsAfter(page, QStringLiteral("Genel Toplam")).value(0);
        QCOMPARE(kurus(amounts), total);
        QCOMPARE(kurus(vats), vatTotal);
        QCOMPARE(kurus(total + vatTotal), grand);
        // The words after "Yalnız" must be AmountInWords of the printed grand total.
        QVERIFY2(QRegularExpression(QStringLiteral("Yalnız\\s+") + QRegularExpression::escape(AmountInWords(grand))).match(page).hasMatch(),
                 qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("Tüketime Çıkış")));
        for (const char *label : {"Taşınır Kontrol", "Adı Soyadı:", "Unvanı:", "İmza:"})
            QVERIFY2(page.contains(QString::fromUtf8(label)), label);
    }

    // A voucher over two pages: the second carries the form title, number, date and depot; the
    // first ends and the second begins with "Nakli Yekün" of the amounts and VAT printed so far;
    // totals, words and signatures only on the last page.
    void twoPageVoucherCarriesItsTotals_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::newRow("70 lines") << 70;
        // Around a full first page: the totals may stand alone on the next page.
        for (int n = 42; n <= 46; ++n)
            QTest::newRow(qPrintable(QStringLiteral("%1 lines").arg(n))) << n;
    }
    void twoPageVoucherCarriesItsTotals()
    {
        QFETCH(int, lineCount);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        TestCompany company;
        Connection &db = company.books();
        fillBooks(db);
        std::vector<VoucherLine> lines;
        // Quantities run from 1 to 7 and prices are 1.005 times i. For i = 10 that is quantity 4
        // at about 10.05.
        for (int i = 1; i <= lineCount; ++i)
            lines.push_back(voucherLine(stockCode(i), i % 7 + 1, 1.005 * i, 18));
        const QString number = saveVoucher(db, VoucherKind::Entry, lines);
        const QStringList pages = printedPages(db, VoucherKind::Entry, number, m_folder.filePath(QStringLiteral("uzun.pdf")));
        // Only 70 lines must spill onto a second page. 42 to 46 lines may still fit on one.
        QVERIFY2(pages.size() >= 2 || lineCount < 70, qPrintable(QString::number(pages.size())));

        double amounts = 0, vats = 0;
        int rowCount = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QString &page = pages.at(p);
            QVERIFY2(page.contains(QStringLiteral("TAŞINIR İŞLEM FİŞİ")), qPrintable(QStringLiteral("title on page %1").arg(p + 1)));
            QVERIFY(QRegularExpression(QStringLiteral("Fiş No:\\s+") + number).match(page).hasMatch());
            QVERIFY(page.contains(QStringLiteral("02.03.2026")));
            QVERIFY(page.contains(QStringLiteral("Merkez Ambarı (01)")));
            // A page after the first starts with the carried sums. A page that is not the last
            // ends with them.
            const QList<double> carried = amountsAfter(page, print::carriedCaption());
            if (p > 0) { // at the head: what the pages before printed
                // At the head, VAT comes before the amount, and both equal the running sums of the
                // pages before.
                QCOMPARE(carried.value(0), kurus(vats));
                QCOMPARE(carried.value(1), kurus(amounts));
            }
            const std::vector<PrintedRow> rows = printedRows(page);
            for (const PrintedRow &r : rows) {
                QCOMPARE(kurus(r.quantity * r.price), r.amount);
                amounts += r.amount;
                vats += r.vat;
            }
            rowCount += int(rows.size());
            const bool last = p + 1 == pages.size();
            if (!last) { // at the foot: the same sums with this page's rows
                QVERIFY(!rows.empty());
                // The first page has only its foot line (two numbers); later non-last pages have a
                // head and a foot (four).
                QCOMPARE(carried.size(), p > 0 ? 4 : 2);
                // The last two numbers are the foot, which includes this page's rows.
                QCOMPARE(carried.value(carried.size() - 2), kurus(vats));
                QCOMPARE(carried.value(carried.size() - 1), kurus(amounts));
            }
            // Grand total, words and the Teslim Alan signature print only on the last page.
            QCOMPARE(page.contains(QStringLiteral("Genel Toplam")), last);
            QCOMPARE(page.contains(QStringLiteral("Yalnız")), last);
            QCOMPARE(page.contains(QStringLiteral("Teslim Alan")), last);
        }
        // Every line prints once, with no row lost or repeated across pages.
        QCOMPARE(rowCount, lineCount);
        QCOMPARE(amountsAfter(pages.last(), QStringLiteral("Toplam")).value(0), kurus(amounts));
        QCOMPARE(amountsAfter(pages.last(), QStringLiteral("KDV Toplamı")).value(0), kurus(vats));
    }

    // A row never breaks across pages, however tall, and words with "fi" stay searchable text.
    void listsNeverCutARow()
    {
        QString html = QStringLiteral("<html><body><table width=\"100%\" style=\"border-collapse: collapse\">"
                                      "<thead><tr><th>Kod</th><th>Ad</th></tr></thead><tbody>");
        for (int i = 1; i <= 60; ++i) {
            // "Misafir" holds "fi", which must come out of the PDF as plain letters, as the check
            // after the loop requires.
            QString name = QStringLiteral("Misafir koltuğu %1 ilk").arg(i);
            for (int line = 2; line <= 5; ++line)
                name += QStringLiteral("<br>satır %1-%2").arg(i).arg(line);
            html += QStringLiteral("<tr><td>KOD-%1</td><td>%2<br>son %1</td></tr>").arg(i).arg(name);
        }
        html += QStringLiteral("</tbody></table></body></html>");
        const QString file = m_folder.filePath(QStringLiteral("uzunsatir.pdf"));
        const int pageCount = print::writePdf(html, file);
        QVERIFY(pageCount >= 3);
        const QString text = pdfText(file);
        if (text.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QStringList pages = text.split(QLatin1Char('\f'));
        for (int i = 1; i <= 60; ++i) {
            // The trailing space and newline keep "KOD-1" and "son 1" from matching row 10's text.
            const QString first = QStringLiteral("KOD-%1 ").arg(i);
            const QString end = QStringLiteral("son %1\n").arg(i);
            int firstPage = -1, endPage = -1;
            // The last page holding each marker is recorded. A row is whole when both markers are
            // found on the same page.
            for (int p = 0; p < pages.size(); ++p) {
                if (pages.at(p).contains(first))
                    firstPage = p;
                if (pages.at(p).contains(end))
                    endPage = p;
            }
            QVERIFY2(firstPage >= 0 && firstPage == endPage,
                     qPrintable(QStringLiteral("row %1 on pages %2 and %3:\n%4").arg(i).arg(firstPage).arg(endPage).arg(text)));
        }
        QVERIFY(text.contains(QStringLiteral("Misafir koltuğu 60")));
        // The count is case-sensitive, so "KOD-" cells are not counted, and only the header is,
        // once per page.
        QCOMPARE(text.count(QStringLiteral("Kod")), pageCount); // the header repeats
    }

    void adminPrintsAnEntryVoucherOfTheDemo()
    {
        TestServer server;
        const QString ini = server.writeSettingsFile();
        // Last year's demo, so that this test and the admin test never make the same database.
        const int year = QDate::currentDate().year() - 1;
        const QString dbName = QStringLiteral("demo%1").arg(year);
        // On PostgreSQL the demo database lives on the shared server. An existing one is left
        // alone and the test skips; otherwise the new one is dropped at the end.
        if (server.settings().engine == Engine::PostgreSQL) {
            if (databaseExists(server.settings(), dbName))
                QSKIP("the server already holds a demo database of another run");
            server.dropAtEnd(dbName);
        }
        Outcome o = admin(ini, {QStringLiteral("demo"), QStringLiteral("--year"), QString::number(year)});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));

        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, server.settings(), dbName);
        // The first voucher by ID supplies the number and the amount in words the rendered HTML
        // must show.
        QSqlQuery voucher = books.exec(QStringLiteral("SELECT FISNO, GTOPLAM FROM STOKFIS ORDER BY ID"));
        QVERIFY(voucher.next());
        const QString number = voucher.value(0).toString();
        const QString words = AmountInWords(voucher.value(1).toDouble());

        const QString html = m_folder.filePath(QStringLiteral("giris.html"));
        o = admin(ini,
                  {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISFIS"), QStringLiteral("--fisno"), number,
                   QStringLiteral("--out"), html});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("TAŞINIR İŞLEM FİŞİ")));
        QVERIFY(text.contains(number));
        QVERIFY(text.contains(words));
        // No "{{" left means every template placeholder was filled.
        QVERIFY(!text.contains(QStringLiteral("{{")));

        const QString pdf = m_folder.filePath(QStringLiteral("giris.pdf"));
        o = admin(ini,
                  {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISFIS"), QStringLiteral("--layout"),
                   QStringLiteral("1"), QStringLiteral("--fisno"), number, QStringLiteral("--out"), pdf});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        const QString pdfContent = pdfText(pdf);
        // The PDF text is checked only when pdftotext is installed.
        if (!pdfContent.isEmpty()) {
            QVERIFY(pdfContent.contains(QStringLiteral("TAŞINIR İŞLEM FİŞİ")));
            QVERIFY(pdfContent.contains(QStringLiteral("Sayfa 1 / 1")));
        }

        // A list prints every row; mistakes end with a message.
        o = admin(ini,
                  {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("SATICILISTE"), QStringLiteral("--out"),
                   m_folder.filePath(QStringLiteral("saticilar.html"))});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        o = admin(ini,
                  {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISFIS"), QStringLiteral("--fisno"),
                   QStringLiteral("YOK-1"), QStringLiteral("--out"), html});
        // A voucher that cannot be found ends with exit code 1 and a message. The wrong-usage
        // cases below end with 2.
        QCOMPARE(o.exitCode, 1);
        QVERIFY(o.err.contains(QStringLiteral("YOK-1 numaralı fiş bulunamadı")));
        o = admin(ini,
                  {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISFIS"), QStringLiteral("--layout"),
                   QStringLiteral("2"), QStringLiteral("--fisno"), number, QStringLiteral("--out"), html});
        QCOMPARE(o.exitCode, 2); // layout 2 belongs to the exit voucher
        o = admin(ini, {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("NEDIR"), QStringLiteral("--out"), html});
        QCOMPARE(o.exitCode, 2); // no such report
        o = admin(ini,
                  {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKLISTE"), QStringLiteral("--out"),
                   m_folder.filePath(QStringLiteral("liste.txt"))});
        // An output file ending in .txt is refused with exit code 2.
        QCOMPARE(o.exitCode, 2);
    }
};

// main runs the whole suite once for each engine enginesUnderTest gives, with a fresh test object
// each time, and returns the summed failure count.
int main(int argc, char *argv[])
{
    // Pages need fonts and a paint engine, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication is needed before any page is painted; the offscreen platform set above
    // spares it a display.
    QGuiApplication app(argc, argv);
    int failures = 0;
    for (const Engine engine : enginesUnderTest()) {
        setCurrentEngine(engine);
        qInfo("=== %s ===", qPrintable(engineName(engine)));
        TestReportPrint test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

#include "test_reportprint.moc"
