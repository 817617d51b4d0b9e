// stokdepo-admin report for the list reports, the stock value and the depot movements, run as a
// real process: each key's CSV with its own parameters and the filter as --where, the .xlsx and
// .html outputs, and the usage errors of parameters a key does not take.

#include "core/company/databases.h"
#include "core/db/connection.h"
#include "support/adminprocess.h"
#include "support/testdatabases.h"

#include <QFile>

#include <memory>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// A company made by stokdepo-admin with a small ledger: 10 of the paper into 01, 4 out of it, 6
// moved on to 02; an exit voucher and an entry voucher with the same number.
struct ReportBooks {
    TestServer server;
    QString ini;
    QString dbName;

    ReportBooks()
    {
        ini = server.writeSettingsFile();
        dbName = server.uniqueName(QStringLiteral("rapor"));
        const AdminOutcome o = adminMadeCompany(ini, dbName);
        if (o.exitCode != 0)
            qFatal("%s", qPrintable(o.err));
        Connection books(QStringLiteral("bag"));
        books.arm();
        openCompany(books, server.settings(), dbName);
        // Depot 02's name holds a semicolon, so every CSV field carrying it must come out quoted,
        // as the "where Turkish" row expects.
        books.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Kırtasiye; Ambarı')"));
        // The paper's name holds double quotes; the CSV rows expect them doubled inside a quoted
        // field, and the HTML page expects them as &quot;.
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU, BIRIM, SFIYAT) VALUES "
                                  "('15001001', 'Kağıt \"A4\"', '150.01', 'PAKET', 12.5), ('15002001', 'Kalem', '150.02', 'ADET', 0)"));
        // The four dates bind to the four rows in order. C2 moves 6 of the paper from 01 (CDEPO)
        // to 02 (GDEPO). The last row reuses number C1 as an entry of 3 pens into 02, so C1 is
        // both an exit and an entry voucher.
        books.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, CDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR) VALUES "
                                  "('G1', ?, '15001001', '01', NULL, 10, 12.5, 125, 'GIRIS', 'GFISI'), "
                                  "('C1', ?, '15001001', NULL, '01', 4, 12.5, 50, 'CIKIS', 'CFISI'), "
                                  "('C2', ?, '15001001', '02', '01', 6, 12.5, 75, 'CIKIS', 'CFISI'), "
                                  "('C1', ?, '15002001', '02', NULL, 3, 1.25, 3.75, 'GIRIS', 'GFISI')"),
                   {QDate(2026, 3, 1), QDate(2026, 3, 10), QDate(2026, 3, 12), QDate(2026, 3, 10)});
        // Entry headers G1 and C1, matching the entry movement lines above.
        books.exec(QStringLiteral("INSERT INTO STOKFIS (FISNO, TARIH, ISLEMTIPI, GDEPO, TUTAR) VALUES "
                                  "('G1', '2026-03-01', 'SATIN ALMA', '01', 125), ('C1', '2026-03-10', 'BAĞIŞ', '02', 3.75)"));
        // Exit headers C1 and C2. C2's GDEPO 02 brings the semicolon name into the exit report.
        books.exec(QStringLiteral("INSERT INTO CSTOKFIS (FISNO, TARIH, ISLEMTIPI, CDEPO, GDEPO, TUTAR) VALUES "
                                  "('C1', '2026-03-10', 'TÜKETİM', '01', NULL, 50), ('C2', '2026-03-12', 'DEVİR', '01', '02', 75)"));
        // One request voucher on 09.03.2026, which the ISTEKRAPOR row expects printed as
        // dd.MM.yyyy.
        books.exec(QStringLiteral("INSERT INTO ISTEKFIS (FISNO, TARIH, IDEPO) VALUES ('I1', '2026-03-09', '01')"));
        books.exec(QStringLiteral("INSERT INTO ISTEKHAREKET (FISNO, TARIH, STOKKODU, DEPO, ISTENENADET) VALUES "
                                  "('I1', '2026-03-09', '15001001', '01', 2.5)"));
    }

    // Builds "report --key KEY", then the case's own arguments, then --db and --out last. The
    // cases choose CSV, .xlsx or .html only through the suffix of the --out file.
    AdminOutcome report(const QString &key, QStringList arguments, const QString &out) const
    {
        arguments = QStringList{QStringLiteral("report"), QStringLiteral("--key"), key} + arguments;
        arguments << QStringLiteral("--db") << dbName << QStringLiteral("--out") << out;
        return runAdmin(ini, arguments);
    }
    // Every output file lands in the server's folder.
    QString file(const QString &name) const { return server.folder() + QLatin1Char('/') + name; }
};

