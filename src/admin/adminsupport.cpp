/*
 * Shared helpers for the admin commands. They pull required options, the password, dates, years
 * and numbers out of a parsed Invocation, throwing UsageError on bad input. They also open the
 * company-list and company databases. companyOf picks one company from the list, either by --db or
 * by the latest working year, and openBooks opens that company's database for writing. Report-role
 * setup runs only when the engine is PostgreSQL.
 */
#include "admin/adminsupport.h"

#include "core/reports/tablefile.h"

#include "core/common/turkishtext.h"
#include "core/company/databases.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/reports/reportrole.h"
#include "core/reports/turkishformat.h"
#include "core/reports/userreports.h"
#include "core/settings/apppaths.h"

#include <QDateTime>
#include <QSqlQuery>

#include <optional>

namespace stokdepo::admin {

QString required(const Invocation &invocation, const QString &name)
{
    const QString value = invocation.option(name);
    // A value made only of whitespace counts as missing, yet the untrimmed value is what gets
    // returned.
    if (value.trimmed().isEmpty())
        throw UsageError(QStringLiteral("%1 verilmedi.").arg(name));
    return value;
}

QString readPassword(const Invocation &invocation, QTextStream &in)
{
    // Standard input is read only when this flag is given; otherwise the command stops with a
    // usage error.
    if (!invocation.has(QStringLiteral("--password-stdin")))
        throw UsageError(QStringLiteral("Şifre --password-stdin ile standart girdiden verilmeli."));
    QString line = in.readLine();
    // readLine already drops the newline; this also strips trailing carriage returns, so
    // "secret\r" becomes "secret" while other spaces stay.
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

SettingsFile settingsFileOf(const Invocation &invocation)
{
    // The explicit file is set before ofProgram is called so that it takes effect; an empty
    // --settings throws instead of falling back.
    if (invocation.options.contains(QStringLiteral("--settings")))
        AppPaths::setExplicitSettingsFile(required(invocation, QStringLiteral("--settings")));
    return SettingsFile::ofProgram();
}

ConnectionSettings settingsOf(const Invocation &invocation) { return ConnectionSettings::read(settingsFileOf(invocation)); }

void prepareReportRole(const Invocation &invocation, const ConnectionSettings &settings, Connection &db, bool books, QTextStream &out)
{
    if (settings.engine != Engine::PostgreSQL)
        return;
    // The settings are read from the same file that settingsFileOf resolves, with a random
    // password as the second argument to read.
    const reports::UserReportSettings report =
        reports::UserReportSettings::read(settingsFileOf(invocation), reports::UserReportSettings::randomPassword());
    // With books true the role is prepared on this connection; otherwise ensure is called on it.
    if (books)
        reports::ReportRole::prepare(db, report);
    else
        reports::ReportRole::ensure(db, report);
    out << QStringLiteral("Rapor kullanıcısı \"%1\" hazır.\n").arg(report.roleName);
}

void prepareReportRoleOn(const Invocation &invocation, const ConnectionSettings &settings, const QString &dbName, QTextStream &out)
{
    if (settings.engine != Engine::PostgreSQL)
        return;
    // Uses its own connection, named "bag", on the named company database, separate from any list
    // connection.
    Connection books(QStringLiteral("bag"));
    books.arm();
    openCompany(books, settings, dbName);
    prepareReportRole(invocation, settings, books, true, out);
}

void openList(Connection &list, const ConnectionSettings &settings, bool create)
{
    list.arm();
    // Unless creating, a missing list database is reported with a hint to run init or demo first,
    // before openCompanyList is tried.
    if (!create && !databaseExists(settings, settings.companyListDb))
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("Şirket listesi veritabanı \"%1\" yok. Önce \"stokdepo-admin init\" ya da "
                                     "\"stokdepo-admin demo\" çalıştırın.")
                          .arg(settings.companyListDb));
    openCompanyList(list, settings, create);
    list.ensureWritable();
}

CompanyEntry companyOf(const Invocation &invocation, const ConnectionSettings &settings)
{
    Connection list(QStringLiteral("qsirket"));
    openList(list, settings, false);
    const QString dbName = invocation.option(QStringLiteral("--db"));
    // Without --db, the newest company is taken: highest CalismaYili, with ties broken by highest
    // ID, one row. For example, (2025, ID 3) and (2026, ID 1) give the 2026 row.
    QSqlQuery company = dbName.isEmpty()
        ? list.exec(list.dialect().limit(
              QStringLiteral("SELECT SirketAdi, DBAdi, CalismaYili FROM sirketler ORDER BY CalismaYili DESC, ID DESC"), 1))
        : list.exec(QStringLiteral("SELECT SirketAdi, DBAdi, CalismaYili FROM sirketler WHERE DBAdi = ?"), {dbName});
    if (!company.next())
        throw DbError(DbError::Kind::General,
                      dbName.isEmpty() ? QStringLiteral("Şirket listesinde hiç şirket yok.")
                                       : QStringLiteral("\"%1\" şirket listesinde yok.").arg(dbName));
    // The columns follow the SELECT order: company name, database name, working year.
    return {company.value(0).toString(), company.value(1).toString(), company.value(2).toInt()};
}

void openBooks(Connection &books, const Invocation &invocation, const ConnectionSettings &settings, QString *companyName)
{
    const CompanyEntry company = companyOf(invocation, settings);
    *companyName = company.name;
    books.arm();
    openCompany(books, settings, company.dbName);
    books.ensureWritable();
}

QDate parseDate(const QString &text, const QString &what)
{
    const QDate date = parseTurkishDate(text);
    if (!date.isValid())
        throw UsageError(QStringLiteral("%1 GG.AA.YYYY biçiminde bir tarih olmalı: \"%2\".").arg(what, text));
    return date;
}

QDate dateOption(const Invocation &invocation, const QString &name) { return parseDate(invocation.option(name), name); }

int yearOption(const Invocation &invocation, const QString &name)
{
    bool ok = false;
    const int year = required(invocation, name).toInt(&ok);
    // A value such as "2026abc" fails toInt; the year must fall in 1900..9999, and the message
    // quotes the raw option.
    if (!ok || year < 1900 || year > 9999)
        throw UsageError(QStringLiteral("%1 bir yıl olmalı (ör. 2026): \"%2\".").arg(name, invocation.option(name)));
    return year;
}

bool parseNumber(const QString &text, double *value)
{
    const std::optional<double> number = parseTurkishNumber(text);
    *value = number.value_or(0.0);
    return number.has_value();
}

QString csvField(const QVariant &value)
{
    QString text;
    if (value.isNull())
        return text;
    // Dates are written as dd.MM.yyyy, and numbers with up to 15 significant digits and a decimal
    // comma, so 1234.5 becomes "1234,5" before csvQuoted; a null value returns empty and unquoted.
    if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    else if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    else if (reports::isNumericValue(value))
        text = QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text = value.toString();
    return reports::csvQuoted(text);
}

} // namespace stokdepo::admin
