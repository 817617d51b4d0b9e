#pragma once

#include "core/db/bulkwriter.h"
#include "core/schema/columnvalues.h"

#include <optional>
#include <vector>

namespace stokdepo {

class Connection;

// Writes many new rows into one table of the company books, inside the caller's transaction. The
// column list and the value types come from the schema: a row is column -> value in the schema's
// spelling, each value typed by its column as a form's save types it (blank texts and nulls as
// NULL). The first row fixes the columns written, in the table's order; a later row may leave some
// of them out (written as NULL) but may not name another. Columns no row names keep their default.
// The statement is prepared once and the values bound; rows go out in the order given (row
// identities follow it), except that on SQLite rows whose first written column is an integer are
// written in the order of that column (see BulkWriter).
//
//   TableWriter persons(books, "ISIM");
//   persons.add({{"KODU", 1}, {"ADI", "Ayşe Yılmaz"}, {"UNVAN", "Ambar Memuru"}});
//   ... persons.flush();
//
// A column the table does not have, or its identity, is a mistake of the calling code
// (std::logic_error).
class TableWriter {
public:
    TableWriter(const Connection &books, const QString &table);

    void add(const Record &row);
    // Writes what is pending. Returns the number of rows written since the writer was made.
    int flush();

private:
    void fixColumns(const Record &row);
    [[noreturn]] void refuseUnknown(const Record &row) const;

    const Connection &m_books;
    const Table &m_table;
    std::vector<const Column *> m_columns; // written, in the table's order
    std::vector<std::size_t> m_byName;     // indexes into m_columns in the order of their names
    QVariantList m_nulls;                  // a NULL of each written column's type
    std::optional<BulkWriter> m_writer;
};

} // namespace stokdepo
