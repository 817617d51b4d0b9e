// The voucher lists in core: the month a tab reads (to the last day, leap years included), the
// header rows the database returns for a month or for all, the lines a transfer copies into the
// voucher being filled, and what a list prints — on every engine.

#include "core/common/refusal.h"
#include "core/reports/dataset.h"
#include "core/reports/voucherlistprint.h"
#include "core/vouchers/lineentry.h"
#include "core/vouchers/voucherlist.h"
#include "core/vouchers/voucherstore.h"
#include "support/testdatabases.h"
#include "support/voucherlines.h"

#include <QSqlQuery>

#include <stdexcept>

using namespace stokdepo;
using namespace stokdepo::testing;

// Lets VoucherKind be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(stokdepo::VoucherKind)

namespace {

// The year matches the YILI '2024' that Books writes into SIRKET, so monthPeriod(kYear, 2) ends on
// the 29th.
const int kYear = 2024; // a leap year

// Books for the list tests, with two depots, a supplier, two persons and three cards whose unit
// and VAT differ.
struct Books {
    TestCompany company;
    // Refers into company and is declared after it, so the connection exists by the time the
    // reference is bound.
    Connection &books = company.books();

    Books()
    {
        // voucherListYear reads its year from this row's YILI.
        books.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI) VALUES ('2024', 'Deneme Kurumu')"));
        books.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Yan Ambar')"));
        books.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S001', 'Kırtasiye Ticaret')"));
        // Person 1 is the one header and entry point to through KAYITYET, and their name is what
        // the list shows as KAYITYEKILISI.
        books.exec(
            QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN) VALUES (1, 'Ayşe Yılmaz', 'Ambar Memuru'), (2, 'Bülent Işık', 'Müdür')"));
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, MUHASEBEKODU, BIRIM, KDVORAN) VALUES "
                                  "('150010101', 'Kurşun kalem', '150.01.01', 'ADET', 20), "
                                  "('150010102', 'İğne', '150.01.01', 'PAKET', 10), "
                                  "('150010103', 'Silgi', '150.01.01', 'ADET', 20)"));
    }

    // A header of `kind` dated `date`, straight into its table.
    void header(VoucherKind kind, const QString &number, const QDate &date)
    {
        // A bare header with no lines, inserted into the kind's table with the kind's depot column
        // set to 01. It bypasses VoucherStore, so the list sees only what is inserted here.
        const QString table = kind == VoucherKind::Entry ? QStringLiteral("STOKFIS")
            : kind == VoucherKind::Exit                  ? QStringLiteral("CSTOKFIS")
                                                         : QStringLiteral("ISTEKFIS");
        const QString depot = kind == VoucherKind::Entry ? QStringLiteral("GDEPO")
            : kind == VoucherKind::Exit                  ? QStringLiteral("CDEPO")
                                                         : QStringLiteral("IDEPO");
        books.exec(QStringLiteral("INSERT INTO %1 (FISNO, TARIH, %2, KAYITYET) VALUES (?, ?, '01', 1)").arg(table, depot), {number, date});
    }

    // Saves a full entry through VoucherStore, so its lines become STOKHAREKET rows that
    // linesToCopy and the list print can read.
    Voucher entry(const QString &number, const QDate &date, const std::vector<VoucherLine> &lines)
    {
        const VoucherStore store(books, VoucherKind::Entry, Rights::all());
        Voucher v = store.startNew();
        v.number = number;
        v.setField(QStringLiteral("TARIH"), date);
        v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
        v.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
        v.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
        v.setField(QStringLiteral("KAYITYET"), 1);
        v.setField(QStringLiteral("KOMBASKAN"), 2);
        v.lines = lines;
        store.save(v);
        return v;
    }

    // Saves an exit from depot 01, delivered by person 1.
    Voucher exit(const QString &number, const QDate &date, const std::vector<VoucherLine> &lines)
    {
        const VoucherStore store(books, VoucherKind::Exit, Rights::all());
        Voucher v = store.startNew();
        v.number = number;
        v.setField(QStringLiteral("TARIH"), date);
        v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS"));
        v.setField(QStringLiteral("CDEPO"), QStringLiteral("01"));
        v.setField(QStringLiteral("TESLIMEDEN"), 1);
        v.lines = lines;
        store.save(v);
        return v;
    }

    // The numbers the list of `kind` shows, in order.
    QStringList listed(VoucherKind kind, const std::optional<DatePeriod> &period, VoucherListOrder order = VoucherListOrder::OldestFirst)
    {
        // Runs the list query with its bound values and keeps only the numbers, so each check
        // compares the order of the rows.
        const BoundQuery query = voucherListQuery(kind, period, order);
        QSqlQuery rows = books.exec(query.sql, query.values);
        QStringList numbers;
        while (rows.next())
            numbers << rows.value(QStringLiteral("FISNO")).toString();
        return numbers;
    }
};

