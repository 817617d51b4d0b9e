#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace stokdepo {
class Connection;
}

// User SQL reports: each *.SQL file of the folder OzelRapor in the program folder holds one
// statement that returns rows. Running one never changes the books: the statement runs in a
// read-only state the engine enforces (SQLite: PRAGMA query_only; PostgreSQL: a READ ONLY
// transaction, rolled back afterwards), and a text holding more than one statement is refused.
namespace stokdepo::reports {

struct UserReport {
    QString name; // the file name up to its first "."
    QString path;
};

struct UserReportResult {
    QStringList columns;              // as the statement names them, made unique ("ADI", "ADI_2")
    QVector<QVector<QVariant>> rows;  // ISO date texts (SQLite) come back as dates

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
    // The report's statement; UTF-8 with or without a byte-order mark. Throws std::invalid_argument
    // with "<name> isimli rapor bulunamadi" when the file is gone.
    static QString readStatement(const UserReport &report);
    static QString missingMessage(const QString &name) { return name + QStringLiteral(" isimli rapor bulunamadi"); }
    // Shown while a report runs.
    static QString waitText() { return QStringLiteral("Sorgulaniyor. Lutfen bekleyin"); }

    // Runs the report read-only on the company connection. Throws DbError: the database's own
    // message for a statement it rejects, a clear sentence (kind ReadOnly) for one that would change
    // data, and std::invalid_argument for an empty text or more than one statement.
    static UserReportResult run(Connection &books, const UserReport &report);
    static UserReportResult runStatement(Connection &books, const QString &statement);

    // The statement without its trailing ";" when the text holds exactly one; throws
    // std::invalid_argument otherwise. Quotes, comments and PostgreSQL dollar quotes are respected.
    static QString singleStatement(const QString &text);

    // The rows whose TARIH falls on `from` to `to`, both days whole; every row when the result has no
    // TARIH column. Rows without a date are left out.
    static UserReportResult filterByDate(const UserReportResult &result, const QDate &from, const QDate &to);
};

} // namespace stokdepo::reports
