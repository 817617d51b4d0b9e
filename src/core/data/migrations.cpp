/*
 * Keeps a database's schema at the version its SchemaPlan describes. The version lives in a
 * one-row schema_version table. A missing table reads as 0 and makes migrate build the whole
 * current schema at once. An existing version runs only the later migrations, each in its own
 * transaction with its version written before commit. prepareOnOpen is the step taken on open, and
 * it turns a newer database read-only instead of throwing.
 */
#include "migrations.h"

#include "connection.h"
#include "dberror.h"
#include "ddl.h"
#include "transaction.h"

namespace stokdepo {

namespace {

const QString kVersionTable = QStringLiteral("schema_version");

QString tooNewMessage(const SchemaPlan &plan, int found)
{
    return QStringLiteral("Bu %1 veritabanı programın daha yeni bir sürümüyle düzenlenmiş (veritabanı şeması %2, "
                          "programın bildiği %3). Kayıtlar bozulmasın diye bu veritabanına yazılmaz; "
                          "lütfen programı güncelleyin.")
        .arg(plan.label)
        .arg(found)
        .arg(plan.currentVersion);
}

void writeVersion(Connection &connection, int version)
{
    if (!relationExists(connection, kVersionTable))
        connection.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
    // Deleting first leaves exactly one row, so MAX(version) in readSchemaVersion reads the latest
    // write.
    connection.exec(QStringLiteral("DELETE FROM schema_version"));
    connection.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {version});
}

} // namespace

int readSchemaVersion(const Connection &connection)
{
    if (!relationExists(connection, kVersionTable))
        return 0;
    return connection.scalar(QStringLiteral("SELECT MAX(version) FROM schema_version")).toInt();
}

void createSchema(Connection &connection, const SchemaPlan &plan)
{
    TransactionGuard transaction(connection);
    for (const Table &table : plan.schema->tables)
        for (const QString &statement : createTableStatements(table, connection.dialect()))
            connection.exec(statement);
    for (const View &view : plan.schema->views)
        connection.exec(createViewStatement(view));
    writeVersion(connection, plan.currentVersion);
    transaction.commit();
}

int migrate(Connection &connection, const SchemaPlan &plan)
{
    const int found = readSchemaVersion(connection);
    if (found > plan.currentVersion)
        throw DbError(DbError::Kind::SchemaTooNew, tooNewMessage(plan, found));
    if (found == 0) {
        createSchema(connection, plan);
        // Creating the schema counts as one step, whatever the current version.
        return 1;
    }
    int steps = 0;
    // Migrations apply in list order, so the list must be ascending by version. A failure rolls
    // back only that step, leaving the earlier ones committed and the stored version at the last
    // one that succeeded.
    for (const Migration &migration : plan.migrations) {
        if (migration.version <= found)
            continue;
        TransactionGuard transaction(connection);
        migration.apply(connection);
        writeVersion(connection, migration.version);
        transaction.commit();
        ++steps;
    }
    return steps;
}

bool prepareOnOpen(Connection &connection, const SchemaPlan &plan)
{
    const int found = readSchemaVersion(connection);
    if (found > plan.currentVersion) {
        connection.setReadOnly(tooNewMessage(plan, found));
        return false;
    }
    if (found < plan.currentVersion)
        migrate(connection, plan);
    return true;
}

const SchemaPlan &SchemaPlan::companyList()
{
    static const SchemaPlan plan{QStringLiteral("şirket listesi"), &companyListSchema(), 1, {}};
    return plan;
}

namespace {

// Creates one table of the current description that an older database lacks.
Migration addTable(int version, const char *table, const char *description)
{
    // The table name is a string literal captured by pointer. Its description is looked up in the
    // current company schema only when the step runs.
    return {version, QString::fromUtf8(description), [table](Connection &connection) {
                for (const QString &statement : createTableStatements(*companySchema().table(QLatin1String(table)), connection.dialect()))
                    connection.exec(statement);
            }};
}

} // namespace

const SchemaPlan &SchemaPlan::company()
{
    static const SchemaPlan plan{QStringLiteral("şirket"), &companySchema(), 2,
                                 {addTable(2, "CIKISLOT", "çıkışların hangi girişlerden karşılandığı")}};
    return plan;
}

} // namespace stokdepo
