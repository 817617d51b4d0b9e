/*
 * Turns query results into named Datasets of fields and rows, finds fields, values and nested
 * detail datasets in them, and nests detail rows under master rows. Rows come either through an
 * executed QSqlQuery (datasetFromQuery) or, by readDataset, straight from the engine: a SQLite
 * statement stepped directly, or the whole PostgreSQL result read through the driver's handle,
 * which falls back to datasetFromQuery when there is no handle or a column type is not mapped.
 * Every path passes column names through canonicalFieldName, so lookups see the schema's spelling
 * whichever path built the dataset.
 */
#include "core/reports/dataset.h"

#include "core/db/connection.h"
#include "core/db/sqlitehandle.h"
#include "core/schema/fieldnames.h"

#include <QDate>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>

namespace stokdepo::reports {

int Dataset::fieldIndex(const QString &field) const
{
    // An exact match wins over a case-insensitive one: with fields "Adet" and "ADET", "ADET" gives
    // 1, while "adet" gives 0, the first case-insensitive match in field order.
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
    // An out-of-range row, an unknown field or a row shorter than the field list all give an
    // invalid QVariant rather than failing.
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= rows[row].values.size())
        return {};
    return rows[row].values.at(column);
}

void Dataset::addRow(QVector<QVariant> values)
{
    // Pads with invalid QVariants or cuts off extra values, so each row holds exactly one value
    // per field: two values for three fields leave the third invalid.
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
    // Linear search; of two datasets with the same name the first is returned.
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
    // The record is read before stepping, so a query without rows still yields its field names.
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

namespace {

// SQLite: values typed as the Qt driver types them (integer as qlonglong, real as double, text as
// QString, null as a null QString).
Dataset readSqlite(const Connection &books, const QString &name, const QString &sql, const QVariantList &values)
{
    SqliteStatement statement(sqliteHandle(books), sql);
    statement.bindAll(values);
    sqlite3_stmt *const handle = statement.get();
    Dataset dataset;
    dataset.name = name;
    const int columns = sqlite3_column_count(handle);
    for (int i = 0; i < columns; ++i)
        dataset.fields << canonicalFieldName(QString::fromUtf8(sqlite3_column_name(handle, i)).remove(QLatin1Char('"')));
    while (statement.step()) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i) {
            // Typed by each value's own storage class, not the column's declared type, so one
            // column can hold a qlonglong in one row and a double in the next.
            switch (sqlite3_column_type(handle, i)) {
            case SQLITE_INTEGER: row[i] = QVariant(qlonglong(sqlite3_column_int64(handle, i))); break;
            case SQLITE_FLOAT: row[i] = QVariant(sqlite3_column_double(handle, i)); break;
            // A NULL becomes a null QString whatever the column, as the Qt driver gives it.
            case SQLITE_NULL: row[i] = QVariant(QMetaType::fromType<QString>()); break;
            case SQLITE_BLOB:
                row[i] = QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(handle, i)), sqlite3_column_bytes(handle, i)));
                break;
            default:
                row[i] = QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(handle, i)),
                                                    sqlite3_column_bytes(handle, i)));
                break;
            }
        }
        dataset.rows.push_back(DataRow{std::move(row), {}});
    }
    return dataset;
}

// PostgreSQL column types by their type oid, as the Qt driver maps them; 0 for a type read through
// the driver itself.
enum class PgKind { Other, Bool, Int, LongLong, Double, Date, Text };

PgKind pgKind(Oid type)
{
    // Any oid not listed maps to Other, which sends readPostgres back to reading through the
    // driver.
    switch (type) {
    case 16: return PgKind::Bool;
    case 20: return PgKind::LongLong;
    case 21:
    case 23:
    case 26: return PgKind::Int;
    case 700:
    case 701:
    case 1700: return PgKind::Double;
    case 1082: return PgKind::Date;
    case 19:
    case 25:
    case 1042:
    case 1043: return PgKind::Text;
    default: return PgKind::Other;
    }
}

