#pragma once

#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace stokdepo {

// A failed database call. what() is a Turkish sentence fit for a message box; the driver's own text
// follows it on a new line so that nothing the server said is lost.
class DbError : public std::runtime_error {
public:
    enum class Kind { General, Connection, DuplicateKey, ValueTooLong, ReadOnly, SchemaTooNew, Locked };

    // What a user reads when another workstation held the records past the lock timeout.
    static QString lockedMessage();

    DbError(Kind kind, const QString &message);

    // Classifies a driver error (records locked by another connection, duplicate key, overlong text,
    // read-only database) and words it. This is the one place that knows each engine's codes.
    static DbError fromSql(const QSqlError &error, const QString &context = QString());

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromStdString(what()); }

private:
    Kind m_kind;
};

} // namespace stokdepo
