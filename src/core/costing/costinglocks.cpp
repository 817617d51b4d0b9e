#include "core/costing/costinglocks.h"

#include "core/db/connection.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace stokdepo {

namespace {

// The two key spaces of PostgreSQL's advisory locks (pg_advisory_xact_lock(int, int)) used here.
constexpr int kFullRunSpace = 0x53544B41;   // "STKA": one key, object 0
constexpr int kStockCodeSpace = 0x53544B43; // "STKC": object = hash of the stock code

// FNV-1a over the code's UTF-8: the same number on every workstation and every run. Two codes with
// the same number only share a lock.
std::int32_t codeKey(const QString &code)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : code.toUtf8()) {
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return std::int32_t(hash);
}

bool needsLocks(const Connection &books)
{
    if (books.dialect().isSqlite())
        return false;
    if (!books.inTransaction())
        throw std::logic_error("costing locks are taken inside a transaction");
    return true;
}

} // namespace

void lockStockCodesForCosting(const Connection &books, const QStringList &stockCodes)
{
    if (!needsLocks(books))
        return;
    std::vector<std::int32_t> keys;
    for (const QString &code : stockCodes)
        if (!code.trimmed().isEmpty())
            keys.push_back(codeKey(code.trimmed()));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    books.exec(QStringLiteral("SELECT pg_advisory_xact_lock_shared(?, 0)"), {kFullRunSpace});
    if (keys.empty())
        return;
    QStringList array;
    for (const std::int32_t key : keys)
        array << QString::number(key);
    // unnest yields the keys in the array's (sorted) order, and each lock is taken as its row is made.
    books.exec(QStringLiteral("SELECT COUNT(pg_advisory_xact_lock(?, k)) FROM unnest(CAST(? AS integer[])) AS t(k)"),
               {kStockCodeSpace, QStringLiteral("{%1}").arg(array.join(QLatin1Char(',')))});
}

void lockAllForCosting(const Connection &books)
{
    if (!needsLocks(books))
        return;
    books.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?, 0)"), {kFullRunSpace});
}

} // namespace stokdepo
