/*
 * Reads the first sheet of an .xlsx workbook or a delimited text file into rows of cells, then
 * turns those rows into voucher lines by looking up each stock card. readSheet picks the reader by
 * file suffix. The .xlsx reader opens the archive with libzip, resolves shared strings and the
 * member of the first sheet, then streams the sheet XML into rows indexed by the sheet's own row
 * numbers, so gaps stay as empty rows. The text reader guesses encoding and separator and splits
 * fields with double-quote quoting. voucherLinesFromSheet takes code from column A, quantity from
 * B and price from C, and returns lines only when no row has a problem.
 */
#include "core/vouchers/spreadsheetlines.h"

#include "core/common/refusal.h"
#include "core/common/stockcode.h"
#include "core/common/turkishtext.h"
#include "core/db/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>

namespace stokdepo {

namespace {

Refusal unreadable(const QString &path, const QString &why)
{
    // Only the file name goes into the message, not its folder.
    return Refusal(QStringLiteral("%1 okunamadı: %2").arg(QFileInfo(path).fileName(), why));
}

// --- .xlsx ---

class ZipArchive {
public:
    explicit ZipArchive(const QString &path)
    {
        int error = 0;
        // The path goes through QFile::encodeName for the local file system. libzip's error code
        // is dropped, so every failure to open gives the same message.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip)
            throw unreadable(path, QStringLiteral("bir Excel (.xlsx) dosyası değil."));
    }
    // zip_discard closes an archive without writing anything. Copying is deleted so the archive is
    // closed exactly once.
    ~ZipArchive() { zip_discard(m_zip); }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // The member `name`, or nothing when the archive has none.
    std::optional<QByteArray> read(const QString &name) const
    {
        const QByteArray wanted = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A missing member, or one whose size libzip cannot report, answers nothing.
        if (zip_stat(m_zip, wanted.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        // The cap makes an oversized member look missing. For the sheet that becomes "sheet not
        // found"; for shared strings, an empty list.
        if (stat.size > 256u * 1024u * 1024u)
            return std::nullopt; // no sheet of voucher lines is this large
        zip_file_t *file = zip_fopen(m_zip, wanted.constData(), 0);
        if (!file)
            return std::nullopt;
        // The buffer is sized exactly from the reported size. A short read gives nothing rather
        // than truncated XML.
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (got != zip_int64_t(stat.size))
            return std::nullopt;
        return bytes;
    }

private:
    zip_t *m_zip = nullptr;
};

// The concatenated <t> texts inside the current element (a shared string item or an inline string).
QString textsWithin(QXmlStreamReader &xml)
{
    QString text;
    // The starting element's name marks where to stop. For example,
    // <si><r><t>A</t></r><r><t>B</t></r></si> gives "AB", because readNext descends into the <r>
    // runs.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isStartElement() && (xml.name() == QLatin1String("rPh") || xml.name() == QLatin1String("phoneticPr")))
            xml.skipCurrentElement(); // phonetic guides are not part of the text
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

// Without the shared-strings member the list is empty, and every "s" cell later reads as empty
// text. XML errors here are not reported; the loop just ends.
QStringList sharedStrings(const ZipArchive &zip)
{
    QStringList strings;
    const std::optional<QByteArray> bytes = zip.read(QStringLiteral("xl/sharedStrings.xml"));
    if (!bytes)
        return strings;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << textsWithin(xml);
    }
    return strings;
}

// The member holding the first sheet: from the workbook and its relations, else the usual name.
QString firstSheetMember(const ZipArchive &zip)
{
    QString relation;
    if (const std::optional<QByteArray> workbook = zip.read(QStringLiteral("xl/workbook.xml"))) {
        QXmlStreamReader xml(*workbook);
        // Stops after the first <sheet> that carries an "id" attribute with the "r" prefix, which
        // is the workbook's first sheet.
        while (!xml.atEnd() && relation.isEmpty()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute &attribute : xml.attributes())
                    if (attribute.name() == QLatin1String("id") && attribute.prefix() == QLatin1String("r"))
                        relation = attribute.value().toString();
        }
    }
    // The relations are only searched when a relation id was found.
    if (const std::optional<QByteArray> relations = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
        relations && !relation.isEmpty()) {
        QXmlStreamReader xml(*relations);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
                xml.attributes().value(QLatin1String("Id")) == relation) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                // A target starting with "/" is archive-absolute and loses the slash. Others are
                // relative to xl/, so "worksheets/sheet2.xml" gives "xl/worksheets/sheet2.xml".
                return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            }
        }
    }
    // Used when the workbook or its relations are missing or name no match.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// "BC12" -> 54 (columns from 0); -1 when the reference has no letters.
int columnOf(const QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        // Letters count in base 26 with A=1, and the row digits stop the loop. "BC12": B gives 2,
        // then C gives 2*26+3 = 55, minus 1 is 54. Lowercase letters are not accepted.
        column = column * 26 + (c.unicode() - 'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

QString numberText(double value)
{
    // Whole numbers below 1e15 print with every digit and no exponent, e.g. 150010118 gives
    // "150010118". Others use up to 15 significant digits, e.g. 2.5 gives "2.5".
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 0); // codes and barcodes stored as numbers: every digit
    return QString::number(value, 'g', 15);
}

std::vector<SheetRow> readXlsx(const QString &path)
{
    const ZipArchive zip(path);
    const QStringList strings = sharedStrings(zip);
    const QString member = firstSheetMember(zip);
    const std::optional<QByteArray> sheet = zip.read(member);
    if (!sheet)
        throw unreadable(path, QStringLiteral("çalışma sayfası bulunamadı."));

    std::vector<SheetRow> rows;
    QXmlStreamReader xml(*sheet);
    // Stays -1 until the first <row>, so cells before any row are ignored.
    int rowIndex = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // "r" is 1-based. r="5" gives index 4, and the rows vector grows to 5 with empty rows
            // 0–3. A missing or bad "r" takes the row after the previous one.
            rowIndex = ok && number > 0 ? number - 1 : rowIndex + 1;
            if (rowIndex > 100000)
                throw unreadable(path, QStringLiteral("satır sayısı çok büyük."));
            // Only grows. A repeated or lower row number reuses the existing row, and its cells
            // overwrite by column.
            if (int(rows.size()) <= rowIndex)
                rows.resize(std::size_t(rowIndex) + 1);
            continue;
        }
        if (xml.name() != QLatin1String("c") || rowIndex < 0)
            continue;
        SheetRow &row = rows[std::size_t(rowIndex)];
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        int column = columnOf(xml.attributes().value(QLatin1String("r")));
        // A cell without letters in its reference goes after the row's last cell.
        if (column < 0)
            column = int(row.size());
        if (column > 1000)
            continue; // far beyond any column we read
        SheetCell cell;
        QString value;
        bool inlineText = false;
        // Reads up to this cell's closing </c>. The <v> value or <is> inline text is kept, and
        // other children such as formulas are skipped whole.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                value = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                value = textsWithin(xml);
                inlineText = true;
            } else if (xml.isStartElement())
                xml.skipCurrentElement(); // formulas and the like
            else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
        }
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            // The value is an index into the shared strings. A bad or out-of-range index gives
            // empty text.
            cell.text = ok && index >= 0 && index < strings.size() ? strings.at(index) : QString();
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || inlineText || type == QLatin1String("e") ||
                   type == QLatin1String("b")) {
            cell.text = value;
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double number = value.toDouble(&ok); // stored in the file's own "C" notation
            if (ok) {
                cell.number = number;
                cell.text = numberText(number);
            } else {
                cell.text = value;
            }
        }
        // Grows the row as needed. Skipped columns stay as default cells.
        if (int(row.size()) <= column)
            row.resize(std::size_t(column) + 1);
        row[std::size_t(column)] = cell;
    }
    // Parse errors are checked only after the loop; the rows read so far are discarded by the
    // throw.
    if (xml.hasError())
        throw unreadable(path, xml.errorString());
    return rows;
}

