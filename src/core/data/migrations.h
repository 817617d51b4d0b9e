#pragma once

#include "schema.h"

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
};

// A kind of database: its current schema and the steps that bring an older one up to it.
struct SchemaPlan {
    QString label;              // "şirket listesi", "şirket"
    const Schema *schema;
    int currentVersion;
    std::vector<Migration> migrations; // ordered by version, the last one == currentVersion

    static const SchemaPlan &companyList();
    static const SchemaPlan &company();
};

// The version recorded in the database; 0 when it has no schema_version table.
int readSchemaVersion(const Connection &connection);

// Creates every table, index and view of the plan's schema in an empty database and records the
// current version, in one transaction.
void createSchema(Connection &connection, const SchemaPlan &plan);

// Brings the database to the plan's current version, step by step. Returns the number of steps run.
// A database without a schema gets the whole schema. A database newer than the program is refused
// (DbError SchemaTooNew).
int migrate(Connection &connection, const SchemaPlan &plan);

// On opening: a database newer than the program is opened for reading only, with the reason
// recorded on the connection; an older one is migrated. Returns true when the database is writable.
bool prepareOnOpen(Connection &connection, const SchemaPlan &plan);

} // namespace stokdepo
