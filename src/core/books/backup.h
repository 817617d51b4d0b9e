#pragma once

#include "core/auth/users.h"
#include "core/settings/settings.h"

#include <QString>

namespace stokdepo::reports {
struct UserReportSettings;
}

namespace stokdepo::books {

// Backups of one company's books, taken while workstations keep working on them, and restoring them.
// SQLite: a copy through SQLite's online backup API (one consistent moment, itself an SQLite file);
// PostgreSQL: pg_dump's custom format, restored by pg_restore in one transaction. Both need the
// administrator's right (Rights::yonet); without it they refuse (Refusal::missingRight()).

// The engine a backup file was taken on, told by its first bytes; Unknown for any other file.
enum class BackupFormat { Unknown, SQLite, PostgreSQL };
BackupFormat backupFormatOf(const QString &file);

// Writes a consistent copy of the books `databaseName` to `file`; an existing file is replaced only
// once the new copy is complete. Throws DbError (the books cannot be read, the file cannot be
// written, the PostgreSQL tools are missing or fail, with their message).
void backupBooks(const ConnectionSettings &settings, const QString &databaseName, const QString &file, const Rights &rights);

// Puts the books of the backup `file` in place of the books `databaseName`: all of them or, when
// anything fails, none (the books stay as they were). Existing books are overwritten only with
// `overwrite`; without it that is a Refusal. A missing database is made. A file of the other engine,
// or no backup at all, is a Refusal. On PostgreSQL `reportRole`, when given, gets its right to read
// the restored books again (the backup carries no rights).
void restoreBooks(const ConnectionSettings &settings, const QString &databaseName, const QString &file, bool overwrite,
                  const Rights &rights, const reports::UserReportSettings *reportRole = nullptr);

// The PostgreSQL client program `name` (pg_dump, pg_restore): on the PATH, else the newest under
// /usr/lib/postgresql/*/bin. Throws DbError naming the Debian package when it is not installed.
QString postgresTool(const QString &name);

} // namespace stokdepo::books
