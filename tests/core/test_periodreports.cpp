// The period reports on a small ledger computed by hand: an opening entry, receipts, issues, a
// transfer between two depots and a corrected exit voucher. Totals of a period, in/out/remaining,
// the handover and count sheets (per depot, typed counts, two workstations), the consumables ledger
// and the management account table, on every engine.

#include "core/auth/signedinuser.h"
#include "core/common/refusal.h"
#include "core/company/defaultlayouts.h"
#include "core/costing/stockbalance.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/masterdata/openingentry.h"
#include "core/reports/consumablesledger.h"
#include "core/reports/countsheet.h"
#include "core/reports/managementaccount.h"
#include "core/reports/periodreports.h"
#include "core/reports/periodtotals.h"
#include "core/reports/reportdata.h"
#include "core/reports/reportdefinitions.h"
#include "core/reports/templaterenderer.h"
#include "core/vouchers/voucherstore.h"
#include "support/testdatabases.h"
#include "support/voucherlines.h"

#include <QThread>

#include <functional>
#include <thread>

using namespace stokdepo;
using namespace stokdepo::reports;
using namespace stokdepo::testing;

namespace {

const QString kPaper = QStringLiteral("150010101");  // Kağıt
const QString kPen = QStringLiteral("150010102");    // Kalem
const QString kToner = QStringLiteral("150020101");  // Toner
const QString kUnused = QStringLiteral("150020102"); // never moved

QDate day(int month, int d = 1) { return QDate(2026, month, d); }

// The ledger, by hand:
//   01.01 opening entry   Kağıt 10 x 2 = 20 into 01
//   01.02 entry E1 (S001) Kağıt 20 x 3 = 60, Kalem 5 x 10 = 50, Toner 4 x 25 = 100 into 01
//   01.03 exit X1 from 01 to person 3: Kağıt 15 (corrected to 12: 10 x 2 + 2 x 3 = 26), Kalem 2 x 10 = 20
//   01.04 transfer T1 01 -> 02: Kağıt 5 x 3 = 15, Toner 1 x 25 = 25
// Balances on 31.12: 01 Kağıt 13, Kalem 3, Toner 3; 02 Kağıt 5, Toner 1.
void buildLedger(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO SIRKET (YILI, KURUMUNVANI, KAYITYET, HARCAMAYET) VALUES ('2026', 'Deneme Kurumu', 1, 5)"));
    const QStringList persons{QStringLiteral("Ahmet Yılmaz"), QStringLiteral("Fatma Çelik"), QStringLiteral("Mustafa Doğan"),
                              QStringLiteral("Zeynep Arslan"), QStringLiteral("Ayşe Demir")};
    for (int i = 0; i < persons.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO ISIM (KODU, ADI, UNVAN, TCNO) VALUES (?, ?, ?, ?)"),
                {i + 1, persons.at(i), QStringLiteral("Unvan %1").arg(i + 1), QStringLiteral("1000000000%1").arg(i + 1)});
    db.exec(QStringLiteral("INSERT INTO SATICI (KODU, UNVANI) VALUES ('S001', 'Kırtasiye Ltd.')"));
    db.exec(QStringLiteral("INSERT INTO DEPO (KODU, ADI) VALUES ('01', 'Merkez Ambarı'), ('02', 'Kırtasiye Ambarı'), ('03', 'Boş Ambar')"));
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, BIRIM, HESAPKODU, DKODU1, DKODU2, MUHASEBEKODU) VALUES "
                           "(?, 'Kağıt', 'PAKET', '150', '01', '01', '150.01.01'), (?, 'Kalem', 'ADET', '150', '01', '01', '150.01.01'), "
                           "(?, 'Toner', 'ADET', '150', '02', '01', '150.02.01'), (?, 'Zarf', 'ADET', '150', '02', '01', '150.02.01')"),
            {kPaper, kPen, kToner, kUnused});
    db.exec(
        QStringLiteral("INSERT INTO duzeykodu1 (hkodu, duzeykodu1, DUZEYADI1) VALUES ('150', '01', 'Kırtasiye'), ('150', '02', 'Büro')"));
    db.exec(QStringLiteral("INSERT INTO DUZEYKODU2 (HKODU, DK1, DUZEYKODU2, DUZEYADI2) VALUES ('150', '01', '01', 'Kağıt ve Kalem')"));

    tkullanici clerk;
    clerk.YetkiEkle = clerk.YetkiDuzelt = clerk.YetkiSil = true;
    OpeningEntries openings(db, clerk);
    OpeningEntry opening = openings.start(kPaper, QStringLiteral("PAKET"), 0);
    opening.depot = QStringLiteral("01");
    opening.date = day(1);
    opening.quantity = 10;
    opening.price = 2;
    openings.save(opening);

    const VoucherStore entries(db, VoucherKind::Entry, Rights::all());
    Voucher in = entries.startNew();
    in.setField(QStringLiteral("TARIH"), day(2));
    in.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
    in.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
    in.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
    in.setField(QStringLiteral("KAYITYET"), 1);
    in.setField(QStringLiteral("KOMBASKAN"), 2);
    in.lines = {voucherLine(kPaper, 20, 3, 0), voucherLine(kPen, 5, 10, 0), voucherLine(kToner, 4, 25, 0)};
    entries.save(in);

    const VoucherStore exits(db, VoucherKind::Exit, Rights::all());
    const auto exitVoucher = [&](int month, const QString &to, int receiver, std::vector<VoucherLine> lines) {
        Voucher out = exits.startNew();
        out.setField(QStringLiteral("TARIH"), day(month));
        out.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS"));
        out.setField(QStringLiteral("CDEPO"), QStringLiteral("01"));
        out.setField(QStringLiteral("GDEPO"), to);
        out.setField(QStringLiteral("TESLIMEDEN"), 1);
        out.setField(QStringLiteral("TESLIMALAN"), receiver);
        out.setField(QStringLiteral("KAYITYET"), 1);
        out.lines = std::move(lines);
        exits.save(out);
        return out;
    };
    const Voucher issued = exitVoucher(3, QString(), 3, {voucherLine(kPaper, 15, 0, 0), voucherLine(kPen, 2, 0, 0)});
    exitVoucher(4, QStringLiteral("02"), 4, {voucherLine(kPaper, 5, 0, 0), voucherLine(kToner, 1, 0, 0)});

    Voucher corrected = exits.beginCorrection(issued.id);
    corrected.lines.front().quantity = 12;
    hesapla(corrected.lines.front());
    exits.save(corrected);

    db.exec(QStringLiteral("UPDATE STOK SET SFIYAT = 3 WHERE STOKKODU = ?"), {kPaper});
    db.exec(QStringLiteral("UPDATE STOK SET SFIYAT = 10 WHERE STOKKODU = ?"), {kPen});
    db.exec(QStringLiteral("UPDATE STOK SET SFIYAT = 25 WHERE STOKKODU = ?"), {kToner});
}

