#include "core/db/bulkwriter.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/sqlitehandle.h"

#include <algorithm>


namespace stokdepo {

namespace {

constexpr std::size_t kRowsPerStatement = 5000;

QString arrayType(BulkWriter::Type type)
{
    switch (type) {
    case BulkWriter::Type::Int: return QStringLiteral("int[]");
    case BulkWriter::Type::Float: return QStringLiteral("float8[]");
    case BulkWriter::Type::Date: return QStringLiteral("date[]");
    case BulkWriter::Type::Text: break;
    }
    return QStringLiteral("text[]");
}

// One element of a PostgreSQL array literal.
QString arrayElement(const QVariant &value, BulkWriter::Type type)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (type) {
    case BulkWriter::Type::Int: return QString::number(value.toLongLong());
    case BulkWriter::Type::Float: return QString::number(value.toDouble(), 'g', 17);
    case BulkWriter::Type::Date: return value.toDate().toString(Qt::ISODate);
    case BulkWriter::Type::Text: break;
    }
    QString text = value.toString();
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

BulkWriter::BulkWriter(const Connection &connection, Operation operation, QString table, QStringList columns, std::vector<Type> types)
    : m_connection(connection), m_operation(operation), m_table(std::move(table)), m_columns(std::move(columns)), m_types(std::move(types))
{
}

void BulkWriter::add(const QVariantList &row)
{
    m_pending.push_back(row);
    if (m_connection.dialect().isPostgres() && m_pending.size() >= kRowsPerStatement)
        flushPostgres();
}

int BulkWriter::flush()
{
    if (!m_pending.empty()) {
        if (m_connection.dialect().isPostgres())
            flushPostgres();
        else
            flushSqlite();
    }
    return m_written;
}

QString BulkWriter::rowStatement() const
{
    switch (m_operation) {
    case Operation::Update: {
        QStringList sets;
        for (int i = 1; i < m_columns.size(); ++i)
            sets << m_columns.at(i) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_table, sets.join(QStringLiteral(", ")), m_columns.first());
    }
    case Operation::Insert:
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(m_table, m_columns.join(QStringLiteral(", ")), QStringList(m_columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    case Operation::Delete: break;
    }
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_columns.first());
}

QString BulkWriter::arrayStatement() const
{
    QStringList arrays;
    QStringList names;
    for (int i = 0; i < m_columns.size(); ++i) {
        arrays << QStringLiteral("?::") + arrayType(m_types.at(std::size_t(i)));
        names << QStringLiteral("c%1").arg(i);
    }
    const QString rows = QStringLiteral("unnest(%1) AS v(%2)").arg(arrays.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
    switch (m_operation) {
    case Operation::Update: {
        QStringList sets;
        for (int i = 1; i < m_columns.size(); ++i)
            sets << QStringLiteral("%1 = v.c%2").arg(m_columns.at(i)).arg(i);
        return QStringLiteral("UPDATE %1 AS t SET %2 FROM %3 WHERE t.%4 = v.c0")
            .arg(m_table, sets.join(QStringLiteral(", ")), rows, m_columns.first());
    }
    case Operation::Insert:
        return QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM %3").arg(m_table, m_columns.join(QStringLiteral(", ")), rows);
    case Operation::Delete: break;
    }
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ANY(?::%3)").arg(m_table, m_columns.first(), arrayType(m_types.front()));
}

void BulkWriter::flushPostgres()
{
    QVariantList arrays;
    for (int column = 0; column < m_columns.size(); ++column) {
        QStringList elements;
        elements.reserve(int(m_pending.size()));
        for (const QVariantList &row : m_pending)
            elements << arrayElement(row.at(column), m_types.at(std::size_t(column)));
        arrays << QVariant(QLatin1Char('{') + elements.join(QLatin1Char(',')) + QLatin1Char('}'));
    }
    m_connection.exec(arrayStatement(), arrays);
    m_written += int(m_pending.size());
    m_pending.clear();
}

void BulkWriter::flushSqlite()
{
    // Rows in key order reach the pages of the table and its indexes in order, which costs far less
    // than jumping about.
    if (m_types.front() == Type::Int)
        std::stable_sort(m_pending.begin(), m_pending.end(),
                  [](const QVariantList &a, const QVariantList &b) { return a.first().toLongLong() < b.first().toLongLong(); });
    SqliteStatement statement(sqliteHandle(m_connection), rowStatement());
    for (const QVariantList &row : m_pending) {
        if (m_operation == Operation::Update) {
            for (int i = 1; i < row.size(); ++i)
                statement.bind(i - 1, row.at(i));
            statement.bind(int(row.size()) - 1, row.first());
        } else {
            statement.bindAll(row);
        }
        statement.run();
    }
    m_written += int(m_pending.size());
    m_pending.clear();
}

} // namespace stokdepo
