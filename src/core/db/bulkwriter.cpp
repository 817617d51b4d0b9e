/*
 * Collects rows column by column and writes them in bulk as inserts, or as updates or deletes
 * keyed by the first column. put() and add() fill one Column per table column, keeping a null flag
 * per row and a value in the vector that matches the column's type; rowAdded() counts the row and
 * may flush. On PostgreSQL, a flush sends a small batch as array parameters unnested by one
 * statement, and a large one by COPY, through a temporary table for updates and deletes. On
 * SQLite, rows go to prepared statements, many per statement where allowed. The free functions
 * find and drop a table's secondary indexes and return their CREATE statements.
 */
#include "core/db/bulkwriter.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/sqlitehandle.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <memory>
#include <numeric>

namespace stokdepo {

namespace {

constexpr std::size_t kRowsPerStatement = 5000; // PostgreSQL arrays per statement
constexpr int kRowsForCopy = 2000;              // from this many rows on, PostgreSQL gets COPY
// rowAdded flushes a PostgreSQL writer at this count, or at m_rowsPerWrite when that is larger.
constexpr int kRowsPerCopy = 250000;            // rows kept before a PostgreSQL writer sends them
// Rows gather in the COPY buffer until it reaches 1 MiB, then go to the server in one
// PQputCopyData call.
constexpr int kCopyBufferBytes = 1 << 20;
constexpr int kSqliteRowsPerStatement = 64;      // rows of one SQLite INSERT or UPDATE
// With many columns this caps the rows per statement. For 10 columns, 32000/10 = 3200, capped at
// 64 rows; for 1000 columns, 32 rows.
constexpr int kSqliteValuesPerStatement = 32000; // under SQLite's limit of bound values

QString arrayType(BulkWriter::Type type)
{
    // Text falls through to text[]. Date values travel as ISO text, and the server casts them to
    // date[].
    switch (type) {
    case BulkWriter::Type::Int: return QStringLiteral("int8[]");
    case BulkWriter::Type::Float: return QStringLiteral("float8[]");
    case BulkWriter::Type::Date: return QStringLiteral("date[]");
    case BulkWriter::Type::Text: break;
    }
    return QStringLiteral("text[]");
}

QString columnType(BulkWriter::Type type)
{
    // Column types of the scratch table used by COPY, matching arrayType element by element.
    switch (type) {
    case BulkWriter::Type::Int: return QStringLiteral("int8");
    case BulkWriter::Type::Float: return QStringLiteral("float8");
    case BulkWriter::Type::Date: return QStringLiteral("date");
    case BulkWriter::Type::Text: break;
    }
    return QStringLiteral("text");
}

void appendNumber(QByteArray &out, qint64 value)
{
    // 24 chars hold any 64-bit integer with its sign, which needs at most 20.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr;
    out.append(buffer, end - buffer);
}

// The shortest text that reads back as the same double: exact, and far cheaper than "%.17g" for
// both ends of the connection.
void appendNumber(QByteArray &out, double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end - buffer);
}

// A text in COPY's text format: backslash, tab, newline and carriage return escaped.
void appendCopyText(QByteArray &out, const QByteArray &text)
{
    for (const char c : text) {
        // Escaping keeps a tab or newline inside a value from being read as a column or row
        // separator. \N marks null, so a literal backslash must be doubled.
        switch (c) {
        case '\\': out.append("\\\\", 2); break;
        case '\t': out.append("\\t", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        default: out.append(c);
        }
    }
}

// A text as one element of a PostgreSQL array literal.
void appendArrayText(QByteArray &out, const QByteArray &text)
{
    // Every text element is quoted, so an empty string or the word NULL is not taken as SQL null.
    // Inside the quotes, only backslash and double quote need escaping.
    out.append('"');
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out.append('\\');
        out.append(c);
    }
    out.append('"');
}

PGconn *postgresHandle(const Connection &connection)
{
    const QVariant handle = connection.database().driver()->handle();
    // The QPSQL driver's handle is a PGconn* wrapped in a QVariant. It is read out only on the
    // PostgreSQL dialect; otherwise the null pointer leads to the throw.
    PGconn *conn = handle.isValid() && connection.dialect().isPostgres() ? *static_cast<PGconn *const *>(handle.constData()) : nullptr;
    if (!conn)
        throw DbError(DbError::Kind::Connection, QStringLiteral("PostgreSQL bağlantısına erişilemedi."));
    return conn;
}

[[noreturn]] void failPostgres(PGconn *conn, PGresult *result)
{
    // With a result, the SQLSTATE and message come from it and the result is freed. Without one,
    // only the connection's last error message is used, with an empty code.
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    const QString code = QString::fromLatin1(state ? state : "");
    if (result)
        PQclear(result);
    // Wrapped as a QSqlError, so these errors go through the same DbError::fromSql path as the Qt
    // driver's.
    throw DbError::fromSql(QSqlError(QStringLiteral("PostgreSQL"), message, QSqlError::StatementError, code));
}

// Runs one statement straight through libpq (the driver's connection, so inside its transaction).
void execPostgres(PGconn *conn, const QByteArray &sql)
{
    PGresult *result = PQexec(conn, sql.constData());
    // Only PGRES_COMMAND_OK counts as success, so a statement that returns rows would throw here.
    // The callers pass CREATE, ANALYZE, DROP and data-changing statements.
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        failPostgres(conn, result);
    PQclear(result);
}

} // namespace

