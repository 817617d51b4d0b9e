#pragma once

#include "core/schema/schema.h"

#include <QString>

#include <functional>
#include <vector>

namespace stokdepo {

class Connection;

// One step from schema version `version - 1` to `version`. The step and the version bump commit
// together, so an interrupted migration leaves the database at the last whole version.
struct Migration {
    int version;
    QString description;
    std::function<void(Connection &)> apply;
    QStringList tablesAdded; // tables this step creates: a database that lacks them is of an older version
};

// A kind of database: its current schema and the steps that bring an older one up to it.
struct SchemaPlan {
    QString label; // "şirket listesi", "şirket"
    const Schema *schema;
    int currentVersion;
    std::vector<Migration> migrations; // ordered by version, the last one == currentVersion
    // What the tables alone do not make (PostgreSQL's running totals and their triggers): made on a
    // new database and on adopting one without a version, where no step would make it.
    std::function<void(Connection &)> completeSchema{};

    static const SchemaPlan &companyList();
    static const SchemaPlan &company();
};

// The version recorded in the database; 0 when it has no schema_version table.
int readSchemaVersion(const Connection &connection);

// Creates every table, index and view of the plan's schema in an empty database and records the
// current version, in one transaction.
void createSchema(Connection &connection, const SchemaPlan &plan);

// What a database without a recorded version lacks against the plan's schema (missing tables and
// columns), in Turkish, one line each; empty when it can be adopted. Tables that a migration step
// adds may be missing: the database is then of the version before that step.
QStringList unversionedDifferences(const Connection &connection, const SchemaPlan &plan);

// Brings the database to the plan's current version, step by step. Returns the number of steps run.
// A database without any table of the schema gets the whole schema. One whose tables are there but
// that has no version recorded (books made by other means) is adopted: checked table by table,
// stamped with the version it matches, then migrated; when it differs it is refused with the
// differences (DbError) and left untouched. A database newer than the program is refused
// (DbError SchemaTooNew).
int migrate(Connection &connection, const SchemaPlan &plan);

// On opening: a database newer than the program is opened for reading only, with the reason
// recorded on the connection; an older one is migrated. Returns true when the database is writable.
bool prepareOnOpen(Connection &connection, const SchemaPlan &plan);

} // namespace stokdepo
