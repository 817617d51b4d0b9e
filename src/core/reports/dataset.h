#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace stokdepo {
class Connection;
}

namespace stokdepo::reports {

struct Dataset;

// A row's values, each copied once (a braced list copies every value twice: into the list, then
// out of it), for reports that build hundreds of thousands of rows.
template <typename... Values> QVector<QVariant> rowValues(const Values &...values)
{
    QVector<QVariant> row;
    row.reserve(qsizetype(sizeof...(values)));
    (row.emplaceBack(values), ...);
    return row;
}

// One row of a dataset: a value per field of its dataset, and the detail rows that belong to it,
// each detail dataset under its own name (the lines of a voucher under its header row).
struct DataRow {
    QVector<QVariant> values;
    std::vector<Dataset> details;
};

// Puts `count` rows in `rows`, the values of row i made by `make(i)`. Making the values of a few
// hundred thousand rows (a copy of each text, an allocation per row) is a good part of a large
// report's time, so with many rows a second thread makes the second half; `make` must only read
// what it shares.
template <typename Make> void fillRows(std::vector<DataRow> &rows, std::size_t count, const Make &make)
{
    rows.resize(count);
    const auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            rows[i].values = make(i);
    };
    if (count < 20000 || std::thread::hardware_concurrency() < 2) {
        fill(0, count);
        return;
    }
    const std::size_t half = count / 2;
    std::exception_ptr failed;
    std::thread second([&] {
        try {
            fill(half, count);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    try {
        fill(0, half);
    } catch (...) {
        second.join();
        throw;
    }
    second.join();
    if (failed)
        std::rethrow_exception(failed);
}

// What a template reads under one name ("DMQSFYAZ", "DMQSTOKHARE", "DMSIRKET", ...): field names
// in the schema's spelling and the rows in order.
struct Dataset {
    QString name;
    QStringList fields;
    std::vector<DataRow> rows;

    int fieldIndex(const QString &field) const; // exact name, then any case; -1 when missing
    QVariant value(int row, const QString &field) const;
    void addRow(QVector<QVariant> values);
    // The detail dataset `name` of row `row`, or nullptr.
    const Dataset *detail(int row, const QString &name) const;
};

using DatasetList = std::vector<Dataset>;

// The dataset `name` of the list, or nullptr.
const Dataset *findDataset(const DatasetList &datasets, const QString &name);

// Every row of an executed query. Column names come back in the schema's spelling (PostgreSQL
// reports them in lower case); the query is read to its end.
Dataset datasetFromQuery(const QString &name, QSqlQuery &query);

// The same rows and values as running `sql` with `values` and reading it with datasetFromQuery,
// read straight from the engine's own result: on SQLite without a QSqlQuery step and a QVariant
// copy per value, on PostgreSQL from the whole result instead of one result per row. Use it for
// large results.
Dataset readDataset(const Connection &books, const QString &name, const QString &sql, const QVariantList &values = {});

// Rows made elsewhere, e.g. the rows a grid shows, in the order shown.
Dataset datasetFromRows(const QString &name, const QStringList &fields, const QVector<QVector<QVariant>> &rows);

// Master-detail: every master row gets, under the detail's name, the detail rows whose
// `detailKey` equals its `masterKey` (compared as text), in their order.
void nestDetail(Dataset &master, const QString &masterKey, const Dataset &detail, const QString &detailKey);

// The heading row "DMTBLBASLIK": `secenek` is the filter the user set in the form's grid, as the
// grid words it (DataGrid::filterText()); `secenek2` a period or other selection. Cut to 255 and
// 150 characters.
Dataset headingDataset(const QString &filterText, const QString &selection = QString());

} // namespace stokdepo::reports
