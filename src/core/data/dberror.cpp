/*
 * Turns a QSqlError into a DbError whose kind and first sentence come from the PostgreSQL SQLSTATE
 * code or, for SQLite, from words in the driver text. The tests run in order and the first match
 * decides the kind; a connection error is recognised only when no code or text matched.
 */
#include "dberror.h"

namespace stokdepo {

DbError::DbError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind) {}

DbError DbError::fromSql(const QSqlError &error, const QString &context)
{
    const QString driverText = error.text().trimmed();
    const QString code = error.nativeErrorCode();
    const QString lower = driverText.toLower();

    Kind kind = Kind::General;
    QString sentence = QStringLiteral("Veritabanı işlemi yapılamadı.");
    // 23505 is PostgreSQL's unique_violation, 22001 string_data_right_truncation and 25006
    // read_only_sql_transaction.
    if (code == QLatin1String("23505") || lower.contains(QLatin1String("unique constraint failed"))) {
        kind = Kind::DuplicateKey;
        sentence = QStringLiteral("Bu kod ya da numara başka bir kayıtta kullanılmış; aynı değer iki kez kaydedilemez.");
    } else if (code == QLatin1String("22001") || lower.contains(QLatin1String("ck_len_"))) {
        kind = Kind::ValueTooLong;
        sentence = QStringLiteral("Girilen metin alanın alabileceğinden uzun.");
    } else if (code == QLatin1String("25006") || lower.contains(QLatin1String("readonly"))
               || lower.contains(QLatin1String("read-only")) || lower.contains(QLatin1String("query_only"))) {
        kind = Kind::ReadOnly;
        sentence = QStringLiteral("Veritabanı yalnızca okunabilir durumda; değişiklik kaydedilemez.");
    } else if (error.type() == QSqlError::ConnectionError) {
        kind = Kind::Connection;
        sentence = QStringLiteral("Veritabanına bağlanılamadı.");
    }
    if (!context.isEmpty())
        sentence = context + QLatin1Char(' ') + sentence;
    // Any context goes in front with a space; the driver's own text follows on a new line (CRLF)
    // and is left out when empty.
    return DbError(kind, driverText.isEmpty() ? sentence : sentence + QStringLiteral("\r\n") + driverText);
}

} // namespace stokdepo
