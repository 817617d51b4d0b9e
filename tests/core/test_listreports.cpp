// The list reports, the stock value and the depot movements: the stock value of a small ledger
// against a hand computation, each key's rows and its CSV on both engines, the voucher lists' lines,
// and the filter applied through each report's own fields.

#include "core/common/money.h"
#include "core/common/stockcode.h"
#include "core/company/defaultlayouts.h"
#include "core/db/connection.h"
#include "core/reports/listreports.h"
#include "core/reports/reportdata.h"
#include "core/reports/tablefile.h"
#include "core/reports/templaterenderer.h"
#include "support/testdatabases.h"

#include <QMap>

#include <cmath>

using namespace stokdepo;
using namespace stokdepo::reports;
using namespace stokdepo::testing;

namespace {

// One STOKHAREKET row of the test ledger. A null pointer for a depot stores NULL in that column.
struct Line {
    const char *number;
    QDate date;
    const char *stock;
    const char *in;  // receiving depot
    const char *out; // issuing depot
    double quantity;
    double price;
    const char *direction; // DURUM
    const char *origin;    // AYIR
};

// A null pointer becomes a null QVariant that still carries the QString type, rather than an
// invalid QVariant.
QVariant textOrNull(const char *text) { return text ? QVariant(QString::fromUtf8(text)) : QVariant(QMetaType(QMetaType::QString)); }

// Depots 01 and 02 with lines, 03 without; cards A (150.01) and B (150.02), and a request line
// whose card is gone.
void fillLedger(Connection &db)
{
    // Depot 03 is defined but never gets a line, so reports must still show it with zero values.
    db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Kırtasiye Ambarı'), ('03', 'Boş Ambar')"));
    db.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (1, 'Ahmet Yılmaz', 'Memur'), (2, 'Ayşe Demir', 'Şef')"));
    db.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S1', 'Kırtasiye Ltd.')"));
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU, BIRIM, SFIYAT, KDVORAN) VALUES "
                           "('15001001', 'Kağıt A4', '150.01', 'PAKET', 40, 18), ('15002001', 'Kurşun Kalem', '150.02', 'ADET', 7, 8)"));
    // C2 has both depots set and is a transfer from 01 into 02. The last line is an entry numbered
    // C1, the same number as an exit. Every line gets supplier S1 and receiver code 2.
    const Line lines[] = {
        {"G1", QDate(2026, 3, 1), "15001001", "01", nullptr, 10, 10, "GIRIS", "GFISI"},
        {"G2", QDate(2026, 3, 2), "15001001", "01", nullptr, 30, 20, "GIRIS", "GFISI"},
        {"C1", QDate(2026, 3, 10), "15001001", nullptr, "01", 4, 12.5, "CIKIS", "CFISI"},
        {"C2", QDate(2026, 3, 12), "15001001", "02", "01", 6, 15, "CIKIS", "CFISI"},
        {"G3", QDate(2026, 3, 15), "15002001", "02", nullptr, 5, 7, "GIRIS", "GFISI"},
        {"G4", QDate(2026, 4, 1), "15001001", "01", nullptr, 1, 40, "GIRIS", "GFISI"},
        // An entry that shares the number of exit C1.
        {"C1", QDate(2026, 3, 10), "15002001", "02", nullptr, 2, 7, "GIRIS", "GFISI"},
    };
    for (const Line &line : lines)
        db.exec(
            QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, CDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR, CKODU, TALAN) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromUtf8(line.number), line.date, QString::fromUtf8(line.stock), textOrNull(line.in), textOrNull(line.out),
             line.quantity, line.price, line.quantity * line.price, QString::fromUtf8(line.direction), QString::fromUtf8(line.origin),
             QStringLiteral("S1"), 2});
    // These are the entry voucher headers, including the entry numbered C1. G4 has no supplier and
    // no committee head, so its name lookups come back empty.
    db.exec(
        QStringLiteral("INSERT INTO STOKFIS (FISNO, TARIH, ISLEMTIPI, GDEPO, CARIKODU, KOMBASKAN, TUTAR) VALUES "
                       "('G1', '2026-03-01', 'SATIN ALMA', '01', 'S1', 1, 100), ('G2', '2026-03-02', 'SATIN ALMA', '01', 'S1', 1, 600), "
                       "('G3', '2026-03-15', 'SATIN ALMA', '02', 'S1', 2, 35), ('G4', '2026-04-01', 'SATIN ALMA', '01', NULL, NULL, 40), "
                       "('C1', '2026-03-10', 'BAĞIŞ', '02', NULL, NULL, 14)"));
    // Exit C1 only issues goods, while C2's header also names receiving depot 02.
    db.exec(QStringLiteral("INSERT INTO CSTOKFIS (FISNO, TARIH, ISLEMTIPI, CDEPO, GDEPO, TESLIMEDEN, TESLIMALAN, TUTAR) VALUES "
                           "('C1', '2026-03-10', 'TÜKETİM', '01', NULL, 1, 2, 50), ('C2', '2026-03-12', 'DEVİR', '01', '02', 1, 2, 90)"));
    db.exec(QStringLiteral("INSERT INTO ISTEKFIS (FISNO, TARIH, IDEPO, BIRIMYON, KAYITYET) VALUES ('I1', '2026-03-09', '01', 2, 1)"));
    // The second request line uses a stock code with no card. The request report leaves that line
    // out.
    db.exec(QStringLiteral("INSERT INTO ISTEKHAREKET (FISNO, TARIH, STOKKODU, DEPO, ISTENENADET, KARSILANAN) VALUES "
                           "('I1', '2026-03-09', '15001001', '01', 5, 4), ('I1', '2026-03-09', '99999999', '01', 1, 0)"));
}

