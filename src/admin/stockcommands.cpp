// Stock cards and vouchers: stock search, recost, voucher add, delete, list and lines.

#include "admin/adminsupport.h"
#include "admin/commandtables.h"

#include "core/auth/rights.h"
#include "core/common/refusal.h"
#include "core/common/stockcode.h"
#include "core/costing/costing.h"
#include "core/costing/lotcost.h"
#include "core/costing/pricemaintenance.h"
#include "core/costing/stockbalance.h"
#include "core/db/connection.h"
#include "core/masterdata/stocksearch.h"
#include "core/schema/schema.h"
#include "core/vouchers/lineentry.h"
#include "core/vouchers/spreadsheetlines.h"
#include "core/vouchers/voucherkind.h"
#include "core/vouchers/voucherlist.h"
#include "core/vouchers/voucherstore.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <stdexcept>

namespace stokdepo::admin {

namespace {

// Builds the stock and voucher commands of the admin tool: stock search, recost, voucher add,
// delete, list and lines. Each handler opens the company books through openBooks (kDb, shared by
// all six, describes --db). It then works through core classes: StockSearch and StockBalance, the
// costing functions, VoucherStore for saving and deleting, and the voucher list queries. voucher
// add is the longest path. It checks the options and validates header fields against the kind's
// edited columns and the schema. It checks the depots in DEPO, reads the lines from a text file, a
// workbook or a saved voucher, and saves through VoucherStore with every right. Output records are
// csvField cells joined by ";", one per line.
const OptionSpec kDb{QStringLiteral("db"), QStringLiteral("VERITABANI"),
                     QStringLiteral("Şirketin veritabanı (verilmezse şirket listesindeki en yeni yılın şirketi).")};

// Finds stock cards as the voucher forms' stock picker does and prints them, one per line:
// code;name;unit;VAT rate;barcode, and with --depot the balance there.
int stockSearch(const Invocation &invocation, CommandIo &io)
{
    // The three search options paired with the field each selects; the loop below allows at most
    // one of them.
    const std::pair<const char *, StockSearchField> fields[] = {
        {"--name", StockSearchField::Name}, {"--code", StockSearchField::Code}, {"--barcode", StockSearchField::Barcode}};
    // With no search option the field stays All and the text empty.
    StockSearchField field = StockSearchField::All;
    QString text;
    for (const auto &[option, which] : fields)
        if (invocation.options.contains(QString::fromLatin1(option))) {
            // A second matching option finds the field already set: "--name a --code b" is a usage
            // error.
            if (field != StockSearchField::All)
                throw UsageError(QStringLiteral("--name, --code ve --barcode seçeneklerinden yalnızca biri verilebilir."));
            field = which;
            text = invocation.option(QString::fromLatin1(option));
        }
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    // An empty --depot leaves the balance column out of every line.
    const QString depot = invocation.option(QStringLiteral("--depot"));
    // The balance reader is built once before the loop and asked for each row's code in that
    // depot.
    const StockBalance balances(books);
    for (const StockSearchRow &row : StockSearch(books).find(field, text)) {
        QStringList cells{csvField(row.code), csvField(row.name), csvField(row.unit), csvField(row.vatRate), csvField(row.barcode)};
        if (!depot.isEmpty())
            cells << csvField(balances.of(depot, row.code));
        io.out << cells.join(QLatin1Char(';')) << '\n';
    }
    return 0;
}

int recost(const Invocation &invocation, CommandIo &io)
{
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    const QString stock = invocation.option(QStringLiteral("--stock"));
    // Without --stock every issue is recosted through recostAllIssues; with it only that code,
    // passed as typed, goes through CikislariDuzenle.
    const CostingResult result = stock.isEmpty() ? recostAllIssues(books) : CikislariDuzenle(books, stock);
    // The five counts come from the CostingResult, in the order the message names them.
    io.out << QStringLiteral("%1: %2 stok kodu; %3 çıkış satırının fiyatı, %4 giriş satırının çıkan miktarı, %5 satırın lot dağılımı, "
                             "%6 çıkış fişinin toplamı değişti.\n")
                  .arg(companyName)
                  .arg(result.stockCodes)
                  .arg(result.linesRepriced)
                  .arg(result.lotsChanged)
                  .arg(result.drawsRewritten)
                  .arg(result.headersUpdated);
    return 0;
}

// --- voucher add: one voucher saved through VoucherStore, as the voucher forms save it ---

VoucherKind voucherKindOption(const Invocation &invocation)
{
    // The kind is trimmed and lowercased, so " GIRIS " selects an entry.
    const QString kind = required(invocation, QStringLiteral("--kind")).trimmed().toLower();
    if (kind == QLatin1String("giris"))
        return VoucherKind::Entry;
    if (kind == QLatin1String("cikis"))
        return VoucherKind::Exit;
    if (kind == QLatin1String("istek"))
        return VoucherKind::Request;
    // Any other word, including an empty one, is a usage error.
    throw UsageError(QStringLiteral("--kind giris, cikis ya da istek olmalı."));
}

// The header column the form's depot field fills: receiving depot, issuing depot, requesting unit.
QString depotColumnOf(VoucherKind kind)
{
    // A request breaks out of the switch, and the fallback after it returns IDEPO.
    switch (kind) {
    case VoucherKind::Entry: return QStringLiteral("GDEPO");
    case VoucherKind::Exit: return QStringLiteral("CDEPO");
    case VoucherKind::Request: break;
    }
    return QStringLiteral("IDEPO");
}

// "--field COLUMN=VALUE": only a header column the kind's form edits, its value typed by the schema.
// The column name is looked up, never put into SQL as typed.
std::pair<QString, QVariant> headerField(const VoucherKindInfo &info, const QString &assignment)
{
    // Without "=" indexOf gives -1. The equals > 0 test below then rejects the whole text, and
    // "=5" with an empty column name is refused the same way.
    const int equals = assignment.indexOf(QLatin1Char('='));
    const QString typed = assignment.left(equals).trimmed();
    const QString text = assignment.mid(equals + 1);
    QString column;
    // The match ignores case and stores the column as editedColumns spells it: "tesliMeden=5" sets
    // TESLIMEDEN.
    for (const QString &edited : info.editedColumns)
        if (equals > 0 && edited.compare(typed, Qt::CaseInsensitive) == 0)
            column = edited;
    if (column.isEmpty())
        throw UsageError(QStringLiteral("--field SÜTUN=DEĞER bekleniyordu; \"%1\" %2 fişinin başlık sütunlarından biri değil (%3).")
                             .arg(typed, info.headerTable, info.editedColumns.join(QStringLiteral(", "))));
    // The schema's description of the column decides how the value text is parsed.
    const Column *description = companySchema().table(info.headerTable)->column(column);
    // An empty value, or a column the schema does not describe, yields a null QVariant, which
    // clears the field when set.
    if (text.trimmed().isEmpty() || !description)
        return {column, QVariant()};
    switch (description->type) {
    case ColumnType::Date: return {column, parseDate(text, column)};
    // Integer, small integer and bit columns all need a whole number: "1" is accepted, "yes" fails
    // toInt and is a usage error.
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Bit: {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("%1 bir tam sayı olmalı: \"%2\".").arg(column, text));
        return {column, value};
    }
    // Float columns are read with parseNumber, the same reader the lines file uses for quantities
    // and prices.
    case ColumnType::Float: {
        double value = 0;
        if (!parseNumber(text, &value))
            throw UsageError(QStringLiteral("%1 bir sayı olmalı: \"%2\".").arg(column, text));
        return {column, value};
    }
    // Other column types keep the value exactly as typed, untrimmed.
    default: return {column, text};
    }
}

// The lines file: "stock code;quantity;price" per line; the price may be left out where the kind
// does not take it from the file (exits are priced by the costing). A request's line is "stock
// code;quantity requested;quantity met", the quantity met 0 when left out. Each code must have a
// stock card, whose name, unit and VAT rate the line takes, as the stock picker gives them.
std::vector<VoucherLine> readVoucherLines(const Connection &books, VoucherKind kind, const QString &depot, const QString &path)
{
    // A workbook is recognised only by its .xlsx suffix, in any case; every other path is read as
    // the ";" text format.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
        // A workbook is read as the forms' "Excel'den Satır Al" reads it.
        SheetLines read = voucherLinesFromSheet(books, kind, readSheet(path));
        // All of the sheet's problems are reported together in one error rather than line by line.
        if (!read.problems.isEmpty())
            throw std::runtime_error(QStringLiteral("%1: %2").arg(path, read.problems.join(QStringLiteral("; "))).toStdString());
        // Exit lines from a sheet are repriced from the lots in the issuing depot, and their
        // totals recomputed with hesapla; entry and request lines keep what the sheet gave.
        if (kind == VoucherKind::Exit)
            for (VoucherLine &line : read.lines) {
                line.price = LotCost(books, QStringLiteral("GIRIS"), line.stockCode, false, depot, line.quantity);
                hesapla(line);
            }
        return read.lines;
    }
    // The text file is opened in text mode and decoded as UTF-8.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString()).toStdString());
    // Rows are split on newlines and each one trimmed, which also drops a trailing carriage
    // return.
    const QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    std::vector<VoucherLine> lines;
    for (int i = 0; i < rows.size(); ++i) {
        const QString row = rows.at(i).trimmed();
        if (row.isEmpty())
            continue;
        const auto fail = [&](const QString &why) {
            return std::runtime_error(QStringLiteral("%1, satır %2: %3").arg(path).arg(i + 1).arg(why).toStdString());
        };
        const QStringList cells = row.split(QLatin1Char(';'));
        // An entry needs exactly three cells; exits and requests take two or three. "150010118;5"
        // fails for an entry and passes for an exit.
        const bool needsPrice = kind == VoucherKind::Entry;
        const bool request = kind == VoucherKind::Request;
        if (cells.size() > 3 || cells.size() < (needsPrice ? 3 : 2))
            throw fail(needsPrice    ? QStringLiteral("\"stok kodu;miktar;fiyat\" bekleniyordu.")
                           : request ? QStringLiteral("\"stok kodu;istenen miktar[;karşılanan miktar]\" bekleniyordu.")
                                     : QStringLiteral("\"stok kodu;miktar[;fiyat]\" bekleniyordu."));
        VoucherLine line;
        line.stockCode = storedStockCode(cells.at(0)); // "150.01.01.18" or "150010118": the same card
        // The quantity must be strictly positive; !(quantity > 0) also rejects a NaN that a plain
        // quantity <= 0 test would let through.
        if (!parseNumber(cells.at(1), &line.quantity) || !(line.quantity > 0))
            throw fail(QStringLiteral("miktar sıfırdan büyük bir sayı olmalı: \"%1\".").arg(cells.at(1)));
        // Only an entry reads its price here; an exit's third cell is never parsed, because its
        // price is set from the lots below.
        if (needsPrice && (!parseNumber(cells.at(2), &line.price) || line.price < 0))
            throw fail(QStringLiteral("fiyat bir sayı olmalı: \"%1\".").arg(cells.at(2)));
        // A request reads the quantity met only from a non-empty third cell, and refuses a
        // negative one.
        if (request && cells.size() == 3 && !cells.at(2).trimmed().isEmpty() && (!parseNumber(cells.at(2), &line.met) || line.met < 0))
            throw fail(QStringLiteral("karşılanan miktar eksi olmayan bir sayı olmalı: \"%1\".").arg(cells.at(2)));
        // The code is bound as a parameter; a code without a stock card stops the whole file with
        // its line number.
        QSqlQuery card = books.exec(QStringLiteral("SELECT STOKADI, BIRIM, KDVORAN FROM STOK WHERE STOKKODU = ?"), {line.stockCode});
        if (!card.next())
            throw fail(QStringLiteral("\"%1\" stok kartı yok.").arg(line.stockCode));
        line.stockName = card.value(0).toString();
        line.unit = card.value(1).toString();
        // Request lines take only name and unit from the card: they get no VAT rate, price or
        // hesapla totals.
        if (kind != VoucherKind::Request) {
            line.vatRate = card.value(2).toDouble();
            if (kind == VoucherKind::Exit) // the picker's proposal; the costing of the save sets the price
                line.price = LotCost(books, QStringLiteral("GIRIS"), line.stockCode, false, depot, line.quantity);
            hesapla(line);
        }
        lines.push_back(line);
    }
    if (lines.empty())
        throw std::runtime_error(QStringLiteral("%1 içinde fiş satırı yok.").arg(path).toStdString());
    return lines;
}

