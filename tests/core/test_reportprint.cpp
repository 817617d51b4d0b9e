// Reports on paper: the A4 page loop writes PDF files whose Turkish text can be read back, with
// "Sayfa n / m" on every page and the orientation the template declares; and stokdepo-admin
// renders an entry voucher of the demo company to HTML and PDF.

#include "core/db/connection.h"
#include "core/company/databases.h"
#include "core/common/numberwords.h"
#include "print/reportprinter.h"
#include "support/testdatabases.h"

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
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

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

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

Outcome admin(const QString &settingsFile, QStringList arguments)
{
    QProcess process;
    arguments.prepend(settingsFile);
    arguments.prepend(QStringLiteral("--settings"));
    process.start(QStringLiteral(STOKDEPO_BIN_DIR "/stokdepo-admin"), arguments);
    if (!process.waitForFinished(300000))
        qFatal("stokdepo-admin did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString longReport(int rows, const QString &orientation)
{
    QString html = QStringLiteral("<html><head><meta name=\"stokdepo-sayfa\" content=\"yon=%1; kenar=15\"><title>Deneme Listesi</title></head>"
                                  "<body><p>Taşınır İşlem Fişi — ğüşıöç İĞÜŞÖÇ</p><table width=\"100%\" style=\"border-collapse: collapse\">"
                                  "<thead><tr><th>Sıra</th><th>Taşınırın Adı</th><th>Tutarı</th></tr></thead><tbody>")
                       .arg(orientation);
    for (int i = 1; i <= rows; ++i)
        html += QStringLiteral("<tr><td>%1</td><td>Çelik dolap %1</td><td style=\"white-space: nowrap\">1.234,%2</td></tr>").arg(i).arg(i % 100, 2, 10, QLatin1Char('0'));
    return html + QStringLiteral("</tbody></table></body></html>");
}

} // namespace

class TestReportPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

private Q_SLOTS:
    void pdfWithTurkishTextOnNumberedPages()
    {
        const QString file = m_folder.filePath(QStringLiteral("liste.pdf"));
        const int pages = print::writePdf(longReport(150, QStringLiteral("dikey")), file);
        QVERIFY(pages >= 3);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        const QString text = pdfText(file);
        if (text.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY(text.contains(QStringLiteral("Taşınır İşlem Fişi — ğüşıöç İĞÜŞÖÇ")));
        QVERIFY(text.contains(QStringLiteral("Çelik dolap 150")));
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(text.contains(print::pageFooter(page, pages)), qPrintable(print::pageFooter(page, pages)));
        // The table header repeats on every page.
        QCOMPARE(text.count(QStringLiteral("Taşınırın Adı")), pages);
        QVERIFY(QRegularExpression(QStringLiteral("Title: +Deneme Listesi")).match(pdfInfo(file)).hasMatch());
    }

    void orientationFromTheTemplate_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("size");
        QTest::newRow("portrait") << "dikey" << "595(\\.\\d+)? x 84[12]";
        QTest::newRow("landscape") << "yatay" << "84[12](\\.\\d+)? x 595";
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

    void adminPrintsAnEntryVoucherOfTheDemo()
    {
        TestServer server;
        const QString ini = server.writeSettingsFile();
        // Last year's demo, so that this test and the admin test never make the same database.
        const int year = QDate::currentDate().year() - 1;
        const QString dbName = QStringLiteral("demo%1").arg(year);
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
        QSqlQuery voucher = books.exec(QStringLiteral("SELECT FISNO, GTOPLAM FROM STOKFIS ORDER BY ID"));
        QVERIFY(voucher.next());
        const QString number = voucher.value(0).toString();
        const QString words = AmountInWords(voucher.value(1).toDouble());

        const QString html = m_folder.filePath(QStringLiteral("giris.html"));
        o = admin(ini, {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISFIS"), QStringLiteral("--fisno"), number,
                        QStringLiteral("--out"), html});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("TAŞINIR İŞLEM FİŞİ")));
        QVERIFY(text.contains(number));
        QVERIFY(text.contains(words));
        QVERIFY(!text.contains(QStringLiteral("{{")));

        const QString pdf = m_folder.filePath(QStringLiteral("giris.pdf"));
        o = admin(ini, {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISFIS"), QStringLiteral("--layout"),
                        QStringLiteral("1"), QStringLiteral("--fisno"), number, QStringLiteral("--out"), pdf});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        const QString pdfContent = pdfText(pdf);
        if (!pdfContent.isEmpty()) {
            QVERIFY(pdfContent.contains(QStringLiteral("TAŞINIR İŞLEM FİŞİ")));
            QVERIFY(pdfContent.contains(QStringLiteral("Sayfa 1 / 1")));
        }

        // A list prints every row; mistakes end with a message.
        o = admin(ini, {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("SATICILISTE"), QStringLiteral("--out"),
                        m_folder.filePath(QStringLiteral("saticilar.html"))});
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        o = admin(ini, {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISFIS"), QStringLiteral("--fisno"),
                        QStringLiteral("YOK-1"), QStringLiteral("--out"), html});
        QCOMPARE(o.exitCode, 1);
        QVERIFY(o.err.contains(QStringLiteral("YOK-1 numaralı fiş bulunamadı")));
        o = admin(ini, {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKGIRISFIS"), QStringLiteral("--layout"),
                        QStringLiteral("2"), QStringLiteral("--fisno"), number, QStringLiteral("--out"), html});
        QCOMPARE(o.exitCode, 2); // layout 2 belongs to the exit voucher
        o = admin(ini, {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKDEGER"), QStringLiteral("--out"), html});
        QCOMPARE(o.exitCode, 1);
        o = admin(ini, {QStringLiteral("report"), QStringLiteral("--key"), QStringLiteral("STOKLISTE"), QStringLiteral("--out"),
                        m_folder.filePath(QStringLiteral("liste.txt"))});
        QCOMPARE(o.exitCode, 2);
    }
};

int main(int argc, char *argv[])
{
    // Pages need fonts and a paint engine, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