// The rows of `dataset` whose `field` is `value`.
std::vector<int> rowsWhere(const Dataset &dataset, const QString &field, const QVariant &value)
{
    std::vector<int> rows;
    for (int i = 0; i < int(dataset.rows.size()); ++i)
        if (dataset.value(i, field).toString() == value.toString())
            rows.push_back(i);
    return rows;
}

int onlyRow(const Dataset &dataset, const QString &field, const QVariant &value)
{
    const std::vector<int> rows = rowsWhere(dataset, field, value);
    if (rows.size() != 1)
        qWarning("%d rows of %s with %s = %s", int(rows.size()), qPrintable(dataset.name), qPrintable(field), qPrintable(value.toString()));
    return rows.size() == 1 ? rows.front() : -1;
}

// The row of depot/stock in an in/out/remaining dataset.
int depotStockRow(const Dataset &d, const QString &depot, const QString &stock)
{
    for (int i = 0; i < int(d.rows.size()); ++i)
        if (d.value(i, QStringLiteral("DEPOKODU")).toString() == depot && d.value(i, QStringLiteral("STOKKODU")).toString() == stock)
            return i;
    return -1;
}

const Dataset &detailOf(const Dataset &master, int row, const QString &name)
{
    static const Dataset none;
    const Dataset *d = master.detail(row, name);
    return d ? *d : none;
}