// KALAN and FIYAT by "depot/stock".
QMap<QString, QPair<double, double>> valuesByDepotAndStock(const Dataset &rows)
{
    // A QMap keeps the keys sorted, so the comparison does not depend on the order of the report's
    // rows. Two rows with the same depot and stock would collapse into one.
    QMap<QString, QPair<double, double>> values;
    for (int i = 0; i < int(rows.rows.size()); ++i)
        values.insert(rows.value(i, QStringLiteral("DEPOKODU")).toString() + QLatin1Char('/') +
                          rows.value(i, QStringLiteral("STOKKODU")).toString(),
                      {rows.value(i, QStringLiteral("KALAN")).toDouble(), rows.value(i, QStringLiteral("FIYAT")).toDouble()});
    return values;
}

// qFatal ends the whole test run when the dataset is absent, so callers always get a valid
// reference.
const Dataset &datasetOf(const DatasetList &datasets, const QString &name)
{
    const Dataset *found = findDataset(datasets, name);
    if (!found)
        qFatal("no dataset %s", qPrintable(name));
    return *found;
}

// orWithPrevious joins this condition to the one before it with OR. When it is false the two are
// joined with AND.
FilterCondition when(const char *field, const char *op, const char *value, bool orWithPrevious = false)
{
    return {QString::fromUtf8(field), QString::fromUtf8(op), QString::fromUtf8(value), orWithPrevious};
}

} // namespace

// Registered so ReportRequest can be used as a QTest data column.
Q_DECLARE_METATYPE(stokdepo::reports::ReportRequest)

class TestListReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stockValueAgainstHandComputation_data()
    {
        // Each expected entry reads "depot/stock=KALAN;FIYAT", in the sorted key order of
        // valuesByDepotAndStock.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QStringList>("expected"); // depot/stock=KALAN;FIYAT

        // Into 01: 10 at 10, 30 at 20 (and 1 at 40 in April); out of 01: 4, and 6 moved to 02 at 15.
        // Into 02 of the pencil: 2 on the 10th and 5 on the 15th, both at 7.
        // FIYAT is the plain average of every unit price into the depot, whatever the date.
        QTest::newRow("before the issues") << QDate(2026, 3, 5) << QString()
                                           << QStringList{"01/15001001=40;23.333", "02/15001001=0;15", "02/15002001=0;7", "03/=0;0"};
        // 40 − 4 − 6 = 30 paper remain in 01. Depot 02 has the 6 transferred and the 2 pencils
        // received the same day.
        QTest::newRow("after the transfer") << QDate(2026, 3, 12) << QString()
                                            << QStringList{"01/15001001=30;23.333", "02/15001001=6;15", "02/15002001=2;7", "03/=0;0"};
        // At the year's end the lot of 1 is added (31 in 01), and depot 02 has 2 + 5 = 7 pencils.
        QTest::newRow("the year's end") << QDate(2026, 12, 31) << QString()
                                        << QStringList{"01/15001001=31;23.333", "02/15001001=6;15", "02/15002001=7;7", "03/=0;0"};
        // Filtering to one depot drops depot 03's empty row as well as depot 01's rows.
        QTest::newRow("one depot") << QDate(2026, 12, 31) << QStringLiteral("02") << QStringList{"02/15001001=6;15", "02/15002001=7;7"};
    }

    void stockValueAgainstHandComputation()
    {
        QFETCH(QDate, date);
        QFETCH(QString, depot);
        QFETCH(QStringList, expected);
        TestCompany company;
        fillLedger(company.books());
        ReportRequest request;
        request.date = date;
        request.depot = depot;
        // listReportDatasets returns an optional result, dereferenced here because the key is
        // known. QDEGER holds the stock value rows.
        const DatasetList datasets = *listReportDatasets(company.books(), keys::stockValueReport(), request);
        const Dataset &rows = datasetOf(datasets, QStringLiteral("QDEGER"));
        const auto values = valuesByDepotAndStock(rows);
        QStringList got;
        for (auto it = values.begin(); it != values.end(); ++it)
            got << QStringLiteral("%1=%2;%3").arg(it.key()).arg(it.value().first).arg(it.value().second);
        QCOMPARE(got, expected);
        // The heading dataset carries the date quoted, in dd-MM-yyyy form, in its secenek2 field.
        QCOMPARE(datasetOf(datasets, QStringLiteral("DMTBLBASLIK")).value(0, QStringLiteral("secenek2")).toString(),
                 QStringLiteral("'%1'").arg(date.toString(QStringLiteral("dd-MM-yyyy"))));
        // Names come with the rows: the card's and the depot's.
        for (int i = 0; i < int(rows.rows.size()); ++i)
            if (rows.value(i, QStringLiteral("STOKKODU")).toString() == QLatin1String("15001001"))
                QCOMPARE(rows.value(i, QStringLiteral("STOKADI")).toString(), QStringLiteral("Kağıt A4"));
    }

    // Rows by account code, stock code, depot; a card without an account code and a code without a
    // card have no account code and come where the engine puts empty values (first on SQLite, last on
    // PostgreSQL) by stock code, a depot without lines among them.
    void stockValueOrder()
    {
        TestCompany company;
        Connection &db = company.books();
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez'), ('02', 'Kırtasiye'), ('03', 'Boş')"));
        // The account codes do not follow the stock codes: 14001001 is filed under 150.03.
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU) VALUES ('15001001', 'A', '150.01'), "
                               "('15002001', 'B', '150.02'), ('14001001', 'D', '150.03'), ('15003001', 'C', NULL)"));
        // Each entry is "stock/depot". Code 15000500 has no card, so it has no account code.
        const QStringList lines{"15001001/01", "15002001/02", "15001001/02", "14001001/01", "15003001/01", "15000500/02"};
        for (const QString &line : lines)
            db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR) "
                                   "VALUES ('G1', '2026-03-01', ?, ?, 1, 1, 1, 'GIRIS', 'GFISI')"),
                    {line.section(QLatin1Char('/'), 0, 0), line.section(QLatin1Char('/'), 1, 1)});
        ReportRequest request;
        request.date = QDate(2026, 12, 31);
        const Dataset rows = datasetOf(*listReportDatasets(db, keys::stockValueReport(), request), QStringLiteral("QDEGER"));
        QStringList got;
        for (int i = 0; i < int(rows.rows.size()); ++i)
            got << rows.value(i, QStringLiteral("DEPOKODU")).toString() + QLatin1Char('/') + rows.value(i, QStringLiteral("STOKKODU")).toString();
        const QStringList filed{"01/15001001", "02/15001001", "02/15002001", "01/14001001"};
        const QStringList unfiled{"02/15000500", "01/15003001"};
        // Depot 03 has no lines, so it has no stock or account code. It sorts with the other empty
        // account codes: first on SQLite, last on PostgreSQL.
        QCOMPARE(got, db.dialect().isSqlite() ? QStringList{"03/"} + unfiled + filed : filed + unfiled + QStringList{"03/"});
    }

    // Without a filter the stock value is put together in code: the same rows, in the same order,
    // as its statement gives, also for what only the statement's joins would say (a code without a
    // card, a card without an account code, a line without a stock code, an issue from a depot
    // nothing came into, a depot the books do not define, a depot without lines).
    void stockValueRowsAsTheStatementGives_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QString>("stock");
        QTest::newRow("every depot and stock") << QDate(2026, 12, 31) << QString() << QString();
        QTest::newRow("before every line") << QDate(2026, 1, 1) << QString() << QString();
        QTest::newRow("mid-March") << QDate(2026, 3, 11) << QString() << QString();
        QTest::newRow("one depot") << QDate(2026, 12, 31) << QStringLiteral("02") << QString();
        QTest::newRow("a depot without lines") << QDate(2026, 12, 31) << QStringLiteral("03") << QString();
        QTest::newRow("only issued from") << QDate(2026, 12, 31) << QStringLiteral("04") << QString();
        QTest::newRow("one stock") << QDate(2026, 12, 31) << QString() << QStringLiteral("15001001");
        QTest::newRow("a code without a card") << QDate(2026, 12, 31) << QString() << QStringLiteral("15009001");
        QTest::newRow("stock and depot") << QDate(2026, 12, 31) << QStringLiteral("01") << QStringLiteral("15001001");
    }

    // The report's SQL statement is run directly and compared, value by value, with the rows
    // listReportRows builds without a filter.
    void stockValueRowsAsTheStatementGives()
    {
        QFETCH(QDate, date);
        QFETCH(QString, depot);
        QFETCH(QString, stock);
        TestCompany company;
        Connection &db = company.books();
        fillLedger(db);
        // Depot 04 is defined without a name. Stock is only issued from it, never received.
        db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('04', NULL)"));
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('15003001', 'Hesapsız')"));
        const char *extra[][4] = {{"15009001", "01", nullptr, "3"}, // no card
                                  {"15003001", "02", nullptr, "2"}, // no account code
                                  {"15001001", nullptr, "04", "1"}, // out of a depot nothing came into
                                  {nullptr, "01", nullptr, "5"},    // no stock code
                                  {"15002001", "99", nullptr, "8"}}; // a depot the books do not define
        // Every extra line has the same price and amount of 2.25 and a quantity parsed from the
        // text column.
        for (const auto &line : extra)
            db.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, CDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR) "
                                   "VALUES ('X1', '2026-05-01', ?, ?, ?, ?, 2.25, 2.25, 'GIRIS', 'GFISI')"),
                    {textOrNull(line[0]), textOrNull(line[1]), textOrNull(line[2]), QString::fromLatin1(line[3]).toDouble()});

        ReportRequest request;
        request.date = date;
        request.depot = depot;
        request.stock = stock;
        const ReportStatement statement = listReportStatement(db.dialect(), keys::stockValueReport(), request);
        const Dataset expected = readDataset(db, QStringLiteral("QDEGER"), statement.sql, statement.values);
        const Dataset got = listReportRows(db, keys::stockValueReport(), request);
        QCOMPARE(got.name, expected.name);
        QCOMPARE(got.fields, expected.fields);
        QCOMPARE(got.rows.size(), expected.rows.size());
        // The check must not pass on two empty results.
        QVERIFY(!got.rows.empty());
        for (std::size_t r = 0; r < got.rows.size(); ++r)
            for (int c = 0; c < expected.fields.size(); ++c) {
                const QVariant &value = got.rows[r].values.at(c);
                const QVariant &wanted = expected.rows[r].values.at(c);
                const QByteArray where = QStringLiteral("row %1, %2").arg(r).arg(expected.fields.at(c)).toUtf8();
                QVERIFY2(value.isNull() == wanted.isNull(), where.constData());
                if (wanted.isNull())
                    continue;
                // Text is compared as text and anything else as a double. The engine and the code
                // may give numbers in different types, but their values must be exactly equal.
                if (wanted.typeId() == QMetaType::QString)
                    QVERIFY2(value.toString() == wanted.toString(), where.constData());
                else
                    QVERIFY2(value.toDouble() == wanted.toDouble(), where.constData());
            }
    }

    // The rows put together in code round KALAN and FIYAT as PostgreSQL's statement does: the decimal
    // the double stands for, halves away from zero.
    void roundsAsTheStatementOnPostgreSql_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // 2.0005 is stored as a double just below the half, but it is rounded as the decimal it
        // was written as, giving 2.001.
        QTest::newRow("a half stored a hair below") << 2.0005 << 2.001;
        QTest::newRow("a negative half") << -1.0005 << -1.001;
        // 0.0625 is an exact half in binary. It rounds away from zero to 0.063, not to the even
        // 0.062.
        QTest::newRow("an exact half") << 0.0625 << 0.063;
        QTest::newRow("below a half") << 2.0004999 << 2.0;
        QTest::newRow("a sum's noise") << 0.1 + 0.2 << 0.3;
        // −0.0004 rounds to a zero that must not carry a sign.
        QTest::newRow("to nothing, no negative zero") << -0.0004 << 0.0;
        QTest::newRow("large") << 1234567.8915 << 1234567.892;
        // Past the digits a double holds, only the integer part is rounded.
        QTest::newRow("beyond the digits kept") << 123456789012345.6 << 123456789012346.0;
    }

    void roundsAsTheStatementOnPostgreSql()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundDecimal(value, 3), rounded);
        // A result may have its sign bit set only when the expected value is negative, which
        // excludes −0.0.
        QVERIFY(!std::signbit(roundDecimal(value, 3)) || rounded < 0);
        TestCompany company;
        Connection &db = company.books();
        // On PostgreSQL the engine's own ROUND expression, as the dialect writes it, must give the
        // same value as roundDecimal.
        if (db.dialect().isPostgres())
            QCOMPARE(db.scalar(QStringLiteral("SELECT %1").arg(db.dialect().round(QStringLiteral("CAST(? AS DOUBLE PRECISION)"), 3)), {value})
                         .toDouble(),
                     rounded);
    }

    // A large result read straight from the engine has the values, types and nulls the driver gives.
    void readsRowsAsTheDriverDoes_data()
    {
        // Each statement is read both by readDataset and through a plain query. The two results
        // must agree in type, null-ness and value for every cell.
        QTest::addColumn<QString>("select");
        QTest::newRow("literals") << "SELECT 1 AS N, 2.5 AS R, 'ağaç' AS T, '' AS E, NULL AS Z, -7 AS M";
        QTest::newRow("columns") << "SELECT TARIH, STOKKODU, GDEPO, CDEPO, ADET, FIYAT, KULLANICI, ID FROM STOKHAREKET ORDER BY ID";
        QTest::newRow("sums and counts") << "SELECT STOKKODU, COUNT(*) AS K, -COUNT(*) AS EK, SUM(ADET) AS A, MAX(TARIH) AS T "
                                            "FROM STOKHAREKET GROUP BY STOKKODU ORDER BY STOKKODU";
        QTest::newRow("rounded") << "SELECT ROUND(CAST(SUM(TUTAR) AS NUMERIC), 3) AS R, MIN(CDEPO) AS C FROM STOKHAREKET";
        QTest::newRow("no rows") << "SELECT STOKKODU, ADET FROM STOKHAREKET WHERE 1 = 0";
    }

    void readsRowsAsTheDriverDoes()
    {
        QFETCH(QString, select);
        TestCompany company;
        fillLedger(company.books());
        QSqlQuery query = company.books().exec(select);
        const Dataset expected = datasetFromQuery(QStringLiteral("Q"), query);
        const Dataset got = readDataset(company.books(), QStringLiteral("Q"), select);
        QCOMPARE(got.fields, expected.fields);
        QCOMPARE(got.rows.size(), expected.rows.size());
        for (std::size_t r = 0; r < got.rows.size(); ++r)
            for (int c = 0; c < expected.fields.size(); ++c) {
                const QVariant &value = got.rows[r].values.at(c);
                const QVariant &wanted = expected.rows[r].values.at(c);
                // The metatypes are compared as well as the values, so a number read as a
                // different type fails even when it equals the expected value.
                QCOMPARE(value.metaType(), wanted.metaType());
                QCOMPARE(value.isNull(), wanted.isNull());
                QCOMPARE(value, wanted);
            }
    }

    void eachKeysRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<ReportRequest>("request");
        QTest::addColumn<QString>("dataset");
        // The expected values of `column` in the main dataset are given in row order. lines is the
        // total row count of QICI, or −1 when the key has no QICI dataset.
        QTest::addColumn<QStringList>("firstColumn"); // the values of `column`, in the order listed
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("lines"); // QICI rows, -1 without

        ReportRequest all;
        // Exit vouchers are C1 and C2, each with its one exit line, so QICI has 2 rows.
        QTest::newRow("exit vouchers") << keys::exitVouchersReport() << all << "QI_RAP" << QStringList{"C1", "C2"} << "FISNO" << 2;
        QTest::newRow("entry vouchers") << keys::entryVouchersReport() << all << "QI_RAP" << QStringList{"G1", "G2", "G3", "G4", "C1"}
                                        << "FISNO" << 5;
        // Only one line of I1 is counted because the other line's card does not exist.
        QTest::newRow("request vouchers, lines whose card exists")
            << keys::requestVouchersReport() << all << "QI_RAP" << QStringList{"I1"} << "FISNO" << 1;
        // The cards report has no per-voucher detail, so there is no QICI dataset.
        QTest::newRow("stock cards") << keys::stockCardsReport() << all << "QI_RAP" << QStringList{"15001001", "15002001"} << "STOKKODU"
                                     << -1;
        QTest::newRow("general movements") << keys::generalMovementsReport() << all << "QG_S_H"
                                           << QStringList{"G1", "G2", "C1", "C2", "G3", "G4", "C1"} << "FISNO" << -1;

        ReportRequest oneCard;
        oneCard.stock = QStringLiteral("15002001");
        // The pencil moved only on G3 and the entry numbered C1.
        QTest::newRow("one card's movements") << keys::generalMovementsReport() << oneCard << "QG_S_H" << QStringList{"G3", "C1"} << "FISNO"
                                              << -1;

        ReportRequest march;
        march.from = QDate(2026, 3, 2);
        march.to = QDate(2026, 3, 12);
        // Both ends of the range are included: G2 falls on the start day and C2 on the end day,
        // while G1 is a day early and G3 three days late. Both lines numbered C1 fall inside.
        QTest::newRow("depot movements, every depot")
            << keys::depotMovementsReport() << march << "QD_S_H" << QStringList{"G2", "C1", "C1", "C2"} << "FISNO" << -1;
        ReportRequest depot02 = march;
        depot02.depot = QStringLiteral("02");
        // Depot 02 only receives in this range: the entry C1, and the transfer C2 listed under its
        // receiving depot.
        QTest::newRow("depot movements, a transfer under the receiving depot")
            << keys::depotMovementsReport() << depot02 << "QD_S_H" << QStringList{"C1", "C2"} << "FISNO" << -1;

        ReportRequest filtered;
        // The lower-case "satın alma" still matches SATIN ALMA. Of those vouchers, only G1 (100)
        // and G2 (600) reach 100. Sorting TARIH in descending order puts G2 first.
        filtered.conditions = {when("ISLEMTIPI", "=", "satın alma"), when("TUTAR", ">=", "100")};
        filtered.sortField = QStringLiteral("TARIH");
        filtered.sortDescending = true;
        QTest::newRow("entry vouchers filtered and sorted")
            << keys::entryVouchersReport() << filtered << "QI_RAP" << QStringList{"G2", "G1"} << "FISNO" << 2;
        ReportRequest orFiltered;
        // The second condition is joined with OR and matches no voucher, so only C2 remains.
        orFiltered.conditions = {when("FISNO", "=", "C2"), when("TESLIMALAN", "=", "9", true)};
        QTest::newRow("exit vouchers, either condition")
            << keys::exitVouchersReport() << orFiltered << "QI_RAP" << QStringList{"C2"} << "FISNO" << 1;
        ReportRequest byKalan;
        byKalan.date = QDate(2026, 3, 12);
        byKalan.conditions = {when("KALAN", "<>", "0")};
        byKalan.sortField = QStringLiteral("KALAN");
        // On the day of the transfer depot 03's balance is 0 and is filtered out. The rest sort by
        // KALAN ascending: 2 pencils in 02, 6 paper in 02, 30 paper in 01.
        QTest::newRow("stock value without zero balances")
            << keys::stockValueReport() << byKalan << "QDEGER" << QStringList{"02", "02", "01"} << "DEPOKODU" << -1;
    }

    void eachKeysRows()
    {
        QFETCH(QString, key);
        QFETCH(ReportRequest, request);
        QFETCH(QString, dataset);
        QFETCH(QStringList, firstColumn);
        QFETCH(QString, column);
        QFETCH(int, lines);
        TestCompany company;
        fillLedger(company.books());

        const DatasetList datasets = *listReportDatasets(company.books(), key, request);
        // listReportDataset names the main dataset of each key without reading any rows.
        QCOMPARE(listReportDataset(key), dataset);
        const Dataset &rows = datasetOf(datasets, dataset);
        QStringList values;
        for (int i = 0; i < int(rows.rows.size()); ++i)
            values << rows.value(i, column).toString();
        QCOMPARE(values, firstColumn);
        // The institution dataset DMSIRKET comes with every key.
        QVERIFY(findDataset(datasets, QStringLiteral("DMSIRKET")));
        const Dataset *detail = findDataset(datasets, QStringLiteral("QICI"));
        QCOMPARE(detail ? int(detail->rows.size()) : -1, lines);
        if (detail) {
            // Every voucher carries its own lines only: an exit C1 never shows the entry C1's.
            int nested = 0;
            // rows.detail gives a voucher's own QICI rows. The total counted across all vouchers
            // must match the QICI dataset's row count.
            for (int i = 0; i < int(rows.rows.size()); ++i)
                if (const Dataset *own = rows.detail(i, QStringLiteral("QICI")))
                    for (int l = 0; l < int(own->rows.size()); ++l) {
                        ++nested;
                        QCOMPARE(own->value(l, QStringLiteral("FISNO")), rows.value(i, QStringLiteral("FISNO")));
                        // Request lines are not compared on AYIR. Entry and exit lines must carry
                        // their own voucher kind.
                        if (key != keys::requestVouchersReport())
                            QCOMPARE(own->value(l, QStringLiteral("AYIR")).toString(),
                                     key == keys::exitVouchersReport() ? QStringLiteral("CFISI") : QStringLiteral("GFISI"));
                    }
            QCOMPARE(nested, lines);
        }

        // The shipped layout of the key takes these datasets and prints the rows.
        int layouts = 0;
        // Each key must have exactly one shipped layout. Its template must accept these datasets,
        // and the rendered HTML must contain each row's dotted stock code. When a row has no stock
        // code, it must contain the value of `column` instead.
        for (const DefaultLayout &layout : defaultLayouts())
            if (layout.key == key) {
                ++layouts;
                const QString text = shippedTemplate(layout.id);
                QVERIFY(templateFits(text, datasets));
                const QString html = renderTemplate(text, datasets);
                for (int i = 0; i < int(rows.rows.size()); ++i)
                    QVERIFY2(html.contains(rows.value(i, QStringLiteral("STOKKODU")).isNull()
                                               ? rows.value(i, column).toString()
                                               : dottedStockCode(rows.value(i, QStringLiteral("STOKKODU")).toString())),
                             qPrintable(key));
            }
        QCOMPARE(layouts, 1);

        // The CSV of the rows: the fields in the first line, one line per row.
        const QString csv = QString::fromUtf8(csvText(rows).mid(3));
        const QStringList csvLines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Lines end in CRLF, and empty parts are skipped so a final line break does not count.
        // That leaves a header line plus one line per row.
        QCOMPARE(csvLines.size(), int(rows.rows.size()) + 1);
        // The header line lists the field names separated by semicolons.
        QVERIFY(csvLines.first().split(QLatin1Char(';')).contains(column));
    }

    void looksUpNames()
    {
        TestCompany company;
        fillLedger(company.books());
        // Exit row 1 is C2. Its TESLIMEDEN code 1 and TESLIMALAN code 2 become the giver's name
        // and the receiver's title, and its receiving depot 02 becomes that depot's name.
        const Dataset exits = datasetOf(*listReportDatasets(company.books(), keys::exitVouchersReport(), {}), QStringLiteral("QI_RAP"));
        QCOMPARE(exits.value(1, QStringLiteral("T_EDEN_ADI")).toString(), QStringLiteral("Ahmet Yılmaz"));
        QCOMPARE(exits.value(1, QStringLiteral("TA_UNVAN")).toString(), QStringLiteral("Şef"));
        QCOMPARE(exits.value(1, QStringLiteral("GDEPOADI")).toString(), QStringLiteral("Kırtasiye Ambarı"));
        const Dataset entries = datasetOf(*listReportDatasets(company.books(), keys::entryVouchersReport(), {}), QStringLiteral("QI_RAP"));
        // Entry row 0 is G1. Supplier code S1 and committee head code 1 become that supplier's
        // title and that person's name.
        QCOMPARE(entries.value(0, QStringLiteral("CARIUNVAN")).toString(), QStringLiteral("Kırtasiye Ltd."));
        QCOMPARE(entries.value(0, QStringLiteral("KOMBASKANI")).toString(), QStringLiteral("Ahmet Yılmaz"));
        const Dataset moves = datasetOf(*listReportDatasets(company.books(), keys::generalMovementsReport(), {}), QStringLiteral("QG_S_H"));
        // Movement row 3 is transfer C2. It resolves the issuing depot 01, receiver code 2 and
        // supplier S1 to names. It also gives card 15001001 the TASINIRKODU expected here.
        QCOMPARE(moves.value(3, QStringLiteral("CDEPOADI")).toString(), QStringLiteral("Merkez Ambarı"));
        QCOMPARE(moves.value(3, QStringLiteral("TALANADI")).toString(), QStringLiteral("Ayşe Demir"));
        QCOMPARE(moves.value(3, QStringLiteral("CARIADI")).toString(), QStringLiteral("Kırtasiye Ltd."));
        QCOMPARE(moves.value(3, QStringLiteral("TASINIRKODU")).toString(), QStringLiteral("150.01.00.1"));
        const Dataset requests =
            datasetOf(*listReportDatasets(company.books(), keys::requestVouchersReport(), {}), QStringLiteral("QI_RAP"));
        // Request I1's BIRIMYON code 2 and request depot 01 are resolved to a person's name and a
        // depot's name.
        QCOMPARE(requests.value(0, QStringLiteral("BIRIMYONET")).toString(), QStringLiteral("Ayşe Demir"));
        QCOMPARE(requests.value(0, QStringLiteral("DEPOADI")).toString(), QStringLiteral("Merkez Ambarı"));
    }

    void filterNamesOnlyTheReportsFields()
    {
        TestCompany company;
        ReportRequest request;
        request.conditions = {when("KOMBASKANI", "=", "Ahmet")}; // a looked-up name, not a column of CSTOKFIS
        QVERIFY_THROWS_EXCEPTION(FilterRefusal, listReportStatement(company.books().dialect(), keys::exitVouchersReport(), request));
        request.conditions = {when("DEPOKODU", "=", "01")};
        // DEPOKODU is not among the depot movements report's own fields, so filtering on it is
        // refused.
        QVERIFY_THROWS_EXCEPTION(FilterRefusal, listReportStatement(company.books().dialect(), keys::depotMovementsReport(), request));
        // An unknown key gives no datasets rather than throwing.
        QVERIFY(!listReportDatasets(company.books(), QStringLiteral("NEDIR"), request));
        // Every key is in the catalog with its parameters.
        QStringList keysFound;
        for (const ReportKeyInfo &info : reportKeyCatalog())
            keysFound << info.key;
        // Every list report key must appear in the catalog and accept a --where parameter.
        for (const ReportKeyInfo &info : listReportKeys()) {
            QVERIFY(keysFound.contains(info.key));
            QVERIFY(info.parameters.contains(QStringLiteral("--where")));
        }
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestListReports)
#include "test_listreports.moc"
