// Voucher numbers: the next-number rule, the proposal from the last voucher inserted, and the two
// checks that keep a number from being used twice within a kind.

#include "core/db/connection.h"
#include "core/vouchers/numbering.h"
#include "support/testdatabases.h"

using namespace stokdepo;
using namespace stokdepo::testing;

class TestNumbering : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows show the rule: the last character moves to the next character code, 9 wraps to 0
    // and Z to A with a carry to its left, and the length never changes.
    void nextNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("next");
        QTest::newRow("first") << "0000001"
                               << "0000002";
        QTest::newRow("carry one") << "0000099"
                                   << "0000100";
        QTest::newRow("carry two") << "0000999"
                                   << "0001000";
        // An all-nines number rolls over to all zeros of the same length instead of growing a
        // digit.
        QTest::newRow("roll over") << "9999999"
                                   << "0000000";
        QTest::newRow("typed by hand") << "A-19"
                                       << "A-20";
        QTest::newRow("letter carry") << "AZ"
                                      << "BA";
        QTest::newRow("letters roll over") << "ZZ"
                                           << "AA";
        // In 2016/9, the 9 wraps to 0 and carries into '/', which moves to the next code, '0',
        // giving 201600. Likewise '-' in "9-" moves to '.'.
        QTest::newRow("slash becomes a digit") << "2016/9"
                                               << "201600";
        QTest::newRow("lower case") << "a"
                                    << "b";
        QTest::newRow("dash") << "9-"
                              << "9.";
        // An empty number has no character to increase, so it stays empty.
        QTest::newRow("empty") << ""
                               << "";
    }
    void nextNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, next);
        QCOMPARE(NextNumber(number), next);
        QCOMPARE(NextNumber(number).size(), number.size());
    }

    void reverseText()
    {
        // ReverseText reverses by character, and Turkish letters such as Ç and ş stay whole; a
        // null string stays null.
        QCOMPARE(ReverseText(QStringLiteral("Çıkış-12")), QStringLiteral("21-şıkıÇ"));
        QCOMPARE(ReverseText(QString()), QString());
    }

    void proposalFollowsTheVoucherInsertedLast_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("entry") << int(VoucherKind::Entry);
        QTest::newRow("exit") << int(VoucherKind::Exit);
        QTest::newRow("request") << int(VoucherKind::Request);
    }
    void proposalFollowsTheVoucherInsertedLast()
    {
        QFETCH(int, kind);
        TestCompany company;
        Connection &db = company.books();
        const VoucherNumbering numbering(db, VoucherKind(kind));
        const QString table = numbering.headerTable();
        const QString direction = kind == int(VoucherKind::Exit) ? QStringLiteral("CIKIS") : QStringLiteral("GIRIS");
        // With no headers of the kind in the table, the proposal starts at 0000001.
        QCOMPARE(numbering.proposeNumber(), QStringLiteral("0000001"));

        const QString insert = QStringLiteral("INSERT INTO %1 (FISNO, DURUM) VALUES (?, ?)").arg(table);
        db.exec(insert, {QStringLiteral("0000500"), direction});
        // A-19 is inserted after 0000500, so the proposal follows the voucher inserted last, not
        // the highest number.
        db.exec(insert, {QStringLiteral("A-19"), direction}); // typed by hand, inserted last
        QCOMPARE(numbering.proposeNumber(), QStringLiteral("A-20"));

        // Leaving the field: a number of another voucher is taken, the voucher's own is not.
        const int own = db.scalar(QStringLiteral("SELECT ID FROM %1 WHERE FISNO = ?").arg(table), {QStringLiteral("A-19")}).toInt();
        QVERIFY(numbering.isTakenOnLeave(QStringLiteral("0000500")));
        // Excluding own does not free 0000500, because that number belongs to another header.
        QVERIFY(numbering.isTakenOnLeave(QStringLiteral("0000500"), own));
        QVERIFY(!numbering.isTakenOnLeave(QStringLiteral("A-19"), own));
        QVERIFY(!numbering.isTakenBeforeSave(QStringLiteral("A-19"), own));
        // Without an ID to exclude, A-19 counts as taken by its own header.
        QVERIFY(numbering.isTakenBeforeSave(QStringLiteral("A-19")));
        QVERIFY(!numbering.isTakenOnLeave(QStringLiteral("0000501")));
    }

    // Leaving the field counts every header with the number; the check before saving only those of
    // the kind's direction.
    void saveCheckCountsOnlyTheKindsDirection()
    {
        TestCompany company;
        Connection &db = company.books();
        // DURUM 'XXX' is neither direction. The on-leave check still counts this header, while the
        // before-save check ignores it.
        db.exec(QStringLiteral("INSERT INTO CSTOKFIS (FISNO, DURUM) VALUES (?, ?)"), {QStringLiteral("0000007"), QStringLiteral("XXX")});
        const VoucherNumbering exits(db, VoucherKind::Exit);
        QVERIFY(exits.isTakenOnLeave(QStringLiteral("0000007")));
        QVERIFY(!exits.isTakenBeforeSave(QStringLiteral("0000007")));
        QVERIFY(VoucherNumbering::takenOnLeaveMessage().contains(QStringLiteral("Evrak No Kullanılmış!")));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestNumbering)
#include "test_numbering.moc"
