// Numbers and dates as clerks type them: one reading for the forms, the record stores and the admin
// tool.

#include "core/common/turkishtext.h"

#include <QTest>

using namespace stokdepo;

// Checks parseTurkishNumber and parseTurkishDate against the forms clerks type.
class TestTurkishText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A dot followed by exactly three digits can group thousands, so "1.234" is 1234. "2.5" and
    // "12.34567" cannot be groups, so their dot is decimal. A second comma, a letter or an empty
    // text is no number.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("Turkish decimal comma") << "2,5" << true << 2.5;
        QTest::newRow("Turkish thousands and decimals") << "1.234,56" << true << 1234.56;
        QTest::newRow("a dot that groups thousands") << "1.234" << true << 1234.0;
        QTest::newRow("a dot that cannot group: plain decimal") << "2.5" << true << 2.5;
        QTest::newRow("plain with many decimals") << "12.34567" << true << 12.34567;
        QTest::newRow("negative") << "-3,25" << true << -3.25;
        QTest::newRow("blanks around") << "  7 " << true << 7.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        // A text that is no number gives nullopt, so the value is compared only when one was
        // expected.
        const std::optional<double> parsed = parseTurkishNumber(text);
        QCOMPARE(parsed.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*parsed, value);
    }

    // Dates are read day first. A two-digit year 26 becomes 2026 and 75 becomes 1975. A day that
    // does not exist and the month-first slashed form both give a null QDate.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("Turkish") << "05.03.2026" << QDate(2026, 3, 5);
        QTest::newRow("without leading zeros") << "5.3.2026" << QDate(2026, 3, 5);
        QTest::newRow("two-digit year, this century") << "5.3.26" << QDate(2026, 3, 5);
        QTest::newRow("two-digit year, last century") << "5.3.75" << QDate(1975, 3, 5);
        QTest::newRow("ISO") << "2026-03-05" << QDate(2026, 3, 5);
        QTest::newRow("no such day") << "31.02.2026" << QDate();
        QTest::newRow("month first is not read") << "03/05/2026" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseTurkishDate(text), date);
    }
};

QTEST_GUILESS_MAIN(TestTurkishText)
#include "test_turkishtext.moc"
