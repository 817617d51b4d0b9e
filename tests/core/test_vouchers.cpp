// Entry, exit and request vouchers as core writes them: new, save, correction, deletion, checks,
// rights, line amounts and totals, and atomic saves.

#include "core/common/money.h"
#include "core/costing/costing.h"
#include "core/costing/stockbalance.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/vouchers/voucherstore.h"
#include "support/refusals.h"
#include "support/testdatabases.h"
#include "support/voucherlines.h"

#include <QSqlQuery>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Sets every header field the entry store asks for, so a save passes its required-field check. The
// test below shows this: after clearing only GDEPO and the number, those two are the only fields
// still reported missing. TESLIMALAN and UYE1 are set so the test can check that they are copied
// into the lines and into the next proposal.
void fillEntryHeader(Voucher &v)
{
    v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("SATIN ALMA"));
    v.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
    v.setField(QStringLiteral("CARIKODU"), QStringLiteral("S001"));
    v.setField(QStringLiteral("KAYITYET"), 1);
    v.setField(QStringLiteral("KOMBASKAN"), 2);
    v.setField(QStringLiteral("TESLIMALAN"), 3);
    v.setField(QStringLiteral("UYE1"), 4);
}

// Every call writes both CDEPO and GDEPO, so calling it again on a correction can turn an issue
// into a transfer or back. An empty `to` means an issue with no receiving depot, which the store
// accepts. TESLIMEDEN and KAYITYET satisfy the exit's other required fields.
void fillExitHeader(Voucher &v, const QString &from, const QString &to = QString())
{
    v.setField(QStringLiteral("ISLEMTIPI"), QStringLiteral("CIKIS"));
    v.setField(QStringLiteral("CDEPO"), from);
    v.setField(QStringLiteral("GDEPO"), to);
    v.setField(QStringLiteral("TESLIMEDEN"), 5);
    v.setField(QStringLiteral("KAYITYET"), 1);
}

// Runs one scalar query with the bound values and reads the result as an int. Every caller passes
// a COUNT(*) query.
int count(Connection &db, const QString &sql, const QVariantList &values = {}) { return db.scalar(sql, values).toInt(); }

} // namespace