// "--from-voucher giris:FISNO" or "cikis:FISNO": the lines of that saved voucher as request lines,
// its quantity both requested and met, as the request form copies them.
std::vector<VoucherLine> copiedVoucherLines(Connection &books, const QString &source)
{
    // Everything before the first colon is the kind and everything after it the number, so
    // "cikis:A:7" gives kind "cikis" and number "A:7".
    const QString kindText = source.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    const QString number = source.section(QLatin1Char(':'), 1).trimmed();
    if ((kindText != QLatin1String("giris") && kindText != QLatin1String("cikis")) || number.isEmpty())
        throw UsageError(QStringLiteral("--from-voucher giris:FISNO ya da cikis:FISNO olmalı."));
    const VoucherKind kind = kindText == QLatin1String("giris") ? VoucherKind::Entry : VoucherKind::Exit;
    // The saved voucher is loaded with every right and its lines turned into request lines by
    // copiedRequestLines.
    const std::vector<VoucherLine> lines = copiedRequestLines(VoucherStore(books, kind, Rights::all()).loadByNumber(number).lines);
    // A saved voucher with no lines cannot fill a request.
    if (lines.empty())
        throw std::runtime_error(QStringLiteral("\"%1\" numaralı fişin satırı yok.").arg(number).toStdString());
    return lines;
}

