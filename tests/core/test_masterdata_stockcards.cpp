// Stock cards: the stock code made from the account code, the level columns, the checks of a save,
// copies, the protection of cards with movements, the opening transfer entry, the stock code change,
// the unit list and rights.

#include "core/auth/rights.h"
#include "core/auth/signedinuser.h"
#include "core/common/stockcode.h"
#include "core/masterdata/openingentry.h"
#include "core/masterdata/stockcards.h"
#include "core/masterdata/stockcodechange.h"
#include "core/masterdata/unitlist.h"
#include "core/settings/apppaths.h"
#include "support/refusals.h"
#include "support/testdatabases.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// Builds the user for a test; one flag sets all three rights (add, delete, edit), so clerk(false)
// gives a user who may do none of them.
tkullanici clerk(bool rights = true)
{
    tkullanici user;
    user.YetkiEkle = user.YetkiSil = user.YetkiDuzelt = rights;
    return user;
}

// Writes a bare STOK row straight into the books, without the store's checks, and returns its new
// ID. The account and sequence are stored as given, so tests can set up the existing cards that
// deriveCode and copyOf count from.
int addCard(Connection &books, const QString &code, const QString &account, const QString &sequence)
{
    return books.insertReturningId(QStringLiteral("INSERT INTO STOK (STOKKODU, MUHASEBEKODU, SIRA, STOKADI) VALUES (?, ?, ?, 'Kart')"),
                                   {code, account, sequence});
}

// Inserts one movement line for the card: by default an issue (CIKIS) of 1 unit at price 5 from
// depot 01, so the card counts as moved.
void addMovement(Connection &books, const QString &code, const char *state = "CIKIS")
{
    books.exec(QStringLiteral(
                   "INSERT INTO STOKHAREKET (FISNO, STOKKODU, DURUM, CDEPO, ADET, FIYAT, TARIH) VALUES ('0000001', ?, ?, '01', 1, 5, ?)"),
               {code, QString::fromLatin1(state), QDate(2024, 2, 1)});
}

// Reads the first column of a one-row query as an int, for COUNT and SUM checks.
int scalarInt(Connection &books, const QString &sql, const QVariantList &values = {}) { return books.scalar(sql, values).toInt(); }

// Runs the action and turns a Refusal into "field|message", so one string comparison checks both
// the field the refusal points at and its text. An empty field gives a leading "|". "done" means
// the action went through without refusal.
QString refusalOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Refusal &refused) {
        return refused.field() + QLatin1Char('|') + refused.message();
    }
    return QStringLiteral("done");
}

} // namespace

