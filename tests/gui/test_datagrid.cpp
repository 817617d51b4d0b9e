// The data grid: Turkish-aware filter row, filter text, footer summaries, incremental search,
// layout saved and restored, export of the rows the user sees to .xlsx (read back from the file).

#include "core/settings/apppaths.h"
#include "dialogsfixture.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridexport.h"
#include "gui/widgets/gridparts.h"
#include "gui/widgets/scripteddialogs.h"
#include "guitest.h"

#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// One seeded stock card: its code, its name in UTF-8, its last price and its date, inserted into
// STOK by init.
struct Card {
    const char *code;
    const char *name;
    double price;
    QDate date;
};

// Seven cards chosen around Turkish letters (I/ı, İ/i, Ç, ğ), a leap day and a date in the
// previous year. Their prices sum to 1,600.90, and the four A cards sum to 1,247.25.
const Card kCards[] = {
    {"A01", "IŞIK bandı", 1234.5, QDate(2016, 3, 1)}, {"A02", "ışıldak", 10.25, QDate(2016, 3, 15)},
    {"A03", "İğne", 2.0, QDate(2016, 2, 29)},         {"A04", "iğne ucu", 0.5, QDate(2016, 4, 1)},
    {"B01", "Çanta", 250.0, QDate(2016, 3, 1)},       {"B02", "Kağıt A4", 99.9, QDate(2015, 12, 31)},
    {"B03", "kalem", 3.75, QDate(2016, 1, 10)},
};

// The designed columns, in display order. STOKADI and TARIH carry no caption here, yet the filter
// text shows them as "Stok Adı" and "Tarih", so the grid takes those captions from elsewhere.
// SFIYAT uses the money format, which shows 1234.5 as "1.234,50".
QList<GridColumn> design()
{
    return {{QStringLiteral("STOKKODU"), QStringLiteral("STOK KODU"), GridFormat::Auto, 0},
            {QStringLiteral("STOKADI"), QString(), GridFormat::Auto, 0},
            {QStringLiteral("SFIYAT"), QStringLiteral("SON FİYAT"), GridFormat::Money, 0},
            {QStringLiteral("TARIH"), QString(), GridFormat::Auto, 0}};
}

// ID and BIRIM are selected but not designed, so they are in the result without being visible
// columns. ORDER BY STOKKODU gives the unsorted row order, A01 to B03.
const QString kStatement = QStringLiteral("SELECT ID, STOKKODU, STOKADI, SFIYAT, TARIH, BIRIM FROM STOK ORDER BY STOKKODU");

// The stock codes of the rows the user sees, in display order.
QStringList codes(const DataGrid &grid)
{
    QStringList shown;
    for (int row : grid.rowsUserSees())
        shown << grid.value(row, QStringLiteral("STOKKODU")).toString();
    return shown;
}

// Extracts one member of the .xlsx archive with the external unzip tool, whose -p mode writes it
// to standard output. A timeout after 30 s, a nonzero exit (no such member, or not a zip) and a
// missing tool all give an empty string.
QString unzipped(const QString &xlsx, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return QString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

class TestDataGrid : public DialogsFixture {
    Q_OBJECT

    std::unique_ptr<TestCompany> m_company;
    // The working folder for each test; layouts and exports are written there through AppPaths.
    std::unique_ptr<QTemporaryDir> m_work;

    // The columns are set before the query runs.
    void loadCards(DataGrid &grid)
    {
        grid.setColumns(design());
        grid.setQuery(m_company->books(), kStatement);
    }

    // 2,500 cards instead of the seven: C0001..C2500, card i costs i / 4 and every seventh is a
    // "Vida", the others "Somun".
    void insertManyCards()
    {
        Connection &books = m_company->books();
        // Removes the seven seeded cards and inserts the new ones in one transaction. "C%1" with
        // width 4 and '0' fill turns 7 into "C0007", and 7 / 4.0 gives that card a price of 1.75.
        books.exec(QStringLiteral("DELETE FROM STOK"));
        books.begin();
        for (int i = 1; i <= 2500; ++i)
            books.exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, SFIYAT) VALUES (?, ?, ?)"),
                       {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')),
                        (i % 7 == 0 ? QStringLiteral("Vida %1") : QStringLiteral("Somun %1")).arg(i), i / 4.0});
        books.commit();
    }

