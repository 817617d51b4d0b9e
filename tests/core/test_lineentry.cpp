// The rules of typing voucher lines: the numbers of a line, the calculator, the line checks
// before a save, the stock search with Turkish letters, the proposed price, the working year and
// the balance warning — on real company databases.

#include "core/common/arithmetic.h"
#include "core/db/connection.h"
#include "core/masterdata/stocksearch.h"
#include "core/vouchers/lineentry.h"
#include "support/testdatabases.h"

#include <cmath>

using namespace stokdepo;
using namespace stokdepo::testing;

// The enums must be registered as metatypes before they can be used as QTest data columns.
Q_DECLARE_METATYPE(stokdepo::LineNumber)
Q_DECLARE_METATYPE(stokdepo::StockSearchField)
Q_DECLARE_METATYPE(stokdepo::VoucherKind)

class TestLineEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row is text typed into one numeric column of a line, with a part of the expected
    // message. The comma is the decimal separator ("2,5"). An empty quantity or requested count is
    // read as zero and refused. An empty price or met count is read as zero and accepted.
    void lineNumbers_data()
    {
        QTest::addColumn<LineNumber>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // a part of the message; empty: accepted
        QTest::newRow("quantity fine") << LineNumber::Quantity << "2,5"
                                       << "";
        QTest::newRow("quantity letters") << LineNumber::Quantity << "iki"
                                          << "Adet alanına sayı girin";
        QTest::newRow("quantity comma misplaced") << LineNumber::Quantity << "1,,5"
                                                  << "Adet alanına sayı girin";
        QTest::newRow("quantity zero") << LineNumber::Quantity << "0"
                                       << "Adet sıfırdan büyük olmalı";
        QTest::newRow("quantity negative") << LineNumber::Quantity << "-1"
                                           << "Adet sıfırdan büyük olmalı";
        QTest::newRow("quantity empty") << LineNumber::Quantity << ""
                                        << "Adet sıfırdan büyük olmalı";
        QTest::newRow("price zero") << LineNumber::Price << "0"
                                    << "";
        QTest::newRow("price empty counts as 0") << LineNumber::Price << ""
                                                 << "";
        QTest::newRow("price negative") << LineNumber::Price << "-0,01"
                                        << "Fiyat eksi olamaz";
        QTest::newRow("price letters") << LineNumber::Price << "10TL"
                                       << "Fiyat alanına sayı girin";
        QTest::newRow("rate negative") << LineNumber::VatRate << "-18"
                                       << "KDV% eksi olamaz";
        QTest::newRow("requested empty") << LineNumber::Requested << ""
                                         << "İstek Adeti sıfırdan büyük olmalı";
        QTest::newRow("requested letters") << LineNumber::Requested << "beş"
                                           << "İstek Adeti alanına sayı girin";
        QTest::newRow("met empty: nothing met yet") << LineNumber::Met << ""
                                                    << "";
        QTest::newRow("met zero") << LineNumber::Met << "0"
                                  << "";
        QTest::newRow("met negative") << LineNumber::Met << "-1"
                                      << "Karşılanan eksi olamaz";
    }
    // readLineNumber returns the parsed input together with an error text. ok() is checked for
    // accepted rows. Refused rows only need their message to contain the fragment.
    void lineNumbers()
    {
        QFETCH(LineNumber, column);
        QFETCH(QString, text);
        QFETCH(QString, error);
        const LineNumberInput input = readLineNumber(column, text);
        if (error.isEmpty())
            QVERIFY2(input.ok(), qPrintable(input.error));
        else
            QVERIFY2(input.error.contains(error), qPrintable(input.error));
    }

    // The calculator reads a dot as a thousands separator and a comma as the decimal point, so
    // "1.250 / 12" is 1250/12 and "(40+5)*1,18" is 45*1.18 = 53.1. Text that cannot be evaluated
    // gives no value. That covers division by zero, unbalanced parentheses, letters and empty
    // text.
    void calculator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        QTest::newRow("a number") << "12,5" << true << 12.5;
        QTest::newRow("division") << "1.250 / 12" << true << 1250.0 / 12;
        QTest::newRow("precedence") << "2+3*4" << true << 14.0;
        QTest::newRow("parentheses") << "(40+5)*1,18" << true << 53.1;
        QTest::newRow("unary minus") << "-2+5" << true << 3.0;
        QTest::newRow("division by zero") << "5/0" << false << 0.0;
        QTest::newRow("unbalanced") << "(1+2" << false << 0.0;
        QTest::newRow("letters") << "2x3" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void calculator()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(double, value);
        const std::optional<double> result = evaluateArithmetic(text);
        QCOMPARE(result.has_value(), readable);
        // A tolerance is used because results such as 1250/12 and 45*1.18 are not exact in binary.
        if (readable)
            QVERIFY(std::abs(*result - value) < 1e-9);
    }

    // Each row is the third line of a voucher. The first two lines are a valid line and an
    // unmarked line with an unknown code.
    void linesCheckedBeforeSaving_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("error");
        QTest::newRow("fine") << "150.01.01" << 2.0 << 3.0 << "";
        // A code is typed dotted or as stored: both name the same card.
        QTest::newRow("typed as stored") << "1500101" << 2.0 << 3.0 << "";
        QTest::newRow("typed with spaces") << " 150 01 01 " << 2.0 << 3.0 << "";
        QTest::newRow("unknown code") << "999" << 2.0 << 3.0 << "\"999\" kodlu stok kartı yok";
        QTest::newRow("quantity 0") << "150.01.01" << 0.0 << 3.0 << "Adet sıfırdan büyük olmalı";
        QTest::newRow("negative price") << "150.01.01" << 1.0 << -3.0 << "Fiyat eksi olamaz";
    }
    void linesCheckedBeforeSaving()
    {
        QFETCH(QString, code);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QString, error);
        TestCompany company;
        Connection &books = company.books();
        // The card's code is stored without dots. Dotted text, undotted text and text with spaces
        // must all resolve to this one card.
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('1500101', 'Kalem')"));
        VoucherLine ok;
        ok.stockCode = QStringLiteral("150.01.01");
        ok.quantity = 1;
        VoucherLine unmarked; // not saved, so never checked
        unmarked.marked = false;
        unmarked.stockCode = QStringLiteral("yok");
        VoucherLine line;
        line.stockCode = code;
        line.quantity = quantity;
        line.price = price;
        // checkLines stops at the first line it refuses. The valid line passes. The unmarked line
        // is skipped even though its code "yok" names no card.
        const auto problem = checkLines(books, {ok, unmarked, line});
        if (error.isEmpty()) {
            QVERIFY(!problem);
            return;
        }
        QVERIFY(problem);
        // problem->line is zero-based, so 2 is the third line, the one taken from the data row.
        QCOMPARE(problem->line, 2);
        QVERIFY2(problem->message.contains(error), qPrintable(problem->message));
    }

    // A request line is checked on its requested and met quantities; prices and rates mean nothing
    // there. A met quantity above the requested one passes the check and is asked about instead.
    void requestLinesCheckedBeforeSaving_data()
    {
        // The asked column says whether the met-above-requested question should come up. This
        // question is separate from refusal.
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("met");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("asked");
        QTest::newRow("fine") << "150.01.01" << 4.0 << 4.0 << "" << false;
        QTest::newRow("nothing met yet") << "150.01.01" << 4.0 << 0.0 << "" << false;
        QTest::newRow("met above requested: asked, not refused") << "150.01.01" << 4.0 << 5.0 << "" << true;
        QTest::newRow("unknown code") << "999" << 1.0 << 0.0 << "\"999\" kodlu stok kartı yok" << false;
        QTest::newRow("requested 0") << "150.01.01" << 0.0 << 0.0 << "İstek Adeti sıfırdan büyük olmalı" << false;
        QTest::newRow("met negative") << "150.01.01" << 2.0 << -1.0 << "Karşılanan eksi olamaz" << false;
    }
    void requestLinesCheckedBeforeSaving()
    {
        QFETCH(QString, code);
        QFETCH(double, requested);
        QFETCH(double, met);
        QFETCH(QString, error);
        QFETCH(bool, asked);
        TestCompany company;
        Connection &books = company.books();
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('1500101', 'Kalem')"));
        VoucherLine ok;
        ok.stockCode = QStringLiteral("150.01.01");
        ok.quantity = 1;
        ok.price = -5; // no price on a request: never looked at
        VoucherLine line;
        line.stockCode = code;
        line.stockName = QStringLiteral("Kalem");
        line.quantity = requested;
        line.met = met;
        const std::vector<VoucherLine> lines{ok, line};
        // Passing VoucherKind::Request makes the check read requested and met counts instead of
        // quantity and price. The earlier test leaves the kind at its default.
        const auto problem = checkLines(books, lines, VoucherKind::Request);
        if (error.isEmpty()) {
            QVERIFY2(!problem, problem ? qPrintable(problem->message) : "");
        } else {
            QVERIFY(problem);
            // Zero-based index 1 is the second line, the data row's line. The first line passes
            // despite its negative price.
            QCOMPARE(problem->line, 1);
            QVERIFY2(problem->message.contains(error), qPrintable(problem->message));
        }
        // firstMetAboveRequested returns the zero-based index of the first line whose met count
        // exceeds its requested count, or nothing when there is none.
        const std::optional<int> above = firstMetAboveRequested(lines);
        QCOMPARE(above.has_value(), asked);
        if (asked) {
            QCOMPARE(*above, 1);
            // The question shows the line as number 2 (index 1 plus one), the card's name, and the
            // met (5) and requested (4) counts.
            QCOMPARE(metAboveRequestedQuestion(*above, line),
                     QStringLiteral("2. satırda (Kalem) karşılanan adet (5) istenenden (4) fazla.\nYine de kaydedilsin mi?"));
        }
    }

    // Lines of an entry or exit become request lines with the quantity both requested and met; lines
    // that would not be saved are left out, and no more than a voucher holds are taken.
    void copiedRequestLinesTakeTheQuantityTwice()
    {
        // kMaxVoucherLines + 5 lines are built so the cap can be seen. Codes cycle through
        // 150.01.01 to 150.01.03 with surrounding spaces. The quantity of line i is i + 1.
        std::vector<VoucherLine> moved;
        for (int i = 0; i < kMaxVoucherLines + 5; ++i) {
            VoucherLine line;
            line.stockCode = QStringLiteral(" 150.01.0%1 ").arg(i % 3 + 1);
            line.stockName = QStringLiteral("Kalem");
            line.unit = QStringLiteral("ADET");
            line.quantity = i + 1;
            line.price = 2.5;
            line.vatRate = 18;
            line.amount = 2.5 * (i + 1);
            moved.push_back(line);
        }
        // Unmarking the second line (quantity 2) shows that lines which would not be saved are
        // dropped before the cap is counted.
        moved[1].marked = false;
        const std::vector<VoucherLine> copied = copiedRequestLines(moved);
        // Even after one line is dropped, more than a voucher holds remain, so exactly
        // kMaxVoucherLines are copied.
        QCOMPARE(int(copied.size()), kMaxVoucherLines);
        // The surrounding spaces of the code are trimmed in the copy.
        QCOMPARE(copied[0].stockCode, QStringLiteral("150.01.01"));
        QCOMPARE(copied[0].unit, QStringLiteral("ADET"));
        QCOMPARE(copied[0].quantity, 1.0);
        QCOMPARE(copied[0].met, 1.0);
        QCOMPARE(copied[1].quantity, 3.0); // the unmarked line is not copied
        QCOMPARE(copied[1].met, 3.0);
        // Price, amount and VAT rate all become 0 on the request line, even though the source line
        // had 2.5, an amount and 18.
        QCOMPARE(copied[1].price, 0.0);
        QCOMPARE(copied[1].amount, 0.0);
        QCOMPARE(copied[1].vatRate, 0.0);
    }

    void stockSearch_data()
    {
        QTest::addColumn<StockSearchField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("name prefix, any case") << StockSearchField::Name << "kal" << QStringList{"01", "02"};
        QTest::newRow("dotted capital İ folds to i") << StockSearchField::Name << "İĞNE" << QStringList{"03"};
        QTest::newRow("dotless ı is not i") << StockSearchField::Name << "ıs" << QStringList{"04"};
        QTest::newRow("capital I is ı") << StockSearchField::Name << "IS" << QStringList{"04"};
        QTest::newRow("i is not ı") << StockSearchField::Name << "is" << QStringList{"05"};
        QTest::newRow("only from the start") << StockSearchField::Name << "kurşun" << QStringList{};
        QTest::newRow("% finds anywhere") << StockSearchField::Name << "%kurşun" << QStringList{"01"};
        // "%ç%" finds "Çay bardağı" (06) and "Cam çay ocağı" (07). Name order puts Cam before Çay,
        // so 07 comes first.
        QTest::newRow("Turkish order: c before ç") << StockSearchField::Name << "%ç%" << QStringList{"07", "06"};
        QTest::newRow("underscore is literal") << StockSearchField::Name << "a_b" << QStringList{"08"};
        // A quote in the text is matched as a character, so this text finds no card instead of
        // every card.
        QTest::newRow("quote is only text") << StockSearchField::Name << "x' OR '1'='1" << QStringList{};
        QTest::newRow("code prefix") << StockSearchField::Code << "0" << QStringList{"01", "02", "03", "04", "05", "06", "07", "08"};
        QTest::newRow("code exact") << StockSearchField::Code << "04" << QStringList{"04"};
        QTest::newRow("barcode equal") << StockSearchField::Barcode << "8690001" << QStringList{"01", "02"};
        QTest::newRow("barcode prefix") << StockSearchField::Barcode << "869" << QStringList{"01", "02", "03"};
        QTest::newRow("empty text: all") << StockSearchField::Name << "" << QStringList{"01", "02", "03", "04", "05", "06", "07", "08"};
    }
    void stockSearch()
    {
        QFETCH(StockSearchField, field);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        TestCompany company;
        Connection &books = company.books();
        const QList<QStringList> cards{{"01", "Kalem kurşun", "8690001"},
                                       {"02", "KALEM TÜKENMEZ", "86900012"},
                                       {"03", "iğne", "8691"},
                                       {"04", "Isıtıcı", ""},
                                       {"05", "iskele", ""},
                                       {"06", "Çay bardağı", ""},
                                       {"07", "Cam çay ocağı", ""},
                                       {"08", "a_b etiket", ""}};
        // An empty barcode in the table is stored as NULL, so cards 04 to 08 have no barcode to
        // match.
        for (const QStringList &c : cards)
            books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, BARKOD, MUHASEBEKODU) VALUES (?, ?, ?, '150')"),
                       {c[0], c[1], c[2].isEmpty() ? QVariant() : QVariant(c[2])});
        QStringList found;
        for (const StockSearchRow &row : StockSearch(books).find(field, text))
            found << row.code;
        QCOMPARE(found, codes);
    }

    // Depot 01 has lots of 10 at 2 and 20 at 3, plus a lot of 5 at 4 that is fully issued. An
    // entry proposes the latest price into the depot: 4. An exit of 15 takes 10 at 2 and 5 at 3,
    // giving (20 + 15) / 15 ≈ 2.333. An exit of 40 exceeds the 30 still available, so the latest
    // price 4 is proposed instead.
    void proposedPrice_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::newRow("entry: latest price into the depot") << VoucherKind::Entry << 15.0 << 4.0;
        QTest::newRow("exit covered by the lots") << VoucherKind::Exit << 15.0 << (10 * 2.0 + 5 * 3.0) / 15;
        QTest::newRow("exit beyond the lots: latest price") << VoucherKind::Exit << 40.0 << 4.0;
    }
    void proposedPrice()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(double, quantity);
        QFETCH(double, price);
        TestCompany company;
        Connection &books = company.books();
        const QString insert = QStringLiteral("INSERT INTO STOKHAREKET (FISNO, TARIH, STOKKODU, DURUM, GDEPO, ADET, FIYAT, E_CIKAN) "
                                              "VALUES ('1', ?, 'K', 'GIRIS', ?, ?, ?, ?)");
        books.exec(insert, {QDate(2026, 1, 1), QStringLiteral("01"), 10.0, 2.0, 0.0});
        books.exec(insert, {QDate(2026, 1, 2), QStringLiteral("01"), 20.0, 3.0, 0.0});
        books.exec(insert, {QDate(2026, 1, 3), QStringLiteral("01"), 5.0, 4.0, 5.0}); // used up, but the latest
        // This lot has the highest price and the latest date but is in depot 02, so it must not
        // affect a proposal for depot 01.
        books.exec(insert, {QDate(2026, 1, 9), QStringLiteral("02"), 5.0, 9.0, 0.0}); // another depot
        const std::optional<double> proposed = proposedLinePrice(books, kind, QStringLiteral("K"), QStringLiteral("01"), quantity);
        QVERIFY(proposed);
        QVERIFY(std::abs(*proposed - price) < 1e-9);
        // Proposing a price reads the lots without consuming them, so the total issued (E_CIKAN)
        // is still the 5 inserted.
        QCOMPARE(books.scalar(QStringLiteral("SELECT SUM(E_CIKAN) FROM STOKHAREKET")).toDouble(), 5.0); // nothing recorded
        // Depot 03 has no lines, so no price is proposed.
        QVERIFY(!proposedLinePrice(books, kind, QStringLiteral("K"), QStringLiteral("03"), quantity));
    }

    // A date outside the working year in either direction makes the caller ask before saving. With
    // no year set there is never a question.
    void workingYear_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("asks");
        QTest::newRow("inside") << "2026" << QDate(2026, 12, 31) << false;
        QTest::newRow("year before") << "2026" << QDate(2025, 12, 31) << true;
        QTest::newRow("year after") << "2026" << QDate(2027, 1, 1) << true;
        QTest::newRow("no year set") << "" << QDate(2020, 1, 1) << false;
    }
    void workingYear()
    {
        QFETCH(QString, year);
        QFETCH(QDate, date);
        QFETCH(bool, asks);
        TestCompany company;
        // An empty year in the data is stored as NULL, so workingYear reads a SIRKET row without a
        // year.
        company.books().exec(QStringLiteral("INSERT INTO SIRKET (YILI) VALUES (?)"), {year.isEmpty() ? QVariant() : QVariant(year)});
        const int read = stokdepo::workingYear(company.books());
        QCOMPARE(isOutsideWorkingYear(date, read), asks);
        if (asks)
            QVERIFY(outsideWorkingYearQuestion(date, read).contains(date.toString(QStringLiteral("dd.MM.yyyy"))));
    }

    // The data fits this rule: an entry leaves balance − saved + quantity, an exit leaves balance
    // + saved − quantity, and a result below zero warns. A corrected entry with balance 4, saved
    // 10 and new quantity 5 leaves −1 and warns. With 6 it leaves exactly 0 and does not. A new
    // entry does not warn even with a balance of −2.
    void belowZero_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("saved");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("below");
        QTest::newRow("new entry never") << VoucherKind::Entry << -2.0 << 0.0 << 3.0 << false;
        QTest::newRow("corrected entry lowered under what exits took") << VoucherKind::Entry << 4.0 << 10.0 << 5.0 << true;
        QTest::newRow("corrected entry lowered to exactly 0") << VoucherKind::Entry << 4.0 << 10.0 << 6.0 << false;
        QTest::newRow("exit within the balance") << VoucherKind::Exit << 5.0 << 0.0 << 5.0 << false;
        QTest::newRow("exit beyond the balance") << VoucherKind::Exit << 5.0 << 0.0 << 5.5 << true;
        QTest::newRow("corrected exit gets its own back") << VoucherKind::Exit << 0.0 << 4.0 << 4.0 << false;
    }
    void belowZero()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(double, balance);
        QFETCH(double, saved);
        QFETCH(double, quantity);
        QFETCH(bool, below);
        QCOMPARE(goesBelowZero(kind, balance, saved, quantity), below);
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestLineEntry)
#include "test_lineentry.moc"
