#include "core/reports/dataset.h"

#include "core/schema/fieldnames.h"

#include <QSqlRecord>

namespace stokdepo::reports {

int Dataset::fieldIndex(const QString &field) const
{
    const int exact = fields.indexOf(field);
    if (exact >= 0)
        return exact;
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Dataset::value(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= rows[row].values.size())
        return {};
    return rows[row].values.at(column);
}

void Dataset::addRow(QVector<QVariant> values)
{
    values.resize(fields.size());
    rows.push_back(DataRow{std::move(values), {}});
}

const Dataset *Dataset::detail(int row, const QString &detailName) const
{
    if (row < 0 || row >= int(rows.size()))
        return nullptr;
    return findDataset(rows[row].details, detailName);
}

const Dataset *findDataset(const DatasetList &datasets, const QString &name)
{
    for (const Dataset &dataset : datasets)
        if (dataset.name == name)
            return &dataset;
    return nullptr;
}

Dataset datasetFromQuery(const QString &name, QSqlQuery &query)
{
    Dataset dataset;
    dataset.name = name;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        dataset.fields << canonicalFieldName(record.fieldName(i));
    while (query.next()) {
        QVector<QVariant> values(record.count());
        for (int i = 0; i < record.count(); ++i)
            values[i] = query.value(i);
        dataset.rows.push_back(DataRow{std::move(values), {}});
    }
    return dataset;
}

Dataset datasetFromRows(const QString &name, const QStringList &fields, const QVector<QVector<QVariant>> &rows)
{
    Dataset dataset;
    dataset.name = name;
    dataset.fields = fields;
    dataset.rows.reserve(rows.size());
    for (const QVector<QVariant> &row : rows)
        dataset.addRow(row);
    return dataset;
}

void nestDetail(Dataset &master, const QString &masterKey, const Dataset &detail, const QString &detailKey)
{
    const int masterColumn = master.fieldIndex(masterKey);
    const int detailColumn = detail.fieldIndex(detailKey);
    for (DataRow &row : master.rows) {
        Dataset own;
        own.name = detail.name;
        own.fields = detail.fields;
        if (masterColumn >= 0 && detailColumn >= 0) {
            const QVariant key = row.values.value(masterColumn);
            if (!key.isNull()) {
                const QString keyText = key.toString();
                for (const DataRow &candidate : detail.rows)
                    if (!candidate.values.value(detailColumn).isNull() && candidate.values.value(detailColumn).toString() == keyText)
                        own.rows.push_back(candidate);
            }
        }
        // A second nesting under the same name replaces the first.
        for (auto it = row.details.begin(); it != row.details.end(); ++it)
            if (it->name == own.name) {
                row.details.erase(it);
                break;
            }
        row.details.push_back(std::move(own));
    }
}

Dataset headingDataset(const QString &filterText, const QString &selection)
{
    Dataset heading;
    heading.name = QStringLiteral("DMTBLBASLIK");
    heading.fields = QStringList{QStringLiteral("secenek"), QStringLiteral("secenek2")};
    heading.addRow({filterText.left(255), selection.left(150)});
    return heading;
}

} // namespace stokdepo::reports
