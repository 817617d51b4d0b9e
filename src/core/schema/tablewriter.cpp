/*
 * Turns schema-typed rows into bulk inserts for one company table. The constructor resolves the
 * table. The first add fixes the written columns, their bulk types and a NULL template, and
 * creates the BulkWriter. Each later add matches the row's keys against those columns sorted by
 * name and hands a full value list to the writer.
 */
#include "core/schema/tablewriter.h"

#include <algorithm>
#include <stdexcept>

namespace stokdepo {

namespace {

const Table &companyTable(const QString &name)
{
    // An unknown table name throws here, in the constructor, before any row is taken.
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
    // Identity, RowId, Integer, SmallInt and Bit all leave the switch and are bound as Int.
    return BulkWriter::Type::Int;
}

} // namespace

TableWriter::TableWriter(const Connection &books, const QString &table) : m_books(books), m_table(companyTable(table)) { }

void TableWriter::fixColumns(const Record &row)
{
    QStringList names;
    std::vector<BulkWriter::Type> types;
    for (const Column &column : m_table.columns) {
        // An identity column is never written even when the row names it, so such a row is refused
        // by add's walk below.
        if (isIdentityColumn(column) || !row.contains(column.name))
            continue;
        m_columns.push_back(&column);
        names << column.name;
        types.push_back(bulkType(column.type));
    }
    // Reached only when no column matched: refuseUnknown names the first unknown key, or reports
    // an empty row.
    if (m_columns.empty())
        refuseUnknown(row);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_byName.push_back(i);
        m_nulls << typedNull(*m_columns[i]);
    }
    // Name order lets add find every key in one forward pass, without a search per key.
    std::sort(m_byName.begin(), m_byName.end(), [this](std::size_t a, std::size_t b) { return m_columns[a]->name < m_columns[b]->name; });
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
    // The row's columns and the written ones, both in name order, walked side by side.
    QVariantList values = m_nulls;
    std::size_t k = 0;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        // Example: written columns KODU, ADI, UNVAN have the name order ADI, KODU, UNVAN. A row
        // {ADI, KODU} fills slots 1 and 0 and leaves UNVAN NULL. A key SOYAD stops the scan at
        // UNVAN and is refused.
        while (k < m_byName.size() && m_columns[m_byName[k]]->name < it.key())
            ++k;
        if (k == m_byName.size() || m_columns[m_byName[k]]->name != it.key())
            refuseUnknown(row);
        const std::size_t slot = m_byName[k++];
        values[qsizetype(slot)] = storedValue(*m_columns[slot], it.value());
    }
    m_writer->add(values);
}

// Returns 0 when no row was ever added, since the writer is only made by the first add.
int TableWriter::flush() { return m_writer ? m_writer->flush() : 0; }

} // namespace stokdepo