// Another workstation: its own connection to the same books.
QString asWorkstation(TestCompany &company, const std::function<void(Connection &)> &work)
{
    try {
        Connection other(QStringLiteral("bag"));
        other.arm();
        other.open(company.server().settings(), company.books().databaseName());
        work(other);
        return QString();
    } catch (const Refusal &refusal) {
        return refusal.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

class TestPeriodReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inOutRemaining_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<double>("inQuantity");
        QTest::addColumn<double>("inAmount");
        QTest::addColumn<double>("outQuantity");
        QTest::addColumn<double>("outAmount");
        QTest::addColumn<double>("remainingValue");
        // Whole year: opening + receipt in, corrected issue + transfer out.
        QTest::newRow("01 Kağıt, year") << day(1) << day(12, 31) << "01" << kPaper << 30.0 << 80.0 << 17.0 << 41.0 << 13 * 3.0;
        QTest::newRow("02 Kağıt, transfer in") << day(1) << day(12, 31) << "02" << kPaper << 5.0 << 15.0 << 0.0 << 0.0 << 5 * 3.0;
        QTest::newRow("01 Toner") << day(1) << day(12, 31) << "01" << kToner << 4.0 << 100.0 << 1.0 << 25.0 << 3 * 25.0;
        // Both bounds inclusive: the receipt of 01.02 and the issue of 01.03, nothing else.
        QTest::newRow("01 Kağıt, Feb 1 - Mar 1") << day(2) << day(3) << "01" << kPaper << 20.0 << 60.0 << 12.0 << 26.0 << 8 * 3.0;
    }
    void inOutRemaining()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, depot);
        QFETCH(QString, stock);
        TestCompany company;
        buildLedger(company.books());
        const Dataset d = reports::inOutRemaining(company.books(), Period{from, to}, QString());
        QCOMPARE(d.name, QStringLiteral("QSTOKTOP"));
        const int row = depotStockRow(d, depot, stock);
        QVERIFY(row >= 0);
        QTEST(d.value(row, QStringLiteral("GIRENADET")).toDouble(), "inQuantity");
        QTEST(d.value(row, QStringLiteral("GIRENTUTAR")).toDouble(), "inAmount");
        QTEST(d.value(row, QStringLiteral("CIKANADET")).toDouble(), "outQuantity");
        QTEST(d.value(row, QStringLiteral("CIKANTUTAR")).toDouble(), "outAmount");
        QFETCH(double, inQuantity);
        QFETCH(double, outQuantity);
        QCOMPARE(d.value(row, QStringLiteral("KALANADET")).toDouble(), inQuantity - outQuantity);
        QTEST(d.value(row, QStringLiteral("KALANTUTAR")).toDouble(), "remainingValue");
        // The remaining quantity over the whole book is what the depot holds.
        if (from == day(1))
            QCOMPARE(d.value(row, QStringLiteral("KALANADET")).toDouble(), StockBalance(company.books()).of(depot, stock));
    }

    // Over the whole book an idle depot shows as one empty row; a period lists only depots that moved;
    // rows come by depot, then stock; a period that ends before it starts has no rows.
    void inOutRemainingRows()
    {
        TestCompany company;
        buildLedger(company.books());
        const Dataset whole = reports::inOutRemaining(company.books(), Period{}, QString());
        QStringList keys;
        for (int i = 0; i < int(whole.rows.size()); ++i)
            keys << whole.value(i, QStringLiteral("DEPOKODU")).toString() + QLatin1Char('/') +
                    whole.value(i, QStringLiteral("STOKKODU")).toString();
        QCOMPARE(keys, (QStringList{"01/" + kPaper, "01/" + kPen, "01/" + kToner, "02/" + kPaper, "02/" + kToner, "03/"}));
        QCOMPARE(whole.value(5, QStringLiteral("GIRENADET")).toDouble(), 0.0);

        // A line whose card is gone takes its place by its code, with no card values.
        const QString gone = QStringLiteral("150010103");
        company.books().exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, GDEPO, ADET, FIYAT, TUTAR, DURUM, AYIR) "
                                            "VALUES ('G9', ?, ?, '01', 2, 4, 8, 'GIRIS', 'GFISI')"),
                             {day(6), gone});
        const Dataset withGone = reports::inOutRemaining(company.books(), Period{day(1), day(12, 31)}, QString());
        keys.clear();
        for (int i = 0; i < int(withGone.rows.size()); ++i)
            keys << withGone.value(i, QStringLiteral("DEPOKODU")).toString() + QLatin1Char('/') +
                    withGone.value(i, QStringLiteral("STOKKODU")).toString();
        QCOMPARE(keys, (QStringList{"01/" + kPaper, "01/" + kPen, "01/" + gone, "01/" + kToner, "02/" + kPaper, "02/" + kToner}));
        QVERIFY(withGone.value(2, QStringLiteral("STOKADI")).isNull());
        QCOMPARE(withGone.value(2, QStringLiteral("KALANADET")).toDouble(), 2.0);
        QCOMPARE(withGone.value(2, QStringLiteral("KALANTUTAR")).toDouble(), 0.0);

        const Dataset year = reports::inOutRemaining(company.books(), Period{day(1), day(12, 31)}, QStringLiteral("02"));
        QCOMPARE(int(year.rows.size()), 2);
        QVERIFY(reports::inOutRemaining(company.books(), Period{day(5), day(4)}, QString()).rows.empty());
    }

    void movementAndDirectionTotals()
    {
        TestCompany company;
        Connection &db = company.books();
        buildLedger(db);
        const Period year{day(1), day(12, 31)};

        // Receipts per stock, supplier, depot and day: the opening entry and the receipt of Kağıt are two rows.
        const Dataset receipts = movementTotals(db, year, QStringLiteral("GIRIS"), QStringLiteral("01"));
        const std::vector<int> paper = rowsWhere(receipts, QStringLiteral("STOKKODU"), kPaper);
        QCOMPARE(int(paper.size()), 2);
        QCOMPARE(receipts.value(paper[1], QStringLiteral("ADET")).toDouble(), 20.0);
        QCOMPARE(receipts.value(paper[1], QStringLiteral("CARIKODU")).toString(), QStringLiteral("S001"));
        QCOMPARE(receipts.value(paper[1], QStringLiteral("STOKADI")).toString(), QStringLiteral("Kağıt"));
        // The depot filter keeps lines the depot receives or issues: depot 02 only received the transfer.
        const Dataset issuesOf02 = movementTotals(db, year, QStringLiteral("CIKIS"), QStringLiteral("02"));
        QCOMPARE(int(issuesOf02.rows.size()), 2);
        QCOMPARE(issuesOf02.value(0, QStringLiteral("GDEPO")).toString(), QStringLiteral("02"));

        // Issues per stock and issuing depot, at their costed amounts; the price is the average.
        const Dataset issues = issueTotals(db, year, QStringLiteral("01"));
        const int row = onlyRow(issues, QStringLiteral("STOKKODU"), kPaper);
        QVERIFY(row >= 0);
        QCOMPARE(issues.value(row, QStringLiteral("ADET")).toDouble(), 17.0);
        QCOMPARE(issues.value(row, QStringLiteral("TUTAR")).toDouble(), 41.0);
        QCOMPARE(issues.value(row, QStringLiteral("FIYAT")).toDouble(), 41.0 / 17.0);
        QVERIFY(issueTotals(db, year, QStringLiteral("02")).rows.empty());

        // Receipts per stock, supplier and receiving depot: the opening entry under its own supplier code.
        const Dataset received = receiptTotals(db, year, QString());
        const std::vector<int> paperIn = rowsWhere(received, QStringLiteral("STOKKODU"), kPaper);
        QCOMPARE(int(paperIn.size()), 2);
        QCOMPARE(received.value(paperIn[0], QStringLiteral("CARIKODU")).toString(), QStringLiteral("DEVIR"));
        QCOMPARE(received.value(paperIn[1], QStringLiteral("TUTAR")).toDouble(), 60.0);
    }

    // Closing = opening + receipts - issues per level; the transfer is in neither; a period that
    // starts later carries what came before into the opening.
    void managementAccount_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("stk");
        QTest::addColumn<QList<double>>("sums"); // opening, receipts, issues: quantity and value each
        QTest::newRow("year, 150.01.01") << QDate() << "1500101" << QList<double>{10, 20, 25, 110, 14, 46};
        QTest::newRow("year, 150.02.01") << QDate() << "1500201" << QList<double>{0, 0, 4, 100, 0, 0};
        QTest::newRow("from March, 150.01.01") << day(3) << "1500101" << QList<double>{35, 130, 0, 0, 14, 46};
        QTest::newRow("from April, 150.01.01") << day(4) << "1500101" << QList<double>{21, 84, 0, 0, 0, 0};
    }
    void managementAccount()
    {
        QFETCH(QDate, from);
        QFETCH(QString, stk);
        QFETCH(QList<double>, sums);
        TestCompany company;
        buildLedger(company.books());
        const Dataset groups = managementAccountGroups(company.books(), Period{from, day(12, 31)});
        QCOMPARE(groups.name, QStringLiteral("QSAYIM"));
        const int group = onlyRow(groups, QStringLiteral("STK1"), stk.left(5));
        QVERIFY(group >= 0);
        const Dataset &details = detailOf(groups, group, QStringLiteral("QALT"));
        const int row = onlyRow(details, QStringLiteral("STK"), stk);
        QVERIFY(row >= 0);
        const QStringList fields{"DGADETTOP", "DTUTARTOP", "GADETTOP", "GTUTARTOP", "CADETTOP", "CTUTARTOP"};
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(details.value(row, fields[i]).toDouble(), sums[i]);
        QCOMPARE(details.value(row, QStringLiteral("KADETTOP")).toDouble(), sums[0] + sums[2] - sums[4]);
        QCOMPARE(details.value(row, QStringLiteral("KTUTARTOP")).toDouble(), sums[1] + sums[3] - sums[5]);
        QCOMPARE(details.value(row, QStringLiteral("STOKX")).toString(), stk.left(3) + "." + stk.mid(3, 2) + "." + stk.mid(5, 2));
        // The closing quantity is what all depots hold together.
        double held = 0;
        for (const QString &code : {kPaper, kPen, kToner})
            if (code.startsWith(stk))
                held += StockBalance(company.books()).of(QStringLiteral("%"), code);
        QCOMPARE(details.value(row, QStringLiteral("KADETTOP")).toDouble(), held);
    }

    void managementAccountNamesAndTotals()
    {
        TestCompany company;
        Connection &db = company.books();
        buildLedger(db);
        // A code shorter than seven characters forms its own group, with empty level names.
        db.exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, TARIH, DURUM, ISLEM, GDEPO, ADET, TUTAR) "
                               "VALUES ('15099', ?, 'GIRIS', 'SATIN ALMA', '01', 1, 7)"),
                {day(6)});
        const Dataset groups = managementAccountGroups(db, Period{});
        QStringList order;
        for (int i = 0; i < int(groups.rows.size()); ++i)
            order << groups.value(i, QStringLiteral("STK1")).toString();
        QCOMPARE(order, (QStringList{"15001", "15002", "15099"}));
        QCOMPARE(groups.value(0, QStringLiteral("DUZEYADI")).toString(), QStringLiteral("Kırtasiye"));
        QCOMPARE(groups.value(0, QStringLiteral("DKODU1")).toString(), QStringLiteral("01"));
        QCOMPARE(detailOf(groups, 0, QStringLiteral("QALT")).value(0, QStringLiteral("DUZEYADI2")).toString(),
                 QStringLiteral("Kağıt ve Kalem"));
        QCOMPARE(groups.value(2, QStringLiteral("DUZEYADI")).toString(), QString());
        QCOMPARE(groups.value(2, QStringLiteral("KTUTARTOP")).toDouble(), 7.0);

        const Dataset totals = managementAccountTotals(groups);
        QCOMPARE(int(totals.rows.size()), 2); // account 150, then the grand total
        QCOMPARE(totals.value(0, QStringLiteral("HESAPKODU")).toString(), QStringLiteral("150"));
        QCOMPARE(totals.value(1, QStringLiteral("KADETTOP")).toDouble(), 21 + 4 + 1.0);
        QCOMPARE(totals.value(1, QStringLiteral("KTUTARTOP")).toDouble(), 84 + 100 + 7.0);
    }

    // Per card: receipts, issues with the receiving person, the running balance. Over the spending
    // unit the transfer is neither; for one depot it is the receipt of one and the issue of the other.
    void consumablesLedgerOfCard_data()
    {
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QList<double>>("balances"); // running quantity of Kağıt after each line
        QTest::addColumn<QList<double>>("totals");   // Kağıt: in, in value, out, out value
        QTest::newRow("spending unit") << QString() << QStringList{kPaper, kPen, kToner} << QList<double>{10, 30, 18}
                                       << QList<double>{30, 80, 12, 26};
        QTest::newRow("depot 01") << "01" << QStringList{kPaper, kPen, kToner} << QList<double>{10, 30, 18, 13}
                                  << QList<double>{30, 80, 17, 41};
        QTest::newRow("depot 02") << "02" << QStringList{kPaper, kToner} << QList<double>{5} << QList<double>{5, 15, 0, 0};
    }
    void consumablesLedgerOfCard()
    {
        QFETCH(QString, depot);
        QFETCH(QStringList, cards);
        QFETCH(QList<double>, balances);
        QFETCH(QList<double>, totals);
        TestCompany company;
        buildLedger(company.books());
        const Dataset ledger = consumablesLedger(company.books(), LedgerFilter{depot, QString(), QString()});
        QCOMPARE(ledger.name, QStringLiteral("DMQT_DEF"));
        QStringList listed;
        for (int i = 0; i < int(ledger.rows.size()); ++i)
            listed << ledger.value(i, QStringLiteral("STOKKODU")).toString();
        QCOMPARE(listed, cards);

        const Dataset &lines = detailOf(ledger, 0, QStringLiteral("QDEFTER"));
        QList<double> running;
        for (int i = 0; i < int(lines.rows.size()); ++i)
            running << lines.value(i, QStringLiteral("KALANADET")).toDouble();
        QCOMPARE(running, balances);
        QCOMPARE(ledger.value(0, QStringLiteral("GIRENADET")).toDouble(), totals[0]);
        QCOMPARE(ledger.value(0, QStringLiteral("GIRENTUTAR")).toDouble(), totals[1]);
        QCOMPARE(ledger.value(0, QStringLiteral("CIKANADET")).toDouble(), totals[2]);
        QCOMPARE(ledger.value(0, QStringLiteral("CIKANTUTAR")).toDouble(), totals[3]);
        QCOMPARE(ledger.value(0, QStringLiteral("KALANTUTAR")).toDouble(), totals[1] - totals[3]);
        QCOMPARE(lines.value(int(lines.rows.size()) - 1, QStringLiteral("KALANTUTAR")).toDouble(), totals[1] - totals[3]);

        const Dataset &receipts = detailOf(ledger, 0, QStringLiteral("DMGIRIS"));
        const Dataset &issues = detailOf(ledger, 0, QStringLiteral("DMCIKIS"));
        QCOMPARE(int(receipts.rows.size() + issues.rows.size()), int(lines.rows.size()));
        if (depot.isEmpty()) { // the issue to person 3, with name, title and number
            QCOMPARE(int(issues.rows.size()), 1);
            QCOMPARE(issues.value(0, QStringLiteral("T_ADI")).toString(), QStringLiteral("Mustafa Doğan"));
            QCOMPARE(issues.value(0, QStringLiteral("UNVAN")).toString(), QStringLiteral("Unvan 3"));
            QCOMPARE(issues.value(0, QStringLiteral("TCNO")).toString(), QStringLiteral("10000000003"));
            QCOMPARE(lines.value(2, QStringLiteral("T_ADI")).toString(), QStringLiteral("Mustafa Doğan"));
            QCOMPARE(lines.value(0, QStringLiteral("T_ADI")).toString(), QString()); // a receipt names no receiver
        }
    }

    // Stock code and name prefixes, and the data module's names for the same cards and lines.
    void consumablesLedgerSearchAndModuleNames()
    {
        TestCompany company;
        Connection &db = company.books();
        buildLedger(db);
        // An issue whose receiver is no person is still listed, with empty name.
        db.exec(QStringLiteral("INSERT INTO STOKHAREKET (STOKKODU, TARIH, DURUM, ISLEM, CDEPO, ADET, TUTAR, TALAN) "
                               "VALUES (?, ?, 'CIKIS', 'CIKIS', '01', 1, 10, 99)"),
                {kPen, day(6)});
        QCOMPARE(int(consumablesLedger(db, LedgerFilter{QString(), QStringLiteral("15002"), QString()}).rows.size()), 1);
        const Dataset byName = consumablesLedger(db, LedgerFilter{QString(), QString(), QStringLiteral("kal")});
        QCOMPARE(int(byName.rows.size()), 1);
        const Dataset &penIssues = detailOf(byName, 0, QStringLiteral("DMCIKIS"));
        QCOMPARE(int(penIssues.rows.size()), 2);
        QVERIFY(penIssues.value(1, QStringLiteral("T_ADI")).isNull() || penIssues.value(1, QStringLiteral("T_ADI")).toString().isEmpty());

        const Dataset cards = ledgerCardsWithDetails(db, LedgerFilter{});
        QCOMPARE(cards.name, QStringLiteral("DMQDTD"));
        QCOMPARE(int(cards.rows.size()), 3);
        QCOMPARE(detailOf(cards, 0, QStringLiteral("DMQG")).value(1, QStringLiteral("UNVANI")).toString(),
                 QStringLiteral("Kırtasiye Ltd."));
        QCOMPARE(detailOf(cards, 0, QStringLiteral("DMQC")).value(0, QStringLiteral("T_ADI")).toString(), QStringLiteral("Mustafa Doğan"));
    }

    // The count sheet's book quantities are the depot's on the date; every card with movements is
    // listed; a refill replaces the depot's rows.
    void countSheetRefill_data()
    {
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<double>>("held");     // MIKTAR of Kağıt, Kalem, Toner
        QTest::addColumn<QList<double>>("received"); // M1
        QTest::newRow("01 at year end") << "01" << day(12, 31) << QList<double>{13, 3, 3} << QList<double>{30, 5, 4};
        QTest::newRow("02 at year end") << "02" << day(12, 31) << QList<double>{5, 0, 1} << QList<double>{5, 0, 1};
        QTest::newRow("01 before the transfer") << "01" << day(3, 31) << QList<double>{18, 3, 4} << QList<double>{30, 5, 4};
        QTest::newRow("01 on the receipt's day") << "01" << day(2) << QList<double>{30, 5, 4} << QList<double>{30, 5, 4};
    }
    void countSheetRefill()
    {
        QFETCH(QString, depot);
        QFETCH(QDate, date);
        QFETCH(QList<double>, held);
        QFETCH(QList<double>, received);
        TestCompany company;
        buildLedger(company.books());
        for (const CountSheetKind kind : {CountSheetKind::Count, CountSheetKind::Handover}) {
            CountSheet sheet(company.books(), kind);
            sheet.refill(depot, date);
            sheet.refill(depot, date); // twice: the same rows
            const std::vector<CountSheetRow> rows = sheet.rows(depot);
            QCOMPARE(int(rows.size()), 3); // ordered by name: Kağıt, Kalem, Toner
            const QStringList codes{kPaper, kPen, kToner};
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(rows[i].stockCode, codes[i]);
                QCOMPARE(rows[i].bookQuantity, held[i]);
                if (kind == CountSheetKind::Count) {
                    QCOMPARE(rows[i].m[0].value_or(-1), received[i]);
                    QCOMPARE(rows[i].levelCode, QStringLiteral("01"));
                } else {
                    QVERIFY(!rows[i].m[0]);
                }
            }
            // The printed rows and the fresh sheet carry the same quantities.
            const Dataset printed = sheet.dataset(depot);
            const Dataset fresh = freshCountSheetDataset(company.books(), kind, depot, date);
            QCOMPARE(printed.name, kind == CountSheetKind::Count ? QStringLiteral("QSAYIM") : QStringLiteral("QDEVIR"));
            QCOMPARE(printed.value(0, QStringLiteral("TASINIRKODU")).toString(), QStringLiteral("150.01.01.01"));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(fresh.value(i, QStringLiteral("MIKTAR")).toDouble(), held[i]);
        }
    }

    // Handover: surplus and shortage from the typed count, the shortage as a positive quantity.
    void handoverDifferences_data()
    {
        QTest::addColumn<double>("book");
        QTest::addColumn<QVariant>("counted");
        QTest::addColumn<QVariant>("surplus");
        QTest::addColumn<QVariant>("shortage");
        QTest::newRow("more") << 10.0 << QVariant(12.0) << QVariant(2.0) << QVariant(0.0);
        QTest::newRow("less") << 10.0 << QVariant(7.0) << QVariant(0.0) << QVariant(3.0);
        QTest::newRow("agrees") << 10.0 << QVariant(10.0) << QVariant(0.0) << QVariant(0.0);
        QTest::newRow("fraction") << 2.5 << QVariant(2.25) << QVariant(0.0) << QVariant(0.25);
        QTest::newRow("not counted") << 10.0 << QVariant() << QVariant() << QVariant();
    }
    void handoverDifferences()
    {
        QFETCH(double, book);
        QFETCH(QVariant, counted);
        QFETCH(QVariant, surplus);
        QFETCH(QVariant, shortage);
        CountSheetRow row;
        row.bookQuantity = book;
        row.m[1] = 99.0; // what an earlier count left
        row.m[2] = 99.0;
        if (counted.isValid())
            row.m[0] = counted.toDouble();
        deriveHandover(row);
        QCOMPARE(row.m[1].has_value(), surplus.isValid());
        QCOMPARE(row.m[2].has_value(), shortage.isValid());
        if (surplus.isValid()) {
            QCOMPARE(*row.m[1], surplus.toDouble());
            QCOMPARE(*row.m[2], shortage.toDouble());
        }
    }

    // Count: K = MIKTAR, A = M1, B = M2, C = M3.
    void countDifferences_data()
    {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("surplus");
        QTest::addColumn<double>("shortage");
        QTest::newRow("K+B < A+C") << 6.0 << 10.0 << 3.0 << 0.0 << 7.0 << 0.0;
        QTest::newRow("K+B > A+C") << 6.0 << 10.0 << 5.0 << 0.0 << 0.0 << 1.0;
        QTest::newRow("with C") << 6.0 << 10.0 << 5.0 << 2.0 << 11.0 << 0.0;
        QTest::newRow("agree") << 6.0 << 10.0 << 4.0 << 0.0 << 0.0 << 0.0;
    }
    void countDifferences()
    {
        QFETCH(double, k);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        CountSheetRow row;
        row.bookQuantity = k;
        row.m = {a, b, c, std::nullopt, 5.0, 5.0};
        deriveCount(row);
        QTEST(row.m[4].value_or(-1), "surplus");
        QTEST(row.m[5].value_or(-1), "shortage");
    }

    // Typed counts are stored with their derived columns; two depots keep their own rows; a row saved
    // against a list that another workstation filled again is refused, not written to its rows.
    void countSheetWorkstations()
    {
        TestCompany company;
        Connection &db = company.books();
        buildLedger(db);
        CountSheet sheet(db, CountSheetKind::Handover);
        sheet.refill(QStringLiteral("01"), day(12, 31));
        QCOMPARE(
            asWorkstation(company,
                          [](Connection &other) { CountSheet(other, CountSheetKind::Handover).refill(QStringLiteral("02"), day(12, 31)); }),
            QString());
        std::vector<CountSheetRow> rows = sheet.rows(QStringLiteral("01"));
        QCOMPARE(int(rows.size()), 3);
        rows[0].m[0] = 10.0; // Kağıt: 13 on the books
        rows[0].remark = QStringLiteral("ıslak");
        sheet.save(rows[0]);
        QCOMPARE(sheet.rows(QStringLiteral("01"))[0].m[2].value_or(-1), 3.0);
        QCOMPARE(sheet.rows(QStringLiteral("01"))[0].remark, QStringLiteral("ıslak"));
        QCOMPARE(sheet.rows(QStringLiteral("02"))[0].bookQuantity, 5.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DEVIR")).toInt(), 6);

        // The other workstation fills depot 01 again: the stale row is refused and nothing of 02 changes.
        QCOMPARE(
            asWorkstation(company,
                          [](Connection &other) { CountSheet(other, CountSheetKind::Handover).refill(QStringLiteral("01"), day(12, 31)); }),
            QString());
        rows[1].m[0] = 1.0;
        try {
            sheet.save(rows[1]);
            QFAIL("a row of a refilled list was saved");
        } catch (const Refusal &refusal) {
            QCOMPARE(refusal.message(), CountSheet::refilledElsewhereMessage());
        }
        QVERIFY(!sheet.rows(QStringLiteral("01"))[1].m[0]);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DEVIR")).toInt(), 6);

        try {
            sheet.refill(QString(), day(12, 31));
            QFAIL("a sheet without a depot was filled");
        } catch (const Refusal &refusal) {
            QCOMPARE(refusal.message(), QStringLiteral("Depo Seçin"));
        }
    }

    // Two workstations refilling the same depot at the same moment end with one whole list: the
    // second waits while the first has deleted the old rows and written its own, uncommitted.
    void concurrentRefillsDoNotMix()
    {
        TestCompany company;
        Connection &db = company.books();
        buildLedger(db);
        CountSheet(db, CountSheetKind::Count).refill(QStringLiteral("01"), day(12, 31));
        QString error;
        std::thread other;
        {
            TransactionGuard first(db);
            CountSheet(db, CountSheetKind::Count).refill(QStringLiteral("01"), day(12, 31));
            other = std::thread([&] {
                error = asWorkstation(company, [](Connection &second) {
                    CountSheet(second, CountSheetKind::Count).refill(QStringLiteral("01"), day(6, 30));
                });
            });
            QThread::msleep(500); // the other workstation is waiting by now
            first.commit();
        }
        other.join();
        QCOMPARE(error, QString());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SAYIM WHERE DEPO = '01'")).toInt(), 3);
        // The later fill is the list: Kağıt on 30.06 (after the transfer), 13.
        QCOMPARE(CountSheet(db, CountSheetKind::Count).rows(QStringLiteral("01"))[0].bookQuantity, 13.0);
    }

    // Every key is served with the shared datasets, and its own under the names templates use.
    void datasetsForEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QString>("printed"); // a cell the layout prints
        // Issues of depot 01 in the year: Kağıt 12 + 5, amount 26 + 15.
        QTest::newRow("SCARITOPLA") << "SCARITOPLA" << QStringList{"QSTOKTOP", "QSTOKTOPTOPLAM"} << "<td class=\"sayi\">86,00</td>";
        QTest::newRow("GIRISCIKISKALAN") << "GIRISCIKISKALAN" << QStringList{"QSTOKTOP", "QSTOKTOPTOPLAM"} << ">39,00</a>";
        QTest::newRow("CARITOPLALISTE") << "CARITOPLALISTE" << QStringList{"QSTOKTOP"} << ">150.01.01.01</td>";
        QTest::newRow("STOKTOPLAGIRIS") << "STOKTOPLAGIRIS" << QStringList{"QSTOKTOP"} << ">230,00</td>";
        QTest::newRow("DEVIRTESLIM") << "DEVIRTESLIM" << QStringList{"QDEVIR"} << "<td class=\"sayi\">13</td>";
        QTest::newRow("AMBARSAYIMTUT") << "AMBARSAYIMTUT" << QStringList{"QSAYIM"} << "<td class=\"sayi\">30</td>";
        QTest::newRow("TUKETIMDEFTER") << "TUKETIMDEFTER" << QStringList{"DMQT_DEF", "DMQDTD", "DMQISIM", "DMQS_HARE", "DMQS_EKLER"}
                                       << "Mustafa Doğan – Unvan 3";
        QTest::newRow("HARBIRIMTAS") << "HARBIRIMTAS" << QStringList{"QSAYIM", "QHESAPTOP"} << ">84,00</a>";
    }
    void datasetsForEveryKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, own);
        TestCompany company;
        buildLedger(company.books());
        QVERIFY(printableKeys().contains(key));
        ReportRequest request;
        request.from = day(1);
        request.to = day(12, 31);
        request.date = day(12, 31);
        request.depot = QStringLiteral("01");
        if (key == QLatin1String("TUKETIMDEFTER"))
            request.stock = kPaper;
        request.conditions = {FilterCondition{QStringLiteral("DURUM"), QStringLiteral("="), QStringLiteral("CIKIS")}};
        const DatasetList datasets = datasetsForKey(company.books(), key, request);
        for (const QString &name : QStringList{"DMTBLBASLIK", "DMSIRKET", "dmADOTDEPO"} + own)
            QVERIFY2(findDataset(datasets, name), qPrintable(name));
        const Dataset *rows = findDataset(datasets, own.first());
        QVERIFY(!rows->rows.empty());

        // The shipped layout of the key is offered for these datasets and prints their figures.
        const auto layout =
            std::find_if(defaultLayouts().begin(), defaultLayouts().end(), [&](const DefaultLayout &l) { return l.key == key; });
        QVERIFY(layout != defaultLayouts().end());
        QVERIFY(templateFits(shippedTemplate(layout->id), datasets));
        QFETCH(QString, printed);
        const QString html = renderTemplate(shippedTemplate(layout->id), datasets);
        QVERIFY2(html.contains(printed), qPrintable(html.right(3000)));
        QVERIFY(html.contains(QStringLiteral("Deneme Kurumu")));
        QCOMPARE(findDataset(datasets, QStringLiteral("dmADOTDEPO"))->value(0, QStringLiteral("ADI")).toString(),
                 QStringLiteral("Merkez Ambarı"));
        if (key == QLatin1String("SCARITOPLA")) {
            for (int i = 0; i < int(rows->rows.size()); ++i)
                QCOMPARE(rows->value(i, QStringLiteral("DURUM")).toString(), QStringLiteral("CIKIS"));
            QCOMPARE(findDataset(datasets, QStringLiteral("DMTBLBASLIK"))->value(0, QStringLiteral("secenek2")).toString(),
                     QStringLiteral("'01.01.2026' '31.12.2026'/01 CIKIS"));
        }
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestPeriodReports)
#include "test_periodreports.moc"
