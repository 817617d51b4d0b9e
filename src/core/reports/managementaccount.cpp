/*
 * Builds the management account table's two datasets from the movement lines. sumsByPrefix reads
 * the lines once and sums opening, receipts, issues and closing per seven-character stock code
 * prefix. managementAccountGroups folds those prefixes into five-character groups with their level
 * names, nesting one detail row per prefix. managementAccountTotals then sums the group rows again
 * per three-character account and adds a grand total. Every row keeps its eight sums in one fixed
 * order, since sumFields and Sums share indices, so the totals can read them back by position. The
 * groups must be built first, because the totals take nothing from the books.
 */
#include "core/reports/managementaccount.h"

#include "core/common/stockcode.h"
#include "core/db/connection.h"
#include "core/db/rowcursor.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

#include <QHash>
#include <QMap>

namespace stokdepo::reports {

namespace {

// The eight sum columns, in Sums index order: 0/1 opening quantity/value, 2/3 receipts, 4/5
// issues, 6/7 closing; the datasets append them last, and managementAccountTotals reads them by
// position from DGADETTOP on.
const QStringList &sumFields()
{
    static const QStringList fields{QStringLiteral("DGADETTOP"), QStringLiteral("DTUTARTOP"), QStringLiteral("GADETTOP"),
                                    QStringLiteral("GTUTARTOP"), QStringLiteral("CADETTOP"),  QStringLiteral("CTUTARTOP"),
                                    QStringLiteral("KADETTOP"),  QStringLiteral("KTUTARTOP")};
    return fields;
}

using Sums = std::array<double, 8>;

// Element by element; used to roll a prefix into its group and a group into its account.
void add(Sums &into, const Sums &more)
{
    for (std::size_t i = 0; i < into.size(); ++i)
        into[i] += more[i];
}

// Row values in index order, matching sumFields().
QVector<QVariant> values(const Sums &sums)
{
    QVector<QVariant> list;
    for (const double value : sums)
        list << value;
    return list;
}

// Opening, receipts and issues (quantity and value each) and the closing per seven-character stock
// code prefix, in prefix order.
std::map<QString, Sums> sumsByPrefix(const Connection &books, const Period &period)
{
    const QDate from = period.first();
    const QDate to = period.last();
    // An opening transfer counts as opening whatever its date up to the period's end, so it is
    // tested before the date classes.
    const QString opening = QStringLiteral("COALESCE(H.ISLEM, '') = 'DEVIR GIRIS'");
    // The lines that leave or enter the books: receipts, and issues that go to no other depot.
    const QString external = QStringLiteral("(H.DURUM = 'GIRIS' OR (H.DURUM = 'CIKIS' AND (H.GDEPO IS NULL OR H.GDEPO = '')))");
    // std::map keeps prefixes in order and never moves a node on insertion, so the Sums pointers
    // cached below stay valid while new prefixes are added.
    std::map<QString, Sums> sums;
    // Closing from the first six sums: opening 10, receipts 5 and issues 3 give a closing of 12.
    const auto close = [](Sums &s) {
        s[6] = s[0] + s[2] - s[4];
        s[7] = s[1] + s[3] - s[5];
    };

    if (books.dialect().isSqlite()) {
        // SQLite groups by sorting every line; sorting a million lines costs more than reading them, so
        // the lines are classed here (0 opening in, 1 opening out, 2 receipt, 3 issue, -1 none) and
        // summed while they are read. The period's end is tested in the class, not in a WHERE: a date
        // index would be read for nearly every line and cost a lookup per line.
        // The seven-character prefix is cut here from the code's bytes (no string made per line), and
        // looked up by its bytes packed into a number while it fits in eight.
        RowCursor lines(books,
                        QStringLiteral("SELECT H.STOKKODU, CASE WHEN H.TARIH > ? THEN -1 WHEN %1 THEN 0 "
                                       "WHEN H.TARIH < ? AND H.DURUM = 'GIRIS' THEN 0 WHEN H.TARIH < ? THEN 1 "
                                       "WHEN H.TARIH >= ? AND H.DURUM = 'GIRIS' THEN 2 WHEN H.TARIH >= ? THEN 3 ELSE -1 END, "
                                       "H.ADET, H.TUTAR FROM STOKHAREKET H WHERE %2")
                            .arg(opening, external),
                        {to.toString(Qt::ISODate), from.toString(Qt::ISODate), from.toString(Qt::ISODate), from.toString(Qt::ISODate),
                         from.toString(Qt::ISODate)});
        // Prefixes of up to eight bytes are found by a packed number, and longer ones by their
        // bytes; both point at the prefix's entry in `sums`.
        std::unordered_map<std::uint64_t, Sums *> byShortPrefix;
        QHash<QByteArray, Sums *> byLongPrefix;
        // Creates the prefix's zeroed entry in `sums` on first use and gives its address.
        const auto sumsOf = [&](const char *bytes, int size) {
            return &sums[QString::fromUtf8(QByteArray(bytes, size))];
        };
        while (lines.next()) {
            // Classes follow the CASE order: after the period's end -1; an opening transfer 0;
            // before the start a receipt 0 and anything else 1 (the WHERE lets through only issues
            // leaving the books); from the start a receipt 2 and an issue 3.
            const int kind = lines.integer(1);
            if (kind < 0)
                continue;
            const QByteArray code = lines.utf8(0);
            const char *bytes = code.constData();
            int size = 0;
            // Continuation bytes (10xxxxxx) are not counted, and the loop stops at the lead byte
            // of the eighth character. So `size` is the byte length of the first seven characters,
            // or of the whole code when it is shorter: 7 for ASCII, 8 when one of the seven
            // characters takes two bytes.
            for (int characters = 0; size < code.size(); ++size)
                if ((bytes[size] & 0xC0) != 0x80 && characters++ == 7)
                    break;
            Sums *found = nullptr;
            if (size <= 8) {
                // Bytes past `size` stay zero, so one prefix always packs to the same number.
                std::uint64_t key = 0;
                std::memcpy(&key, bytes, std::size_t(size));
                auto it = byShortPrefix.find(key);
                if (it == byShortPrefix.end())
                    it = byShortPrefix.emplace(key, sumsOf(bytes, size)).first;
                found = it->second;
            } else {
                // fromRawData only points into this line's buffer for the lookup; the stored key
                // is a copy, because the buffer is replaced with the next line.
                const QByteArray prefix = QByteArray::fromRawData(bytes, size);
                auto it = byLongPrefix.find(prefix);
                if (it == byLongPrefix.end())
                    it = byLongPrefix.insert(QByteArray(bytes, size), sumsOf(bytes, size));
                found = *it;
            }
            Sums &s = *found;
            const double quantity = lines.real(2), amount = lines.real(3);
            switch (kind) {
            case 0:
                s[0] += quantity;
                s[1] += amount;
                break;
            // An issue before the period lowers what is carried over.
            case 1:
                s[0] -= quantity;
                s[1] -= amount;
                break;
            case 2:
                s[2] += quantity;
                s[3] += amount;
                break;
            // Class 3; class -1 was skipped above.
            default:
                s[4] += quantity;
                s[5] += amount;
                break;
            }
        }
        // Closing is derived once per prefix after every line is summed.
        for (auto &entry : sums)
            close(entry.second);
        return sums;
    }

    // PostgreSQL groups by hashing; the period's end is tested inside the sums, so that no date index
    // is read for nearly every line.
    const QString sql =
        QStringLiteral("SELECT SUBSTR(H.STOKKODU, 1, 7) AS STK, "
                       "SUM(CASE WHEN H.TARIH > ? THEN 0 WHEN %1 THEN H.ADET WHEN H.TARIH < ? AND H.DURUM = 'GIRIS' THEN H.ADET "
                       "WHEN H.TARIH < ? THEN -H.ADET ELSE 0 END), "
                       "SUM(CASE WHEN H.TARIH > ? THEN 0 WHEN %1 THEN H.TUTAR WHEN H.TARIH < ? AND H.DURUM = 'GIRIS' THEN H.TUTAR "
                       "WHEN H.TARIH < ? THEN -H.TUTAR ELSE 0 END), "
                       "SUM(CASE WHEN H.TARIH BETWEEN ? AND ? AND H.DURUM = 'GIRIS' AND NOT %1 THEN H.ADET ELSE 0 END), "
                       "SUM(CASE WHEN H.TARIH BETWEEN ? AND ? AND H.DURUM = 'GIRIS' AND NOT %1 THEN H.TUTAR ELSE 0 END), "
                       "SUM(CASE WHEN H.TARIH BETWEEN ? AND ? AND H.DURUM = 'CIKIS' THEN H.ADET ELSE 0 END), "
                       "SUM(CASE WHEN H.TARIH BETWEEN ? AND ? AND H.DURUM = 'CIKIS' THEN H.TUTAR ELSE 0 END) "
                       "FROM STOKHAREKET H WHERE %2 GROUP BY SUBSTR(H.STOKKODU, 1, 7)")
            .arg(opening, external);
    // Fourteen values in placeholder order: the end and twice the start for each opening sum, then
    // start and end for each of the four period sums. As in the SQLite classes, receipts leave out
    // opening transfers, and SUBSTR keeps a code shorter than seven characters whole.
    QSqlQuery q = books.exec(sql, {to, from, from, to, from, from, from, to, from, to, from, to, from, to});
    while (q.next()) {
        // The grouped rows go into the same std::map, so both paths give prefixes in the map's
        // order, not the engine's.
        Sums &s = sums[q.value(0).toString()];
        // Result columns 1 to 6 fill sums 0 to 5, and closing is derived from them.
        for (int i = 0; i < 6; ++i)
            s[std::size_t(i)] = q.value(i + 1).toDouble();
        close(s);
    }
    return sums;
}

} // namespace

Dataset managementAccountGroups(const Connection &books, const Period &period)
{
    // The level names, few rows: read once, before the sums (one result at a time).
    QHash<QString, QString> firstLevel, secondLevel;
    {
        // First-level names are keyed by the trimmed account and first-level codes run together,
        // e.g. 150 and 01 give 15001, the STK1 they are looked up by.
        QSqlQuery names = books.exec(QStringLiteral("SELECT hkodu, duzeykodu1, DUZEYADI1 FROM duzeykodu1"));
        while (names.next())
            firstLevel.insert(names.value(0).toString().trimmed() + names.value(1).toString().trimmed(), names.value(2).toString());
        // Second-level names are keyed by the account, first- and second-level codes together and
        // looked up by the seven-character prefix; a prefix without a name gets an empty
        // DUZEYADI2.
        QSqlQuery second = books.exec(QStringLiteral("SELECT HKODU, DK1, DUZEYKODU2, DUZEYADI2 FROM DUZEYKODU2"));
        while (second.next())
            secondLevel.insert(second.value(0).toString().trimmed() + second.value(1).toString().trimmed() +
                                   second.value(2).toString().trimmed(),
                               second.value(3).toString());
    }
    const std::map<QString, Sums> sums = sumsByPrefix(books, period);
    // Each group's detail starts as a copy of this shape, with no rows.
    Dataset detailShape;
    detailShape.name = QStringLiteral("QALT");
    detailShape.fields =
        QStringList{QStringLiteral("STK"), QStringLiteral("STK1"), QStringLiteral("DUZEYADI2"), QStringLiteral("STOKX")} + sumFields();

    // Groups in STK1 order.
    QMap<QString, std::pair<Sums, Dataset>> groups;
    // The sums come in prefix order, so each group's detail rows come out ordered by STK.
    for (const auto &[stk, prefixSums] : sums) {
        // A prefix's group is its first five characters: 1500101 falls in 15001.
        const QString stk1 = stk.left(5);
        auto it = groups.find(stk1);
        if (it == groups.end())
            it = groups.insert(stk1, {Sums{}, detailShape});
        // A group's sums, closing included, are the sum of its prefixes' sums.
        add(it->first, prefixSums);
        it->second.addRow(QVector<QVariant>{stk, stk1, secondLevel.value(stk), dottedStockCode(stk)} + values(prefixSums));
    }

    Dataset result;
    result.name = QStringLiteral("QSAYIM");
    result.fields = QStringList{QStringLiteral("STK1"), QStringLiteral("DKODU1"), QStringLiteral("DUZEYADI"), QStringLiteral("STK2"),
                                QStringLiteral("HESAPKODU")} +
        sumFields();
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        const QString stk1 = it.key();
        // From STK1 15001, DKODU1 is characters four and five (01) and HESAPKODU the first three
        // (150); a shorter STK1 gives shorter or empty codes.
        result.addRow(QVector<QVariant>{stk1, stk1.mid(3, 2), firstLevel.value(stk1), stk1, stk1.left(3)} + values(it->first));
        // The group's detail nests under the row just added.
        result.rows.back().details.push_back(it->second);
    }
    return result;
}