// --- .csv ---

QString decodeText(const QByteArray &bytes)
{
    // UTF-8 is tried first, and a leading byte order mark is dropped.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text.startsWith(QChar(0xfeff)) ? text.mid(1) : text;
    QStringDecoder turkish("windows-1254"); // what Excel saves as "CSV" on a Turkish system
    if (turkish.isValid()) {
        text = turkish(bytes);
        if (!turkish.hasError())
            return text;
    }
    // Latin-1 maps every byte, so decoding always yields some text.
    return QString::fromLatin1(bytes);
}

std::vector<SheetRow> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(path, file.errorString());
    // Checked after opening, so a missing file reports the open error, not its size.
    if (file.size() > 64 * 1024 * 1024)
        throw unreadable(path, QStringLiteral("dosya çok büyük."));
    const QString text = decodeText(file.readAll());
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    // Only the first line decides: ";" wins over a tab and a tab over ",". "Kod;Adet\t1" gives
    // ";". Quotes are not considered here.
    const QChar separator = firstLine.contains(QLatin1Char(';')) ? QLatin1Char(';')
        : firstLine.contains(QLatin1Char('\t'))                  ? QLatin1Char('\t')
                                                                 : QLatin1Char(',');
    // Starts with one open row, which the fields of the first line fill.
    std::vector<SheetRow> rows(1);
    QString field;
    bool quoted = false;
    // Appends even an empty field, so "a;;b" gives three cells.
    const auto endField = [&] {
        rows.back().push_back({field, std::nullopt});
        field.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes is one literal quote: "a""b" gives a"b.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            endField();
            rows.emplace_back();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    // If the text ends with a newline, the last row is empty and is removed, so "a;b\n" gives one
    // row and an empty file gives none.
    if (!field.isEmpty() || !rows.back().empty())
        endField();
    else
        rows.pop_back();
    return rows;
}

