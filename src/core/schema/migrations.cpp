#include "core/schema/migrations.h"

#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/schema/ddl.h"
#include "core/schema/depotstocktotals.h"
#include "core/schema/roundedamounts.h"

#include <QSqlQuery>

#include <algorithm>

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
    connection.exec(QStringLiteral("DELETE FROM schema_version"));
    connection.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {version});
}

// The version of a database without a record: the current one, or the one before the first step
// that adds a table it lacks.
int versionLacking(const SchemaPlan &plan, const Table &table)
{
    for (const Migration &migration : plan.migrations)
        for (const QString &added : migration.tablesAdded)
            if (added.compare(table.name, Qt::CaseInsensitive) == 0)
                return migration.version - 1;
    return -1;
}

bool hasAnyTableOf(const Connection &connection, const SchemaPlan &plan)
{
    for (const Table &table : plan.schema->tables)
        if (relationExists(connection, table.name))
            return true;
    return false;
}

bool indexExists(const Connection &connection, const QString &name)
{
    // PostgreSQL keeps the name folded to lower case; folded here, since the server's lower()
    // follows the Turkish locale ("IX" would become "ıx").
    const QString exists = connection.dialect().isSqlite()
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)")
        : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ? AND schemaname = current_schema()");
    return connection.scalar(exists, {name.toLower()}).toInt() > 0;
}

// Creates the indexes of `table` (those named in `names`; every one when empty) that its
// description gives this engine and the books lack.
void createMissingIndexes(Connection &connection, const Table &table, const QStringList &names = {})
{
    for (const Index &index : table.indexes)
        if ((names.isEmpty() || names.contains(index.name)) && madeOn(index, connection.dialect()) && !indexExists(connection, index.name))
            connection.exec(createIndexStatement(table, index));
}

// Stamps a database that has the plan's tables but no version; answers the version it matches.
// Indexes its tables lack are made, as the steps that would have added them are skipped.
int adoptUnversioned(Connection &connection, const SchemaPlan &plan)
{
    const QStringList differences = unversionedDifferences(connection, plan);
    if (!differences.isEmpty())
        throw DbError(DbError::Kind::General,
                      QStringLiteral("\"%1\" veritabanında şema sürümü kaydı (schema_version) yok ve tabloları programın "
                                     "%2 veritabanı tablolarından farklı; kayıtlar bozulmasın diye veritabanı kullanılmadı "
                                     "ve hiçbir şey değiştirilmedi. Farklar:\n- %3")
                          .arg(connection.databaseName(), plan.label, differences.join(QStringLiteral("\n- "))));
    int version = plan.currentVersion;
    for (const Table &table : plan.schema->tables)
        if (!relationExists(connection, table.name))
            version = std::min(version, versionLacking(plan, table));
    TransactionGuard transaction(connection);
    for (const View &view : plan.schema->views)
        if (!relationExists(connection, view.name))
            connection.exec(createViewStatement(view));
    for (const Table &table : plan.schema->tables)
        if (relationExists(connection, table.name))
            createMissingIndexes(connection, table);
    if (plan.completeSchema)
        plan.completeSchema(connection);
    writeVersion(connection, version);
    transaction.commit();
    return version;
}

} // namespace

QStringList unversionedDifferences(const Connection &connection, const SchemaPlan &plan)
{
    QStringList differences;
    for (const Table &table : plan.schema->tables) {
        if (!relationExists(connection, table.name)) {
            if (versionLacking(plan, table) < 0)
                differences << QStringLiteral("%1 tablosu yok.").arg(table.name);
            continue;
        }
        QStringList present;
        for (const QString &name : existingColumns(connection, table.name))
            present << name.toLower();
        QStringList missing;
        for (const Column &column : table.columns)
            if (!present.contains(column.name.toLower()))
                missing << column.name;
        if (!missing.isEmpty())
            differences << QStringLiteral("%1 tablosunda %2 sütunu yok.").arg(table.name, missing.join(QStringLiteral(", ")));
    }
    return differences;
}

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
    if (plan.completeSchema)
        plan.completeSchema(connection);
    writeVersion(connection, plan.currentVersion);
    transaction.commit();
}

