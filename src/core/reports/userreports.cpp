#include "userreports.h"

#include "data/apppaths.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/fieldnames.h"
#include "turkishformat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

#include <stdexcept>

namespace stokdepo::reports {

namespace {

QString readOnlyMessage()
{
    return QStringLiteral("Kullanıcı raporları yalnızca okur: bu rapor veri değiştiren bir komut içerdiği için çalıştırılmadı. "
                          "Hiçbir kayıt değişmedi.");
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Walks a statement text as both engines read it and answers where its first statement ends (the
// first ";" outside quotes and comments, or the end) and its first keyword.
struct Scan {
    int end = 0;
    QString firstWord;
    bool firstIsParenthesis = false;
    bool hasToken = false;
};

Scan scan(const QString &text, int from)
{
    Scan result;
    result.end = text.size();
    const int n = int(text.size());
    int i = from;
    bool seenToken = false;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) { // line comment
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) { // block comment; PostgreSQL nests them
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (text.at(i) == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (text.at(i) == QLatin1Char('*') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            result.end = i;
            return result;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (!seenToken) {
            seenToken = true;
            result.hasToken = true;
            if (c == QLatin1Char('(')) {
                result.firstIsParenthesis = true;
            } else {
                int j = i;
                while (j < n && text.at(j).isLetter())
                    ++j;
                result.firstWord = text.mid(i, j - i).toUpper();
            }
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // E'...' strings of PostgreSQL take backslash escapes; '' and "" are doubled quotes.
            const bool backslashes = c == QLatin1Char('\'') && i > 0 && (text.at(i - 1) == QLatin1Char('E') || text.at(i - 1) == QLatin1Char('e'))
                                     && (i < 2 || !isIdentifierChar(text.at(i - 2)));
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (backslashes && text.at(i) == QLatin1Char('\\')) {
                    i += 2;
                    continue;
                }
                if (text.at(i) == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && text.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            continue;
        }
        if (c == QLatin1Char('$') && (i == 0 || !isIdentifierChar(text.at(i - 1)))) { // $tag$ ... $tag$
            int j = i + 1;
            while (j < n && (text.at(j).isLetter() || text.at(j) == QLatin1Char('_') || (j > i + 1 && text.at(j).isDigit())))
                ++j;
            if (j < n && text.at(j) == QLatin1Char('$')) {
                const QString tag = text.mid(i, j - i + 1);
                const int close = int(text.indexOf(tag, j + 1));
                i = close < 0 ? n : close + int(tag.size());
                continue;
            }
        }
        ++i;
    }
    return result;
}

QString decodeStatement(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // A file written by an older Windows program: the Turkish code page, when this Qt knows it.
    QStringDecoder turkish("windows-1254");
    if (turkish.isValid())
        return turkish.decode(bytes);
    return QString::fromLatin1(bytes);
}

// Holds the company connection read-only for the length of a scope.
class ReadOnlyScope {
public:
    explicit ReadOnlyScope(Connection &books) : m_books(books)
    {
        if (books.dialect().isSqlite()) {
            books.exec(QStringLiteral("PRAGMA query_only=ON"));
        } else if (books.inTransaction()) {
            // A form's transaction is open: run inside a read-only savepoint that is undone afterwards.
            books.exec(QStringLiteral("SAVEPOINT kullanici_raporu"));
            m_savepoint = true;
            books.exec(QStringLiteral("SET TRANSACTION READ ONLY"));
        } else {
            books.exec(QStringLiteral("BEGIN READ ONLY"));
        }
    }
    ~ReadOnlyScope()
    {
        try {
            if (m_books.dialect().isSqlite()) {
                if (!m_books.isReadOnly()) // a database newer than the program stays read-only
                    m_books.exec(QStringLiteral("PRAGMA query_only=OFF"));
            } else if (m_savepoint) {
                m_books.exec(QStringLiteral("ROLLBACK TO SAVEPOINT kullanici_raporu"));
                m_books.exec(QStringLiteral("RELEASE SAVEPOINT kullanici_raporu"));
            } else {
                m_books.exec(QStringLiteral("ROLLBACK"));
            }
        } catch (...) {
        }
    }
    ReadOnlyScope(const ReadOnlyScope &) = delete;
    ReadOnlyScope &operator=(const ReadOnlyScope &) = delete;

private:
    Connection &m_books;
    bool m_savepoint = false;
};

// PostgreSQL folds an unquoted alias to lower case ("AS TOPLAM" comes back "toplam"): take the
// spelling the statement itself uses for it.
QString spellingInStatement(const QString &name, const QString &statement)
{
    if (name != name.toLower() || name.isEmpty())
        return name;
    const QRegularExpression word(QStringLiteral("(?<![\\w\"])") + QRegularExpression::escape(name) + QStringLiteral("(?![\\w\"])"),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = word.match(statement);
    return match.hasMatch() ? match.captured(0) : name;
}

QStringList uniqueNames(const QStringList &names)
{
    QStringList result;
    QSet<QString> taken;
    for (const QString &name : names) {
        QString unique = name;
        for (int n = 2; taken.contains(unique.toUpper()); ++n)
            unique = name + QLatin1Char('_') + QString::number(n);
        taken.insert(unique.toUpper());
        result << unique;
    }
    return result;
}

} // namespace

int UserReportResult::dateColumn() const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString UserReports::folder()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("OzelRapor"));
}

QList<UserReport> UserReports::list()
{
    QDir dir(folder());
    if (!dir.exists())
        QDir().mkpath(dir.path());
    QList<UserReport> reports;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(QLatin1String(".SQL"), Qt::CaseInsensitive))
            continue;
        reports.append({file.fileName().section(QLatin1Char('.'), 0, 0), file.filePath()});
    }
    return reports;
}

QString UserReports::readStatement(const UserReport &report)
{
    QFile file(report.path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        throw std::invalid_argument(missingMessage(report.name).toStdString());
    return decodeStatement(file.readAll());
}

QString UserReports::singleStatement(const QString &text)
{
    const Scan first = scan(text, 0);
    const QString statement = text.left(first.end).trimmed();
    if (first.firstWord.isEmpty() && !first.firstIsParenthesis)
        throw std::invalid_argument("Rapor dosyasında çalıştırılacak bir sorgu yok.");
    // Only blanks, comments and semicolons may follow.
    for (int from = first.end + 1; from < text.size();) {
        const Scan rest = scan(text, from);
        if (rest.hasToken)
            throw std::invalid_argument("Rapor dosyasında tek bir sorgu bulunmalı; \";\" ile ayrılmış birden çok komut çalıştırılmaz.");
        from = rest.end + 1;
    }
    return statement;
}

UserReportResult UserReports::run(Connection &books, const UserReport &report)
{
    return runStatement(books, readStatement(report));
}

UserReportResult UserReports::runStatement(Connection &books, const QString &text)
{
    const QString statement = singleStatement(text);
    // A report reads. What does not begin like a query is refused here; what hides a change inside
    // a query (a WITH ... DELETE, a function that writes) the engine refuses below.
    static const QSet<QString> readingWords{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                            QStringLiteral("TABLE")};
    const Scan first = scan(statement, 0);
    if (!first.firstIsParenthesis && !readingWords.contains(first.firstWord))
        throw DbError(DbError::Kind::ReadOnly, readOnlyMessage());

    UserReportResult result;
    ReadOnlyScope readOnly(books);
    try {
        QSqlQuery query = books.exec(statement);
        if (!query.isSelect())
            throw std::invalid_argument("Rapor satır döndürmedi: kullanıcı raporu bir SELECT sorgusu olmalı.");
        const QSqlRecord record = query.record();
        QStringList names;
        for (int i = 0; i < record.count(); ++i) {
            const QString name = canonicalFieldName(record.fieldName(i));
            names << (books.dialect().isPostgres() ? spellingInStatement(name, statement) : name);
        }
        result.columns = uniqueNames(names);
        while (query.next()) {
            QVector<QVariant> row(record.count());
            for (int i = 0; i < record.count(); ++i) {
                QVariant value = query.value(i);
                if (value.typeId() == QMetaType::QString) {
                    const QDateTime date = isoDateTime(value.toString());
                    if (date.isValid())
                        value = date.time() == QTime(0, 0) ? QVariant(date.date()) : QVariant(date);
                }
                row[i] = value;
            }
            result.rows.append(row);
        }
        query.finish();
    } catch (const DbError &error) {
        if (error.kind() == DbError::Kind::ReadOnly)
            throw DbError(DbError::Kind::ReadOnly, readOnlyMessage() + QStringLiteral("\r\n") + error.message());
        throw;
    }
    return result;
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
        if (day.isValid() && day >= from && day <= to)
            filtered.rows.append(row);
    }
    return filtered;
}

} // namespace stokdepo::reports