int voucherAdd(const Invocation &invocation, CommandIo &io)
{
    const VoucherKind kind = voucherKindOption(invocation);
    const VoucherKindInfo &info = VoucherKindInfo::of(kind);
    const QString depot = required(invocation, QStringLiteral("--depot")).trimmed();
    const QString linesFile = invocation.option(QStringLiteral("--lines"));
    const QString fromVoucher = invocation.option(QStringLiteral("--from-voucher")).trimmed();
    // Copying lines from a voucher is only for requests.
    if (!fromVoucher.isEmpty() && kind != VoucherKind::Request)
        throw UsageError(QStringLiteral("--from-voucher yalnızca istek fişinde verilir."));
    // Exactly one line source is needed: giving both --lines and --from-voucher, or neither, is a
    // usage error.
    if (linesFile.isEmpty() == fromVoucher.isEmpty())
        throw UsageError(kind == VoucherKind::Request ? QStringLiteral("--lines ya da --from-voucher (ikisinden biri) gerekli.")
                                                      : QStringLiteral("--lines gerekli."));
    const QString toDepot = invocation.option(QStringLiteral("--to-depot")).trimmed();
    // A receiving depot only applies to an exit, where it makes the voucher a transfer.
    if (!toDepot.isEmpty() && kind != VoucherKind::Exit)
        throw UsageError(QStringLiteral("--to-depot yalnızca çıkış fişinde (nakil) verilir."));
    // Date and depots have options of their own, which the lines' prices and checks follow.
    const QMap<QString, QString> ownOption{{QStringLiteral("TARIH"), QStringLiteral("--date")},
                                           {depotColumnOf(kind), QStringLiteral("--depot")},
                                           {kind == VoucherKind::Exit ? QStringLiteral("GDEPO") : QString(), QStringLiteral("--to-depot")}};
    std::vector<std::pair<QString, QVariant>> fields;
    // Each --field is parsed and checked as it comes. For example, a TARIH given through --field
    // is refused with a pointer to --date. For kinds other than exit the map's third key is empty,
    // and headerField never returns an empty column name, so that key never matches.
    for (const QString &assignment : invocation.values(QStringLiteral("--field"))) {
        fields.push_back(headerField(info, assignment));
        if (ownOption.contains(fields.back().first))
            throw UsageError(
                QStringLiteral("%1 --field ile değil, %2 ile verilir.").arg(fields.back().first, ownOption.value(fields.back().first)));
    }
    const QString dateText = invocation.option(QStringLiteral("--date"));
    // An empty --date leaves the date invalid, and the date proposed by startNew stays.
    const QDate date = dateText.isEmpty() ? QDate() : parseDate(dateText, QStringLiteral("--date"));

    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    // Both depot codes must exist in DEPO; an empty --to-depot is skipped. This check runs only
    // after the books are open.
    for (const QString &code : QStringList{depot, toDepot})
        if (!code.isEmpty() && books.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPO WHERE KODU = ?"), {code}).toInt() == 0)
            throw std::runtime_error(QStringLiteral("\"%1\" kodlu depo yok.").arg(code).toStdString());

    // Whoever runs this tool on the books is their administrator: every right.
    const VoucherStore store(books, kind, Rights::all());
    Voucher voucher = store.startNew(); // the proposed number and the defaults of the last voucher
    if (!invocation.option(QStringLiteral("--number")).trimmed().isEmpty())
        voucher.number = invocation.option(QStringLiteral("--number")).trimmed();
    // TARIH is set only when --date was given.
    if (date.isValid())
        voucher.setField(QStringLiteral("TARIH"), date);
    voucher.setField(depotColumnOf(kind), depot);
    // An exit's GDEPO is always overwritten: with --to-depot or with null, so a transfer depot
    // carried over from the last voucher's defaults does not stay.
    if (kind == VoucherKind::Exit)
        voucher.setField(QStringLiteral("GDEPO"), toDepot.isEmpty() ? QVariant() : QVariant(toDepot));
    // The --field values are applied last. They cannot change the date or depots, because those
    // columns were refused above.
    for (const auto &[column, value] : fields)
        voucher.setField(column, value);
    // The lines are read after the header is set up, and exit lines are priced from the issuing
    // depot given with --depot.
    voucher.lines = fromVoucher.isEmpty() ? readVoucherLines(books, kind, depot, linesFile) : copiedVoucherLines(books, fromVoucher);
    store.save(voucher);
    // Prints the number the voucher holds after save, which is the proposed one unless --number
    // was given.
    io.out << voucher.number << '\n';
    return 0;
}

// One stored voucher deleted through VoucherStore, as the form's "Sil" does: its lines and header,
// and for an exit the costing of its stock codes, in one transaction.
int voucherDelete(const Invocation &invocation, CommandIo &io)
{
    const VoucherKind kind = voucherKindOption(invocation);
    const QString number = required(invocation, QStringLiteral("--number")).trimmed();
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    const VoucherStore store(books, kind, Rights::all()); // whoever runs this tool is the books' administrator
    // The voucher is loaded by number and removed in a single step.
    store.remove(store.loadByNumber(number));
    io.out << number << '\n';
    return 0;
}

// --- voucher list / voucher lines: what the voucher lists show and what their transfer copies ---

int numberOption(const Invocation &invocation, const QString &name, int low, int high)
{
    bool ok = false;
    // The value is trimmed before toInt. A non-number fails toInt and is refused like an
    // out-of-range one; the range includes both ends.
    const int value = invocation.option(name).trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError(QStringLiteral("%1 %2 ile %3 arasında bir sayı olmalı.").arg(name).arg(low).arg(high));
    return value;
}

// The vouchers of a kind as its list reads them: every one, or with --month those of that month of the
// books' year (or of --year), by date. One line each: number;date;depot;depot name;grand total.
int voucherList(const Invocation &invocation, CommandIo &io)
{
    const VoucherKind kind = voucherKindOption(invocation);
    // --month takes 1 to 12; without it period stays empty and the query covers every voucher of
    // the kind.
    const bool byMonth = invocation.options.contains(QStringLiteral("--month"));
    const int month = byMonth ? numberOption(invocation, QStringLiteral("--month"), 1, 12) : 0;
    const bool ownYear = invocation.options.contains(QStringLiteral("--year"));
    // --year on its own is a usage error, since only a month uses it.
    if (ownYear && !byMonth)
        throw UsageError(QStringLiteral("--year yalnızca --month ile verilir."));
    const int givenYear = ownYear ? numberOption(invocation, QStringLiteral("--year"), 1900, 9999) : 0;

    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    std::optional<DatePeriod> period;
    // The month falls in --year when given, otherwise in the year voucherListYear reads from the
    // books.
    if (byMonth)
        period = monthPeriod(ownYear ? givenYear : voucherListYear(books), month);
    // voucherListQuery supplies both the SQL and its bound values for the kind and the optional
    // period.
    const BoundQuery query = voucherListQuery(kind, period);
    QSqlQuery rows = books.exec(query.sql, query.values);
    const QString depot = depotColumnOf(kind);
    // The depot name column follows the kind: GDEPOADI for entries, CDEPOADI for exits and DEPOADI
    // for requests.
    const QString depotName = kind == VoucherKind::Entry ? QStringLiteral("GDEPOADI")
        : kind == VoucherKind::Exit                      ? QStringLiteral("CDEPOADI")
                                                         : QStringLiteral("DEPOADI");
    while (rows.next()) {
        QStringList cells{csvField(rows.value(QStringLiteral("FISNO"))), csvField(rows.value(QStringLiteral("TARIH")).toDate()),
                          csvField(rows.value(depot)), csvField(rows.value(depotName))};
        // Requests get an empty fifth cell, so every line keeps five fields whatever the kind.
        cells << (kind == VoucherKind::Request ? QString() : csvField(rows.value(QStringLiteral("GTOPLAM"))));
        io.out << cells.join(QLatin1Char(';')) << '\n';
    }
    return 0;
}

// The lines of one stored voucher, as a transfer from its list copies them: code;name;unit;quantity;
// price;amount (a request: code;name;unit;requested;met).
int voucherLines(const Invocation &invocation, CommandIo &io)
{
    const VoucherKind kind = voucherKindOption(invocation);
    // This command names the voucher with --fisno, whereas voucher add and voucher delete use
    // --number.
    const QString number = required(invocation, QStringLiteral("--fisno")).trimmed();
    const ConnectionSettings settings = settingsOf(invocation);
    Connection books(QStringLiteral("bag"));
    QString companyName;
    openBooks(books, invocation, settings, &companyName);
    // An id of 0 means no voucher has this number, and that is reported as an error instead of
    // printing no lines.
    if (storedVoucherId(books, kind, number) == 0)
        throw std::runtime_error(QStringLiteral("\"%1\" numaralı fiş yok.").arg(number).toStdString());
    for (const VoucherLine &line : storedVoucherLines(books, kind, number)) {
        QStringList cells{csvField(line.stockCode), csvField(line.stockName), csvField(line.unit), csvField(line.quantity)};
        // Request lines end with the quantity met; other kinds end with price and amount.
        if (kind == VoucherKind::Request)
            cells << csvField(line.met);
        else
            cells << csvField(line.price) << csvField(line.amount);
        io.out << cells.join(QLatin1Char(';')) << '\n';
    }
    return 0;
}

} // namespace