// An output that cannot be opened reads as empty bytes, so a missing file fails on the
// byte-order-mark check instead of throwing.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString read(const QString &path) { return QString::fromUtf8(bytesOf(path)); }

} // namespace

class TestAdminReports : public QObject {
    Q_OBJECT

    std::unique_ptr<ReportBooks> m_books; // one company for every case: the reports only read it
    // Counter behind nextFile, so each case writes a file no earlier case wrote; usageErrors
    // relies on this to show that no file appears.
    int m_file = 0;

    // The pre-increment makes the first name rapor1.<suffix>.
    QString nextFile(const QString &suffix) { return m_books->file(QStringLiteral("rapor%1.%2").arg(++m_file).arg(suffix)); }

private Q_SLOTS:
    // Built once before any case. All cases share this ledger, so none may change it.
    void initTestCase() { m_books = std::make_unique<ReportBooks>(); }
    void cleanupTestCase() { m_books.reset(); }

    void csvOfEachKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("contains"); // whole ;-separated fields of the file

        // Two exit headers, C1 and C2. 50 is C1's TUTAR, and Merkez Ambarı is the name of CDEPO
        // 01.
        QTest::newRow("exit vouchers") << "CIKISRAPOR" << QStringList{} << 2 << QStringList{"C1", "C2", "TÜKETİM", "50", "Merkez Ambarı"};
        // The lower-case value "tüketim" still finds TÜKETİM, so the filter's equality ignores
        // case, Turkish letters included.
        QTest::newRow("exit vouchers, where") << "CIKISRAPOR" << QStringList{"--where", "ISLEMTIPI", "=", "tüketim"} << 1
                                              << QStringList{"C1"};
        // "dev%" must match DEVİR with its dotted capital İ. C2's GDEPO name is expected quoted
        // because of its semicolon.
        QTest::newRow("exit vouchers, where Turkish")
            << "CIKISRAPOR" << QStringList{"--where", "ISLEMTIPI", "LIKE", "dev%"} << 1 << QStringList{"C2", "\"Kırtasiye; Ambarı\""};
        // Amounts use a decimal comma (3,75). The row count stays 2 whatever the order.
        QTest::newRow("entry vouchers sorted") << "GIRISRAPOR" << QStringList{"--sort", "TUTAR", "--desc"} << 2
                                               << QStringList{"125", "3,75"};
        QTest::newRow("request vouchers") << "ISTEKRAPOR" << QStringList{} << 1 << QStringList{"I1", "09.03.2026"};
        // Two --where options must both hold: SFIYAT > 10 drops the pen (price 0), and "%a4%"
        // matches the capital A4 of the paper's name.
        QTest::newRow("stock cards, two conditions")
            << "STOKRAPOR" << QStringList{"--where", "SFIYAT", ">", "10", "--where", "STOKADI", "LIKE", "%a4%"} << 1
            << QStringList{"15001001", "\"Kağıt \"\"A4\"\"\"", "12,5"};
        // The three rows are the paper's movement lines G1, C1 and C2. The pen's entry C1 is not
        // among them.
        QTest::newRow("general movements of a card")
            << "TUMSTOKHAREKET" << QStringList{"--stock", "150.01.00.1"} << 3 << QStringList{"G1", "C2", "01.03.2026"};
        // From 01.03 to 11.03 only the pen's entry of 3 at 1,25 into 02 (10.03) counts. C2 on
        // 12.03 falls after --to.
        QTest::newRow("depot movements of a depot")
            << "DEPORAPOR" << QStringList{"--from", "01.03.2026", "--to", "11.03.2026", "--depot", "02"} << 1 << QStringList{"C1", "1,25"};
        // Single-digit day and month are read too. ADET >= 4 keeps 10, 4 and 6 and drops the pen's
        // 3.
        QTest::newRow("depot movements with a filter")
            << "DEPORAPOR" << QStringList{"--from", "1.3.2026", "--to", "31.3.2026", "--where", "ADET", ">=", "4"} << 3
            << QStringList{"G1", "C1", "C2"};
        // On 10.03, depot 01 holds 10 − 4 = 6 of the paper at 12,5 and depot 02 holds 3 pens. C2
        // comes later, so it is not counted.
        QTest::newRow("stock value on a date") << "STOKDEGER" << QStringList{"--date", "10.03.2026", "--where", "KALAN", "<>", "0"} << 2
                                               << QStringList{"01", "6", "02", "3", "12,5"};
        // By 31.03, depot 02 also holds the 6 of the paper moved by C2, next to the 3 pens at
        // 1,25.
        QTest::newRow("stock value of a depot")
            << "STOKDEGER" << QStringList{"--date", "31.03.2026", "--depot", "02"} << 2 << QStringList{"02", "6", "3", "1,25"};
        // The period reports write their own rows, not the depots they also hand their layouts.
        QTest::newRow("in, out and remaining") << "GIRISCIKISKALAN" << QStringList{"--from", "01.03.2026", "--to", "31.03.2026"} << 3
                                               << QStringList{"01", "02"};
    }

    void csvOfEachKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, arguments);
        QFETCH(int, rows);
        QFETCH(QStringList, contains);
        const QString csv = nextFile(QStringLiteral("csv"));
        const AdminOutcome o = m_books->report(key, arguments, csv);
        QVERIFY2(o.exitCode == 0, qPrintable(o.out + o.err));
        const QByteArray bytes = bytesOf(csv);
        // Each CSV must start with the UTF-8 byte-order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        // Lines end in CRLF. Skipping empty parts keeps the final line end from counting as a row.
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One header line plus the expected data rows.
        QCOMPARE(lines.size(), rows + 1);
        QVERIFY(lines.first().split(QLatin1Char(';')).size() > 3);
        // Joining the rows with ';' and wrapping the result in ';' lets each expected value match
        // only as a whole field. For example, ";50;" cannot match inside "150.01".
        const QString body = QLatin1Char(';') + lines.mid(1).join(QLatin1Char(';')) + QLatin1Char(';');
        for (const QString &value : contains)
            QVERIFY2(body.contains(QLatin1Char(';') + value + QLatin1Char(';')), qPrintable(value + QStringLiteral(" in ") + text));
        // The process also reports the row count on standard output.
        QVERIFY(o.out.contains(QStringLiteral("%1 satırı").arg(rows)));
    }

    void otherOutputs()
    {
        const ReportBooks &books = *m_books;
        const QString xlsx = books.file(QStringLiteral("deger.xlsx"));
        AdminOutcome o = books.report(QStringLiteral("STOKDEGER"), {QStringLiteral("--date"), QStringLiteral("10.03.2026")}, xlsx);
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QFile workbook(xlsx);
        QVERIFY(workbook.open(QIODevice::ReadOnly));
        // An .xlsx file is a ZIP archive, so its first two bytes are "PK".
        QCOMPARE(workbook.read(2), QByteArray("PK"));

        const QString html = books.file(QStringLiteral("deger.html"));
        o = books.report(QStringLiteral("STOKDEGER"), {QStringLiteral("--date"), QStringLiteral("10.03.2026")}, html);
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        const QString page = read(html);
        QVERIFY(page.contains(QStringLiteral("STOK DEĞER RAPORU")));
        QVERIFY(page.contains(QStringLiteral("150.01.00.1")));
        // The date parameter shows up on the page in dd-MM-yyyy form, escaped as &apos;.
        QVERIFY(page.contains(QStringLiteral("&apos;10-03-2026&apos;")));
        // No template placeholder may be left unfilled.
        QVERIFY(!page.contains(QStringLiteral("{{")));

        o = books.report(QStringLiteral("CIKISRAPOR"), {}, books.file(QStringLiteral("cikis.html")));
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        // The exit report's HTML escapes the quotes in the paper's name.
        QVERIFY(read(books.file(QStringLiteral("cikis.html"))).contains(QStringLiteral("Kağıt &quot;A4&quot;")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        // Each message is matched as a substring of the Turkish text the tool prints on stderr.
        QTest::newRow("unknown key") << "NEDIR" << QStringList{} << "\"NEDIR\" diye bir rapor yok";
        QTest::newRow("parameter the key does not take")
            << "STOKRAPOR" << QStringList{"--date", "01.01.2026"} << "--date, \"STOKRAPOR\" raporunun bir parametresi değil";
        QTest::newRow("field not offered") << "CIKISRAPOR" << QStringList{"--where", "CDEPOADI", "=", "x"} << "alanlarından biri değil";
        QTest::newRow("value its field cannot take") << "STOKDEGER" << QStringList{"--where", "KALAN", ">", "çok"} << "sayı girin";
        // Day 32 cannot be read. The message needs only to name the option.
        QTest::newRow("date that cannot be read") << "DEPORAPOR" << QStringList{"--from", "32.01.2026"} << "--from";
        // --where takes a field, an operator and a value, and here the value is missing.
        QTest::newRow("where takes three words") << "STOKRAPOR" << QStringList{"--where", "STOKADI", "="} << "--where";
    }

    void usageErrors()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString csv = nextFile(QStringLiteral("csv"));
        const AdminOutcome o = m_books->report(key, arguments, csv);
        // Every usage error ends with exit code 2.
        QCOMPARE(o.exitCode, 2);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        // Nothing is written to --out when the arguments are refused.
        QVERIFY(!QFile::exists(csv));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestAdminReports)
#include "test_adminreports.moc"