// Trimmed; a column beyond the row reads as empty.
QString cellText(const SheetRow &row, std::size_t column) { return column < row.size() ? row[column].text.trimmed() : QString(); }

// A cell's number: the number an .xlsx stored, else the text read as the forms read numbers.
std::optional<double> cellNumber(const SheetRow &row, std::size_t column)
{
    // An .xlsx numeric cell keeps the number it stored. Text cells and every CSV cell are parsed
    // with parseTurkishNumber.
    if (column >= row.size())
        return std::nullopt;
    if (row[column].number)
        return row[column].number;
    return parseTurkishNumber(row[column].text);
}

// A row with no cells, or only blank ones, counts as empty.
bool isEmpty(const SheetRow &row)
{
    for (const SheetCell &cell : row)
        if (!cell.text.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

std::vector<SheetRow> readSheet(const QString &path)
{
    // The suffix is lowercased, so ".XLSX" works, and ".txt" is read as CSV.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return readXlsx(path);
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return readCsv(path);
    throw Refusal(QStringLiteral("%1: .xlsx ya da .csv uzantılı bir dosya seçin.").arg(QFileInfo(path).fileName()));
}

SheetLines voucherLinesFromSheet(const Connection &books, VoucherKind kind, const std::vector<SheetRow> &rows)
{
    SheetLines result;
    // Only entries require a price. Exits take column C when it is a number and 0 otherwise;
    // requests ignore it.
    const bool priced = kind == VoucherKind::Entry;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SheetRow &row = rows[i];
        // Row numbers in messages are 1-based and count empty rows too, so they match the sheet.
        const int number = int(i) + 1;
        if (isEmpty(row))
            continue;
        const std::optional<double> quantity = cellNumber(row, 1);
        // Only the very first row can be a heading: column B holds text that is not a number. For
        // example, "Kod;Adet;Fiyat" is skipped.
        if (result.lines.empty() && result.problems.isEmpty() && !quantity && !cellText(row, 1).isEmpty() && i == 0)
            continue; // a heading
        const auto problem = [&](const QString &what) { result.problems << QStringLiteral("Satır %1: %2").arg(number).arg(what); };
        const QString code = cellText(row, 0);
        // Lookup order: the code as typed, then its stored form when that differs (e.g. typed with
        // dots), then the barcode. The card's STOKKODU, not the typed text, goes into the line.
        QSqlQuery card = books.exec(QStringLiteral("SELECT STOKKODU, STOKADI, BIRIM, KDVORAN FROM STOK WHERE STOKKODU = ?"), {code});
        bool found = !code.isEmpty() && card.next();
        if (!found && !code.isEmpty() && storedStockCode(code) != code) {
            card = books.exec(QStringLiteral("SELECT STOKKODU, STOKADI, BIRIM, KDVORAN FROM STOK WHERE STOKKODU = ?"),
                              {storedStockCode(code)});
            found = card.next();
        }
        if (!found && !code.isEmpty()) {
            card = books.exec(QStringLiteral("SELECT STOKKODU, STOKADI, BIRIM, KDVORAN FROM STOK WHERE BARKOD = ?"), {code});
            found = card.next();
        }
        // Every column of a row is checked, so one row can add several messages.
        if (!found)
            problem(code.isEmpty() ? QStringLiteral("stok kodu yok.")
                                   : QStringLiteral("\"%1\" kodlu ya da barkodlu stok kartı yok.").arg(code));
        if (!quantity || !(*quantity > 0))
            problem(QStringLiteral("miktar sıfırdan büyük bir sayı olmalı: \"%1\".").arg(cellText(row, 1)));
        const std::optional<double> price = cellNumber(row, 2);
        if (priced && (!price || *price < 0))
            problem(QStringLiteral("fiyat bir sayı olmalı: \"%1\".").arg(cellText(row, 2)));
        // After the first problem, later rows are still checked and reported, but no more lines
        // are built.
        if (!found || !result.problems.isEmpty())
            continue;
        VoucherLine line;
        line.stockCode = card.value(0).toString();
        line.stockName = card.value(1).toString();
        line.unit = card.value(2).toString();
        line.quantity = *quantity;
        // Requests carry no rate or price. For entries and exits, the card's rate and the sheet's
        // price are set before hesapla(line) runs.
        if (kind != VoucherKind::Request) {
            line.vatRate = card.value(3).toDouble();
            line.price = price.value_or(0.0);
            hesapla(line);
        }
        result.lines.push_back(line);
    }
    // All or nothing: any problem drops every line. A sheet with no usable rows reports that
    // instead.
    if (!result.problems.isEmpty())
        result.lines.clear();
    else if (result.lines.empty())
        result.problems << QStringLiteral("Dosyada satır yok.");
    return result;
}

} // namespace stokdepo
