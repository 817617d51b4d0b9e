#pragma once

#include "admin/commandline.h"
#include "core/settings/settings.h"

#include <QDate>
#include <QString>
#include <QTextStream>
#include <QVariant>

namespace stokdepo {
class Connection;
}

namespace stokdepo::admin {

// What several commands share: the settings file, the company list and books, and reading values.

// An option that must be given (a usage error naming it otherwise).
QString required(const Invocation &invocation, const QString &name);
// The password, one line of standard input; only with --password-stdin.
QString readPassword(const Invocation &invocation, QTextStream &in);

// The settings file: the one named with --settings, which must exist (a mistyped path must not
// lead to new, empty books), else the desktop program's own.
SettingsFile settingsFileOf(const Invocation &invocation);
ConnectionSettings settingsOf(const Invocation &invocation);

// PostgreSQL: the login role user reports run as, made (with a fresh random password stored in the
// settings file when none is set) and, for a company's books, given its right to read them.
void prepareReportRole(const Invocation &invocation, const ConnectionSettings &settings, Connection &db, bool books, QTextStream &out);
void prepareReportRoleOn(const Invocation &invocation, const ConnectionSettings &settings, const QString &dbName, QTextStream &out);

// The company-list database, which must already exist unless `create`.
void openList(Connection &list, const ConnectionSettings &settings, bool create);
// A company of the list: its name and its database.
struct CompanyEntry {
    QString name;
    QString dbName;
    int year = 0;
};
// The company a command names with --db, otherwise the newest working year of the list.
CompanyEntry companyOf(const Invocation &invocation, const ConnectionSettings &settings);

// The company a command works on: --db names it, otherwise the newest working year of the list.
void openBooks(Connection &books, const Invocation &invocation, const ConnectionSettings &settings, QString *companyName);

// A date typed as GG.AA.YYYY; a usage error naming `what` otherwise.
QDate parseDate(const QString &text, const QString &what);
QDate dateOption(const Invocation &invocation, const QString &name);
// A year option (1900..9999); a usage error naming it otherwise.
int yearOption(const Invocation &invocation, const QString &name);
// A Turkish number ("7,5"); false when the text is none.
bool parseNumber(const QString &text, double *value);
// One field of a ";"-separated line: Turkish dates and decimal comma, quoted where needed.
QString csvField(const QVariant &value);

} // namespace stokdepo::admin
