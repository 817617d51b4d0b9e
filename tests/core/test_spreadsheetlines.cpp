// Voucher lines from a spreadsheet: .csv as Excel and people write it, .xlsx as libxlsxwriter and a
// minimal hand-made workbook store it; unknown codes and bad numbers told by row, nothing taken then.

#include "core/common/refusal.h"
#include "core/db/connection.h"
#include "core/vouchers/spreadsheetlines.h"
#include "print/tablexlsx.h"
#include "support/testdatabases.h"

#include <QDir>
#include <QFile>

#include <zip.h>

using namespace stokdepo;
using namespace stokdepo::testing;

namespace {

// A workbook written by hand: its members as given, zipped.
void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &members)
{
    // zip_open with ZIP_CREATE and ZIP_TRUNCATE makes a new archive, emptying any file already at
    // the path, so each call starts from nothing. On failure it returns null and puts the reason
    // in error.
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    // zip_source_buffer is given 0 for freep, so libzip neither copies nor frees the bytes. It
    // only reads them when zip_close writes the archive. That is why every member's bytes are held
    // in keep until the end of the function.
    std::vector<QByteArray> keep;
    for (const auto &[name, bytes] : members) {
        keep.push_back(bytes);
        zip_source_t *source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        // A QVERIFY or QCOMPARE that fails inside this void helper returns from the helper only.
        // The calling test carries on, so a zip that failed to build shows up later as a read that
        // fails.
        QVERIFY(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE) >= 0);
    }
    // zip_close is where the members are actually compressed and written to the path; it returns 0
    // on success.
    QCOMPARE(zip_close(archive), 0);
}

// A workbook whose one sheet lives at xl/worksheets/veri.xml (named by the workbook's relations)
// with inline strings, a shared string, a cell left out and rows without numbers.
void handMadeWorkbook(const QString &path)
{
    writeZip(
        path,
        {{QStringLiteral("xl/workbook.xml"),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"Satırlar\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId7\" Type=\"worksheet\" Target=\"worksheets/veri.xml\"/></Relationships>"},
         {QStringLiteral("xl/sharedStrings.xml"),
          "<sst "
          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><r><t>150.01.</t></r><r><t>0002</t></r></si></sst>"},
         {QStringLiteral("xl/worksheets/veri.xml"),
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Kod</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>Miktar</t></is></c></row>"
          "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c><c r=\"B3\"><v>2.5</v></c><c r=\"C3\"><f>1+1</f><v>4</v></c></row>"
          "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>8690000000017</t></is></c><c r=\"C4\"><v>1</v></c><c "
          "r=\"B4\"><v>1.234</v></c></row>"
          "</sheetData></worksheet>"}});
}

} // namespace

// Data-driven checks of readSheet followed by voucherLinesFromSheet. Each row gives a file, a
// voucher kind, the lines expected and the problems expected.
class TestSpreadsheetLines : public QObject {
    Q_OBJECT

    TestCompany m_company;
    // Every file the rows write lives here, so the paths stay valid for the whole run.
    QTemporaryDir m_folder;

    // Writes content under name and returns the path whether or not the open succeeded. A failed
    // write therefore shows up as a read error and not here.
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = m_folder.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(content);
        return path;
    }

