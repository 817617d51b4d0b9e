#include "core/reports/countsheet.h"

#include "core/common/refusal.h"
#include "core/common/stockcode.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/masterdata/openingentry.h"

#include <QSqlRecord>

namespace stokdepo::reports {

namespace {

QVariant stored(const std::optional<double> &value) { return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>()); }

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

void addDottedCodes(Dataset &dataset)
{
    const int code = dataset.fieldIndex(QStringLiteral("STOKKODU"));
    dataset.fields << QStringLiteral("TASINIRKODU");
    for (DataRow &row : dataset.rows)
        row.values << QVariant(dottedStockCode(row.values.value(code).toString()));
}

} // namespace

void deriveHandover(CountSheetRow &row)
{
    if (!row.m[0]) {
        row.m[1].reset();
        row.m[2].reset();
        return;
    }
    const double difference = *row.m[0] - row.bookQuantity;
    row.m[1] = difference > 0 ? difference : 0.0;
    row.m[2] = difference < 0 ? -difference : 0.0;
}

void deriveCount(CountSheetRow &row)
{
    const double k = row.bookQuantity;
    const double a = row.m[0].value_or(0);
    const double b = row.m[1].value_or(0);
    const double c = row.m[2].value_or(0);
    row.m[4] = 0.0;
    row.m[5] = 0.0;
    if (k + b < a + c)
        row.m[4] = b + (a + c - k);
    else if (k + b > a + c)
        row.m[5] = c + (k + b - a);
}

QString CountSheet::tableOf(CountSheetKind kind)
{
    return kind == CountSheetKind::Handover ? QStringLiteral("DEVIR") : QStringLiteral("SAYIM");
}

QString CountSheet::datasetNameOf(CountSheetKind kind)
{
    return kind == CountSheetKind::Handover ? QStringLiteral("QDEVIR") : QStringLiteral("QSAYIM");
}

QString CountSheet::reportKeyOf(CountSheetKind kind)
{
    return kind == CountSheetKind::Handover ? QStringLiteral("DEVIRTESLIM") : QStringLiteral("AMBARSAYIMTUT");
}

QString CountSheet::refilledElsewhereMessage()
{
    return QStringLiteral("Bu liste başka bir iş istasyonunda yeniden dolduruldu; \"&Tüm Liste\" ile yeniden alın.");
}

struct FillStatement {
    QString sql;
    QVariantList values;
};

// The rows a refill writes: every card with a movement line anywhere (a card the depot never held
// with 0), MIKTAR what the depot holds on the date, M1 what it received up to it (count sheet).
static FillStatement fillStatement(const Connection &books, CountSheetKind kind, const QString &depot, const QDate &date)
{
    if (depot.trimmed().isEmpty())
        throw Refusal(OpeningEntries::missingDepotMessage(), QStringLiteral("DEPO"));
    const QDate day = date.isValid() ? date : QDate::currentDate();
    const bool count = kind == CountSheetKind::Count;
    const auto rounded = [](const QString &expression) {
        return QStringLiteral("CAST(ROUND(CAST(%1 AS NUMERIC), 3) AS DOUBLE PRECISION)").arg(expression);
    };
    QString received, issued, from, listed;
    QVariantList values{depot};
    if (books.dialect().isSqlite()) {
        // Per card through the (stock, depot, date) indexes: a seek and the depot's own lines. (A
        // grouped pass joined to the cards makes SQLite rescan the sums for every card.)
        received = QStringLiteral("COALESCE((SELECT SUM(H.ADET) FROM STOKHAREKET H WHERE H.STOKKODU = S.STOKKODU "
                                  "AND H.GDEPO = ? AND H.TARIH <= ?), 0)");
        issued = QStringLiteral("COALESCE((SELECT SUM(H.ADET) FROM STOKHAREKET H WHERE H.STOKKODU = S.STOKKODU "
                                "AND H.CDEPO = ? AND H.TARIH <= ?), 0)");
        from = QStringLiteral("STOK S");
        listed = QStringLiteral("EXISTS (SELECT 1 FROM STOKHAREKET H WHERE H.STOKKODU = S.STOKKODU)");
        values << depot << day << depot << day;
        if (count)
            values << depot << day;
    } else {
        // The depot's receipts and its issues, each read from its own depot index alone (no scan of
        // every line), summed per card and hash-joined to the cards (a lookup per card would cost an
        // index scan each). Each side adds 0 for the other's column, so the sums are those of the
        // depot's lines. Only a card without a line in the depot is looked up for a line elsewhere.
        received = QStringLiteral("COALESCE(B.GIREN, 0)");
        issued = QStringLiteral("COALESCE(B.CIKAN, 0)");
        from = QStringLiteral("STOK S LEFT JOIN (SELECT STOKKODU, SUM(GIREN) AS GIREN, SUM(CIKAN) AS CIKAN FROM ("
                              "SELECT STOKKODU, CASE WHEN TARIH <= ? THEN ADET ELSE 0 END AS GIREN, 0 AS CIKAN FROM STOKHAREKET "
                              "WHERE GDEPO = ? UNION ALL SELECT STOKKODU, 0, CASE WHEN TARIH <= ? THEN ADET ELSE 0 END FROM STOKHAREKET "
                              "WHERE CDEPO = ?) M GROUP BY STOKKODU) B ON B.STOKKODU = S.STOKKODU");
        // OFFSET 0 keeps that look-up a probe of the stock index per card: given the connection's
        // large work_mem the planner may otherwise hash the code of every line instead (a scan of
        // every line), as it does once costing has left the lines' visibility map stale.
        listed = QStringLiteral("B.STOKKODU IS NOT NULL OR EXISTS (SELECT 1 FROM STOKHAREKET H WHERE H.STOKKODU = S.STOKKODU OFFSET 0)");
        values << day << depot << day << depot;
    }
    const QString sql = QStringLiteral("SELECT CAST(? AS VARCHAR(10)) AS DEPO, %1S.STOKKODU, S.STOKADI, S.BIRIM, %2 AS MIKTAR%3 FROM %4 "
                                       "WHERE %5 ORDER BY %6, S.STOKKODU")
                            .arg(count ? QStringLiteral("S.DKODU2, ") : QString(), rounded(received + QStringLiteral(" - ") + issued),
                                 count ? QStringLiteral(", %1 AS M1").arg(rounded(received)) : QString(), from, listed,
                                 books.dialect().orderText(QStringLiteral("S.STOKADI")));
    return {sql, values};
}

