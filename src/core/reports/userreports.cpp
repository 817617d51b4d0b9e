/*
 * Reads, checks and runs the user SQL reports kept as .SQL files, and filters their results by
 * date. list() finds the files, readStatement() turns one file's bytes into text, and run() passes
 * that text to a UserReportRun built for the books' connection, which does the actual running.
 * singleStatement() is the check that a text holds exactly one statement that begins like a query.
 * read() takes the settings from a settings file, falling back to defaults for missing or
 * non-positive limits, and filterByDate() works on a finished result.
 */
#include "core/reports/userreports.h"

#include "core/common/refusal.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/reports/sqlstatements.h"
#include "core/reports/turkishformat.h"
#include "core/reports/userreportrun.h"
#include "core/settings/apppaths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>

#include <stdexcept>

namespace stokdepo::reports {

namespace {

// Tries, in order, the encoding a byte-order mark names, strict UTF-8, the Turkish Windows code
// page and finally Latin-1, so any bytes yield some text rather than an error.
QString decodeStatement(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence anywhere rejects the whole UTF-8 reading, so the entire file is
    // then read with the code page instead.
    if (!utf8.hasError())
        return text;
    // A file written by an older Windows program: the Turkish code page, when this Qt knows it.
    QStringDecoder turkish("windows-1254");
    if (turkish.isValid())
        return turkish.decode(bytes);
    // Reached only when this Qt lacks windows-1254; Latin-1 maps each byte to one character and
    // cannot fail.
    return QString::fromLatin1(bytes);
}

} // namespace

UserReportSettings UserReportSettings::read(const SettingsFile &file, const QString &newPassword)
{
    UserReportSettings s;
    const QString database = QStringLiteral("DataBase");
    s.roleName = file.ReadSetting(database, QStringLiteral("RaporUser"), s.roleName).trimmed();
    const QString password = file.ReadSetting(database, QStringLiteral("RaporPassword"), newPassword);
    s.passwordSet = !password.isEmpty();
    // "YOK" marks a password left empty on purpose, unlike an empty setting, so passwordSet is
    // true for "YOK" while rolePassword ends up empty.
    s.rolePassword = password == QLatin1String("YOK") ? QString() : password;
    const auto positive = [&](const QString &key, int fallback) {
        bool ok = false;
        const int value = file.ReadSetting(QStringLiteral("Genel"), key, QString::number(fallback)).trimmed().toInt(&ok);
        // A value that is not a whole number, or is zero or negative, keeps the default:
        // RaporSatirSiniri "0" or "abc" both give 100000.
        return ok && value > 0 ? value : fallback;
    };
    s.rowLimit = positive(QStringLiteral("RaporSatirSiniri"), s.rowLimit);
    s.timeoutSeconds = positive(QStringLiteral("RaporZamanAsimi"), s.timeoutSeconds);
    return s;
}

UserReportSettings UserReportSettings::fromProgramSettings() { return read(SettingsFile(AppPaths::settingsFilePath())); }

QString UserReportSettings::randomPassword()
{
    // The alphabet leaves out I, O, l, 0 and 1, which are easily confused, leaving 57 characters.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 24; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

int UserReportResult::dateColumn() const
{
    // The first column in order that matches wins.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString UserReports::folder() { return QDir(AppPaths::programFolder()).filePath(QStringLiteral("OzelRapor")); }

QList<UserReport> UserReports::list()
{
    QDir dir(folder());
    // The folder is created on the first listing, so an empty list means no reports rather than a
    // missing folder.
    if (!dir.exists())
        QDir().mkpath(dir.path());
    QList<UserReport> reports;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(QLatin1String(".SQL"), Qt::CaseInsensitive))
            continue;
        // The suffix check uses the whole name while the report name stops at the first dot:
        // "A.B.SQL" is listed as "A".
        reports.append({file.fileName().section(QLatin1Char('.'), 0, 0), file.filePath()});
    }
    return reports;
}

QString UserReports::readStatement(const UserReport &report)
{
    QFile file(report.path);
    // A file that exists but cannot be opened gets the same "not found" message as a missing one.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        throw Refusal(missingMessage(report.name));
    return decodeStatement(file.readAll());
}

QString UserReports::readOnlyMessage()
{
    return QStringLiteral("Kullanıcı raporları yalnızca okur: bu rapor veri değiştiren bir komut içerdiği için çalıştırılmadı. "
                          "Hiçbir kayıt değişmedi.");
}

QString UserReports::singleStatement(const QString &text, Engine engine)
{
    const QList<SqlStatementSpan> statements = splitSqlStatements(text, engine);
    if (statements.isEmpty())
        throw Refusal(QStringLiteral("Rapor dosyasında çalıştırılacak bir sorgu yok."));
    // More than one statement is refused as Refusal, before anything runs.
    if (statements.size() > 1)
        throw Refusal(QStringLiteral("Rapor dosyasında tek bir sorgu bulunmalı; \";\" ile ayrılmış birden çok komut çalıştırılmaz."));
    // A report reads. What does not begin like a query is refused here; what hides a change inside
    // a query the engine refuses when it runs.
    static const QSet<QString> readingWords{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                            QStringLiteral("TABLE"), QStringLiteral("(")};
    const SqlStatementSpan &statement = statements.first();
    // Refused as DbError of kind ReadOnly, so callers can tell it apart from the Refusal cases
    // above.
    if (!readingWords.contains(statement.firstWord))
        throw DbError(DbError::Kind::ReadOnly, readOnlyMessage());
    // The statement is cut from the text by its span, so text outside that span is not returned.
    return text.mid(statement.begin, statement.end - statement.begin);
}

UserReportResult UserReports::run(const Connection &books, const UserReport &report, const UserReportSettings &settings)
{
    return runStatement(books, readStatement(report), settings);
}

UserReportResult UserReports::runStatement(const Connection &books, const QString &text, const UserReportSettings &settings)
{
    // A new run object for each call; it is destroyed when the call returns.
    UserReportRun run(books, settings);
    return run.run(text);
}

UserReportResult UserReports::filterByDate(const UserReportResult &result, const QDate &from, const QDate &to)
{
    const int column = result.dateColumn();
    if (column < 0)
        return result;
    UserReportResult filtered;
    filtered.columns = result.columns;
    for (const QVector<QVariant> &row : result.rows) {
        const QDate day = dateOf(row.value(column));
        // Both ends are inclusive; a row whose value dateOf cannot turn into a valid date is
        // dropped.
        if (day.isValid() && day >= from && day <= to)
            filtered.rows.append(row);
    }
    return filtered;
}

} // namespace stokdepo::reports
