#include "core/reports/managementaccount.h"

#include "core/common/stockcode.h"
#include "core/db/connection.h"

#include <QHash>
#include <QMap>

namespace stokdepo::reports {

namespace {

const QStringList &sumFields()
{
    static const QStringList fields{QStringLiteral("DGADETTOP"), QStringLiteral("DTUTARTOP"), QStringLiteral("GADETTOP"),
                                    QStringLiteral("GTUTARTOP"), QStringLiteral("CADETTOP"),  QStringLiteral("CTUTARTOP"),
                                    QStringLiteral("KADETTOP"),  QStringLiteral("KTUTARTOP")};
    return fields;
}

using Sums = std::array<double, 8>;

void add(Sums &into, const Sums &more)
{
    for (std::size_t i = 0; i < into.size(); ++i)
        into[i] += more[i];
}

QVector<QVariant> values(const Sums &sums)
{
    QVector<QVariant> list;
    for (const double value : sums)
        list << value;
    return list;
}

} // namespace

Dataset managementAccountGroups(const Connection &books, const Period &period)
{
    // One pass over the lines up to the period's end, summed per seven-character prefix.
    const QString opening = QStringLiteral("COALESCE(H.ISLEM, '') = 'DEVIR GIRIS'");
    const QString internal = QStringLiteral("(H.DURUM = 'CIKIS' AND H.GDEPO IS NOT NULL AND H.GDEPO <> '')");
    // The period's end is tested inside the sums, not in a WHERE: a date index would be read for
    // nearly every line and cost a lookup per line.
    const QString sql =
        QStringLiteral(
            "SELECT SUBSTR(H.STOKKODU, 1, 7) AS STK, "
            "SUM(CASE WHEN H.TARIH > ? THEN 0 WHEN %1 THEN H.ADET WHEN H.TARIH < ? AND H.DURUM = 'GIRIS' THEN H.ADET "
            "WHEN H.TARIH < ? THEN -H.ADET ELSE 0 END), "
            "SUM(CASE WHEN H.TARIH > ? THEN 0 WHEN %1 THEN H.TUTAR WHEN H.TARIH < ? AND H.DURUM = 'GIRIS' THEN H.TUTAR "
            "WHEN H.TARIH < ? THEN -H.TUTAR ELSE 0 END), "
            "SUM(CASE WHEN H.TARIH BETWEEN ? AND ? AND H.DURUM = 'GIRIS' AND NOT %1 THEN H.ADET ELSE 0 END), "
            "SUM(CASE WHEN H.TARIH BETWEEN ? AND ? AND H.DURUM = 'GIRIS' AND NOT %1 THEN H.TUTAR ELSE 0 END), "
            "SUM(CASE WHEN H.TARIH BETWEEN ? AND ? AND H.DURUM = 'CIKIS' THEN H.ADET ELSE 0 END), "
            "SUM(CASE WHEN H.TARIH BETWEEN ? AND ? AND H.DURUM = 'CIKIS' THEN H.TUTAR ELSE 0 END) "
            "FROM STOKHAREKET H WHERE (H.DURUM = 'GIRIS' OR (H.DURUM = 'CIKIS' AND NOT %2)) "
            "GROUP BY SUBSTR(H.STOKKODU, 1, 7) ORDER BY 1")
            .arg(opening, internal);
    // The level names, few rows: read once, before the sums (one result at a time).
    QHash<QString, QString> firstLevel, secondLevel;
    {
        QSqlQuery names = books.exec(QStringLiteral("SELECT hkodu, duzeykodu1, DUZEYADI1 FROM duzeykodu1"));
        while (names.next())
            firstLevel.insert(names.value(0).toString().trimmed() + names.value(1).toString().trimmed(), names.value(2).toString());
        QSqlQuery second = books.exec(QStringLiteral("SELECT HKODU, DK1, DUZEYKODU2, DUZEYADI2 FROM DUZEYKODU2"));
        while (second.next())
            secondLevel.insert(second.value(0).toString().trimmed() + second.value(1).toString().trimmed() + second.value(2).toString().trimmed(),
                               second.value(3).toString());
    }
    const QDate from = period.first();
    const QDate to = period.last();
    QSqlQuery q = books.exec(sql, {to, from, from, to, from, from, from, to, from, to, from, to, from, to});

    Dataset detailShape;
    detailShape.name = QStringLiteral("QALT");
    detailShape.fields = QStringList{QStringLiteral("STK"), QStringLiteral("STK1"), QStringLiteral("DUZEYADI2"), QStringLiteral("STOKX")}
        + sumFields();

    // Groups in STK1 order; the statement hands the prefixes in order.
    QMap<QString, std::pair<Sums, Dataset>> groups;
    while (q.next()) {
        const QString stk = q.value(0).toString();
        Sums sums{};
        for (int i = 0; i < 6; ++i)
            sums[std::size_t(i)] = q.value(i + 1).toDouble();
        sums[6] = sums[0] + sums[2] - sums[4];
        sums[7] = sums[1] + sums[3] - sums[5];
        const QString stk1 = stk.left(5);
        auto it = groups.find(stk1);
        if (it == groups.end())
            it = groups.insert(stk1, {Sums{}, detailShape});
        add(it->first, sums);
        it->second.addRow(QVector<QVariant>{stk, stk1, secondLevel.value(stk), dottedStockCode(stk)} + values(sums));
    }

    Dataset result;
    result.name = QStringLiteral("QSAYIM");
    result.fields = QStringList{QStringLiteral("STK1"), QStringLiteral("DKODU1"), QStringLiteral("DUZEYADI"), QStringLiteral("STK2"),
                                QStringLiteral("HESAPKODU")}
        + sumFields();
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        const QString stk1 = it.key();
        result.addRow(QVector<QVariant>{stk1, stk1.mid(3, 2), firstLevel.value(stk1), stk1, stk1.left(3)} + values(it->first));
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
    const int first = groups.fieldIndex(sumFields().first());
    QMap<QString, Sums> byAccount;
    Sums all{};
    for (const DataRow &row : groups.rows) {
        Sums sums{};
        for (int i = 0; i < 8; ++i)
            sums[std::size_t(i)] = row.values.value(first + i).toDouble();
        add(byAccount[row.values.value(account).toString()], sums);
        add(all, sums);
    }
    for (auto it = byAccount.begin(); it != byAccount.end(); ++it)
        totals.addRow(QVector<QVariant>{it.key()} + values(it.value()));
    totals.addRow(QVector<QVariant>{QString()} + values(all));
    return totals;
}

} // namespace stokdepo::reports