private Q_SLOTS:
    // Two cards are added once for every row. Only 150010002 has a barcode, so any row that gives
    // 8690000000017 must resolve to that card, whose unit is ADET.
    void initTestCase()
    {
        m_company.books().exec(
            QStringLiteral("INSERT INTO STOK (STOKKODU, STOKADI, BIRIM, KDVORAN, BARKOD) VALUES "
                           "('150010001', 'Kağıt', 'PAKET', 20, NULL), ('150010002', 'Kalem', 'ADET', 10, '8690000000017')"));
    }

    void readsLines_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lines");    // code quantity price amount | ...
        QTest::addColumn<QString>("problems"); // joined by " / "
        // Entry rows read code, quantity and price. Request rows keep price and amount at 0.
        const int entry = int(VoucherKind::Entry);
        const int request = int(VoucherKind::Request);
        // The UTF-8 byte order mark, the heading row and the blank CRLF line are all skipped.
        // "1.234,50" is Turkish grouping for 1234.5, so the amount is 2.5 × 1234.5 = 3086.25. The
        // barcode in the last line becomes stock code 150010002 with 3 × 2 = 6.
        QTest::newRow("csv with a heading, Turkish numbers, a dotted code and a barcode")
            << file(QStringLiteral("a.csv"), "\xEF\xBB\xBFStok Kodu;Miktar;Fiyat\r\n150.01.0001;2,5;1.234,50\r\n\r\n8690000000017;3;2\r\n")
            << entry << "150010001 2.5 1234.5 3086.25|150010002 3 2 6"
            << "";
        // The fields are separated by commas, so the decimal commas sit inside quotes. The code
        // itself may be quoted too. Amounts are 1.5 × 2 = 3 and 4 × 0.5 = 2.
        QTest::newRow("csv with commas and quoted decimals")
            << file(QStringLiteral("b.csv"), "150010001,\"1,5\",\"2,00\"\n\"150010002\",4,\"0,5\"\n") << entry
            << "150010001 1.5 2 3|150010002 4 0.5 2"
            << "";
        // The heading bytes are not UTF-8, yet the heading must still be recognised and dropped.
        // As a request, the line keeps quantity 7 with price and amount at 0.
        QTest::newRow("csv saved by a Turkish Excel (Windows-1254)")
            << file(QStringLiteral("c.csv"), QByteArray("A\xE7\xFDklama;Miktar\n150010001;7\n")) << request << "150010001 7 0 0"
            << "";
        // Row numbers count every line of the file from 1, the valid first row included. A zero
        // quantity is refused just like a word, and an empty price is refused for an entry.
        // Because any problem leaves no lines at all, even row 1 is not taken.
        QTest::newRow("unknown code, bad quantity, missing price: nothing taken")
            << file(QStringLiteral("d.csv"), "150010001;1;2\n999;1;2\n150010002;iki;2\n150010002;1;\n150010002;0;1\n") << entry << ""
            << "Satır 2: \"999\" kodlu ya da barkodlu stok kartı yok. / Satır 3: miktar sıfırdan büyük bir sayı olmalı: \"iki\". / "
               "Satır 4: fiyat bir sayı olmalı: \"\". / Satır 5: miktar sıfırdan büyük bir sayı olmalı: \"0\".";
        // Two columns are enough for a request, since it never reads a price.
        QTest::newRow("a request takes no price") << file(QStringLiteral("e.csv"), "150010002;5\n") << request << "150010002 5 0 0"
                                                  << "";
        // A heading followed by a row of empty fields yields no line and the single problem that
        // the file has no rows.
        QTest::newRow("nothing in the file") << file(QStringLiteral("f.csv"), "Kod;Miktar;Fiyat\n;;\n") << entry << ""
                                             << "Dosyada satır yok.";

        // writeXlsx is given the three heading cells, a row count of 2 and a callback that returns
        // the value of each row and column.
        const QString written = m_folder.filePath(QStringLiteral("yazilan.xlsx"));
        print::writeXlsx(
            written, {{QStringLiteral("Stok Kodu")}, {QStringLiteral("Miktar")}, {QStringLiteral("Fiyat")}}, 2,
            [](int row, int column) -> QVariant {
                // Row 0 gives the code as an integer and 1.234 as a real number. Row 1 gives the
                // code as dotted text and the price as Turkish text "3,5". A real cell is not
                // reparsed, so 1.234 × 2.5 = 3.085 appears as 3.09, and 10 × 3.5 = 35.
                const QVariantList rows[] = {{150010001LL, 1.234, 2.5}, {QStringLiteral("150.01.0002"), 10, QStringLiteral("3,5")}};
                return rows[row].at(column);
            });
        QTest::newRow("xlsx: numbers as numbers (1.234 is not a thousand), a code as a number")
            << written << entry << "150010001 1.234 2.5 3.09|150010002 10 3.5 35"
            << "";
        // The hand-made workbook has none of libxlsxwriter's usual members. Only workbook,
        // relations, shared strings and one sheet are present.
        const QString handMade = m_folder.filePath(QStringLiteral("elle.xlsx"));
        handMadeWorkbook(handMade);
        QTest::newRow("xlsx by hand: inline and rich shared strings, cells out of order, a formula's value")
            << handMade << entry << "150010002 2.5 4 10|150010002 1.234 1 1.23"
            << "";
    }
    // The lines are rendered as "code quantity price amount" joined by "|". Problems are joined by
    // " / ", so one string comparison covers both the content and the order.
    void readsLines()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, lines);
        QFETCH(QString, problems);
        // readSheet only turns the file into cells. voucherLinesFromSheet then looks codes and
        // barcodes up in the books and collects the problems by row.
        const SheetLines read = voucherLinesFromSheet(m_company.books(), VoucherKind(kind), readSheet(path));
        QCOMPARE(read.problems.join(QStringLiteral(" / ")), problems);
        QStringList seen;
        // QString::arg on a double prints the short form, such as 2.5 or 1234.5, which is the form
        // the data rows are written in.
        for (const VoucherLine &line : read.lines)
            seen << QStringLiteral("%1 %2 %3 %4").arg(line.stockCode).arg(line.quantity).arg(line.price).arg(line.amount);
        QCOMPARE(seen.join(QLatin1Char('|')), lines);
        // Every entry row that yields lines ends on card 150010002. The unit must be that card's
        // ADET, since no file carries a unit.
        if (!read.lines.empty() && kind == int(VoucherKind::Entry))
            QCOMPARE(read.lines.back().unit, QStringLiteral("ADET")); // from the card
    }

    // Each file must be refused: plain text under an .xlsx name, two bytes under an .ods name, and
    // a path with no file.
    void refusesWhatIsNoSheet_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a text with an .xlsx name") << file(QStringLiteral("sahte.xlsx"), "Stok;Miktar\n");
        QTest::newRow("another kind of file") << file(QStringLiteral("liste.ods"), "PK");
        QTest::newRow("a missing file") << m_folder.filePath(QStringLiteral("yok.csv"));
    }
    void refusesWhatIsNoSheet()
    {
        QFETCH(QString, path);
        // readSheet itself must throw Refusal, before any line is built.
        QVERIFY_THROWS_EXCEPTION(Refusal, readSheet(path));
    }
};

STOKDEPO_ENGINE_TEST_MAIN(TestSpreadsheetLines)
#include "test_spreadsheetlines.moc"
