/*
 * Closes a company's year into a new database. rollOverYear checks rights and years, then computes
 * from the old books which stock lots are still on hand at the closing day. It creates the new
 * company, copies the master tables inside one transaction, and writes one opening receipt line
 * per remaining lot. remainingLots prices lots first-in-first-out per stock code and depot, with
 * DepotLots drawing issues from receipts before transfers. A failure after the company is made
 * drops it and removes it from the company list.
 */
#include "core/books/yearend.h"

#include "core/common/refusal.h"
#include "core/company/databases.h"
#include "core/db/bulkwriter.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/rowcursor.h"
#include "core/db/transaction.h"
#include "core/masterdata/openingentry.h"
#include "core/reports/reportrole.h"
#include "core/reports/userreports.h"
#include "core/schema/schema.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <deque>
#include <map>

namespace stokdepo::books {

namespace {

// Tolerance for floating-point quantities: a lot with no more than this left counts as used up.
constexpr double kEpsilon = 1e-9;

// The tables the new year takes over as they are, parents first.
const QStringList kCopiedTables{QStringLiteral("SIRKET"),     QStringLiteral("M_HESAP"), QStringLiteral("duzeykodu1"),
                                QStringLiteral("DUZEYKODU2"), QStringLiteral("STOK"),    QStringLiteral("STOKALT"),
                                QStringLiteral("DEPO"),       QStringLiteral("SATICI"),  QStringLiteral("ISIM"),
                                QStringLiteral("RAPOR")};

struct Movement {
    int id;
    QString date; // ISO, sorts as the date
    QString into; // GDEPO
    QString from; // CDEPO
    // receipt decides whether the incoming quantity joins the depot's receipts or its transfers,
    // which are drawn in that order.
    bool receipt; // DURUM 'GIRIS': a lot of the receiving depot; otherwise a transfer into it
    double quantity;
    double price;
};

struct Lot {
    QString date;
    int id;
    double open;
    double price;
};

// One depot's lots of one stock code, and what it issued before anything was there.
struct DepotLots {
    std::vector<Lot> receipts;  // date, ID order
    std::vector<Lot> transfers; // date, ID order
    // Index of the first lot with something left; earlier lots are used up, so later draws start
    // here.
    std::size_t firstReceipt = 0;
    std::size_t firstTransfer = 0;
    // Quantity issued with no lot on hand at that date; settle covers it later.
    double owed = 0;

    // Draws up to wanted from the lots in order and returns what it got. Lots dated after until
    // are skipped, and an empty until means no limit. first advances only over lots drained at the
    // front. Example: lots open 5 and 3 with wanted 6 take 5 then 1, leave open 0 and 2, return 6,
    // and move first by one.
    static double drawFrom(std::vector<Lot> &lots, std::size_t &first, const QString &until, double wanted)
    {
        double drawn = 0;
        for (std::size_t l = first; l < lots.size() && wanted - drawn > kEpsilon; ++l) {
            Lot &lot = lots[l];
            // Lots are in date order, so the first lot past the date ends the search.
            if (!until.isEmpty() && lot.date > until)
                break; // not there yet
            const double take = std::min(lot.open, wanted - drawn);
            lot.open -= take;
            drawn += take;
            if (lot.open <= kEpsilon && l == first)
                ++first;
        }
        return drawn;
    }

    void issue(const QString &date, double quantity)
    {
        // Receipts dated up to the issue date are drawn first, then transfers, and the rest
        // becomes owed. Example: receipts holding 4, transfers holding 1 and an issue of 7 draw 5
        // and leave owed 2.
        double drawn = drawFrom(receipts, firstReceipt, date, quantity);
        drawn += drawFrom(transfers, firstTransfer, date, quantity - drawn);
        owed += quantity - drawn;
    }