// The FISNO of each row, in dataset order.
QStringList numbersOf(const reports::Dataset &dataset)
{
    QStringList numbers;
    for (int row = 0; row < int(dataset.rows.size()); ++row)
        numbers << dataset.value(row, QStringLiteral("FISNO")).toString();
    return numbers;
}

// The STOKKODU of each row, in dataset order.
QStringList codesOf(const reports::Dataset &dataset)
{
    QStringList codes;
    for (int row = 0; row < int(dataset.rows.size()); ++row)
        codes << dataset.value(row, QStringLiteral("STOKKODU")).toString();
    return codes;
}

} // namespace

class TestVoucherList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 1900 is divisible by 100 and not by 400, so its February has 28 days.
    void monthPeriods_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("last");
        QTest::newRow("February of a leap year") << 2024 << 2 << QDate(2024, 2, 29);
        QTest::newRow("February of a common year") << 2026 << 2 << QDate(2026, 2, 28);
        QTest::newRow("February of a century") << 1900 << 2 << QDate(1900, 2, 28);
        QTest::newRow("April") << 2026 << 4 << QDate(2026, 4, 30);
        QTest::newRow("December") << 2026 << 12 << QDate(2026, 12, 31);
    }
    void monthPeriods()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, last);
        const DatePeriod period = monthPeriod(year, month);
        QCOMPARE(period.first, QDate(year, month, 1));
        QCOMPARE(period.last, last);
        // Month 0 and month 13 are the caller's mistakes and throw std::logic_error.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, monthPeriod(year, 0));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, monthPeriod(year, 13));
        QCOMPARE(monthNames().size(), 12);
        // monthNames counts from zero, so index 1 is February.
        QCOMPARE(monthNames().at(1), QStringLiteral("ŞUBAT"));
    }

    // A month reads that month of the list's year from the database, first to last day; "all"
    // reads every voucher of the kind, other years included; a month with none is an empty list.
    void monthsAndAll_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::newRow("entry") << VoucherKind::Entry;
        QTest::newRow("exit") << VoucherKind::Exit;
        QTest::newRow("request") << VoucherKind::Request;
    }
    // Headers go in out of number order. Two share February 1, two share March 1, one falls in the
    // year before, and one of another kind falls in February.
    void monthsAndAll()
    {
        QFETCH(VoucherKind, kind);
        Books b;
        b.header(kind, QStringLiteral("0000005"), QDate(2024, 2, 29));
        b.header(kind, QStringLiteral("0000001"), QDate(2024, 1, 31));
        b.header(kind, QStringLiteral("0000003"), QDate(2024, 2, 1));
        b.header(kind, QStringLiteral("0000002"), QDate(2024, 2, 1));
        b.header(kind, QStringLiteral("0000006"), QDate(2024, 3, 1));
        b.header(kind, QStringLiteral("0000004"), QDate(2023, 2, 15)); // the year before
        b.header(kind, QStringLiteral("0000008"), QDate(2024, 3, 1));
        // Older books may keep a time of day in the date: the last day still counts whole.
        b.books.exec(QStringLiteral("UPDATE %1 SET TARIH = ? WHERE FISNO = '0000005'")
                         .arg(kind == VoucherKind::Entry      ? QStringLiteral("STOKFIS")
                                  : kind == VoucherKind::Exit ? QStringLiteral("CSTOKFIS")
                                                              : QStringLiteral("ISTEKFIS")),
                     {QDateTime(QDate(2024, 2, 29), QTime(16, 30))});
        // A voucher of another kind in February is not in this list.
        b.header(kind == VoucherKind::Entry ? VoucherKind::Exit : VoucherKind::Entry, QStringLiteral("0000009"), QDate(2024, 2, 10));

        // The year comes from the SIRKET row inserted by Books.
        QCOMPARE(voucherListYear(b.books), kYear);
        // Oldest first gives 0000002 and 0000003, both on February 1, then 0000005 on the 29th
        // despite its time of day.
        QCOMPARE(b.listed(kind, monthPeriod(kYear, 2)), (QStringList{"0000002", "0000003", "0000005"}));
        QCOMPARE(b.listed(kind, monthPeriod(kYear, 1)), QStringList{"0000001"});
        QCOMPARE(b.listed(kind, monthPeriod(kYear, 6)), QStringList());
        // All starts with 0000004 from 2023. It leaves out 0000009, which is of the other kind.
        QCOMPARE(b.listed(kind, std::nullopt), (QStringList{"0000004", "0000001", "0000002", "0000003", "0000005", "0000006", "0000008"}));
        // Newest first: by date, and on one day the voucher entered last first.
        QCOMPARE(b.listed(kind, monthPeriod(kYear, 2), VoucherListOrder::NewestFirst), (QStringList{"0000005", "0000002", "0000003"}));

        // The rows carry the looked-up names the list shows.
        const BoundQuery query = voucherListQuery(kind, monthPeriod(kYear, 1));
        // January holds only 0000001, so the first row is that header.
        QSqlQuery row = b.books.exec(query.sql, query.values);
        QVERIFY(row.next());
        QCOMPARE(row.value(QStringLiteral("KAYITYEKILISI")).toString(), QStringLiteral("Ayşe Yılmaz"));
        const QString depotName = kind == VoucherKind::Entry ? QStringLiteral("GDEPOADI")
            : kind == VoucherKind::Exit                      ? QStringLiteral("CDEPOADI")
                                                             : QStringLiteral("DEPOADI");
        // The depot name column is named after the kind's depot column, and 01 resolves to Merkez
        // Ambarı.
        QCOMPARE(row.value(depotName).toString(), QStringLiteral("Merkez Ambarı"));
    }

    // Books whose institution row names no year list this calendar year's months.
    void yearWithoutInstitutionRow()
    {
        // No SIRKET row is inserted here, so voucherListYear falls back to the current year.
        TestCompany company;
        QCOMPARE(voucherListYear(company.books()), QDate::currentDate().year());
    }

    // The transfer copies the stored voucher's lines in the order typed: into an exit every column,
    // into a request the quantity as both requested and met. Nothing is written.
    void linesToCopyIntoTheVoucherBeingFilled()
    {
        Books b;
        // The first line gives a VAT rate of 10 and the others do not. The lines are typed in an
        // order that is not by code, so the copy's order can be checked.
        b.entry(QStringLiteral("0000001"), QDate(2024, 3, 4),
                {voucherLine(QStringLiteral("150010102"), 5, 12.5, 10), voucherLine(QStringLiteral("150010101"), 3, 2.25),
                 voucherLine(QStringLiteral("150010103"), 1.5, 4)});
        // An exit numbered like the entry, taking 2 of 150010101 with price 0.
        b.exit(QStringLiteral("0000001"), QDate(2024, 3, 5), {voucherLine(QStringLiteral("150010101"), 2, 0)});
        // The movement count before copying. Comparing it again after copying shows the copies
        // wrote nothing.
        const int movements = b.books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt();

        const std::vector<VoucherLine> intoExit = linesToCopy(b.books, VoucherKind::Entry, VoucherKind::Exit, QStringLiteral("0000001"));
        QCOMPARE(int(intoExit.size()), 3);
        QCOMPARE(intoExit[0].stockCode, QStringLiteral("150010102"));
        QCOMPARE(intoExit[0].stockName, QStringLiteral("İğne"));
        // ADET, while the card for 150010102 says PAKET: the unit is carried from the stored line.
        QCOMPARE(intoExit[0].unit, QStringLiteral("ADET"));
        QCOMPARE(intoExit[0].vatRate, 10.0);
        QCOMPARE(intoExit[0].quantity, 5.0);
        QCOMPARE(intoExit[0].price, 12.5);
        // The amount is 5 × 12.5 = 62.5, and VAT at 10 % of 62.5 is 6.25.
        QCOMPARE(intoExit[0].amount, 62.5);
        QCOMPARE(intoExit[0].vatAmount, 6.25);
        QCOMPARE(intoExit[1].stockCode, QStringLiteral("150010101"));
        QCOMPARE(intoExit[2].quantity, 1.5);
        // Every copied line arrives marked.
        for (const VoucherLine &line : intoExit)
            QVERIFY(line.marked);

        const std::vector<VoucherLine> fromEntry =
            linesToCopy(b.books, VoucherKind::Entry, VoucherKind::Request, QStringLiteral("0000001"));
        QCOMPARE(int(fromEntry.size()), 3);
        // In a request, met takes the quantity, here 1.5 for the third line.
        QCOMPARE(fromEntry[2].met, 1.5);
        // The exit with the same number is a voucher of its own: its one line, costed from the lot.
        const std::vector<VoucherLine> fromExit = linesToCopy(b.books, VoucherKind::Exit, VoucherKind::Request, QStringLiteral("0000001"));
        QCOMPARE(int(fromExit.size()), 1);
        QCOMPARE(fromExit[0].stockCode, QStringLiteral("150010101"));
        QCOMPARE(fromExit[0].quantity, 2.0);
        QCOMPARE(fromExit[0].met, 2.0);
        // The exit was typed with price 0, yet the copy carries 2.25, the price of that stock in
        // the entry.
        QCOMPARE(fromExit[0].price, 2.25);

        QCOMPARE(b.books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")).toInt(), movements);
        QCOMPARE(b.books.scalar(QStringLiteral("SELECT COUNT(*) FROM ISTEKHAREKET")).toInt(), 0);
    }

    // An empty list hands the transfer no number, a voucher deleted meanwhile an unknown one: no
    // line either way. A voucher with more lines than a voucher holds is refused whole.
    void nothingOrTooMuchToCopy()
    {
        Books b;
        // An empty number and an unknown one both give an empty vector, not a throw.
        QVERIFY(linesToCopy(b.books, VoucherKind::Entry, VoucherKind::Exit, QString()).empty());
        QVERIFY(linesToCopy(b.books, VoucherKind::Entry, VoucherKind::Exit, QStringLiteral("0000042")).empty());
        // storedVoucherId answers 0 when no voucher has that number.
        QCOMPARE(storedVoucherId(b.books, VoucherKind::Entry, QStringLiteral("0000042")), 0);

        b.header(VoucherKind::Entry, QStringLiteral("0000007"), QDate(2024, 5, 2));
        // The loop runs kMaxVoucherLines + 1 times, so the stored voucher has one line more than a
        // voucher can hold.
        for (int i = 0; i <= kMaxVoucherLines; ++i)
            b.books.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR, E_CIKAN) "
                                        "VALUES ('0000007', ?, '150010101', '01', 1, 1, 1, 'GIRIS', 'GFISI', 0)"),
                         {QDate(2024, 5, 2)});
        try {
            linesToCopy(b.books, VoucherKind::Entry, VoucherKind::Request, QStringLiteral("0000007"));
            QFAIL("a voucher longer than a voucher can hold was copied");
        } catch (const Refusal &refused) {
            // The message is built from the count found, one over the limit.
            QCOMPARE(refused.message(), tooManyLinesToCopyMessage(kMaxVoucherLines + 1));
        }
    }

    // Only entry into exit, entry into request and exit into request copy. Every other pair is
    // refused.
    void onlyTheListedPairsCopy_data()
    {
        QTest::addColumn<VoucherKind>("listed");
        QTest::addColumn<VoucherKind>("target");
        QTest::addColumn<bool>("copies");
        QTest::newRow("entry into exit") << VoucherKind::Entry << VoucherKind::Exit << true;
        QTest::newRow("entry into request") << VoucherKind::Entry << VoucherKind::Request << true;
        QTest::newRow("exit into request") << VoucherKind::Exit << VoucherKind::Request << true;
        QTest::newRow("entry into entry") << VoucherKind::Entry << VoucherKind::Entry << false;
        QTest::newRow("exit into exit") << VoucherKind::Exit << VoucherKind::Exit << false;
        QTest::newRow("request into exit") << VoucherKind::Request << VoucherKind::Exit << false;
    }
    void onlyTheListedPairsCopy()
    {
        QFETCH(VoucherKind, listed);
        QFETCH(VoucherKind, target);
        QFETCH(bool, copies);
        QCOMPARE(canCopyLines(listed, target), copies);
        // The company holds no voucher 0000001, and an unknown number otherwise gives an empty
        // vector. The throw can therefore only come from the pair being refused.
        if (!copies) {
            TestCompany company;
            QVERIFY_THROWS_EXCEPTION(std::logic_error, linesToCopy(company.books(), listed, target, QStringLiteral("0000001")));
        }
    }

    // The print of an entry list: the headers the user sees, each with its own lines nested as
    // "tic", the same lines at the top level in the headers' order, the month as `secenek2`.
    void listPrintCarriesTheShownVouchersLines()
    {
        // Three entries in March and an exit numbered like the second entry, which the entry print
        // must not pick up.
        Books b;
        b.entry(QStringLiteral("0000001"), QDate(2024, 3, 4),
                {voucherLine(QStringLiteral("150010102"), 5, 12.5), voucherLine(QStringLiteral("150010101"), 3, 2)});
        b.entry(QStringLiteral("0000002"), QDate(2024, 3, 9), {voucherLine(QStringLiteral("150010103"), 1, 4)});
        b.entry(QStringLiteral("0000003"), QDate(2024, 3, 12), {voucherLine(QStringLiteral("150010101"), 7, 2)});
        b.exit(QStringLiteral("0000002"), QDate(2024, 3, 10), {voucherLine(QStringLiteral("150010101"), 1, 0)}); // another kind

        // The user sees 0000003 and 0000001, in that order (a filtered, re-sorted grid).
        const BoundQuery query = voucherListQuery(VoucherKind::Entry, monthPeriod(kYear, 3));
        QSqlQuery all = b.books.exec(query.sql, query.values);
        // The dataset's field list is what lets voucherListPrintDatasets read the shown rows'
        // values.
        const reports::Dataset read = reports::datasetFromQuery(QStringLiteral("x"), all);
        QVector<QVector<QVariant>> shown;
        for (const int row : {2, 0})
            shown << read.rows[std::size_t(row)].values;

        // The filter text and the month text are passed through as given, into secenek and
        // secenek2.
        const reports::DatasetList datasets = reports::voucherListPrintDatasets(
            b.books, VoucherKind::Entry, read.fields, shown, QStringLiteral("FISNO <> 0000002"), QStringLiteral("MART 2024"));
        const reports::Dataset *headers = reports::findDataset(datasets, QStringLiteral("DMQSTOKFISI"));
        QVERIFY(headers);
        QCOMPARE(numbersOf(*headers), (QStringList{"0000003", "0000001"}));
        // Header 0 is 0000003, whose one line is 150010101.
        QCOMPARE(codesOf(*headers->detail(0, QStringLiteral("tic"))), QStringList{"150010101"});
        const reports::Dataset *first = headers->detail(1, QStringLiteral("tic"));
        QCOMPARE(codesOf(*first), (QStringList{"150010102", "150010101"}));
        QCOMPARE(first->value(0, QStringLiteral("STOKADI")).toString(), QStringLiteral("İğne"));
        // The line carries the card's name and a code longer than the card's MUHASEBEKODU
        // 150.01.01.
        QCOMPARE(first->value(0, QStringLiteral("TASINIRKODU")).toString(), QStringLiteral("150.01.01.02"));

        const reports::Dataset *lines = reports::findDataset(datasets, QStringLiteral("tic"));
        QVERIFY(lines);
        // The top-level lines follow the shown headers: one for 0000003, then two for 0000001.
        QCOMPARE(numbersOf(*lines), (QStringList{"0000003", "0000001", "0000001"}));
        const reports::Dataset *heading = reports::findDataset(datasets, QStringLiteral("DMTBLBASLIK"));
        QCOMPARE(heading->value(0, QStringLiteral("secenek")).toString(), QStringLiteral("FISNO <> 0000002"));
        QCOMPARE(heading->value(0, QStringLiteral("secenek2")).toString(), QStringLiteral("MART 2024"));
        QVERIFY(reports::findDataset(datasets, QStringLiteral("DMSIRKET")));
        // The totals of what is shown: 0000003 (7 × 2) and 0000001 (5 × 12,5 + 3 × 2), VAT 20 %.
        const reports::Dataset *totals = reports::findDataset(datasets, QStringLiteral("LISTETOPLAM"));
        QVERIFY(totals);
        QCOMPARE(totals->value(0, QStringLiteral("FISSAYISI")).toInt(), 2);
        // The amount is 14 + 62.5 + 6 = 82.5, and 82.5 × 1.2 = 99.
        QCOMPARE(totals->value(0, QStringLiteral("TUTAR")).toDouble(), 82.5);
        QCOMPARE(totals->value(0, QStringLiteral("GTOPLAM")).toDouble(), 99.0);

        // Nothing shown: the datasets are there, empty, and an exit list gets its own names.
        const reports::DatasetList none = reports::voucherListPrintDatasets(b.books, VoucherKind::Exit, read.fields, {}, {}, {});
        QVERIFY(reports::findDataset(none, QStringLiteral("DMQCSTOKFISI"))->rows.empty());
        QVERIFY(reports::findDataset(none, QStringLiteral("tic"))->rows.empty());
        QVERIFY(reports::findDataset(none, QStringLiteral("tic"))->fieldIndex(QStringLiteral("STOKADI")) >= 0);
        // A request list prints its headers only.
        const reports::DatasetList requests = reports::voucherListPrintDatasets(b.books, VoucherKind::Request, {}, {}, {}, {});
        QVERIFY(reports::findDataset(requests, QStringLiteral("DMISTEKFISI")));
        QVERIFY(!reports::findDataset(requests, QStringLiteral("tic")));
        QCOMPARE(reports::findDataset(requests, QStringLiteral("LISTETOPLAM"))->fields, QStringList{QStringLiteral("FISSAYISI")});
        // The key under which the request list's report is found.
        QCOMPARE(reports::voucherListReportKey(VoucherKind::Request), QStringLiteral("ISTEKLISTE"));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestVoucherList)
#include "test_voucherlist.moc"