BulkWriter::BulkWriter(const Connection &connection, Operation operation, QString table, QStringList columns, std::vector<Type> types)
    : m_connection(connection), m_operation(operation), m_table(std::move(table)), m_columns(std::move(columns)), m_types(std::move(types)),
      m_values(m_types.size())
{
}

void BulkWriter::put(int column, qint64 value)
{
    Column &c = m_values[std::size_t(column)];
    // Each put appends exactly one null flag and one value to the vector of the column's type,
    // keeping the two the same length.
    c.nulls.push_back(false);
    switch (m_types[std::size_t(column)]) {
    // Values are converted to the column's type when put; an integer put into a Text or Date
    // column is stored as its decimal text.
    case Type::Int: c.integers.push_back(value); break;
    case Type::Float: c.reals.push_back(double(value)); break;
    case Type::Text:
    case Type::Date: c.texts.push_back(QByteArray::number(value)); break;
    }
}

void BulkWriter::put(int column, double value)
{
    Column &c = m_values[std::size_t(column)];
    c.nulls.push_back(false);
    switch (m_types[std::size_t(column)]) {
    // The cast truncates toward zero, so 2.9 is stored as 2.
    case Type::Int: c.integers.push_back(qint64(value)); break;
    case Type::Float: c.reals.push_back(value); break;
    case Type::Text:
    // 17 significant digits, so the text reads back as the same double.
    case Type::Date: c.texts.push_back(QByteArray::number(value, 'g', 17)); break;
    }
}

void BulkWriter::put(int column, const QByteArray &value)
{
    Column &c = m_values[std::size_t(column)];
    c.nulls.push_back(false);
    switch (m_types[std::size_t(column)]) {
    case Type::Int: c.integers.push_back(value.toLongLong()); break;
    case Type::Float: c.reals.push_back(value.toDouble()); break;
    case Type::Text:
    case Type::Date: c.texts.push_back(value); break;
    }
}

void BulkWriter::put(int column, const QVariant &value)
{
    const Type type = m_types[std::size_t(column)];
    if (value.isNull()) {
        // A null stores a placeholder (0 or an empty array) next to its true flag, so row k stays
        // at index k in every vector.
        Column &c = m_values[std::size_t(column)];
        c.nulls.push_back(true);
        switch (type) {
        case Type::Int: c.integers.push_back(0); break;
        case Type::Float: c.reals.push_back(0); break;
        case Type::Text:
        case Type::Date: c.texts.emplace_back(); break;
        }
        return;
    }
    switch (type) {
    case Type::Int: put(column, value.toLongLong()); break;
    case Type::Float: put(column, value.toDouble()); break;
    case Type::Date:
        // A QDate becomes yyyy-MM-dd text; any other variant is passed as its own string.
        put(column, value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate).toUtf8() : value.toString().toUtf8());
        break;
    case Type::Text: put(column, value.toString().toUtf8()); break;
    }
}

void BulkWriter::add(const QVariantList &row)
{
    // Each row must hold a value for every column, in column order, because the row count advances
    // once for all columns.
    for (int column = 0; column < row.size(); ++column)
        put(column, row.at(column));
    rowAdded();
}

