#pragma once

#include "core/settings/settings.h"

#include <QString>

namespace stokdepo {

class Connection;

// Creating and opening the program's two kinds of database on either engine.

// Whether the database exists (SQLite: its file; PostgreSQL: on the server).
bool databaseExists(const ConnectionSettings &settings, const QString &databaseName);

// Creates an empty database. PostgreSQL databases get UTF-8 and the ICU locale tr-TR, so text sorts
// and folds case the Turkish way. Throws DbError when it already exists or cannot be made.
void createEmptyDatabase(const ConnectionSettings &settings, const QString &databaseName);

// Removes a database with everything in it (SQLite: its files); a missing one is no error. Only for
// books this program has just made and must take back.
void dropDatabase(const ConnectionSettings &settings, const QString &databaseName);

// Opens the company-list database named in the settings (SirketDB). With `create`, a missing one is
// created with its schema; otherwise a missing one is an error. Its schema is brought up to date.
void openCompanyList(Connection &companyList, const ConnectionSettings &settings, bool create = false);

// Opens an existing company database and brings its schema up to date; a database newer than the
// program is opened read-only (Connection::isReadOnly() then says why).
void openCompany(Connection &company, const ConnectionSettings &settings, const QString &databaseName);

// Creates a company database with the whole schema and the default report definitions, and
// registers it in `sirketler`; the program folder gets the shipped templates it lacks.
void createCompany(const Connection &companyList, const ConnectionSettings &settings, const QString &companyName, int workingYear,
                   const QString &databaseName);

} // namespace stokdepo