QMetaType metaTypeOf(PgKind kind)
{
    switch (kind) {
    case PgKind::Bool: return QMetaType::fromType<bool>();
    case PgKind::Int: return QMetaType::fromType<int>();
    case PgKind::LongLong: return QMetaType::fromType<qlonglong>();
    case PgKind::Double: return QMetaType::fromType<double>();
    case PgKind::Date: return QMetaType::fromType<QDate>();
    default: return QMetaType::fromType<QString>();
    }
}

QVariant pgValue(PgKind kind, const char *text, int length)
{
    // `text` is the value in PostgreSQL's text format; atoi and qstricmp rely on PQgetvalue ending
    // it with a null byte.
    switch (kind) {
    case PgKind::Bool: return QVariant(text[0] == 't');
    case PgKind::Int: return QVariant(std::atoi(text));
    case PgKind::LongLong: {
        const QByteArray digits = QByteArray::fromRawData(text, length);
        // A value without a minus sign is read as unsigned: "42" gives a qulonglong QVariant,
        // "-42" a qlonglong.
        return text[0] == '-' ? QVariant(digits.toLongLong()) : QVariant(digits.toULongLong());
    }
    case PgKind::Double: {
        bool ok = false;
        const double number = QByteArray::fromRawData(text, length).toDouble(&ok);
        if (ok)
            return QVariant(number);
        if (qstricmp(text, "NaN") == 0)
            return QVariant(qQNaN());
        if (qstricmp(text, "Infinity") == 0)
            return QVariant(qInf());
        if (qstricmp(text, "-Infinity") == 0)
            return QVariant(-qInf());
        return QVariant();
    }
    // A text that is not an ISO date gives an invalid QDate.
    case PgKind::Date: return QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    default: return QVariant(QString::fromUtf8(text, length));
    }
}

Dataset readPostgres(const Connection &books, const QString &name, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = books.queryForModel(sql, values);
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // The driver hands out its PGresult pointer inside the QVariant; without it the rows are read
    // through the QSqlQuery instead.
    const PGresult *result = handle.isValid() ? *static_cast<PGresult *const *>(handle.constData()) : nullptr;
    if (!result)
        return datasetFromQuery(name, query);
    const int columns = PQnfields(result);
    std::vector<PgKind> kinds;
    std::vector<QVariant> nulls;
    for (int i = 0; i < columns; ++i) {
        kinds.push_back(pgKind(PQftype(result, i)));
        // A single unmapped column sends the whole result through datasetFromQuery, so one dataset
        // is never read half one way and half the other.
        if (kinds.back() == PgKind::Other)
            return datasetFromQuery(name, query);
        // Each column's null carries its type: a NULL in a numeric column is a null double
        // QVariant, like the driver's.
        nulls.emplace_back(metaTypeOf(kinds.back()));
    }
    Dataset dataset;
    dataset.name = name;
    const QSqlRecord record = query.record();
    // Names still come from the QSqlRecord, so they match what datasetFromQuery would give.
    for (int i = 0; i < record.count(); ++i)
        dataset.fields << canonicalFieldName(record.fieldName(i));
    const int rows = PQntuples(result);
    dataset.rows.reserve(std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = PQgetisnull(result, r, i) ? nulls[std::size_t(i)]
                                                : pgValue(kinds[std::size_t(i)], PQgetvalue(result, r, i), PQgetlength(result, r, i));
        dataset.rows.push_back(DataRow{std::move(row), {}});
    }
    return dataset;
}

} // namespace

Dataset readDataset(const Connection &books, const QString &name, const QString &sql, const QVariantList &values)
{
    // Every connection that is not SQLite takes the PostgreSQL path.
    return books.dialect().isSqlite() ? readSqlite(books, name, sql, values) : readPostgres(books, name, sql, values);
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
        // With either key column missing, each master row still gets an empty detail under the
        // detail's name and fields, so a template finds it.
        if (masterColumn >= 0 && detailColumn >= 0) {
            const QVariant key = row.values.value(masterColumn);
            // A null key on either side never matches; keys compare as text, so an integer 5
            // matches the string "5".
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
                // The iterator is invalid after erase, hence the break.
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
    // Cut to 255 and 150 characters.
    heading.addRow({filterText.left(255), selection.left(150)});
    return heading;
}

} // namespace stokdepo::reports