void CountSheet::refill(const QString &depot, const QDate &date)
{
    const FillStatement fill = fillStatement(m_books, m_kind, depot, date);
    TransactionGuard transaction(m_books);
    if (m_books.dialect().isPostgres())
        m_books.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("%1 %2").arg(table(), depot)});
    m_books.exec(QStringLiteral("DELETE FROM %1 WHERE DEPO = ?").arg(table()), {depot});
    const QString columns = m_kind == CountSheetKind::Count ? QStringLiteral("DEPO, DKODU2, STOKKODU, STOKADI, BIRIM, MIKTAR, M1")
                                                            : QStringLiteral("DEPO, STOKKODU, STOKADI, BIRIM, MIKTAR");
    m_books.exec(QStringLiteral("INSERT INTO %1 (%2) %3").arg(table(), columns, fill.sql), fill.values);
    transaction.commit();
}

std::vector<CountSheetRow> CountSheet::rows(const QString &depot) const
{
    std::vector<CountSheetRow> rows;
    QSqlQuery q = m_books.exec(QStringLiteral("SELECT * FROM %1 WHERE DEPO = ? ORDER BY ID").arg(table()), {depot});
    const QSqlRecord r = q.record();
    const int id = r.indexOf(QStringLiteral("ID")), dep = r.indexOf(QStringLiteral("DEPO")), code = r.indexOf(QStringLiteral("STOKKODU")),
              name = r.indexOf(QStringLiteral("STOKADI")), unit = r.indexOf(QStringLiteral("BIRIM")),
              level = r.indexOf(QStringLiteral("DKODU2")), book = r.indexOf(QStringLiteral("MIKTAR")),
              remark = r.indexOf(QStringLiteral("ACIKLAMA"));
    int m[6];
    for (int i = 0; i < 6; ++i)
        m[i] = r.indexOf(QStringLiteral("M%1").arg(i + 1));
    while (q.next()) {
        CountSheetRow row;
        row.id = q.value(id).toInt();
        row.depot = q.value(dep).toString();
        row.stockCode = q.value(code).toString();
        row.stockName = q.value(name).toString();
        row.unit = q.value(unit).toString();
        if (level >= 0)
            row.levelCode = q.value(level).toString();
        row.bookQuantity = q.value(book).toDouble();
        for (int i = 0; i < 6; ++i)
            row.m[i] = optionalNumber(q.value(m[i]));
        row.remark = q.value(remark).toString();
        rows.push_back(row);
    }
    return rows;
}

void CountSheet::save(CountSheetRow &row) const
{
    if (m_kind == CountSheetKind::Handover)
        deriveHandover(row);
    else
        deriveCount(row);
    const QVariant remark = row.remark.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(row.remark.left(20));
    QVariantList values;
    for (const std::optional<double> &value : row.m)
        values << stored(value);
    values << remark << row.id << row.depot;
    QSqlQuery q = m_books.exec(
        QStringLiteral("UPDATE %1 SET M1 = ?, M2 = ?, M3 = ?, M4 = ?, M5 = ?, M6 = ?, ACIKLAMA = ? WHERE ID = ? AND DEPO = ?").arg(table()),
        values);
    if (q.numRowsAffected() < 1)
        throw Refusal(refilledElsewhereMessage());
}

Dataset countSheetDataset(const Connection &books, CountSheetKind kind, const QString &depot)
{
    QSqlQuery q = books.exec(QStringLiteral("SELECT * FROM %1 WHERE DEPO = ? ORDER BY ID").arg(CountSheet::tableOf(kind)), {depot});
    Dataset rows = datasetFromQuery(CountSheet::datasetNameOf(kind), q);
    addDottedCodes(rows);
    return rows;
}

Dataset CountSheet::dataset(const QString &depot) const { return countSheetDataset(m_books, m_kind, depot); }

Dataset freshCountSheetDataset(const Connection &books, CountSheetKind kind, const QString &depot, const QDate &date)
{
    const FillStatement fill = fillStatement(books, kind, depot, date);
    QSqlQuery q = books.exec(fill.sql, fill.values);
    Dataset rows = datasetFromQuery(CountSheet::datasetNameOf(kind), q);
    addDottedCodes(rows);
    return rows;
}

} // namespace stokdepo::reports