Dataset managementAccountTotals(const Dataset &groups)
{
    Dataset totals;
    totals.name = QStringLiteral("QHESAPTOP");
    totals.fields = QStringList{QStringLiteral("HESAPKODU")} + sumFields();
    const int account = groups.fieldIndex(QStringLiteral("HESAPKODU"));
    // Sums are read by position, so the eight must follow each other from DGADETTOP, as
    // managementAccountGroups lays them out.
    const int first = groups.fieldIndex(sumFields().first());
    QMap<QString, Sums> byAccount;
    Sums all{};
    for (const DataRow &row : groups.rows) {
        Sums sums{};
        // A value missing from the row reads as 0.
        for (int i = 0; i < 8; ++i)
            sums[std::size_t(i)] = row.values.value(first + i).toDouble();
        // QMap keeps accounts in code order; groups 15001 and 15002 both add into account 150.
        add(byAccount[row.values.value(account).toString()], sums);
        add(all, sums);
    }
    for (auto it = byAccount.begin(); it != byAccount.end(); ++it)
        totals.addRow(QVector<QVariant>{it.key()} + values(it.value()));
    // The grand-total row comes last, with an empty account code.
    totals.addRow(QVector<QVariant>{QString()} + values(all));
    return totals;
}

} // namespace stokdepo::reports