void BulkWriter::rowAdded()
{
    ++m_rows;
    if (m_connection.dialect().isPostgres()) {
        // PostgreSQL waits for at least 250000 rows, or more if m_rowsPerWrite asks for it. SQLite
        // flushes here only when m_rowsPerWrite is set; otherwise it writes at flush().
        if (m_rows >= std::max(kRowsPerCopy, m_rowsPerWrite))
            flushPostgres();
    } else if (m_rowsPerWrite > 0 && m_rows >= m_rowsPerWrite) {
        flushSqlite();
    }
}

void BulkWriter::clear()
{
    // Resetting each Column keeps m_values sized to the columns while dropping the rows. m_written
    // keeps adding up across flushes.
    for (Column &c : m_values)
        c = {};
    m_rows = 0;
}

int BulkWriter::flush()
{
    // A writer with no pending rows writes nothing and just returns the running total.
    if (m_rows > 0) {
        if (m_connection.dialect().isPostgres())
            flushPostgres();
        else
            flushSqlite();
    }
    // The total counts the rows of every flush so far, including the duplicates dropped by
    // keepLastRowOfEachKey.
    return m_written;
}

QString BulkWriter::rowStatement(int rows) const
{
    // One row of placeholders, such as "(?, ?, ?)" for three columns.
    const QString row = QStringLiteral("(%1)").arg(QStringList(m_columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    switch (m_operation) {
    case Operation::Update: {
        QStringList sets;
        // A one-row update binds the SET values first and the key last, the order in which
        // flushSqlite binds them.
        if (rows == 1) {
            for (int i = 1; i < m_columns.size(); ++i)
                sets << m_columns.at(i) + QStringLiteral(" = ?");
            return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_table, sets.join(QStringLiteral(", ")), m_columns.first());
        }
        // VALUES names its columns column1, column2, ...: the key, then the values.
        for (int i = 1; i < m_columns.size(); ++i)
            sets << QStringLiteral("%1 = v.column%2").arg(m_columns.at(i)).arg(i + 1);
        return QStringLiteral("UPDATE %1 AS t SET %2 FROM (VALUES %3) AS v WHERE t.%4 = v.column1")
            .arg(m_table, sets.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")), m_columns.first());
    }
    case Operation::Insert: {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(m_table, m_columns.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")));
    }
    case Operation::Delete: break;
    }
    // A delete binds only the key, one row per statement.
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_columns.first());
}

QString BulkWriter::arrayStatement() const
{
    QStringList arrays;
    QStringList names;
    for (int i = 0; i < m_columns.size(); ++i) {
        // Each column becomes one array parameter cast to its PostgreSQL type, and unnest turns
        // the parallel arrays back into rows named c0, c1, and so on.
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
    // A delete needs only the key array; it removes every row whose key equals any element.
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ANY(?::%3)").arg(m_table, m_columns.first(), arrayType(m_types.front()));
}

void BulkWriter::keepLastRowOfEachKey()
{
    // One UPDATE ... FROM sets a row from any one of the rows that match it: with a key given twice
    // only its last row may go, as one row at a time the last one would win.
    const Column &keys = m_values.front();
    const Type type = m_types.front();
    // Row indexes are sorted by key. stable_sort keeps equal keys in the order they were added, so
    // the last index in each run of equal keys is the latest row.
    std::vector<std::size_t> order(static_cast<std::size_t>(m_rows));
    std::iota(order.begin(), order.end(), std::size_t(0));
    const auto less = [&](std::size_t a, std::size_t b) {
        // Null keys sort before all others and compare equal to each other.
        if (keys.nulls[a] != keys.nulls[b])
            return keys.nulls[a];
        // A Text or Date key compares by its bytes.
        return type == Type::Int ? keys.integers[a] < keys.integers[b] : keys.texts[a] < keys.texts[b];
    };
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<bool> keep(order.size(), true);
    bool any = false;
    for (std::size_t k = 1; k < order.size(); ++k) {
        // Neighbours that are not strictly ordered share a key, so the earlier one is dropped.
        // Keys 7, 3, 7 sort to rows 1, 0, 2, and row 0 is marked.
        if (!less(order[k - 1], order[k])) {
            keep[order[k - 1]] = false;
            any = true;
        }
    }
    if (!any)
        return;
    // Kept rows are compacted in their original order, not key order. The vectors of other types
    // are empty, and resizing them to the minimum keeps them empty.
    for (std::size_t column = 0; column < m_values.size(); ++column) {
        Column &c = m_values[column];
        std::size_t to = 0;
        for (std::size_t row = 0; row < keep.size(); ++row) {
            if (!keep[row])
                continue;
            c.nulls[to] = c.nulls[row];
            switch (m_types[column]) {
            case Type::Int: c.integers[to] = c.integers[row]; break;
            case Type::Float: c.reals[to] = c.reals[row]; break;
            case Type::Date:
            case Type::Text: c.texts[to] = c.texts[row]; break;
            }
            ++to;
        }
        c.nulls.resize(to);
        c.integers.resize(std::min(c.integers.size(), to));
        c.reals.resize(std::min(c.reals.size(), to));
        c.texts.resize(std::min(c.texts.size(), to));
    }
    m_written += m_rows - int(std::count(keep.begin(), keep.end(), true)); // counted as written: the later row covers them
    m_rows = int(std::count(keep.begin(), keep.end(), true));
}

void BulkWriter::flushPostgres()
{
    if (m_operation == Operation::Update)
        keepLastRowOfEachKey();
    // From 2000 rows on, COPY is used; below that, rows go as array parameters.
    if (m_rows >= kRowsForCopy) {
        flushPostgresCopy();
    } else {
        for (std::size_t first = 0; first < std::size_t(m_rows); first += kRowsPerStatement)
            flushPostgresArrays(first, std::min(std::size_t(m_rows), first + kRowsPerStatement));
    }
    // keepLastRowOfEachKey has already counted the dropped rows, so only the remaining ones are
    // added here.
    m_written += m_rows;
    clear();
}

void BulkWriter::flushPostgresArrays(std::size_t first, std::size_t end)
{
    QVariantList arrays;
    for (std::size_t column = 0; column < m_values.size(); ++column) {
        const Column &c = m_values[column];
        const Type type = m_types[column];
        // Builds a literal such as {1,NULL,3} or {"a","b"} for each column. It is sent as a text
        // parameter and cast on the server.
        QByteArray array("{");
        for (std::size_t row = first; row < end; ++row) {
            if (row > first)
                array.append(',');
            if (c.nulls[row]) {
                array.append("NULL");
                continue;
            }
            switch (type) {
            case Type::Int: appendNumber(array, c.integers[row]); break;
            case Type::Float: appendNumber(array, c.reals[row]); break;
            case Type::Date:
            case Type::Text: appendArrayText(array, c.texts[row]); break;
            }
        }
        array.append('}');
        arrays << QVariant(QString::fromUtf8(array));
    }
    m_connection.exec(arrayStatement(), arrays);
}

void BulkWriter::flushPostgresCopy()
{
    PGconn *conn = postgresHandle(m_connection);
    // Inserts go straight into the table; updates and deletes through a temporary table of keys and
    // values, applied by one statement.
    const bool direct = m_operation == Operation::Insert;
    // The counter is shared by every writer and thread, so scratch tables made in one session get
    // different names.
    static std::atomic<int> scratchNumber{0};
    // For example, bulkrows_stock_3 for table Stock on the third numbered scratch table.
    const QString scratch = QStringLiteral("bulkrows_%1_%2").arg(m_table.toLower()).arg(++scratchNumber);
    QStringList names;
    if (!direct) {
        QStringList definitions;
        for (int i = 0; i < m_columns.size(); ++i) {
            names << QStringLiteral("c%1").arg(i);
            definitions << QStringLiteral("c%1 %2").arg(i).arg(columnType(m_types.at(std::size_t(i))));
        }
        execPostgres(conn, QStringLiteral("CREATE TEMPORARY TABLE %1 (%2)").arg(scratch, definitions.join(QStringLiteral(", "))).toUtf8());
    }
    const QString target = direct ? QStringLiteral("%1 (%2)").arg(m_table, m_columns.join(QStringLiteral(", ")))
                                  : QStringLiteral("%1 (%2)").arg(scratch, names.join(QStringLiteral(", ")));
    // COPY's default text format matches what is built below: a tab between columns, a newline
    // after each row and \N for null.
    PGresult *start = PQexec(conn, QStringLiteral("COPY %1 FROM STDIN").arg(target).toUtf8().constData());
    if (PQresultStatus(start) != PGRES_COPY_IN)
        failPostgres(conn, start);
    PQclear(start);

    QByteArray buffer;
    buffer.reserve(kCopyBufferBytes + 4096);
    const auto send = [&] {
        // When sending fails, COPY is ended with an error and its results are drained, so the
        // connection leaves COPY mode before the throw.
        if (!buffer.isEmpty() && PQputCopyData(conn, buffer.constData(), int(buffer.size())) != 1) {
            PQputCopyEnd(conn, "send failed");
            while (PGresult *r = PQgetResult(conn))
                PQclear(r);
            failPostgres(conn, nullptr);
        }
        buffer.clear();
    };
    for (std::size_t row = 0; row < std::size_t(m_rows); ++row) {
        for (std::size_t column = 0; column < m_values.size(); ++column) {
            if (column > 0)
                buffer.append('\t');
            const Column &c = m_values[column];
            if (c.nulls[row]) {
                buffer.append("\\N", 2);
                continue;
            }
            switch (m_types[column]) {
            case Type::Int: appendNumber(buffer, c.integers[row]); break;
            case Type::Float: appendNumber(buffer, c.reals[row]); break;
            case Type::Date:
            case Type::Text: appendCopyText(buffer, c.texts[row]); break;
            }
        }
        buffer.append('\n');
        // Sending at 1 MiB keeps the buffer near that size, rather than one text holding every
        // row.
        if (buffer.size() >= kCopyBufferBytes)
            send();
    }
    send();
    // A null error message ends COPY normally. The server's verdict then arrives through
    // PQgetResult.
    if (PQputCopyEnd(conn, nullptr) != 1)
        failPostgres(conn, nullptr);
    PGresult *failed = nullptr;
    // Results are read until null before the connection takes another command. The first failure
    // is kept and later results are freed.
    while (PGresult *result = PQgetResult(conn)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && !failed)
            failed = result;
        else
            PQclear(result);
    }
    if (failed)
        failPostgres(conn, failed);
    if (direct)
        return;

    QString apply;
    if (m_operation == Operation::Update) {
        QStringList sets;
        for (int i = 1; i < m_columns.size(); ++i)
            sets << QStringLiteral("%1 = v.c%2").arg(m_columns.at(i)).arg(i);
        apply = QStringLiteral("UPDATE %1 AS t SET %2 FROM %3 AS v WHERE t.%4 = v.c0")
                    .arg(m_table, sets.join(QStringLiteral(", ")), scratch, m_columns.first());
    } else {
        apply = QStringLiteral("DELETE FROM %1 AS t USING %2 AS v WHERE t.%3 = v.c0").arg(m_table, scratch, m_columns.first());
    }
    // ANALYZE gives the planner row counts for the fresh scratch table before the join of the
    // update or delete.
    execPostgres(conn, QStringLiteral("ANALYZE %1").arg(scratch).toUtf8());
    execPostgres(conn, apply.toUtf8());
    // If the apply statement throws, this DROP does not run, and the temporary table stays until
    // the session ends.
    execPostgres(conn, QStringLiteral("DROP TABLE %1").arg(scratch).toUtf8());
}

void BulkWriter::flushSqlite()
{
    // Rows in key order reach the pages of the table and its indexes in order, which costs far less
    // than jumping about.
    std::vector<std::size_t> order(static_cast<std::size_t>(m_rows));
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Only integer keys are sorted; keys of other types keep the order they were added in.
    if (m_types.front() == Type::Int) {
        const std::vector<qint64> &keys = m_values.front().integers;
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    }
    sqlite3 *db = sqliteHandle(m_connection);
    const int columns = int(m_values.size());
    // Rows go many to a statement (INSERT ... VALUES (...), (...), ...): a statement run costs about
    // as much as writing a small row, so one per row doubles the work.
    // Updates likewise (UPDATE ... FROM (VALUES ...)), unless a key comes twice (then the later row
    // must win, as it does one row at a time) or is null.
    bool batched = m_operation == Operation::Insert;
    // The check runs on the sorted order, where equal keys are adjacent. Keys 5, 9, 5 sort to 5,
    // 5, 9 and force one row per statement. Deletes, and updates with non-integer keys, are never
    // batched.
    if (m_operation == Operation::Update && m_types.front() == Type::Int) {
        const Column &keys = m_values.front();
        batched = std::none_of(keys.nulls.begin(), keys.nulls.end(), [](bool null) { return null; });
        for (std::size_t k = 1; batched && k < order.size(); ++k)
            batched = keys.integers[order[k - 1]] != keys.integers[order[k]];
    }
    // An insert of 10 columns gets min(64, 3200) = 64 rows per statement; unbatched work uses 1
    // row.
    const std::size_t perStatement =
        batched ? std::size_t(std::max(1, std::min(kSqliteRowsPerStatement, kSqliteValuesPerStatement / columns))) : 1;
    // At most two statements are prepared: one for full batches and one for single rows. Each is
    // prepared the first time it is needed and kept for later rounds.
    std::unique_ptr<SqliteStatement> many;
    std::unique_ptr<SqliteStatement> one;
    for (std::size_t first = 0; first < order.size();) {
        // A tail shorter than a full batch goes one row at a time; 130 rows at 64 per statement
        // make 2 batches and then 2 single rows.
        const bool full = order.size() - first >= perStatement && perStatement > 1;
        std::unique_ptr<SqliteStatement> &statement = full ? many : one;
        if (!statement)
            statement = std::make_unique<SqliteStatement>(db, rowStatement(full ? int(perStatement) : 1));
        sqlite3_stmt *s = statement->get();
        const std::size_t end = first + (full ? perStatement : 1);
        for (std::size_t k = first; k < end; ++k) {
            const std::size_t row = order[k];
            const int base = int(k - first) * columns;
            for (int column = 0; column < columns; ++column) {
                // An update of one row binds the values first and the key last.
                const int position = m_operation == Operation::Update && !full ? (column == 0 ? columns : column) : base + column + 1;
                const Column &c = m_values[std::size_t(column)];
                int result = SQLITE_OK;
                if (c.nulls[row]) {
                    result = sqlite3_bind_null(s, position);
                } else {
                    switch (m_types[std::size_t(column)]) {
                    case Type::Int: result = sqlite3_bind_int64(s, position, c.integers[row]); break;
                    case Type::Float: result = sqlite3_bind_double(s, position, c.reals[row]); break;
                    case Type::Date:
                    case Type::Text: {
                        const QByteArray &text = c.texts[row];
                        // With SQLITE_STATIC, SQLite reads the bytes in place, so the texts in
                        // m_values must stay unchanged until run(). clear() comes only after the
                        // loop.
                        result = sqlite3_bind_text(s, position, text.constData(), int(text.size()), SQLITE_STATIC);
                        break;
                    }
                    }
                }
                // A bind failure throws a General DbError carrying SQLite's message for the
                // connection.
                if (result != SQLITE_OK)
                    throw DbError(DbError::Kind::General, QString::fromUtf8(sqlite3_errmsg(db)));
            }
        }
        statement->run();
        first = end;
    }
    m_written += m_rows;
    clear();
}

// Whether a statement of this SQLite connection is part way through its rows, as a data grid's is
// while it reads a long result in slices: SQLite then refuses to drop any index of the file
// ("database table is locked").
bool sqliteStatementPending(const Connection &connection)
{
    sqlite3 *db = sqliteHandle(connection);
    // Walks every prepared statement of the connection. sqlite3_stmt_busy is true for a statement
    // that has been stepped but not yet reset or finished.
    for (sqlite3_stmt *statement = sqlite3_next_stmt(db, nullptr); statement; statement = sqlite3_next_stmt(db, statement))
        if (sqlite3_stmt_busy(statement))
            return true;
    return false;
}

QStringList dropSecondaryIndexes(const Connection &connection, const QString &table)
{
    const bool postgres = connection.dialect().isPostgres();
    if (!postgres && sqliteStatementPending(connection))
        return {}; // the rows then go in with the indexes in place: slower, but nothing fails
    const QString sql = postgres
        ? QStringLiteral("SELECT i.indexname, i.indexdef FROM pg_indexes i "
                         "WHERE i.schemaname = current_schema() AND i.tablename = ? "
                         "AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = "
                         "(quote_ident(i.schemaname) || '.' || quote_ident(i.indexname))::regclass)")
        : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
                         "AND sql IS NOT NULL");
    QStringList names;
    QStringList creates;
    // PostgreSQL keeps unquoted names in lower case; lowered here, as the database's own lower() follows
    // its Turkish collation ("I" to "ı").
    QSqlQuery q = connection.exec(sql, {postgres ? table.toLower() : table});
    while (q.next()) {
        names << q.value(0).toString();
        creates << q.value(1).toString();
    }
    for (const QString &name : names)
        connection.exec(QStringLiteral("DROP INDEX %1").arg(postgres ? QStringLiteral("\"%1\"").arg(name) : name));
    // The caller can run the returned CREATE statements to rebuild the indexes after the bulk
    // write. The list is empty when nothing was dropped.
    return creates;
}

} // namespace stokdepo
