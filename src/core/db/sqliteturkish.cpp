/*
 * Registers a Turkish collation and Turkish upper and lower case functions on one SQLite
 * connection. Each one turns SQLite's UTF-8 bytes into a QString and hands it to a QLocale or
 * QCollator for Turkish in Turkey. Registration must be repeated for each connection before SQL
 * that uses them runs there.
 */
#include "core/db/sqliteturkish.h"

#include "core/db/dberror.h"
#include "core/db/dialect.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

namespace stokdepo {

namespace {

const QLocale &turkish()
{
    // A function-local static is built once, on first use, and shared by both case functions.
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

int compareTurkish(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    // Each thread gets its own collator, built on its first comparison, so no collator is shared
    // between threads calling into SQLite.
    thread_local QCollator collator(turkish());
    // The lengths are byte counts, because SQLite does not hand over null-terminated text here.
    const QString a = QString::fromUtf8(static_cast<const char *>(left), leftLength);
    const QString b = QString::fromUtf8(static_cast<const char *>(right), rightLength);
    return collator.compare(a, b);
}

template <bool Upper> void foldCase(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // A NULL argument gives NULL back, as SQLite's own upper and lower do.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QString value = QString::fromUtf8(text, bytes);
    // Turkish rules map 'i' to 'İ' and 'I' to 'ı', which plain ASCII folding does not.
    const QByteArray folded = (Upper ? turkish().toUpper(value) : turkish().toLower(value)).toUtf8();
    sqlite3_result_text(context, folded.constData(), folded.size(), SQLITE_TRANSIENT);
}

} // namespace

void registerTurkishTextSupport(sqlite3 *connection)
{
    // SQLITE_DETERMINISTIC tells SQLite the same input always gives the same output. SQLite may
    // then use these functions in indexes and expressions it can fold.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The && chain stops at the first failed registration, so sqlite3_errmsg below describes that
    // failure.
    const bool ok =
        sqlite3_create_collation_v2(connection, kTurkishCollation, SQLITE_UTF8, nullptr, compareTurkish, nullptr) == SQLITE_OK &&
        sqlite3_create_function_v2(connection, kTurkishUpper, 1, flags, nullptr, foldCase<true>, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_create_function_v2(connection, kTurkishLower, 1, flags, nullptr, foldCase<false>, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("SQLite için Türkçe sıralama kaydedilemedi: %1").arg(QString::fromUtf8(sqlite3_errmsg(connection))));
}

} // namespace stokdepo
