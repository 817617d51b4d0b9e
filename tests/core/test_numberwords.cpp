// Numbers and amounts in Turkish words.

#include "core/common/numberwords.h"

#include <QTest>

using namespace stokdepo;

class TestNumberWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The number form separates kuruş with a comma, and the amount form adds TL and KR. Amounts
    // are first rounded to the kuruş, with halves going up.
    void words_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        // Zero has no words, so both forms are empty.
        QTest::newRow("0") << 0.0 << ""
                           << "";
        // With no whole lira, only the kuruş part is written and TL is left out.
        QTest::newRow("0,5") << 0.5 << "elli"
                             << "elli KR";
        QTest::newRow("1") << 1.0 << "bir"
                           << "bir TL";
        QTest::newRow("12") << 12.0 << "oniki"
                            << "oniki TL";
        QTest::newRow("35,4") << 35.4 << "otuzbeş, kırk"
                              << "otuzbeş TL kırk KR";
        QTest::newRow("100") << 100.0 << "yüz"
                             << "yüz TL";
        QTest::newRow("215") << 215.0 << "ikiyüzonbeş"
                             << "ikiyüzonbeş TL";
        QTest::newRow("1000") << 1000.0 << "bin"
                              << "bin TL";
        QTest::newRow("2001") << 2001.0 << "ikibinbir"
                              << "ikibinbir TL";
        QTest::newRow("1.000.000") << 1000000.0 << "birmilyon"
                                   << "birmilyon TL";
        QTest::newRow("1.250.000,75") << 1250000.75 << "birmilyonikiyüzellibin, yetmişbeş"
                                      << "birmilyonikiyüzellibin TL yetmişbeş KR";
        // A negative value gives empty text in both forms.
        QTest::newRow("-5") << -5.0 << ""
                            << "";
        QTest::newRow("2.000.000.000.000") << 2000000000000.0 << "ikitrilyon"
                                           << "ikitrilyon TL";
        // 12.999 rounds to 13.00, so the kuruş part disappears entirely.
        QTest::newRow("12,999 carries into the lira") << 12.999 << "onüç"
                                                      << "onüç TL";
        QTest::newRow("252,996 carries") << 252.996 << "ikiyüzelliüç"
                                         << "ikiyüzelliüç TL";
        QTest::newRow("0,995 carries to one lira") << 0.995 << "bir"
                                                   << "bir TL";
        // 35.405 rounds to 41 kuruş because a half rounds up.
        QTest::newRow("half a kuruş rounds up") << 35.405 << "otuzbeş, kırkbir"
                                                << "otuzbeş TL kırkbir KR";
        // 0.004 rounds to 0.00, which gives the same empty text as zero.
        QTest::newRow("below half a kuruş") << 0.004 << ""
                                            << "";
        // The double nearest 1.005 lies slightly below it, yet the row expects it to round as a
        // half, to 1.01.
        QTest::newRow("1,005 is a half, not 1,00499") << 1.005 << "bir, bir"
                                                      << "bir TL bir KR";
        QTest::newRow("111.111") << 111111.0 << "yüzonbirbinyüzonbir"
                                 << "yüzonbirbinyüzonbir TL";
        // The empty thousands-of-thousands group in 3000001000 writes nothing, so milyar is
        // followed directly by bin.
        QTest::newRow("milyar") << 3000001000.0 << "üçmilyarbin"
                                << "üçmilyarbin TL";
    }
    void words()
    {
        QFETCH(double, value);
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QCOMPARE(NumberInWords(value), number);
        QCOMPARE(AmountInWords(value), amount);
    }

    // GroupInWords takes exactly three digits (hundreds, tens, ones), and a zero digit contributes
    // no word.
    void groups_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("words");
        QTest::newRow("000") << "000"
                             << "";
        QTest::newRow("001") << "001"
                             << "bir";
        QTest::newRow("100") << "100"
                             << "yüz";
        // In 909 the zero tens digit is skipped, so the hundreds word joins the ones word
        // directly.
        QTest::newRow("909") << "909"
                             << "dokuzyüzdokuz";
        QTest::newRow("060") << "060"
                             << "altmış";
    }
    void groups()
    {
        QFETCH(QString, digits);
        QFETCH(QString, words);
        QCOMPARE(GroupInWords(digits), words);
    }
};

QTEST_GUILESS_MAIN(TestNumberWords)
#include "test_numberwords.moc"