class TestMasterdataStockCards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The account code is split into a three-digit main account and two two-digit levels, with or
    // without dots. For example, "1500201100101" gives 150, 02 and 01, and the digits after the
    // second level are ignored. Missing levels come back empty.
    void accountCodeParts_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("main account only") << "150" << QStringList{"150", "", ""};
        QTest::newRow("plain digits") << "1500201100101" << QStringList{"150", "02", "01"};
        QTest::newRow("dotted levels") << "150.02.01" << QStringList{"150", "02", "01"};
        QTest::newRow("one level") << "25301" << QStringList{"253", "01", ""};
        QTest::newRow("empty") << "" << QStringList{"", "", ""};
    }
    void accountCodeParts()
    {
        QFETCH(QString, account);
        QFETCH(QStringList, parts);
        const AccountCodeParts got = stokdepo::accountCodeParts(account);
        QCOMPARE((QStringList{got.hesapKodu, got.dkodu1, got.dkodu2}), parts);
    }

    // Each row lists the sequences already under the account and the sequence expected next. The
    // next one is the highest existing sequence plus one, in two digits, not the last one
    // inserted: {"03","09","01"} gives "10". After "99" it carries over to "00", and with no cards
    // it starts at "01".
    void derivedStockCode_data()
    {
        QTest::addColumn<QStringList>("sequences"); // of the cards already under the account
        QTest::addColumn<QString>("sequence");
        QTest::newRow("first card") << QStringList{} << "01";
        QTest::newRow("second card") << QStringList{"01"} << "02";
        QTest::newRow("after 09") << QStringList{"03", "09", "01"} << "10";
        QTest::newRow("after 99 the carry rule") << QStringList{"99"} << "00";
    }
    // The card under account 150 with sequence 55 must not raise the count, so only cards whose
    // account equals the one asked for take part. The new stock code is the account's digits
    // followed by the sequence.
    void derivedStockCode()
    {
        QFETCH(QStringList, sequences);
        QFETCH(QString, sequence);
        TestCompany company;
        const QString account = QStringLiteral("1500201100101");
        for (const QString &s : sequences)
            addCard(company.books(), account + s, account, s);
        addCard(company.books(), QStringLiteral("X55"), QStringLiteral("150"), QStringLiteral("55")); // another account
        const tkullanici user = clerk();
        const DerivedStockCode code = StockCardStore(company.books(), user).deriveCode(account);
        QCOMPARE(code.sequence, sequence);
        QCOMPARE(code.stockCode, account + sequence);
    }

    // Stored as digits, shown dotted by level (account 3, level 1 and 2 two each, then the sequence).
    void stockCodeForms_data()
    {
        // The typed code is normalised to the stored form, and the stored form is then shown
        // dotted. Dots and spaces are dropped only when what is left is all digits. Otherwise, as
        // with "KRT-1", the text is kept as it is.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("account + sequence") << QStringLiteral("150.01.0118") << QStringLiteral("150010118")
                                            << QStringLiteral("150.01.01.18");
        QTest::newRow("digits") << QStringLiteral("150010118") << QStringLiteral("150010118") << QStringLiteral("150.01.01.18");
        QTest::newRow("long sequence") << QStringLiteral("253.02.05.0012") << QStringLiteral("25302050012")
                                       << QStringLiteral("253.02.05.00.12");
        // After the 3-2-2 level groups, the rest is shown in pairs and a lone last digit stands
        // alone: "1500101181" is shown as 150.01.01.18.1.
        QTest::newRow("odd digit last") << QStringLiteral("1500101181") << QStringLiteral("1500101181") << QStringLiteral("150.01.01.18.1");
        QTest::newRow("one level") << QStringLiteral("150.03") << QStringLiteral("15003") << QStringLiteral("150.03");
        QTest::newRow("main account only") << QStringLiteral("150") << QStringLiteral("150") << QStringLiteral("150");
        QTest::newRow("spaces") << QStringLiteral(" 150 01 01 18 ") << QStringLiteral("150010118") << QStringLiteral("150.01.01.18");
        QTest::newRow("not all digits") << QStringLiteral("KRT-1") << QStringLiteral("KRT-1") << QStringLiteral("KRT-1");
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void stockCodeForms()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(storedStockCode(typed), stored);
        QCOMPARE(dottedStockCode(stored), shown);
    }

    // This is the whole new-card path: newCard gives today's date, deriveCode gives the sequence
    // and code, and save then writes the row.
    void newCardIsSavedWithItsLevelColumns()
    {
        TestCompany company;
        const tkullanici user = clerk();
        StockCardStore store(company.books(), user);
        Record card = store.newCard();
        QCOMPARE(card.value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
        // A dotted account is accepted. Its digits "1500201" plus the first sequence "01" give the
        // stored code "150020101".
        const DerivedStockCode code = store.deriveCode(QStringLiteral("150.02.01"));
        card.insert({{"MUHASEBEKODU", "150.02.01"},
                     {"SIRA", code.sequence},
                     {"STOKKODU", code.stockCode},
                     {"STOKADI", QStringLiteral("A4 Fotokopi Kağıdı")},
                     {"BIRIM", "PAKET"},
                     {"KDVORAN", 20.0}});
        const int id = store.save(card, RecordMode::New);
        const Record saved = store.load(id);
        QCOMPARE(saved.value(QStringLiteral("STOKKODU")).toString(), QStringLiteral("150020101"));
        QVERIFY(store.isCodeTaken(QStringLiteral("150.02.01.01"))); // typed dotted, found as stored
        // The level columns are not set on the record. Save fills them by splitting MUHASEBEKODU,
        // the same way accountCodeParts does.
        QCOMPARE(saved.value(QStringLiteral("HESAPKODU")).toString(), QStringLiteral("150"));
        QCOMPARE(saved.value(QStringLiteral("DKODU1")).toString(), QStringLiteral("02"));
        QCOMPARE(saved.value(QStringLiteral("DKODU2")).toString(), QStringLiteral("01"));
        QCOMPARE(saved.value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
        QCOMPARE(saved.value(QStringLiteral("KDVORAN")).toDouble(), 20.0);
        // The saved card now counts under the account, so the next derived code moves on to
        // sequence 02.
        QCOMPARE(store.deriveCode(QStringLiteral("150.02.01")).stockCode, QStringLiteral("150020102"));
    }

    // A value of one space counts as empty. The refusal's field is the first missing one in the
    // fixed order account, code, name, whatever order the row lists them in. The messages are
    // joined with CRLF in that same order.
    void requiredFields_data()
    {
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("account code") << QStringList{"MUHASEBEKODU"} << "MUHASEBEKODU|- Sıra No Girin";
        QTest::newRow("stock code") << QStringList{"STOKKODU"} << "STOKKODU|-Stok Kodu Girin";
        QTest::newRow("name") << QStringList{"STOKADI"} << "STOKADI|-Stok Adını Girin";
        QTest::newRow("all three") << QStringList{"STOKADI", "MUHASEBEKODU", "STOKKODU"}
                                   << "MUHASEBEKODU|- Sıra No Girin\r\n-Stok Kodu Girin\r\n-Stok Adını Girin";
        QTest::newRow("code and name") << QStringList{"STOKKODU", "STOKADI"} << "STOKKODU|-Stok Kodu Girin\r\n-Stok Adını Girin";
    }
    void requiredFields()
    {
        QFETCH(QStringList, empty);
        QFETCH(QString, refusal);
        TestCompany company;
        const tkullanici user = clerk();
        StockCardStore store(company.books(), user);
        Record card{{"MUHASEBEKODU", "150"}, {"STOKKODU", "15001"}, {"STOKADI", "Kalem"}};
        for (const QString &column : empty)
            card.insert(column, QStringLiteral(" "));
        // A refused save must leave the table untouched.
        QCOMPARE(refusalOf([&] { store.save(card, RecordMode::New); }), refusal);
        QCOMPARE(scalarInt(company.books(), QStringLiteral("SELECT COUNT(*) FROM STOK")), 0);
    }

    void stockCodeTaken()
    {
        TestCompany company;
        const tkullanici user = clerk();
        StockCardStore store(company.books(), user);
        const int first = addCard(company.books(), QStringLiteral("15001"), QStringLiteral("150"), QStringLiteral("01"));
        const int second = addCard(company.books(), QStringLiteral("15002"), QStringLiteral("150"), QStringLiteral("02"));
        QVERIFY(store.isCodeTaken(QStringLiteral("15001")));
        // Passing the card's own ID leaves that card out of the check, so an edit that keeps its
        // own code is not refused.
        QVERIFY(!store.isCodeTaken(QStringLiteral("15001"), first));
        const QString taken = QStringLiteral("STOKKODU|İşlem Onaylanmadı Nedeni :\r\nKodu Kullanılmış!\r\nYeni Kodu girin!");
        // Both a new card and an edit of another card that take an existing code are refused, with
        // the same message pointing at STOKKODU.
        QCOMPARE(refusalOf([&] {
                     store.save({{"MUHASEBEKODU", "150"}, {"STOKKODU", "15001"}, {"STOKADI", "x"}}, RecordMode::New);
                 }),
                 taken);
        Record edited = store.load(second);
        edited.insert(QStringLiteral("STOKKODU"), QStringLiteral("15001"));
        QCOMPARE(refusalOf([&] { store.save(edited, RecordMode::Edit, second); }), taken);
        // The text shown when the code field is left with a taken code is a separate message from
        // the one a refused save gives.
        QCOMPARE(StockCardStore::codeTakenOnLeaveMessage(),
                 QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nS.Kodu Kullanılmış!\r\nYeni Kodu girin!"));
    }

    // A card with movements keeps its stored code whatever is typed; one without takes the new code
    // and its extra attributes follow it.
    void editKeepsTheCodeOfACardWithMovements_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("code");
        QTest::newRow("with movements") << true << "15001";
        QTest::newRow("without") << false << "15009";
    }
    // The card has an extra-attribute row (STOKALT) under its code. The last check shows that this
    // row follows the code only when the code is actually changed.
    void editKeepsTheCodeOfACardWithMovements()
    {
        QFETCH(bool, moved);
        QFETCH(QString, code);
        TestCompany company;
        Connection &books = company.books();
        const tkullanici user = clerk();
        StockCardStore store(books, user);
        const int id = addCard(books, QStringLiteral("15001"), QStringLiteral("150"), QStringLiteral("01"));
        books.exec(QStringLiteral("INSERT INTO STOKALT (STOKKODU, MARKASI) VALUES ('15001', 'Marka')"));
        if (moved)
            addMovement(books, QStringLiteral("15001"));
        // beginEdit reports whether the card has movements. The save below then keeps the stored
        // code for a moved card, even though STOKKODU was changed on the record, while other
        // fields such as the name are still saved.
        QCOMPARE(store.beginEdit(QStringLiteral("15001")), moved);
        Record card = store.load(id);
        card.insert(QStringLiteral("STOKKODU"), QStringLiteral("15009"));
        card.insert(QStringLiteral("STOKADI"), QStringLiteral("Yeni Ad"));
        store.save(card, RecordMode::Edit, id);
        QCOMPARE(store.load(id).value(QStringLiteral("STOKKODU")).toString(), code);
        QCOMPARE(store.load(id).value(QStringLiteral("STOKADI")).toString(), QStringLiteral("Yeni Ad"));
        QCOMPARE(books.scalar(QStringLiteral("SELECT STOKKODU FROM STOKALT")).toString(), code);
    }

    // The source card has every column filled, and a second card under the same account has
    // sequence 02. The copy's new sequence and code come from both cards.
    void copyKeepsTheCardButNameAndBarcode()
    {
        TestCompany company;
        Connection &books = company.books();
        books.exec(QStringLiteral("INSERT INTO M_HESAP (KODU, ACIKLAMA, KEBIR) VALUES ('150.01', 'Kırtasiye', '150')"));
        books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, TARIH, KULLANICI, MUHASEBEKODU, AFIYAT, SFIYAT, KDVORAN, "
                                  "BIRIM, TIPI, GRUP, SIRA, BARKOD, SICILNO) VALUES ('150.0101', 'Kalem', ?, 'ab', '150.01', 2.5, "
                                  "3.5, 18, 'KUTU', 'T', 'G', '01', '869000', 'S-1')"),
                   {QDate(2024, 1, 5)});
        const int original = addCard(books, QStringLiteral("150.0102"), QStringLiteral("150.01"), QStringLiteral("02"));
        const tkullanici user = clerk();
        StockCardStore store(books, user);
        const int id = books.scalar(QStringLiteral("SELECT ID FROM STOK WHERE STOKKODU = '150.0101'")).toInt();
        const Record copy = store.copyOf(store.load(id));
        // Sequences 01 and 02 already exist under 150.01, so the copy gets 03. The code is the
        // account's digits "15001" plus "03", whatever the source card's own code looked like.
        QCOMPARE(copy.value(QStringLiteral("SIRA")).toString(), QStringLiteral("03"));
        QCOMPARE(copy.value(QStringLiteral("STOKKODU")).toString(), QStringLiteral("1500103"));
        QCOMPARE(copy.value(QStringLiteral("STOKADI")).toString(), QString());
        QCOMPARE(copy.value(QStringLiteral("BARKOD")).toString(), QString());
        // The account name is not a STOK column. It is looked up from M_HESAP by the copy's
        // account code.
        QCOMPARE(copy.value(QStringLiteral("HESAPADI")).toString(), QStringLiteral("Kırtasiye"));
        for (const char *kept : {"MUHASEBEKODU", "BIRIM", "TIPI", "GRUP", "SICILNO", "KULLANICI"})
            QCOMPARE(copy.value(QString::fromLatin1(kept)).toString(), store.load(id).value(QString::fromLatin1(kept)).toString());
        QCOMPARE(copy.value(QStringLiteral("KDVORAN")).toDouble(), 18.0);
        QCOMPARE(copy.value(QStringLiteral("AFIYAT")).toDouble(), 2.5);
        QCOMPARE(copy.value(QStringLiteral("SFIYAT")).toDouble(), 3.5);
        QCOMPARE(copy.value(QStringLiteral("TARIH")).toDate(), QDate(2024, 1, 5));
        // The copy has no ID, so saving it makes a new row and does not overwrite the source card.
        QVERIFY(!copy.contains(QStringLiteral("ID")));
        Record noAccount = store.load(original);
        noAccount.insert(QStringLiteral("MUHASEBEKODU"), QString());
        // Without an account no sequence can be derived, so the copy is refused on MUHASEBEKODU
        // with an empty message.
        QCOMPARE(refusalOf([&] { store.copyOf(noAccount); }), QStringLiteral("MUHASEBEKODU|"));
    }

    // Any movement line refuses the deletion, an opening entry too; without it the card goes, and its
    // extra attributes with it.
    void deletionNeedsACardWithoutMovements()
    {
        // The only movement line here is the opening entry. The refusal shows that an opening
        // entry counts as a movement for deletion.
        TestCompany company;
        Connection &books = company.books();
        const tkullanici user = clerk();
        StockCardStore store(books, user);
        OpeningEntries entries(books, user);
        const int id = addCard(books, QStringLiteral("15001"), QStringLiteral("150"), QStringLiteral("01"));
        books.exec(QStringLiteral("INSERT INTO STOKALT (STOKKODU) VALUES ('15001')"));
        OpeningEntry entry = entries.start(QStringLiteral("15001"), QStringLiteral("ADET"), 20);
        entry.depot = QStringLiteral("01");
        entries.save(entry);
        QCOMPARE(refusalOf([&] { store.remove(id); }), QStringLiteral("|Stok Hareket Görmüş Önce hareketlerini silin"));
        QVERIFY(!store.load(id).isEmpty());
        entries.remove(QStringLiteral("15001"));
        store.remove(id);
        QVERIFY(store.load(id).isEmpty());
        // Removing the card also removes its STOKALT row.
        QCOMPARE(scalarInt(books, QStringLiteral("SELECT COUNT(*) FROM STOKALT")), 0);
    }

    // The unit and VAT rate are passed to start, the way a card supplies them. The checks below
    // show that the third argument is used as a rate in percent.
    void openingEntry()
    {
        TestCompany company;
        Connection &books = company.books();
        const tkullanici user = clerk();
        OpeningEntries entries(books, user);
        addCard(books, QStringLiteral("15001"), QStringLiteral("150"), QStringLiteral("01"));
        QVERIFY(!entries.find(QStringLiteral("15001")));

        OpeningEntry entry = entries.start(QStringLiteral("15001"), QStringLiteral("ADET"), 18);
        QVERIFY(entry.isNew());
        QCOMPARE(entry.date, QDate::currentDate());
        // A new entry starts at quantity 1 with today's date. The depot is left empty, and save
        // refuses while it stays so.
        QCOMPARE(entry.quantity, 1.0);
        entry.depot = QStringLiteral("01");
        entry.quantity = 4;
        entry.price = 12.5;
        entries.save(entry);
        QVERIFY(!entry.isNew());
        // The amount is quantity times price: 4 × 12.5 = 50. The VAT amount is the amount times
        // the rate: 50 × 18 / 100 = 9. Save fills both into the entry, and also its ID, so isNew
        // turns false.
        QCOMPARE(entry.amount, 50.0);
        QCOMPARE(entry.vatAmount, 9.0);

        QSqlQuery row = books.exec(QStringLiteral("SELECT FISNO, CKODU, AYIR, ISLEM, DURUM, E_CIKAN, GDEPO, ADET, FIYAT, TUTAR, "
                                                  "KDVTUTAR, KDVORAN, BIRIM, STOKKODU, CDEPO FROM STOKHAREKET"));
        QVERIFY(row.next());
        QStringList seen;
        // The 15 values are compared as text, in the column order of the query above. The entry is
        // an incoming line into GDEPO with nothing issued yet (E_CIKAN 0), and CDEPO reads as
        // empty.
        for (int i = 0; i < 15; ++i)
            seen << row.value(i).toString();
        QCOMPARE(
            seen,
            (QStringList{"DEVIR", "DEVIR", "DFISI", "DEVIR GIRIS", "GIRIS", "0", "01", "4", "12.5", "50", "9", "18", "ADET", "15001", ""}));
        // Exactly one line is written.
        QVERIFY(!row.next());

        // A second "new" edits the one entry and takes unit and VAT rate from the card again.
        OpeningEntry again = entries.start(QStringLiteral("15001"), QStringLiteral("KUTU"), 8);
        // start finds the existing entry instead of making a new one, so the stored quantity 4
        // comes back. The VAT amount is worked again from the stored amount 50 at the new rate 8:
        // 50 × 8 / 100 = 4.
        QCOMPARE(again.id, entry.id);
        QCOMPARE(again.quantity, 4.0);
        QCOMPARE(again.unit, QStringLiteral("KUTU"));
        QCOMPARE(again.vatAmount, 4.0);
        again.quantity = 0;
        // A zero quantity is refused on ADET with an empty message. The depot is checked only
        // after that.
        QCOMPARE(refusalOf([&] { entries.save(again); }), QStringLiteral("ADET|"));
        again.quantity = 2;
        again.depot.clear();
        QCOMPARE(refusalOf([&] { entries.save(again); }), QStringLiteral("GDEPO|Depo Seçin"));
        again.depot = QStringLiteral("02");
        // The save updates the same line, so there is still one row. Its amount is 2 × 12.5 = 25,
        // and its unit is the one given to the second start.
        entries.save(again);
        QCOMPARE(scalarInt(books, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")), 1);
        QCOMPARE(books.scalar(QStringLiteral("SELECT TUTAR FROM STOKHAREKET")).toDouble(), 25.0);
        QCOMPARE(books.scalar(QStringLiteral("SELECT BIRIM FROM STOKHAREKET")).toString(), QStringLiteral("KUTU"));

        // remove takes the card code, not the entry ID, and deletes the card's opening line.
        entries.remove(QStringLiteral("15001"));
        QCOMPARE(scalarInt(books, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET")), 0);
    }

    // Several opening lines (a new working year brought the card's lots over) are listed in order
    // and cannot be made, changed or deleted one by one on the card.
    void severalOpeningLinesAreReadOnly()
    {
        TestCompany company;
        Connection &books = company.books();
        const tkullanici user = clerk();
        OpeningEntries entries(books, user);
        addCard(books, QStringLiteral("15001"), QStringLiteral("150"), QStringLiteral("01"));
        // Three opening lines are written straight into STOKHAREKET, since start refuses to make
        // more than one. They are two lots in depot 01 and one in depot 02.
        for (const char *values : {"'01', 10, 2", "'01', 5, 3", "'02', 4, 3"})
            books.exec(QStringLiteral("INSERT INTO STOKHAREKET (FISNO, DURUM, ISLEM, CKODU, AYIR, STOKKODU, TARIH, GDEPO, ADET, FIYAT) "
                                      "VALUES ('DEVIR', 'GIRIS', 'DEVIR GIRIS', 'DEVIR', 'DFISI', '15001', ?, %1)")
                           .arg(QLatin1String(values)),
                       {QDate(2027, 1, 1)});
        // findAll returns the lines in the order they were inserted, as the checks on the second
        // and third lines show.
        const std::vector<OpeningEntry> all = entries.findAll(QStringLiteral("15001"));
        QCOMPARE(int(all.size()), 3);
        QCOMPARE(all[1].quantity, 5.0);
        QCOMPARE(all[2].depot, QStringLiteral("02"));
        const QString refused = QStringLiteral("|") + OpeningEntries::severalLinesMessage();
        // start, save and remove all refuse with the same message and an empty field once a card
        // has more than one opening line.
        QCOMPARE(refusalOf([&] { entries.start(QStringLiteral("15001"), QStringLiteral("ADET"), 18); }), refused);
        OpeningEntry first = all.front();
        first.quantity = 1;
        QCOMPARE(refusalOf([&] { entries.save(first); }), refused);
        QCOMPARE(refusalOf([&] { entries.remove(QStringLiteral("15001")); }), refused);
        // 10 + 5 + 4 = 19 shows that no refused call changed or deleted a line.
        QCOMPARE(scalarInt(books, QStringLiteral("SELECT SUM(ADET) FROM STOKHAREKET")), 19);
    }

    // The entry is a lot: an issue of the card is costed from it.
    void openingEntryCostsTheCardsIssues()
    {
        // The issue of 1 unit at price 5 is written before the opening entry exists.
        TestCompany company;
        Connection &books = company.books();
        const tkullanici user = clerk();
        OpeningEntries entries(books, user);
        addCard(books, QStringLiteral("15001"), QStringLiteral("150"), QStringLiteral("01"));
        addMovement(books, QStringLiteral("15001"));
        // The entry's date is set so that it comes before the issue line that addMovement writes.
        OpeningEntry entry = entries.start(QStringLiteral("15001"), QStringLiteral("ADET"), 0);
        entry.depot = QStringLiteral("01");
        entry.date = QDate(2024, 1, 1);
        entry.quantity = 3;
        entry.price = 7;
        entries.save(entry);
        // Saving the lot reprices the earlier issue at the lot's price of 7, and records 1 unit as
        // issued from the lot in E_CIKAN.
        QCOMPARE(books.scalar(QStringLiteral("SELECT FIYAT FROM STOKHAREKET WHERE DURUM = 'CIKIS'")).toDouble(), 7.0);
        QCOMPARE(books.scalar(QStringLiteral("SELECT E_CIKAN FROM STOKHAREKET WHERE DURUM = 'GIRIS'")).toDouble(), 1.0);
    }

    // 15001 gets an opening entry, an issue line, a request line (ISTEKHAREKET) and an STOKALT
    // row. 15002 has nothing, and 15003 has only an opening entry. This shows which tables the
    // change carries over to the new code.
    void codeChange()
    {
        TestCompany company;
        Connection &books = company.books();
        const tkullanici user = clerk();
        StockCardStore cards(books, user);
        OpeningEntries entries(books, user);
        StockCodeChange change(books, user);
        const int old = addCard(books, QStringLiteral("15001"), QStringLiteral("150"), QStringLiteral("01"));
        addCard(books, QStringLiteral("15002"), QStringLiteral("150"), QStringLiteral("02"));
        addCard(books, QStringLiteral("15003"), QStringLiteral("150"), QStringLiteral("03"));
        OpeningEntry entry = entries.start(QStringLiteral("15001"), QStringLiteral("ADET"), 0);
        entry.depot = QStringLiteral("01");
        entries.save(entry);
        addMovement(books, QStringLiteral("15001"));
        books.exec(QStringLiteral("INSERT INTO ISTEKHAREKET (FISNO, STOKKODU) VALUES ('1', '15001')"));
        books.exec(QStringLiteral("INSERT INTO STOKALT (STOKKODU) VALUES ('15001')"));
        OpeningEntry target = entries.start(QStringLiteral("15003"), QStringLiteral("ADET"), 0);
        target.depot = QStringLiteral("01");
        entries.save(target);

        // An empty source, an empty target, or a target that is not a card (NOPE) all give the
        // same refusal.
        QCOMPARE(refusalOf([&] { change.moveMovements(QStringLiteral("15001"), QString()); }),
                 QStringLiteral("|İki KOD seçili olmalıdır."));
        QCOMPARE(refusalOf([&] { change.moveMovements(QString(), QStringLiteral("15002")); }),
                 QStringLiteral("|İki KOD seçili olmalıdır."));
        QCOMPARE(refusalOf([&] { change.moveMovements(QStringLiteral("15001"), QStringLiteral("NOPE")); }),
                 QStringLiteral("|İki KOD seçili olmalıdır."));
        // A target with only an opening entry has movements.
        QCOMPARE(refusalOf([&] { change.moveMovements(QStringLiteral("15001"), QStringLiteral("15003")); }),
                 QStringLiteral("|150.03 karta ait hareketler var."));
        // The refused move left both lines (the opening entry and the issue) on the source.
        QCOMPARE(scalarInt(books, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE STOKKODU = '15001'")), 2);

        // The call returns the number of movement lines moved, here 2.
        QCOMPARE(change.moveMovements(QStringLiteral("15001"), QStringLiteral("15002")), 2);
        QCOMPARE(scalarInt(books, QStringLiteral("SELECT COUNT(*) FROM STOKHAREKET WHERE STOKKODU = '15002'")), 2);
        QVERIFY(entries.find(QStringLiteral("15002")));
        // No CIKISLOT rows are left under the old code.
        QCOMPARE(scalarInt(books, QStringLiteral("SELECT COUNT(*) FROM CIKISLOT WHERE STOKKODU = '15001'")), 0);
        // Request lines and extra attributes stay under the old code. Only movement lines and lot
        // rows move.
        QCOMPARE(books.scalar(QStringLiteral("SELECT STOKKODU FROM ISTEKHAREKET")).toString(), QStringLiteral("15001"));
        QCOMPARE(books.scalar(QStringLiteral("SELECT STOKKODU FROM STOKALT")).toString(), QStringLiteral("15001"));
        cards.remove(old); // the old card has no movements left
        QVERIFY(cards.load(old).isEmpty());
    }

    // Every call below is made by a user with none of the three rights, and each one must be
    // refused before it touches the data.
    void rightsAreCheckedInCore()
    {
        TestCompany company;
        Connection &books = company.books();
        const int id = addCard(books, QStringLiteral("15001"), QStringLiteral("150"), QStringLiteral("01"));
        addCard(books, QStringLiteral("15002"), QStringLiteral("150"), QStringLiteral("02"));
        const tkullanici none = clerk(false);
        StockCardStore cards(books, none);
        OpeningEntries entries(books, none);
        QVERIFY(refusedForMissingRight([&] { cards.newCard(); }));
        QVERIFY(refusedForMissingRight([&] { cards.copyOf(cards.load(id)); }));
        QVERIFY(refusedForMissingRight([&] { cards.beginEdit(QStringLiteral("15001")); }));
        QVERIFY(refusedForMissingRight([&] { cards.save(cards.load(id), RecordMode::Edit, id); }));
        QVERIFY(refusedForMissingRight([&] { cards.remove(id); }));
        QVERIFY(refusedForMissingRight([&] { entries.start(QStringLiteral("15001"), QString(), 0); }));
        QVERIFY(refusedForMissingRight([&] { entries.remove(QStringLiteral("15001")); }));
        QVERIFY(
            refusedForMissingRight([&] { StockCodeChange(books, none).moveMovements(QStringLiteral("15001"), QStringLiteral("15002")); }));
        // Neither the remove nor the code change went through, so both cards are still there.
        QCOMPARE(scalarInt(books, QStringLiteral("SELECT COUNT(*) FROM STOK")), 2);
    }

    // readUnitList reads BIRIM.TXT from the program folder, so the test points that folder at a
    // temporary directory.
    void unitList()
    {
        QTemporaryDir folder;
        AppPaths::setProgramFolder(folder.path());
        // When the file is missing, the list is empty and the file is created.
        QCOMPARE(readUnitList(), QStringList{});
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("BIRIM.TXT"))));
        QFile file(folder.filePath(QStringLiteral("BIRIM.TXT")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // CRLF and bare LF both end a line. Blank lines are dropped and the rest are trimmed, so "
        // ÇİFT " comes back as "ÇİFT". The text is written as UTF-8, and the letters must come
        // back unchanged.
        file.write(QStringLiteral("ADET\r\n\r\n ÇİFT \nKG\n").toUtf8());
        file.close();
        QCOMPARE(readUnitList(), (QStringList{"ADET", "ÇİFT", "KG"}));
        // The program folder is set back, so later tests do not look in the temporary directory,
        // which QTemporaryDir deletes when it goes out of scope.
        AppPaths::setProgramFolder(QString());
    }
};

// The project's test-main macro runs this class's test slots.
STOKDEPO_ENGINE_TEST_MAIN(TestMasterdataStockCards)
#include "test_masterdata_stockcards.moc"