private Q_SLOTS:
    // Every test gets a new company database holding the seven cards, and a new temporary folder
    // as its working folder.
    void init()
    {
        DialogsFixture::init();
        m_company = std::make_unique<TestCompany>();
        for (const Card &card : kCards)
            m_company->books().exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, SFIYAT, TARIH) VALUES (?, ?, ?, ?)"),
                                    {QString::fromLatin1(card.code), QString::fromUtf8(card.name), card.price, card.date});
        m_work = std::make_unique<QTemporaryDir>();
        AppPaths::setWorkingFolder(m_work->path());
    }
    void cleanup()
    {
        // The working folder is reset before the company is released.
        AppPaths::setWorkingFolder(QString());
        m_company.reset();
        DialogsFixture::cleanup();
    }

    void showsTheDesignedColumnsFormatted()
    {
        DataGrid grid;
        loadCards(grid);
        QCOMPARE(grid.visibleFields(), (QStringList{"STOKKODU", "STOKADI", "SFIYAT", "TARIH"}));
        QCOMPARE(grid.caption(QStringLiteral("SFIYAT")), QStringLiteral("SON FİYAT"));
        // All seven result rows are counted.
        QCOMPARE(grid.totalRowCount(), 7);
        const int price = grid.table()->fieldIndex(QStringLiteral("SFIYAT"));
        const int date = grid.table()->fieldIndex(QStringLiteral("TARIH"));
        // Row 0 is A01. Its price shows with a dot for thousands and a comma for decimals, and its
        // date as dd.MM.yyyy, while value() still returns the QDate.
        QCOMPARE(grid.table()->displayText(0, price), QStringLiteral("1.234,50"));
        QCOMPARE(grid.table()->displayText(0, date), QStringLiteral("01.03.2016"));
        QCOMPARE(grid.value(0, QStringLiteral("TARIH")).toDate(), QDate(2016, 3, 1));
        // The filter header holds one line edit per field index; an empty cell shows this prompt.
        QLineEdit *cell = grid.filterHeader()->cell(grid.table()->fieldIndex(QStringLiteral("STOKADI")));
        QVERIFY(cell);
        QCOMPARE(cell->placeholderText(), QStringLiteral("Arama işlemi için tıklayınız."));
    }

    // The typed text decides the operator. Plain text becomes a prefix match shown as "benzer
    // 'x%'", and a leading % matches anywhere. >, >=, <> or a bare value compares numbers and
    // dates by value. Text values are quoted in the filter text; numbers and dates are not.
    void filterRow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("filterText");
        QTest::newRow("ı finds IŞIK and ışıldak") << "STOKADI"
                                                  << "ı" << QStringList{"A01", "A02"} << "Stok Adı benzer 'ı%'";
        QTest::newRow("I is ı, not i") << "STOKADI"
                                       << "I" << QStringList{"A01", "A02"} << "Stok Adı benzer 'I%'";
        QTest::newRow("i finds İğne") << "STOKADI"
                                      << "i" << QStringList{"A03", "A04"} << "Stok Adı benzer 'i%'";
        QTest::newRow("İ finds iğne") << "STOKADI"
                                      << "İĞNE" << QStringList{"A03", "A04"} << "Stok Adı benzer 'İĞNE%'";
        QTest::newRow("anywhere") << "STOKADI"
                                  << "%şık%" << QStringList{"A01"} << "Stok Adı benzer '%şık%'";
        QTest::newRow("ç") << "STOKADI"
                           << "ç" << QStringList{"B01"} << "Stok Adı benzer 'ç%'";
        // The comma is the decimal separator. ">99,9" excludes 99.9 itself and keeps 1234.5 and
        // 250.
        QTest::newRow("price above") << "SFIYAT"
                                     << ">99,9" << QStringList{"A01", "B01"} << "SON FİYAT > 99,9";
        QTest::newRow("price equal") << "SFIYAT"
                                     << "2" << QStringList{"A03"} << "SON FİYAT = 2";
        // "1.3.2016" is read as 1 March and written back padded, as 01.03.2016; A01 and B01 carry
        // that date.
        QTest::newRow("date") << "TARIH"
                              << "1.3.2016" << QStringList{"A01", "B01"} << "Tarih = 01.03.2016";
        // From the leap day on, A03 (29 February) and every March and April card remain; B02
        // (2015) and B03 (January) drop out.
        QTest::newRow("leap day and after") << "TARIH"
                                            << ">=29.02.2016" << QStringList{"A01", "A02", "A03", "A04", "B01"} << "Tarih >= 29.02.2016";
        // "<>a01" excludes A01, so the comparison ignores case, while the filter text keeps the
        // 'a01' as typed.
        QTest::newRow("code not equal") << "STOKKODU"
                                        << "<>a01" << QStringList{"A02", "A03", "A04", "B01", "B02", "B03"} << "STOK KODU <> 'a01'";
        QTest::newRow("nothing matches") << "STOKADI"
                                         << "zzz" << QStringList() << "Stok Adı benzer 'zzz%'";
        // An empty cell removes the filter: all seven rows return, and the empty filter text hides
        // the filter box.
        QTest::newRow("cleared") << "STOKADI"
                                 << "" << QStringList{"A01", "A02", "A03", "A04", "B01", "B02", "B03"} << "";
    }
    void filterRow()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, filterText);
        DataGrid grid;
        loadCards(grid);
        grid.show();
        QLineEdit *cell = grid.filterHeader()->cell(grid.table()->fieldIndex(field));
        // typeText sends real key events into the cell, so the cell's own key handling is what
        // applies the filter.
        cell->setFocus();
        typeText(cell, typed); // as typed, Turkish letters included
        // Nothing is typed in the empty case, so the cell is cleared through the API instead.
        if (typed.isEmpty())
            grid.setFilterRowText(field, QString());
        QCOMPARE(codes(grid), shown);
        QCOMPARE(grid.filterText(), filterText);
        // The FilterText label repeats the filter text, and its FilterBox is visible only while a
        // filter is set.
        auto *box = grid.findChild<QLabel *>(QStringLiteral("FilterText"));
        QCOMPARE(box->text(), filterText);
        QCOMPARE(grid.findChild<QWidget *>(QStringLiteral("FilterBox"))->isVisible(), !filterText.isEmpty());
    }

    void conditionsFromCodeCombineWithTheFilterRow()
    {
        DataGrid grid;
        loadCards(grid);
        // A condition added from code carries an operator, a value and the text shown for it. Here
        // March 2016 keeps A01 and B01 (1 March) and A02 (15 March).
        grid.addCondition({QStringLiteral("TARIH"), FilterOp::GreaterOrEqual, QDate(2016, 3, 1), QStringLiteral("01.03.2016")});
        grid.addCondition({QStringLiteral("TARIH"), FilterOp::LessOrEqual, QDate(2016, 3, 31), QStringLiteral("31.03.2016")});
        QCOMPARE(codes(grid), (QStringList{"A01", "A02", "B01"}));
        // The filter row applies on top of the conditions, so the "a" prefix leaves A01 and A02.
        // The filter text lists the conditions first, then the filter row, joined by " ve ".
        grid.setFilterRowText(QStringLiteral("STOKKODU"), QStringLiteral("a"));
        QCOMPARE(codes(grid), (QStringList{"A01", "A02"}));
        QCOMPARE(grid.filterText(), QStringLiteral("Tarih >= 01.03.2016 ve Tarih <= 31.03.2016 ve STOK KODU benzer 'a%'"));

        // clearConditions also empties the filter row cells, so all seven rows return.
        grid.clearConditions();
        QCOMPARE(grid.rowsUserSees().size(), 7);
        QCOMPARE(grid.filterHeader()->cell(grid.table()->fieldIndex(QStringLiteral("STOKKODU")))->text(), QString());
        QCOMPARE(grid.filterText(), QString());
    }

    void footerFollowsTheFilter()
    {
        DataGrid grid;
        // The summaries are declared before the query is loaded.
        grid.setSummary(QStringLiteral("STOKKODU"), GridSummary::Count);
        grid.setSummary(QStringLiteral("SFIYAT"), GridSummary::Sum);
        loadCards(grid);
        QCOMPARE(grid.summaryText(QStringLiteral("STOKKODU")), QStringLiteral("7"));
        // The sum of all seven prices: 1234.5 + 10.25 + 2 + 0.5 + 250 + 99.9 + 3.75 = 1600.90.
        QCOMPARE(grid.summaryText(QStringLiteral("SFIYAT")), QStringLiteral("1.600,90"));
        // The prefix "A" keeps the four A cards: 1234.5 + 10.25 + 2 + 0.5 = 1247.25.
        grid.setFilterRowText(QStringLiteral("STOKKODU"), QStringLiteral("A"));
        QCOMPARE(grid.summaryText(QStringLiteral("STOKKODU")), QStringLiteral("4"));
        QCOMPARE(grid.summaryText(QStringLiteral("SFIYAT")), QStringLiteral("1.247,25"));
        // With no rows left, the count reads "0" and the sum still uses the money format, "0,00".
        grid.setFilterRowText(QStringLiteral("STOKKODU"), QStringLiteral("X"));
        QCOMPARE(grid.summaryText(QStringLiteral("STOKKODU")), QStringLiteral("0"));
        QCOMPARE(grid.summaryText(QStringLiteral("SFIYAT")), QStringLiteral("0,00"));
    }

    void incrementalSearch()
    {
        DataGrid grid;
        loadCards(grid);
        grid.show();
        // The view must be exposed and focused for key events to reach its keyboard search.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridView *view = grid.view();
        view->setFocus();
        // The search runs in the current column, here STOKADI, starting from row 0.
        view->setCurrentIndex(grid.filterModel()->index(0, grid.table()->fieldIndex(QStringLiteral("STOKADI"))));
        // "ka" first matches "Kağıt A4" (B02) in row order. The added "l" extends the same search
        // to "kal", which moves on to "kalem" (B03).
        typeText(view, QStringLiteral("ka"));
        QCOMPARE(grid.currentValue(QStringLiteral("STOKKODU")).toString(), QStringLiteral("B02"));
        typeText(view, QStringLiteral("l"));
        QCOMPARE(grid.currentValue(QStringLiteral("STOKKODU")).toString(), QStringLiteral("B03"));
        // Waiting longer than the keyboard input interval ends the search. "ç" then starts afresh
        // and finds "Çanta" regardless of case, and "ı" later finds "IŞIK bandı" (A01) before
        // "ışıldak".
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        typeText(view, QStringLiteral("ç")); // a new search after a pause
        QCOMPARE(grid.currentValue(QStringLiteral("STOKKODU")).toString(), QStringLiteral("B01"));
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        typeText(view, QStringLiteral("ı"));
        QCOMPARE(grid.currentValue(QStringLiteral("STOKKODU")).toString(), QStringLiteral("A01"));
    }

    void layoutRoundTrip()
    {
        QStringList order;
        QList<int> sourceOrder;
        int nameWidth = 0;
        {
            // The first grid lives only inside this block, so the saved file is read back by a
            // grid that shares nothing with it.
            DataGrid grid;
            loadCards(grid);
            QHeaderView *header = grid.view()->horizontalHeader();
            const int name = grid.table()->fieldIndex(QStringLiteral("STOKADI"));
            // Moves STOKADI to the front, resizes it, hides TARIH and sorts by price descending.
            // visibleFields then follows the visual order and leaves the hidden field out.
            header->moveSection(header->visualIndex(name), 0);
            header->resizeSection(name, 211);
            grid.view()->setColumnHidden(grid.table()->fieldIndex(QStringLiteral("TARIH")), true);
            grid.view()->sortByColumn(grid.table()->fieldIndex(QStringLiteral("SFIYAT")), Qt::DescendingOrder);
            order = grid.visibleFields();
            sourceOrder = grid.rowsUserSees();
            // The width is read back after resizing rather than assumed to be 211.
            nameWidth = header->sectionSize(name);
            // saveLayout takes a bare file name and writes into the working folder, which is
            // checked below.
            grid.saveLayout(QStringLiteral("Deneme.grid"));
        }
        QVERIFY(QFile::exists(m_work->filePath(QStringLiteral("Deneme.grid"))));
        QCOMPARE(order, (QStringList{"STOKADI", "STOKKODU", "SFIYAT"}));

        DataGrid restored;
        loadCards(restored);
        QCOMPARE(restored.visibleFields(), (QStringList{"STOKKODU", "STOKADI", "SFIYAT", "TARIH"}));
        // A missing layout file returns false. The existing file restores order, width, the hidden
        // column and the sort, so the row order matches and A01, priced 1234.5, comes first.
        QVERIFY(!restored.restoreLayout(QStringLiteral("Olmayan.grid")));
        QVERIFY(restored.restoreLayout(QStringLiteral("Deneme.grid")));
        QCOMPARE(restored.visibleFields(), order);
        QCOMPARE(restored.view()->horizontalHeader()->sectionSize(restored.table()->fieldIndex(QStringLiteral("STOKADI"))), nameWidth);
        QCOMPARE(restored.rowsUserSees(), sourceOrder);
        QCOMPARE(restored.value(restored.rowsUserSees().first(), QStringLiteral("STOKKODU")).toString(), QStringLiteral("A01"));

        // resetLayout returns to the designed columns.
        restored.resetLayout();
        QCOMPARE(restored.visibleFields(), (QStringList{"STOKKODU", "STOKADI", "SFIYAT", "TARIH"}));
    }

    void refreshKeepsTheCurrentRow()
    {
        DataGrid grid;
        // With ID as the key field, the grid can find the current record again after a refresh
        // even when its row has moved.
        grid.setKeyField(QStringLiteral("ID"));
        loadCards(grid);
        QVERIFY(grid.locate(QStringLiteral("STOKKODU"), QStringLiteral("B02")));
        // A00 sorts before every other code and pushes B02 down one row; refresh must still leave
        // B02 current.
        m_company->books().exec(QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI) VALUES ('A00', 'Önce gelen')"));
        grid.refresh();
        QCOMPARE(grid.totalRowCount(), 8);
        QCOMPARE(grid.currentValue(QStringLiteral("STOKKODU")).toString(), QStringLiteral("B02"));
    }

    // The export writes every row that passes the filter, in the order shown: captions first, then
    // texts as shared strings (Turkish letters intact), numbers as numbers, dates as date serials.
    void exportWritesTheRowsTheUserSees()
    {
        DataGrid grid;
        loadCards(grid);
        // The cards dated 1 March or later are A01, A02, A04 and B01; sorting by code descending
        // reverses that order.
        grid.setFilterRowText(QStringLiteral("TARIH"), QStringLiteral(">=1.3.2016"));
        grid.view()->sortByColumn(grid.table()->fieldIndex(QStringLiteral("STOKKODU")), Qt::DescendingOrder);
        QCOMPARE(codes(grid), (QStringList{"B01", "A04", "A02", "A01"}));

        // No answer is scripted for the save dialog, so it is cancelled. A dialog titled "Kaydet"
        // is asked for, and no information follows.
        ExportGridToXls(grid); // cancelled: nothing is written, nothing said
        QCOMPARE(m_dialogs.texts(QStringLiteral("saveFileName")), QStringList{QStringLiteral("Kaydet")});
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList());

        // A file with unrelated bytes already exists at the path, so the export has to overwrite
        // it for the sheet to be read back below.
        const QString path = m_work->filePath(QStringLiteral("liste.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski dosya");
        old.close();
        m_dialogs.answer(path);
        ExportGridToXls(grid);
        QVERIFY(m_dialogs.texts(QStringLiteral("error")).isEmpty());
        // The success message is built by exportedMessage and ends with the file name.
        QCOMPARE(m_dialogs.texts(QStringLiteral("information")), QStringList{exportedMessage(path)});
        QVERIFY(exportedMessage(path).endsWith(QStringLiteral("liste.xlsx dosyasına yazıldı.")));

        const QString strings = unzipped(path, QStringLiteral("xl/sharedStrings.xml"));
        const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(!sheet.isEmpty(), "the file is an .xlsx with a first sheet");
        // Captions and names are stored as shared strings. "Kağıt" (B02, dated 2015) and "A03" (29
        // February) are filtered out and must be absent.
        for (const char *text : {"STOK KODU", "SON FİYAT", "IŞIK bandı", "ışıldak", "iğne ucu", "Çanta"})
            QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
        QVERIFY(!strings.contains(QStringLiteral("Kağıt"))); // filtered out
        QVERIFY(!strings.contains(QStringLiteral("A03")));

        const QRegularExpression rows(QStringLiteral("<row "));
        // There is one "<row " per sheet row: a caption row and four data rows.
        QCOMPARE(sheet.count(rows), 5); // captions and four rows
        // Prices are written as plain numbers with a decimal point, 1234.5 and 0.5, not as the
        // displayed "1.234,50".
        QVERIFY(sheet.contains(QStringLiteral("<v>1234.5</v>")));
        QVERIFY(sheet.contains(QStringLiteral("<v>0.5</v>")));
        // Dates are written as day counts from 30 December 1899; 1 March 2016 is 42430.
        const int serial = QDate(1899, 12, 30).daysTo(QDate(2016, 3, 1));
        QVERIFY(sheet.contains(QStringLiteral("<v>%1</v>").arg(serial)));
        // Row 2 is B01 (sorted), its price in column C as a number.
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C2\"[^>]*><v>250</v></c>"))));
    }

    // A result larger than the first page shows that page at once and reads the rest later, through
    // the event loop or as soon as something needs every row: the footer, the filter, the sort and
    // the export must come out as if every row had been read at once.
    void largeResultSeesEveryRow_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("sortByPriceDescending");
        QTest::addColumn<bool>("waitForTheEventLoop");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Card i (1..2500) costs i / 4; every seventh is a "Vida": 357 of them, summing 7 × 63,903 / 4.
        QTest::newRow("read when the footer asks") << QString() << false << false << "2.500"
                                                   << "781.562,50"
                                                   << "C0001"
                                                   << "C2500";
        // Every seventh card matches "vida" regardless of case: the first is C0007 and the last is
        // C2499 = 7 × 357.
        QTest::newRow("filter typed before the rest is read") << "vida" << false << false << "357"
                                                              << "111.830,25"
                                                              << "C0007"
                                                              << "C2499";
        // Price rises with the card number, so sorting by price descending puts C2500 first and
        // C0001 last.
        QTest::newRow("sorted before the rest is read") << QString() << true << false << "2.500"
                                                        << "781.562,50"
                                                        << "C2500"
                                                        << "C0001";
        QTest::newRow("rest read by the event loop") << QString() << false << true << "2.500"
                                                     << "781.562,50"
                                                     << "C0001"
                                                     << "C2500";
        QTest::newRow("filter and sort, then the event loop") << "vida" << true << true << "357"
                                                              << "111.830,25"
                                                              << "C2499"
                                                              << "C0007";
    }
    void largeResultSeesEveryRow()
    {
        QFETCH(QString, filter);
        QFETCH(bool, sortByPriceDescending);
        QFETCH(bool, waitForTheEventLoop);
        QFETCH(QString, count);
        QFETCH(QString, sum);
        QFETCH(QString, first);
        QFETCH(QString, last);
        Connection &books = m_company->books();
        // Replaces the seven cards with 2,500, more than the first page the grid reads up front.
        insertManyCards();

        DataGrid grid;
        grid.setSummary(QStringLiteral("STOKKODU"), GridSummary::Count);
        grid.setSummary(QStringLiteral("SFIYAT"), GridSummary::Sum);
        loadCards(grid);
        // isReading stays true while rows beyond the first page remain unread; so far the model
        // holds only kFirstPage rows.
        QVERIFY(grid.isReading());
        QCOMPARE(grid.filterModel()->rowCount(), DataGrid::kFirstPage); // the first page only, so far
        // Other statements on the same connection meanwhile (a detail grid's, say) cut nothing short.
        QCOMPARE(books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(), 2500);
        // The filter and the sort are applied while reading is still under way.
        if (!filter.isEmpty())
            grid.setFilterRowText(QStringLiteral("STOKADI"), filter);
        if (sortByPriceDescending)
            grid.view()->sortByColumn(grid.table()->fieldIndex(QStringLiteral("SFIYAT")), Qt::DescendingOrder);
        // Only the event-loop cases wait for reading to finish on its own, for up to 30 s. In the
        // other cases the summary request below has to read the remaining rows itself.
        if (waitForTheEventLoop)
            QTRY_VERIFY_WITH_TIMEOUT(!grid.isReading(), 30000);

        QCOMPARE(grid.summaryText(QStringLiteral("STOKKODU")), count);
        QCOMPARE(grid.summaryText(QStringLiteral("SFIYAT")), sum);
        // Whichever path was taken, reading has finished by now.
        QVERIFY(!grid.isReading());
        // totalRowCount counts all 2,500 rows even under a filter, while the model's rows match
        // the filtered list.
        QCOMPARE(grid.totalRowCount(), 2500);
        const QStringList shown = codes(grid);
        QCOMPARE(shown.size(), grid.filterModel()->rowCount());
        QCOMPARE(shown.first(), first);
        QCOMPARE(shown.last(), last);

        const QString path = m_work->filePath(QStringLiteral("hepsi.xlsx"));
        // writeGridXlsx writes straight to the path without asking for a file name; its sheet has
        // one row per shown row plus the caption row.
        writeGridXlsx(grid, path);
        const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QCOMPARE(sheet.count(QRegularExpression(QStringLiteral("<row "))), shown.size() + 1);
    }

    // Sorting by a column: texts in the Turkish order (ç after c, ı before i, case aside), numbers
    // and dates by value, either way round.
    void sortsByColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("codes");
        // Turkish order: "Çanta" comes before the ı words, and "IŞIK" before "ışıldak" because k
        // precedes l. Then come "İğne" and "iğne ucu", and finally "Kağıt" before "kalem" because
        // ğ precedes l.
        QTest::newRow("name") << "STOKADI" << false << QStringList{"B01", "A01", "A02", "A03", "A04", "B02", "B03"};
        QTest::newRow("name, descending") << "STOKADI" << true << QStringList{"B03", "B02", "A04", "A03", "A02", "A01", "B01"};
        // By price: 0.5, 2, 3.75, 10.25, 99.9, 250, 1234.5.
        QTest::newRow("price") << "SFIYAT" << false << QStringList{"A04", "A03", "B03", "A02", "B02", "B01", "A01"};
        // By date: 31 December 2015, 10 January, 29 February, then A01 and B01, which share 1
        // March, in code order, then 15 March and 1 April.
        QTest::newRow("date") << "TARIH" << false << QStringList{"B02", "B03", "A03", "A01", "B01", "A02", "A04"};
    }
    void sortsByColumn()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(QStringList, codes);
        DataGrid grid;
        loadCards(grid);
        grid.view()->sortByColumn(grid.table()->fieldIndex(field), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        // ::codes names the helper function, since the fetched QStringList called codes hides it
        // here.
        QCOMPARE(::codes(grid), codes);
    }

    void incrementalSearchFindsRowsNotYetRead()
    {
        insertManyCards();
        DataGrid grid;
        // The grid is shown before it is loaded, so the keyboard search works while reading is
        // still under way.
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        loadCards(grid);
        QVERIFY(grid.isReading());
        GridView *view = grid.view();
        view->setFocus();
        view->setCurrentIndex(grid.filterModel()->index(0, grid.table()->fieldIndex(QStringLiteral("STOKADI"))));
        // The Vida cards are multiples of 7, and the first whose name starts with "Vida 249" is
        // 2492 = 7 × 356. The search reaches it even though the load was still reading, and
        // reading has finished afterwards.
        typeText(view, QStringLiteral("vida 249"));
        QVERIFY(!grid.isReading());
        QCOMPARE(grid.currentValue(QStringLiteral("STOKKODU")).toString(), QStringLiteral("C2492"));
    }
};

STOKDEPO_GUI_ENGINE_TEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