// Each entry gives the command words, the synopsis, the help, the option specs and the handler.
// kDb is shared by every command here, and voucher add's synopsis spans two lines to fit its
// options.
std::vector<CommandSpec> stockCommands()
{
    return {
        {{QStringLiteral("stock"), QStringLiteral("search")},
         {QStringLiteral("[--name METIN | --code METIN | --barcode METIN] [--depot DEPO] [--db VERITABANI]")},
         QStringLiteral("Stok kartlarını fişlerin stok seçme penceresi gibi arar (baştan; \"%\" her yerde); --depot ile mevcudu\n"
                        "da yazar. Satır başına: stok kodu;adı;birimi;KDV oranı;barkod[;mevcut]."),
         {{QStringLiteral("name"), QStringLiteral("METIN"), QStringLiteral("Stok adının başı.")},
          {QStringLiteral("code"), QStringLiteral("METIN"), QStringLiteral("Stok kodunun başı.")},
          {QStringLiteral("barcode"), QStringLiteral("METIN"), QStringLiteral("Barkodun başı.")},
          {QStringLiteral("depot"), QStringLiteral("DEPO"), QStringLiteral("Bu depodaki mevcudu da yazar.")},
          kDb},
         stockSearch},
        {{QStringLiteral("recost")},
         {QStringLiteral("[--stock STOKKODU] [--db VERITABANI]")},
         QStringLiteral("Çıkışları ilk giren ilk çıkar kuralıyla yeniden maliyetlendirir (verilmezse en yeni yılın şirketi)."),
         {{QStringLiteral("stock"), QStringLiteral("STOKKODU"), QStringLiteral("Yalnızca bu stok kodu (verilmezse hepsi).")}, kDb},
         recost},
        {{QStringLiteral("voucher"), QStringLiteral("add")},
         {QStringLiteral(
             "--kind giris|cikis|istek --depot DEPO [--to-depot DEPO] [--date GG.AA.YYYY] [--number FISNO]\n"
             "              [--field SÜTUN=DEĞER]... --lines SATIRLAR.csv | --from-voucher giris|cikis:FISNO [--db VERITABANI]")},
         QStringLiteral("Bir fişi formun kaydettiği gibi kaydeder ve numarasını yazar. Satırlar: stok kodu;miktar;fiyat\n"
                        "(çıkışta fiyatı maliyetlendirme bulur; istekte stok kodu;istenen;karşılanan). --field başlığın diğer\n"
                        "alanları (ör. TESLIMEDEN=5). --from-voucher istek fişinin satırlarını kayıtlı bir giriş ya da çıkış\n"
                        "fişinden alır (istenen ve karşılanan o fişin miktarı)."),
         {{QStringLiteral("kind"), QStringLiteral("TÜR"), QStringLiteral("giris, cikis ya da istek.")},
          {QStringLiteral("depot"), QStringLiteral("DEPO"), QStringLiteral("Giren depo, çıkan depo ya da isteyen birim.")},
          {QStringLiteral("to-depot"), QStringLiteral("DEPO"), QStringLiteral("Çıkış fişinde nakil yapılan depo.")},
          {QStringLiteral("date"), QStringLiteral("GG.AA.YYYY"), QStringLiteral("Fişin tarihi (verilmezse formun önerdiği).")},
          {QStringLiteral("number"), QStringLiteral("FISNO"), QStringLiteral("Fiş numarası (verilmezse sıradaki).")},
          {QStringLiteral("field"), QStringLiteral("SÜTUN=DEĞER"), QStringLiteral("Başlığın bir alanı; birden çok verilebilir.")},
          {QStringLiteral("lines"), QStringLiteral("DOSYA"),
           QStringLiteral(
               "Satırlar: stok kodu;miktar;fiyat, istekte stok kodu;istenen;karşılanan (UTF-8, satır başına bir) ya da\n"
               "        bir .xlsx çalışma kitabı (stok kodu ya da barkod, miktar, fiyat sütunları; formlardaki \"Excel'den Satır Al\"\n"
               "        gibi okunur).")},
          {QStringLiteral("from-voucher"), QStringLiteral("giris|cikis:FISNO"),
           QStringLiteral("İstek fişinde satırlar bu kayıtlı giriş ya da çıkış fişinden (--lines yerine).")},
          kDb},
         voucherAdd},
        {{QStringLiteral("voucher"), QStringLiteral("delete")},
         {QStringLiteral("--kind giris|cikis|istek --number FISNO [--db VERITABANI]")},
         QStringLiteral("Kayıtlı bir fişi formun \"Sil\" komutu gibi siler; çıkış fişinin stok kodları yeniden maliyetlendirilir."),
         {{QStringLiteral("kind"), QStringLiteral("TÜR"), QStringLiteral("giris, cikis ya da istek.")},
          {QStringLiteral("number"), QStringLiteral("FISNO"), QStringLiteral("Silinecek fişin numarası.")},
          kDb},
         voucherDelete},
        {{QStringLiteral("voucher"), QStringLiteral("list")},
         {QStringLiteral("--kind giris|cikis|istek [--month AY [--year YIL]] [--db VERITABANI]")},
         QStringLiteral("Fiş listesinin gösterdiği fişleri tarih sırasıyla yazar: fiş no;tarih;depo;depo adı;genel toplam.\n"
                        "--month ile yalnızca o ayınkileri (yıl verilmezse şirketin çalışma yılı)."),
         {{QStringLiteral("kind"), QStringLiteral("TÜR"), QStringLiteral("giris, cikis ya da istek.")},
          {QStringLiteral("month"), QStringLiteral("AY"), QStringLiteral("1-12: yalnızca bu ayın fişleri.")},
          {QStringLiteral("year"), QStringLiteral("YIL"), QStringLiteral("--month'un yılı (verilmezse şirketin çalışma yılı).")},
          kDb},
         voucherList},
        {{QStringLiteral("voucher"), QStringLiteral("lines")},
         {QStringLiteral("--kind giris|cikis|istek --fisno FISNO [--db VERITABANI]")},
         QStringLiteral("Kayıtlı bir fişin satırlarını listenin aktardığı gibi yazar: stok kodu;adı;birim;miktar;fiyat;tutar\n"
                        "(istek fişinde: stok kodu;adı;birim;istenen;karşılanan)."),
         {{QStringLiteral("kind"), QStringLiteral("TÜR"), QStringLiteral("giris, cikis ya da istek.")},
          {QStringLiteral("fisno"), QStringLiteral("FISNO"), QStringLiteral("Fişin numarası.")},
          kDb},
         voucherLines},
    };
}

} // namespace stokdepo::admin
