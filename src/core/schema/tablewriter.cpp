#include "core/schema/tablewriter.h"

#include <stdexcept>

namespace stokdepo {

namespace {

const Table &companyTable(const QString &name)
{
    const Table *table = companySchema().table(name);
    if (!table)
        throw std::logic_error("unknown table " + name.toStdString());
    return *table;
}

BulkWriter::Type bulkType(ColumnType type)
{
    switch (type) {
    case ColumnType::Float: return BulkWriter::Type::Float;
    case ColumnType::Date: return BulkWriter::Type::Date;
    case ColumnType::VarChar:
    case ColumnType::Text: return BulkWriter::Type::Text;
    case ColumnType::Identity:
    case ColumnType::RowId:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Bit: break;
    }
    return BulkWriter::Type::Int;
}

} // namespace

TableWriter::TableWriter(const Connection &books, const QString &table) : m_books(books), m_table(companyTable(table)) {}

void TableWriter::fixColumns(const Record &row)
{
    QStringList names;
    std::vector<BulkWriter::Type> types;
    for (const Column &column : m_table.columns) {
        if (isIdentityColumn(column) || !row.contains(column.name))
            continue;
        m_columns.push_back(&column);
        names << column.name;
        types.push_back(bulkType(column.type));
    }
    if (m_columns.empty())
        refuseUnknown(row);
    m_writer.emplace(m_books, BulkWriter::Operation::Insert, m_table.name, names, types);
}

void TableWriter::refuseUnknown(const Record &row) const
{
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        bool written = false;
        for (const Column *fixed : m_columns)
            written = written || fixed->name == it.key();
        if (!written)
            throw std::logic_error(QStringLiteral("%1.%2 is no column this writer writes").arg(m_table.name, it.key()).toStdString());
    }
    throw std::logic_error(QStringLiteral("%1: a row without columns").arg(m_table.name).toStdString());
}

void TableWriter::add(const Record &row)
{
    if (!m_writer)
        fixColumns(row);
    QVariantList values;
    values.reserve(int(m_columns.size()));
    qsizetype named = 0;
    for (const Column *column : m_columns) {
        const auto found = row.constFind(column->name);
        if (found == row.constEnd()) {
            values << typedNull(*column);
        } else {
            values << storedValue(*column, found.value());
            ++named;
        }
    }
    if (named != row.size())
        refuseUnknown(row);
    m_writer->add(values);
}

int TableWriter::flush()
{
    return m_writer ? m_writer->flush() : 0;
}

} // namespace stokdepo