// Each slot that touches the database builds its own TestCompany, so no slot depends on rows left
// behind by another.
class TestVouchers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineAmountsAndTotals_data()
    {
        // In each row, `vat` is `rate` percent of the fixed 3 x 10 = 30 amount: for example 18 %
        // gives 5,40 and 1,5 % gives 0,45.
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("vat");
        QTest::newRow("18 %") << 18.0 << 5.4;
        QTest::newRow("8 %") << 8.0 << 2.4;
        QTest::newRow("no VAT") << 0.0 << 0.0;
        QTest::newRow("1,5 %") << 1.5 << 0.45;
    }
    void lineAmountsAndTotals()
    {
        QFETCH(double, rate);
        QFETCH(double, vat);
        // hesapla takes the rate first, then quantity and price.
        const LineAmounts a = hesapla(rate, 3, 10);
        QCOMPARE(a.amount, 30.0);
        QCOMPARE(a.vatAmount, vat);
        // The second row has no stock code but still counts in ToplamHesapla, so tutar is 30 + 5 =
        // 35 and the VAT comes from row A alone. A save behaves differently, as the entry test
        // below shows.
        std::vector<VoucherLine> lines{voucherLine(QStringLiteral("A"), 3, 10, rate), voucherLine(QString(), 1, 5, 0)};
        lines.push_back(voucherLine(QStringLiteral("B"), 1, 100, 0));
        lines.back().marked = false; // untouched rows do not count
        const VoucherTotals t = ToplamHesapla(lines);
        QCOMPARE(t.tutar, 35.0);
        // The unmarked 100 never shows up here, and neither does any VAT on it, because its rate
        // is 0 anyway.
        QCOMPARE(t.tutarKdv, vat);
        QCOMPARE(t.gtoplam, 35.0 + vat);
    }

    // Money to the kuruş: halves away from zero, VAT on the rounded amount, totals as sums of the
    // rounded lines, so printed columns add up.
    void roundingToTheKurus_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("vat");
        // 1 x 0,125 lies exactly on a half kuruş and goes up to 0,13.
        QTest::newRow("half a kuruş up") << 1.0 << 0.125 << 0.0 << 0.13 << 0.0;
        // The double nearest 1,005 is slightly below it, yet 1,01 is expected, so the rounding
        // must treat this value as a half rather than trust the raw binary digits.
        QTest::newRow("binary 1,005 is a half") << 1.0 << 1.005 << 0.0 << 1.01 << 0.0;
        // 29 x 26,15 is 758,35 in decimal, but the binary product falls just under it. The
        // expected 758,35 shows that it must not drop to 758,34.
        QTest::newRow("29 x 26,15 (binary below)") << 29.0 << 26.15 << 0.0 << 758.35 << 0.0;
        // 3 x 0,3333 = 0,9999, which is under half a kuruş away from 1,00 and rounds to it.
        QTest::newRow("below half down") << 3.0 << 0.3333 << 0.0 << 1.0 << 0.0;
        // -0,125 rounds to -0,13, away from zero, not up towards zero.
        QTest::newRow("negative halves away from zero") << -1.0 << 0.125 << 0.0 << -0.13 << 0.0;
        // 3 x 0,335 = 1,005 rounds to 1,01, and 50 % of 1,01 = 0,505 rounds to 0,51.
        QTest::newRow("VAT on the rounded amount") << 3.0 << 0.335 << 50.0 << 1.01 << 0.51; // 1,005 x 50 % would be 0,50
        QTest::newRow("VAT rounds half up") << 1.0 << 0.25 << 18.0 << 0.25 << 0.05;         // 0,045
        // 12 x 43,9163333 = 526,9959996, which rounds to 527,00. The VAT is 20 % of 527,00, which
        // gives 105,40.
        QTest::newRow("VAT of 527,00, not of 526,996") << 12.0 << 43.9163333 << 20.0 << 527.0 << 105.4;
    }
    void roundingToTheKurus()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, rate);
        QFETCH(double, amount);
        QFETCH(double, vat);
        const LineAmounts a = hesapla(rate, quantity, price);
        QCOMPARE(a.amount, amount);
        QCOMPARE(a.vatAmount, vat);
        // The line amount must equal roundToKurus of the raw product in every row, so hesapla and
        // roundToKurus cannot round differently.
        QCOMPARE(roundToKurus(quantity * price), amount);
    }

    // Three lines of 0,333... VAT each: the total VAT is three rounded VATs, not the VAT of the sum.
    void totalsAreSumsOfRoundedLines()
    {
        std::vector<VoucherLine> lines;
        for (int i = 0; i < 3; ++i)
            lines.push_back(voucherLine(QStringLiteral("A"), 1, 1.665, 20)); // amount 1,67 (half up), VAT 0,334 -> 0,33
        // ToplamHesapla adds the per-line rounded values, not a VAT recomputed on the summed
        // amount.
        const VoucherTotals t = ToplamHesapla(lines);
        QCOMPARE(t.tutar, 5.01);
        QCOMPARE(t.tutarKdv, 0.99); // the VAT of 5,01 would be 1,00
        // The grand total is the two rounded totals added: 5,01 + 0,99 = 6,00.
        QCOMPARE(t.gtoplam, 6.0);
    }

    void entryVoucherFirstSaveAndTheNextProposal()
    {
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore store(db, VoucherKind::Entry, Rights::all());

        // On an empty company the first proposal is number 0000001, dated today.
        Voucher v = store.startNew();
        QCOMPARE(v.number, QStringLiteral("0000001"));
        QCOMPARE(v.field(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
        // missingFields joins a "-"-prefixed message for each missing field, in a fixed order. The
        // empty string means nothing is missing.
        QCOMPARE(store.missingFields(v),
                 QStringLiteral("-İşlem Tipi Seçin-Giriş Depo Seçin-Firma Bilgilerini Seçin-Kayıt Yetkilisini Seçin"
                                "-Komisyon Başkan Seçin"));
        fillEntryHeader(v);
        // Clearing the depot and the number leaves exactly those two reported, which shows the
        // number is a required field as well.
        v.setField(QStringLiteral("GDEPO"), QString());
        v.number.clear();
        QCOMPARE(store.missingFields(v), QStringLiteral("-Giriş Depo Seçin-Fiş No Girin"));
        try {
            // A refused save throws before anything is written; the STOKFIS count just after
            // confirms that no header was left.
            store.save(v);
            QFAIL("saved without its required fields");
        } catch (const Refusal &refused) {
            QCOMPARE(refused.reason(), Refusal::Reason::MissingFields);
        }
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKFIS")), 0);

        v.setField(QStringLiteral("GDEPO"), QStringLiteral("01"));
        v.number = QStringLiteral("0000001");
        // The uncoded 9 x 9 line is not written, and the two A lines stay separate rows rather
        // than being merged, so three movement rows follow.
        v.lines = {voucherLine(QStringLiteral("A"), 5, 10, 18), voucherLine(QStringLiteral("B"), 5, 1),
                   voucherLine(QStringLiteral("A"), 2, 3), voucherLine(QString(), 9, 9)};
        const SaveOutcome saved = store.save(v);
        QVERIFY(saved.id > 0);
        // save writes the new ID back into the caller's voucher as well as returning it.
        QCOMPARE(v.id, saved.id);

        QSqlQuery header =
            db.exec(QStringLiteral("SELECT KALEM, ADET, TUTAR, TUTARKDV, GTOPLAM, YAZI, DURUM, FISNO FROM STOKFIS WHERE ID = ?"), {v.id});
        QVERIFY(header.next());
        // KALEM counts only the three coded lines, with the count spelled out. ADET is 5 + 5 + 2 =
        // 12.
        QCOMPARE(header.value(0).toString(), QStringLiteral("3( üç ) Kalem"));
        QCOMPARE(header.value(1).toString(), QStringLiteral("12( oniki ) Adet"));
        // TUTAR is 5 x 10 + 5 x 1 + 2 x 3 = 61; the uncoded 81 is left out.
        QCOMPARE(header.value(2).toDouble(), 61.0);
        // The VAT is 18 % of 50 plus 1,0 and 1,2 on the other two lines, which are 20 % of 5 and
        // of 6.
        QCOMPARE(header.value(3).toDouble(), 9.0 + 1.0 + 1.2);
        // YAZI spells out the grand total, 61 + 11,20 = 72,20, as lira and kuruş.
        QCOMPARE(header.value(5).toString(), QStringLiteral("yetmişiki TL yirmi KR"));
        QCOMPARE(header.value(6).toString(), QStringLiteral("GIRIS"));

        QSqlQuery lines = db.exec(QStringLiteral("SELECT FISNO, DURUM, AYIR, ISLEM, CKODU, GDEPO, CDEPO, TALAN, E_CIKAN, TARIH, STOKKODU "
                                                 "FROM STOKHAREKET ORDER BY ID"));
        int n = 0;
        while (lines.next()) {
            ++n;
            // Each movement row repeats the header's number, kind and operation type, its supplier
            // and its receiving depot. TALAN carries TESLIMALAN (3), and an entry leaves CDEPO
            // null.
            QCOMPARE(lines.value(0).toString(), QStringLiteral("0000001"));
            QCOMPARE(lines.value(1).toString(), QStringLiteral("GIRIS"));
            QCOMPARE(lines.value(2).toString(), QStringLiteral("GFISI"));
            QCOMPARE(lines.value(3).toString(), QStringLiteral("SATIN ALMA"));
            QCOMPARE(lines.value(4).toString(), QStringLiteral("S001"));
            QCOMPARE(lines.value(5).toString(), QStringLiteral("01"));
            QVERIFY(lines.value(6).isNull());
            QCOMPARE(lines.value(7).toInt(), 3);
            // E_CIKAN starts at 0 on a new entry line; the exit tests below show it rising as
            // exits draw from the lot.
            QCOMPARE(lines.value(8).toDouble(), 0.0);
            QCOMPARE(lines.value(9).toDate(), QDate::currentDate());
        }
        QCOMPARE(n, 3);

        // The next voucher follows the number and takes over the officers, depot and kind, not the supplier.
        const Voucher next = store.startNew();
        // The next number follows the highest saved one: 0000001 leads to 0000002.
        QCOMPARE(next.number, QStringLiteral("0000002"));
        QCOMPARE(next.field(QStringLiteral("KAYITYET")).toInt(), 1);
        QCOMPARE(next.field(QStringLiteral("UYE1")).toInt(), 4);
        QCOMPARE(next.field(QStringLiteral("GDEPO")).toString(), QStringLiteral("01"));
        QCOMPARE(next.field(QStringLiteral("ISLEMTIPI")).toString(), QStringLiteral("SATIN ALMA"));
        // The supplier key is absent from the header, not merely empty.
        QVERIFY(!next.header.contains(QStringLiteral("CARIKODU")));
    }

    void emptyEntryVoucherCounts()
    {
        // With zero lines the count keeps its digit 0, but the parentheses are left empty.
        QCOMPARE(VoucherStore::lineCountText(0), QStringLiteral("0(  ) Kalem"));
        // A zero quantity prints no number at all, only the empty parentheses.
        QCOMPARE(VoucherStore::quantityText(0, 0), QStringLiteral("(  ) Adet"));
        // A fractional quantity is printed with a decimal comma, and its whole and fraction parts
        // are spelled separately.
        QCOMPARE(VoucherStore::quantityText(2, 2.5), QStringLiteral("2,5( iki, elli ) Adet"));
    }

    void correctionRewritesLinesUnderTheNewNumber()
    {
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore store(db, VoucherKind::Entry, Rights::all());
        Voucher first = store.startNew();
        fillEntryHeader(first);
        first.lines = {voucherLine(QStringLiteral("A"), 1, 1)};
        store.save(first);
        Voucher second = store.startNew();
        fillEntryHeader(second);
        second.lines = {voucherLine(QStringLiteral("B"), 2, 2)};
        store.save(second);

        // beginCorrection reloads the saved voucher with its lines, so the single saved line comes
        // back.
        Voucher v = store.beginCorrection(first.id);
        QCOMPARE(v.lines.size(), std::size_t(1));
        v.lines.push_back(voucherLine(QStringLiteral("C"), 4, 4));
        store.save(v); // keeps its own number
        // Two rows, the old A and the new C: the save replaces the voucher's lines instead of
        // appending to them.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE FISNO = ?"), {QStringLiteral("0000001")}), 2);

        v.number = second.number; // another voucher's number: refused, nothing changes
        try {
            store.save(v);
            QFAIL("took another voucher's number");
        } catch (const Refusal &refused) {
            // NumberTaken is thrown when the number belongs to a different saved voucher. Reusing
            // the voucher's own number, as in the save above, is accepted.
            QCOMPARE(refused.reason(), Refusal::Reason::NumberTaken);
        }
        // The other voucher's single line under 0000002 is untouched by the refused save.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE FISNO = ?"), {QStringLiteral("0000002")}), 1);

        v.number = QStringLiteral("0000010");
        // A number no other voucher holds is accepted; the header and both lines move to it.
        store.save(v);
        QCOMPARE(v.id, first.id); // the header keeps its ID
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE FISNO = ?"), {QStringLiteral("0000001")}), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE FISNO = ?"), {QStringLiteral("0000010")}), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT FISNO FROM STOKFIS WHERE ID = ?"), {first.id}).toString(), QStringLiteral("0000010"));
    }

    // A failure after the header is written leaves nothing, and the caller keeps its voucher.
    void failedSaveLeavesNothing()
    {
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore store(db, VoucherKind::Entry, Rights::all());
        Voucher v = store.startNew();
        fillEntryHeader(v);
        // The first line writes fine, so the failure comes only after the header and some lines
        // are already in the database.
        v.lines = {voucherLine(QStringLiteral("A"), 1, 1), voucherLine(QString(25, QLatin1Char('X')), 1, 1)}; // the second code is too long
        // The database error reaches the caller as DbError, not as a Refusal.
        QVERIFY_THROWS_EXCEPTION(DbError, store.save(v));
        // The failed save neither writes an ID into the voucher nor drops its lines, so the
        // caller's object is as it was before the call.
        QVERIFY(v.isNew());
        QCOMPARE(v.lines.size(), std::size_t(2));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKFIS")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")), 0);
        // The failed save leaves no open transaction behind, so the next save can start its own.
        QVERIFY(!db.inTransaction());

        v.lines.pop_back(); // mended: the same voucher saves
        // The same object, with the long code removed, now saves as a new voucher.
        store.save(v);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")), 1);
    }

    // An exit's header refused before anything is written: a transfer into the depot it leaves, and
    // the required fields in the form's words; an issue with no receiving depot is fine.
    void exitHeaderRefusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("correction"); // refused when a saved exit is corrected that way
        QTest::addColumn<QString>("message"); // empty: saved
        // An issue: the empty receiving depot is accepted.
        QTest::newRow("issue") << "01"
                               << "" << false << "";
        QTest::newRow("transfer") << "01"
                                  << "02" << false << "";
        QTest::newRow("transfer into the same depot") << "01"
                                                      << "01" << false << VoucherStore::sameDepotMessage();
        // "01 " still counts as the same depot as "01", so the comparison ignores the trailing
        // space.
        QTest::newRow("the same depot, typed with a space") << "01"
                                                            << "01 " << false << VoucherStore::sameDepotMessage();
        // Here the exit is first saved as a valid issue from 01, and only the correction switches
        // it to a 02 to 02 transfer.
        QTest::newRow("a correction into the same depot") << "02"
                                                          << "02" << true << VoucherStore::sameDepotMessage();
        // A missing issuing depot is reported through the required-field message rather than the
        // same-depot one.
        QTest::newRow("no issuing depot") << ""
                                          << "02" << false << "-Çıkış Depo Seçin";
    }
    void exitHeaderRefusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, correction);
        QFETCH(QString, message);
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore exits(db, VoucherKind::Exit, Rights::all());
        Voucher v = exits.startNew();
        // In correction rows the first save uses issuing depot 01 with no receiving depot, so it
        // succeeds, and the row's depots are applied only to the correction.
        fillExitHeader(v, correction ? QStringLiteral("01") : from, correction ? QString() : to);
        v.lines = {voucherLine(QStringLiteral("A"), 1, 1)};
        if (correction) {
            exits.save(v);
            v = exits.beginCorrection(v.id);
            fillExitHeader(v, from, to);
        }
        // Lines are counted after any first save, so a refusal is checked against what already
        // existed.
        const int lines = count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET"));
        try {
            exits.save(v);
            QVERIFY2(message.isEmpty(), "saved where it should have been refused");
            // On success, exactly one line carries the issuing depot.
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE CDEPO = ?"), {from}), 1);
        } catch (const Refusal &refusal) {
            QCOMPARE(refusal.message(), message);
            if (message == VoucherStore::sameDepotMessage())
                QCOMPARE(refusal.field(), QStringLiteral("GDEPO"));
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")), lines);
            // No row anywhere ends up with equal receiving and issuing depots.
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE GDEPO = CDEPO")), 0);
        }
    }

    void rightsAreCheckedInCore()
    {
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore admin(db, VoucherKind::Exit, Rights::all());
        Voucher v = admin.startNew();
        fillExitHeader(v, QStringLiteral("01"));
        // An exit with no lines still saves; its header goes to CSTOKFIS.
        admin.save(v);

        // Rights{} grants nothing, while Rights::all() grants everything.
        const VoucherStore readOnly(db, VoucherKind::Exit, Rights{});
        QVERIFY(refusedForMissingRight([&] { readOnly.startNew(); }));
        QVERIFY(refusedForMissingRight([&] { readOnly.beginCorrection(v.id); }));
        QVERIFY(refusedForMissingRight([&] {
            // save changes the voucher it is given, so a copy keeps v as saved for the remove
            // attempt that follows.
            Voucher copy = v;
            readOnly.save(copy);
        }));
        QVERIFY(refusedForMissingRight([&] { readOnly.remove(v); }));
        // All four refusals left the saved header in place.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS")), 1);
        QVERIFY(!readOnly.mayRemove());
        QVERIFY(readOnly.mayDeleteLines()); // a grid line of an entry or exit goes without the right

        // A request voucher's deletion needs no right.
        const VoucherStore requests(db, VoucherKind::Request, Rights::all());
        // A request uses IDEPO for its depot and BIRIMYON among its officers, not the entry or
        // exit fields.
        Voucher r = requests.startNew();
        r.setField(QStringLiteral("IDEPO"), QStringLiteral("02"));
        r.setField(QStringLiteral("KAYITYET"), 1);
        r.setField(QStringLiteral("BIRIMYON"), 2);
        VoucherLine wanted = voucherLine(QStringLiteral("A"), 4, 0);
        wanted.met = 3;
        r.lines = {wanted};
        requests.save(r);
        // The request line's DEPO is taken from the header's IDEPO.
        QCOMPARE(db.scalar(QStringLiteral("SELECT DEPO FROM ISTEKHAREKET")).toString(), QStringLiteral("02"));
        // KARSILANAN stores the line's `met` value, 3 of the 4 asked for.
        QCOMPARE(db.scalar(QStringLiteral("SELECT KARSILANAN FROM ISTEKHAREKET")).toDouble(), 3.0);
        const VoucherStore requestsWithoutRights(db, VoucherKind::Request, Rights{});
        QVERIFY(requestsWithoutRights.mayRemove());
        QVERIFY(!requestsWithoutRights.mayDeleteLines()); // a request's grid line needs the right to delete
        // A store with no rights still deletes a request, removing both its header and its lines.
        requestsWithoutRights.remove(r);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM ISTEKFIS")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM ISTEKHAREKET")), 0);
    }

    // A stock code typed dotted is saved as the card's stored digits, so the costing and the balance
    // find it with the lines typed as stored.
    void typedStockCodesAreStoredAsDigits()
    {
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore entries(db, VoucherKind::Entry, Rights::all());
        Voucher in = entries.startNew();
        fillEntryHeader(in);
        in.lines = {voucherLine(QStringLiteral("150.01.01.18"), 10, 2)};
        entries.save(in);
        // The save writes the digits-only code back into the caller's line.
        QCOMPARE(in.lines.front().stockCode, QStringLiteral("150010118"));
        const VoucherStore exits(db, VoucherKind::Exit, Rights::all());
        Voucher out = exits.startNew();
        fillExitHeader(out, QStringLiteral("01"));
        // The plain digits and the dotted form with spaces around it both resolve to the same
        // card.
        out.lines = {voucherLine(QStringLiteral("150010118"), 4, 0), voucherLine(QStringLiteral(" 150.01.01.18 "), 1, 0)};
        exits.save(out);
        // Three rows carry the digits-only code: the entry line and both exit lines.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE STOKKODU = '150010118'")), 3);
        // The balance in depot 01 is 10 - 4 - 1 = 5, and the entry lot's E_CIKAN shows the same 5
        // drawn.
        QCOMPARE(StockBalance(db).of(QStringLiteral("01"), QStringLiteral("150010118")), 5.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET WHERE DURUM = 'GIRIS'")).toDouble(), 5.0);
    }

    // A saved exit draws from the lots through the costing; a transfer moves the balance.
    void exitVoucherIsCostedOnSave()
    {
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore entries(db, VoucherKind::Entry, Rights::all());
        Voucher in = entries.startNew();
        fillEntryHeader(in);
        in.lines = {voucherLine(QStringLiteral("A"), 10, 2), voucherLine(QStringLiteral("B"), 10, 5)};
        entries.save(in);

        const VoucherStore exits(db, VoucherKind::Exit, Rights::all());
        Voucher out = exits.startNew();
        fillExitHeader(out, QStringLiteral("01"), QStringLiteral("02"));
        // Each line is typed at 99, but the costing replaces that with lot prices.
        out.lines = {voucherLine(QStringLiteral("A"), 4, 99), voucherLine(QStringLiteral("B"), 1, 99),
                     voucherLine(QStringLiteral("A"), 1, 99)};
        const SaveOutcome saved = exits.save(out);
        // All three exit lines are repriced, including the repeated A.
        QCOMPARE(saved.costing.linesRepriced, 3);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(FIYAT) FROM STOKHAREKET WHERE DURUM = 'CIKIS' AND STOKKODU = 'A'")).toDouble(), 2.0);
        // The header total is rebuilt from lot prices: 4 x 2 + 1 x 5 + 1 x 2 = 15.
        QCOMPARE(db.scalar(QStringLiteral("SELECT TUTAR FROM CSTOKFIS WHERE ID = ?"), {out.id}).toDouble(), 15.0);

        QCOMPARE(StockBalance(db).of(QStringLiteral("01"), QStringLiteral("A")), 5.0);
        // The transfer leaves 10 - 5 = 5 of A in 01 and puts the 5 moved into 02.
        QCOMPARE(StockBalance(db).of(QStringLiteral("02"), QStringLiteral("A")), 5.0);

        // A correction that drops stock B gives B's lot back.
        Voucher corrected = exits.beginCorrection(out.id);
        // This erases the B line, the second of the three.
        corrected.lines.erase(corrected.lines.begin() + 1);
        exits.save(corrected);
        QCOMPARE(db.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET WHERE DURUM = 'GIRIS' AND STOKKODU = 'B'")).toDouble(), 0.0);
        // Only the two A lines remain, 5 x 2 = 10.
        QCOMPARE(db.scalar(QStringLiteral("SELECT TUTAR FROM CSTOKFIS WHERE ID = ?"), {out.id}).toDouble(), 10.0);

        // Deleting the voucher gives its lots back and leaves no trace of its draws.
        exits.remove(corrected);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE DURUM = 'CIKIS'")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CSTOKFIS")), 0);
        // After the remove, no exit line or header is left, the lots are fully restored and
        // CIKISLOT keeps no draw record.
        QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(E_CIKAN) FROM STOKHAREKET WHERE DURUM = 'GIRIS'")).toDouble(), 0.0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CIKISLOT")), 0);
    }

    // An exit's costing reads its own depot's lines only when the change stays in that depot; a
    // correction into another depot, into a transfer or out of one costs every depot. Each way the
    // books end as a whole run leaves them.
    void exitCostingFollowsTheDepotsItTouches_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("correctedFrom");
        QTest::addColumn<QString>("correctedTo");
        // Only the first row keeps the correction within the issuing depot; the others move it to
        // another depot, into a transfer or out of one.
        QTest::newRow("within one depot") << "01" << "" << "01" << "";
        QTest::newRow("into another depot") << "01" << "" << "02" << "";
        QTest::newRow("into a transfer") << "01" << "" << "01" << "02";
        QTest::newRow("out of a transfer") << "02" << "01" << "02" << "";
    }
    void exitCostingFollowsTheDepotsItTouches()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, correctedFrom);
        QFETCH(QString, correctedTo);
        TestCompany company;
        Connection &db = company.books();
        const VoucherStore entries(db, VoucherKind::Entry, Rights::all());
        // Four entries alternate between 01 and 02. Each holds 6 of A at 2, 3, 4 or 5 and 6 of B
        // at one more, so each depot has two lots of each stock at different prices.
        for (const auto &[depot, price] : {std::pair<const char *, double>{"01", 2}, {"02", 3}, {"01", 4}, {"02", 5}}) {
            Voucher in = entries.startNew();
            fillEntryHeader(in);
            in.setField(QStringLiteral("GDEPO"), QString::fromLatin1(depot));
            in.lines = {voucherLine(QStringLiteral("A"), 6, price), voucherLine(QStringLiteral("B"), 6, price + 1)};
            entries.save(in);
        }
        const VoucherStore exits(db, VoucherKind::Exit, Rights::all());
        // The whole run must reprice, change, rewrite and update nothing, and leave the CIKISLOT
        // count as it was. A nonzero counter means the per-save costing left the books differently
        // from a full run.
        const auto unchangedByWholeRun = [&] {
            const int trace = count(db, QStringLiteral("SELECT COUNT(*) FROM CIKISLOT"));
            const CostingResult whole = ButunCikislariDuzenle(db);
            QCOMPARE(whole.linesRepriced + whole.lotsChanged + whole.drawsRewritten + whole.headersUpdated, 0);
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM CIKISLOT")), trace);
        };
        // `earlier` draws 4 of A from 01 first, so the later exit starts partway through that
        // depot's oldest lot.
        Voucher earlier = exits.startNew(); // the lots the voucher below draws after
        fillExitHeader(earlier, QStringLiteral("01"));
        earlier.lines = {voucherLine(QStringLiteral("A"), 4, 0)};
        exits.save(earlier);
        unchangedByWholeRun();

        Voucher out = exits.startNew();
        fillExitHeader(out, from, to);
        out.lines = {voucherLine(QStringLiteral("A"), 5, 0), voucherLine(QStringLiteral("B"), 7, 0)};
        exits.save(out);
        unchangedByWholeRun();

        Voucher corrected = exits.beginCorrection(out.id);
        fillExitHeader(corrected, correctedFrom, correctedTo);
        // The correction changes both quantities as well as the depots, so lots are both given
        // back and redrawn.
        corrected.lines = {voucherLine(QStringLiteral("A"), 3, 0), voucherLine(QStringLiteral("B"), 2, 0)};
        exits.save(corrected);
        unchangedByWholeRun();

        exits.remove(earlier); // the later voucher's draws move up to the oldest lots
        unchangedByWholeRun();
        exits.remove(corrected);
        unchangedByWholeRun();
        // Once both exits are gone, no entry lot has anything drawn.
        QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(E_CIKAN) FROM STOKHAREKET WHERE DURUM = 'GIRIS'")).toDouble(), 0.0);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file rather
// than in a header.
STOKDEPO_ENGINE_TEST_MAIN(TestVouchers)
#include "test_vouchers.moc"