    // What was issued before it came in is taken from what came in later, oldest first.
    void settle()
    {
        if (owed <= kEpsilon)
            return;
        owed -= drawFrom(receipts, firstReceipt, QString(), owed);
        owed -= drawFrom(transfers, firstTransfer, QString(), owed);
    }
};

// Maps each schema column type onto one of the writer's four kinds; text types fall through to
// Text.
BulkWriter::Type writerType(ColumnType type)
{
    switch (type) {
    case ColumnType::Identity:
    case ColumnType::RowId:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Bit: return BulkWriter::Type::Int;
    case ColumnType::Float: return BulkWriter::Type::Float;
    case ColumnType::Date: return BulkWriter::Type::Date;
    case ColumnType::VarChar:
    case ColumnType::Text: break;
    }
    return BulkWriter::Type::Text;
}

// Copies every row of `tableName` with every column, its identity included (layouts are named by it).
int copyTable(const Connection &from, const Connection &to, const QString &tableName)
{
    // The table is dereferenced directly, so every name in kCopiedTables must exist in the company
    // schema.
    const Table &table = *companySchema().table(tableName);
    QStringList columns;
    std::vector<BulkWriter::Type> types;
    for (const Column &column : table.columns) {
        columns << column.name;
        types.push_back(writerType(column.type));
    }
    // Clears the rows the new database was created with, so the copied rows and their identities
    // do not collide with them.
    to.exec(QStringLiteral("DELETE FROM %1").arg(table.name)); // the defaults a new company starts with
    BulkWriter writer(to, BulkWriter::Operation::Insert, table.name, columns, types);
    RowCursor rows(from, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(columns.join(QStringLiteral(", ")), table.name));
    int count = 0;
    while (rows.next()) {
        QVariantList row;
        for (int c = 0; c < int(columns.size()); ++c) {
            // NULL stays NULL whatever the column type, rather than becoming 0 or an empty text.
            if (rows.isNull(c)) {
                row << QVariant();
                continue;
            }
            switch (types[std::size_t(c)]) {
            case BulkWriter::Type::Int: row << rows.integer(c); break;
            case BulkWriter::Type::Float: row << rows.real(c); break;
            // Only the first 10 characters, the yyyy-MM-dd part, are parsed, so any time of day is
            // dropped.
            case BulkWriter::Type::Date: row << QDate::fromString(rows.text(c).left(10), Qt::ISODate); break;
            case BulkWriter::Type::Text: row << rows.text(c); break;
            }
        }
        writer.add(row);
        ++count;
    }
    writer.flush();
    // PostgreSQL: the identity goes on after the highest number copied (SQLite keeps it by itself).
    if (!to.dialect().isSqlite())
        for (const Column &column : table.columns)
            if (column.type == ColumnType::Identity || column.type == ColumnType::RowId)
                to.exec(
                    QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                        .arg(table.name.toLower(), column.name.toLower()));
    return count;
}

// Undoes createCompany after a failed rollover by dropping the new database and deleting its
// company-list row. Each step is attempted even if the other throws.
void removeMadeCompany(const Connection &companyList, const ConnectionSettings &settings, const QString &database)
{
    try {
        dropDatabase(settings, database);
    } catch (...) {
        // the rollover's own error matters more
    }
    try {
        companyList.exec(QStringLiteral("DELETE FROM sirketler WHERE DBAdi = ?"), {database});
    } catch (...) {
        // as above
    }
}

} // namespace

std::vector<RemainingLot> remainingLots(const Connection &books, const QDate &closing)
{
    std::map<QString, std::vector<Movement>> byStock;
    RowCursor rows(books,
                   QStringLiteral("SELECT ID, STOKKODU, TARIH, GDEPO, CDEPO, DURUM, ADET, FIYAT FROM STOKHAREKET "
                                  "WHERE TARIH <= ? AND STOKKODU IS NOT NULL"),
                   {closing});
    // Movements with a quantity of exactly 0 are skipped. Dates keep their first 10 characters and
    // depot codes are trimmed.
    while (rows.next()) {
        const double quantity = rows.real(6);
        if (quantity == 0)
            continue;
        byStock[rows.text(1)].push_back({rows.integer(0), rows.text(2).left(10), rows.text(3).trimmed(), rows.text(4).trimmed(),
                                         rows.text(5) == QLatin1String("GIRIS"), quantity, rows.real(7)});
    }

    std::vector<RemainingLot> result;
    QStringList overdrawn;
    for (auto &[stockCode, movements] : byStock) {
        // Sorted by date, then by ID, so same-day movements are applied in ID order.
        std::sort(movements.begin(), movements.end(),
                  [](const Movement &a, const Movement &b) { return a.date != b.date ? a.date < b.date : a.id < b.id; });
        std::map<QString, DepotLots> depots;
        // All incoming lots are built before any issue is applied. An issue dated before its lot
        // therefore falls to owed, and settle covers it later.
        for (const Movement &m : movements)
            if (!m.into.isEmpty())
                (m.receipt ? depots[m.into].receipts : depots[m.into].transfers).push_back({m.date, m.id, m.quantity, m.price});
        // A transfer between depots appears in both loops: as a lot of the receiving depot and as
        // an issue of the sending one.
        for (const Movement &m : movements)
            if (!m.from.isEmpty())
                depots[m.from].issue(m.date, m.quantity);
        for (auto &[depot, lots] : depots) {
            lots.settle();
            // A depot still owing more than 1e-6 after settle issued more than it ever received,
            // so it is listed and its lots are left out.
            if (lots.owed > 1e-6) {
                overdrawn << QStringLiteral("%1 / %2 (%3 eksik)").arg(stockCode, depot).arg(lots.owed);
                continue;
            }
            for (const std::vector<Lot> *kind : {&lots.receipts, &lots.transfers})
                for (const Lot &lot : *kind)
                    if (lot.open > 1e-6)
                        result.push_back({stockCode, depot, lot.open, lot.price});
        }
    }
    // Every overdrawn depot is gathered before throwing, but the message names at most the first
    // 20.
    if (!overdrawn.isEmpty())
        throw Refusal(QStringLiteral("%1 tarihinde şu stok ve depolarda girenden fazlası çıkmış; önce bunları düzeltin: %2")
                          .arg(closing.toString(QStringLiteral("dd.MM.yyyy")), overdrawn.mid(0, 20).join(QStringLiteral(", "))));
    return result;
}

QString proposedDatabaseName(const QString &oldDatabase, int oldYear, int newYear)
{
    const QString oldText = QString::number(oldYear);
    // Example: "stok2023" with 2023 and 2024 gives "stok2024"; "stok" gives "stok_2024".
    if (oldDatabase.endsWith(oldText))
        return oldDatabase.left(oldDatabase.size() - oldText.size()) + QString::number(newYear);
    return QStringLiteral("%1_%2").arg(oldDatabase).arg(newYear);
}

YearEndResult rollOverYear(const Connection &companyList, const ConnectionSettings &settings, const QString &fromDatabase, int newYear,
                           const QString &newDatabase, const Rights &rights, const reports::UserReportSettings *reportRole)
{
    if (!rights.yonet)
        throw Refusal::missingRight();
    companyList.ensureWritable();
    QSqlQuery company = companyList.exec(QStringLiteral("SELECT SirketAdi, CalismaYili FROM sirketler WHERE DBAdi = ?"), {fromDatabase});
    if (!company.next())
        throw Refusal(QStringLiteral("\"%1\" şirket listesinde yok.").arg(fromDatabase));
    YearEndResult result;
    result.companyName = company.value(0).toString();
    const int oldYear = company.value(1).toInt();
    if (newYear <= oldYear || newYear > 9999)
        throw Refusal(QStringLiteral("Yeni çalışma yılı %1 yılından sonra olmalı.").arg(oldYear));
    // Refused when the server already has a database of that name or the company list already
    // names it.
    if (databaseExists(settings, newDatabase) ||
        companyList.scalar(QStringLiteral("SELECT COUNT(*) FROM sirketler WHERE DBAdi = ?"), {newDatabase}).toInt() > 0)
        throw Refusal(QStringLiteral("\"%1\" adında bir veritabanı zaten var.").arg(newDatabase));

    Connection from(QStringLiteral("eski-yil"));
    from.arm();
    openCompany(from, settings, fromDatabase);
    // The closing day is the last day of the previous year; newYear 2025 closes at 31.12.2024.
    const QDate closing(newYear - 1, 12, 31);
    const std::vector<RemainingLot> lots = remainingLots(from, closing); // refuses before anything is made

    createCompany(companyList, settings, result.companyName, newYear, newDatabase);
    try {
        Connection to(QStringLiteral("yeni-yil"));
        to.arm();
        openCompany(to, settings, newDatabase);
        TransactionGuard writing(to);
        for (const QString &table : kCopiedTables) {
            const int copied = copyTable(from, to, table);
            if (table == QLatin1String("STOK"))
                result.stockCards = copied;
        }
        // The copied SIRKET row still carries the old year, so the new year is written over it as
        // text.
        to.exec(QStringLiteral("UPDATE SIRKET SET YILI = ?"), {QString::number(newYear)});

        // A lot whose stock code has no card gets an empty unit and a VAT rate of 0 from the
        // default value.
        QHash<QString, QPair<QString, double>> cards; // unit and VAT rate of each card
        QSqlQuery card = to.exec(QStringLiteral("SELECT STOKKODU, BIRIM, KDVORAN FROM STOK"));
        while (card.next())
            cards.insert(card.value(0).toString(), {card.value(1).toString(), card.value(2).toDouble()});
        const QDate opening(newYear, 1, 1);
        BulkWriter lines(
            to, BulkWriter::Operation::Insert, QStringLiteral("STOKHAREKET"),
            {QStringLiteral("FISNO"), QStringLiteral("DURUM"), QStringLiteral("ISLEM"), QStringLiteral("CKODU"), QStringLiteral("AYIR"),
             QStringLiteral("STOKKODU"), QStringLiteral("GDEPO"), QStringLiteral("TARIH"), QStringLiteral("ADET"), QStringLiteral("FIYAT"),
             QStringLiteral("KDVORAN"), QStringLiteral("KDVTUTAR"), QStringLiteral("TUTAR"), QStringLiteral("BIRIM")},
            {BulkWriter::Type::Text, BulkWriter::Type::Text, BulkWriter::Type::Text, BulkWriter::Type::Text, BulkWriter::Type::Text,
             BulkWriter::Type::Text, BulkWriter::Type::Text, BulkWriter::Type::Date, BulkWriter::Type::Float, BulkWriter::Type::Float,
             BulkWriter::Type::Float, BulkWriter::Type::Float, BulkWriter::Type::Float, BulkWriter::Type::Text});
        for (const RemainingLot &lot : lots) {
            OpeningEntry entry;
            entry.quantity = lot.quantity;
            entry.price = lot.price;
            entry.vatRate = cards.value(lot.stockCode).second;
            computeOpeningAmounts(entry);
            const QString unit = cards.value(lot.stockCode).first;
            // Each line is dated the first day of the new year and written as a DEVIR receipt into
            // the lot's depot. An empty unit is written as NULL.
            lines.add({QStringLiteral("DEVIR"), QStringLiteral("GIRIS"), QStringLiteral("DEVIR GIRIS"), QStringLiteral("DEVIR"),
                       QStringLiteral("DFISI"), lot.stockCode, lot.depot, opening, entry.quantity, entry.price, entry.vatRate,
                       entry.vatAmount, entry.amount, unit.isEmpty() ? QVariant() : QVariant(unit)});
            result.value += lot.quantity * lot.price;
        }
        result.openingLines = lines.flush();
        writing.commit();
        if (reportRole && reportRole->passwordSet && !to.dialect().isSqlite())
            reports::ReportRole::grantOn(to, *reportRole);
    } catch (...) {
        // A failure anywhere after createCompany, the grant included, removes the new database and
        // its list row before the error goes on.
        removeMadeCompany(companyList, settings, newDatabase);
        throw;
    }
    return result;
}

} // namespace stokdepo::books
