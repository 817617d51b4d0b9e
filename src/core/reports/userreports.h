#pragma once

#include "core/common/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "core/settings/settings.h"

namespace stokdepo {
class Connection;
}

// User SQL reports: each *.SQL file of the folder OzelRapor in the program folder holds one
// statement that returns rows. Running one never changes the books, whatever its text: it runs on a
// connection of its own (UserReportRun) that the engine holds to reading — on PostgreSQL a login
// role that may only SELECT the company's tables, one prepared statement in a READ ONLY transaction
// with a statement timeout, rolled back afterwards; on SQLite an authorizer that allows reads only.
// A result past the row limit stops the run with a message, and a run can be cancelled.
namespace stokdepo::reports {

// The settings a report run reads: the PostgreSQL login of reports ([DataBase] RaporUser and
// RaporPassword; "YOK" stands for an empty password, an empty value for one not made yet), the
// row limit ([Genel] RaporSatirSiniri) and the time limit in seconds ([Genel] RaporZamanAsimi).
struct UserReportSettings {
    QString roleName = QStringLiteral("stokdepo_rapor");
    QString rolePassword;
    bool passwordSet = false; // false: RaporPassword is empty (stokdepo-admin has not made the role)
    int rowLimit = 100000;
    int timeoutSeconds = 60;

    // Missing keys are written with their defaults; `newPassword` is stored and used when
    // RaporPassword is empty (stokdepo-admin passes a fresh random one when it makes the role).
    static UserReportSettings read(const SettingsFile &file, const QString &newPassword = QString());
    // From the program's own settings file.
    static UserReportSettings fromProgramSettings();
    // A random password for a new report role.
    static QString randomPassword();
};

struct UserReport {
    QString name; // the file name up to its first "."
    QString path;
};

struct UserReportResult {
    QStringList columns;             // as the statement names them, made unique ("ADI", "ADI_2")
    QVector<QVector<QVariant>> rows; // ISO date texts (SQLite) come back as dates

    // The column named TARIH in any letter case, or -1: the date filter is offered when there is one.
    int dateColumn() const;
};

class UserReports {
public:
    // Root of the tree.
    static QString rootCaption() { return QStringLiteral("Ozel raporlar"); }
    // The folder: <program folder>/OzelRapor.
    static QString folder();
    // The reports of the folder (created when missing), by name: plain files ending in .SQL in any
    // letter case, subfolders not searched.
    static QList<UserReport> list();
    // The report's statement; UTF-8 with or without a byte-order mark. Throws Refusal
    // with "<name> isimli rapor bulunamadi" when the file is gone.
    static QString readStatement(const UserReport &report);
    static QString missingMessage(const QString &name) { return name + QStringLiteral(" isimli rapor bulunamadi"); }
    // Shown while a report runs.
    static QString waitText() { return QStringLiteral("Sorgulaniyor. Lutfen bekleyin"); }

    // Runs the report read-only on the books `books` has open, through a connection of its own
    // (UserReportRun). Throws DbError: the database's own message for a statement it rejects, a clear
    // sentence (kind ReadOnly) for one that would change data, the row and time limits; and
    // Refusal for an empty text or more than one statement.
    static UserReportResult run(const Connection &books, const UserReport &report, const UserReportSettings &settings);
    static UserReportResult runStatement(const Connection &books, const QString &statement, const UserReportSettings &settings);

    // The statement without its trailing ";" when the text holds exactly one as `engine` reads it;
    // throws Refusal otherwise, and DbError(ReadOnly) when it does not begin like a
    // query (SELECT, WITH, VALUES, TABLE or a parenthesis).
    static QString singleStatement(const QString &text, Engine engine);
    static QString readOnlyMessage();

    // The rows whose TARIH falls on `from` to `to`, both days whole; every row when the result has no
    // TARIH column. Rows without a date are left out.
    static UserReportResult filterByDate(const UserReportResult &result, const QDate &from, const QDate &to);
};

} // namespace stokdepo::reports