int migrate(Connection &connection, const SchemaPlan &plan)
{
    const int found = readSchemaVersion(connection);
    if (found > plan.currentVersion)
        throw DbError(DbError::Kind::SchemaTooNew, tooNewMessage(plan, found));
    if (found == 0 && !hasAnyTableOf(connection, plan)) {
        createSchema(connection, plan);
        return 1;
    }
    const int from = found == 0 ? adoptUnversioned(connection, plan) : found;
    int steps = 0;
    for (const Migration &migration : plan.migrations) {
        if (migration.version <= from)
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
    return {version,
            QString::fromUtf8(description),
            [table](Connection &connection) {
                if (relationExists(connection, QLatin1String(table))) // adopted books may have it already
                    return;
                for (const QString &statement : createTableStatements(*companySchema().table(QLatin1String(table)), connection.dialect()))
                    connection.exec(statement);
            },
            {QString::fromLatin1(table)}};
}

// Every table that holds a stock code.
const char *const kStockCodeTables[] = {"STOK", "STOKALT", "STOKHAREKET", "ISTEKHAREKET", "CIKISLOT", "DEVIR", "SAYIM"};

// Stock codes are stored as digits: a code written with the dots of its account code ("150.01.0118")
// becomes "150010118" in the card, its movement and request lines, its trace rows and the work
// tables. A dotted card whose digits another card already has would merge two cards: the books are
// then refused as they are, with the codes to sort out by hand.
Migration stockCodesAsDigits(int version)
{
    return {version,
            QStringLiteral("stok kodları yalnız rakamla"),
            [](Connection &connection) {
                QStringList clashes;
                QSqlQuery clash = connection.exec(QStringLiteral(
                    "SELECT S.STOKKODU FROM STOK S WHERE S.STOKKODU LIKE '%.%' AND EXISTS "
                    "(SELECT 1 FROM STOK D WHERE D.STOKKODU = REPLACE(S.STOKKODU, '.', '') AND D.ID <> S.ID) ORDER BY S.STOKKODU"));
                while (clash.next())
                    clashes << clash.value(0).toString();
                if (!clashes.isEmpty())
                    throw DbError(DbError::Kind::General,
                                  QStringLiteral("Stok kodları noktasız yazılamadı: şu kodların noktasız biçimiyle başka bir "
                                                 "stok kartı var: %1. Kartlardan birinin kodunu değiştirip yeniden açın.")
                                      .arg(clashes.join(QStringLiteral(", "))));
                for (const char *table : kStockCodeTables)
                    connection.exec(QStringLiteral("UPDATE %1 SET STOKKODU = REPLACE(STOKKODU, '.', '') WHERE STOKKODU LIKE '%.%'")
                                        .arg(QLatin1String(table)));
            },
            {}};
}

// Creates the indexes of `table` that the current description gives this engine and the database
// lacks (adopted books may have some already).
Migration addIndexes(int version, const char *table, QStringList names, const char *description)
{
    return {version,
            QString::fromUtf8(description),
            [table, names](Connection &connection) {
                createMissingIndexes(connection, *companySchema().table(QLatin1String(table)), names);
            },
            {}};
}

} // namespace

const SchemaPlan &SchemaPlan::company()
{
    static const SchemaPlan plan{QStringLiteral("şirket"),
                                 &companySchema(),
                                 7,
                                 {addTable(2, "CIKISLOT", "çıkışların hangi girişlerden karşılandığı"),
                                  {3, QStringLiteral("giriş tutarları kuruşa yuvarlanır"), roundReceiptAmountsToKurus, {}},
                                  stockCodesAsDigits(4),
                                  addIndexes(5, "STOKHAREKET",
                                             {QStringLiteral("IX_STOKHAREKET_GDEPO_DEGER"), QStringLiteral("IX_STOKHAREKET_CDEPO_DEGER")},
                                             "stok değer raporunun indeksleri"),
                                  addIndexes(6, "STOKHAREKET",
                                             {QStringLiteral("IX_STOKHAREKET_GDEPO_ADET"), QStringLiteral("IX_STOKHAREKET_CDEPO_ADET")},
                                             "sayım listesinin indeksleri"),
                                  {7, QStringLiteral("ambar ve stok başına hareket toplamları"), installDepotStockTotals, {}}},
                                 installDepotStockTotals};
    return plan;
}

} // namespace stokdepo
