/*
 * Turns a failed driver call into a DbError whose kind callers can branch on and whose text a user
 * can read. fromSql classifies by the engine's native code first and by the lowercased driver text
 * second, so that one check covers both PostgreSQL codes and SQLite messages. The checks run in a
 * fixed order and the first one that matches wins: a lock error is never reported as anything
 * else. The chosen Turkish sentence is then prefixed with the caller's context and followed by the
 * driver's own text.
 */
#include "core/db/dberror.h"

namespace stokdepo {

DbError::DbError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind) { }

QString DbError::lockedMessage() { return QStringLiteral("Kayıtlar başka bir iş istasyonunda kilitli, biraz sonra tekrar deneyin."); }

namespace {
// PostgreSQL: lock_timeout ran out (55P03) or two transactions waited for each other (40P01).
// SQLite: SQLITE_BUSY or SQLITE_LOCKED, also as an extended code (the low byte is the primary one).
// SQLSTATEs have five characters, SQLite's codes at most four digits.
bool isLockError(const QString &code, const QString &lowerText)
{
    if (code == QLatin1String("55P03") || code == QLatin1String("40P01"))
        return true;
    bool numeric = false;
    // Only codes of up to four characters are read as numbers, so a five-character SQLSTATE is
    // never masked as a SQLite code. An empty code fails toInt and leaves numeric false.
    const int sqliteCode = code.size() <= 4 ? code.toInt(&numeric) : 0;
    // Extended codes carry the primary one in the low byte: code "517" gives 517 & 0xff = 5, which
    // is counted as a lock error.
    if (numeric && ((sqliteCode & 0xff) == 5 || (sqliteCode & 0xff) == 6))
        return true;
    return lowerText.contains(QLatin1String("database is locked")) || lowerText.contains(QLatin1String("database table is locked"));
}
} // namespace

DbError DbError::fromSql(const QSqlError &error, const QString &context)
{
    const QString driverText = error.text().trimmed();
    const QString code = error.nativeErrorCode();
    const QString lower = driverText.toLower();

    Kind kind = Kind::General;
    QString sentence = QStringLiteral("Veritabanı işlemi yapılamadı.");
    // Lock errors are tested first, so a lock message that also matches a later test still becomes
    // Locked.
    if (isLockError(code, lower)) {
        kind = Kind::Locked;
        sentence = lockedMessage();
    } else if (code == QLatin1String("23505") || lower.contains(QLatin1String("unique constraint failed"))) {
        kind = Kind::DuplicateKey;
        sentence = QStringLiteral("Bu kod ya da numara başka bir kayıtta kullanılmış; aynı değer iki kez kaydedilemez.");
    } else if (code == QLatin1String("22001") || lower.contains(QLatin1String("ck_len_"))) {
        kind = Kind::ValueTooLong;
        sentence = QStringLiteral("Girilen metin alanın alabileceğinden uzun.");
    } else if (code == QLatin1String("25006") || lower.contains(QLatin1String("readonly")) || lower.contains(QLatin1String("read-only")) ||
               lower.contains(QLatin1String("query_only"))) {
        kind = Kind::ReadOnly;
        sentence = QStringLiteral("Veritabanı yalnızca okunabilir durumda; değişiklik kaydedilemez.");
    } else if (error.type() == QSqlError::ConnectionError) {
        kind = Kind::Connection;
        sentence = QStringLiteral("Veritabanına bağlanılamadı.");
    }
    // An empty context leaves the sentence alone, with no leading space.
    if (!context.isEmpty())
        sentence = context + QLatin1Char(' ') + sentence;
    // The separator is "\r\n", and it is left out when the driver gave no text.
    return DbError(kind, driverText.isEmpty() ? sentence : sentence + QStringLiteral("\r\n") + driverText);
}

} // namespace stokdepo
