/*
 * Builds look-up directories of the depots and stock cards in the books and hands out small
 * integer places for the codes that summed report rows carry. Each directory numbers codes through
 * CodeNumbers and keeps a vector from code number to place, so the bytes of a row's code lead to
 * its entry with one look-up. Cards read from the books come first, and codes first met in rows
 * get cards of their own after them.
 */
#include "core/reports/directories.h"

#include "core/db/connection.h"
#include "core/db/rowcursor.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace stokdepo::reports {

namespace {

QVariant textOrNull(const RowCursor &row, int column)
{
    // A null column stays null but typed as QString, so the entry keeps a string type while
    // holding no value.
    return row.isNull(column) ? QVariant(QMetaType::fromType<QString>()) : QVariant(row.text(column));
}

} // namespace

DepotDirectory::DepotDirectory(const Connection &books, const QString &depot)
{
    RowCursor rows(books,
                   depot.isEmpty() ? QStringLiteral("SELECT KODU, ADI FROM DEPO ORDER BY KODU")
                                   : QStringLiteral("SELECT KODU, ADI FROM DEPO WHERE KODU = ? ORDER BY KODU"),
                   depot.isEmpty() ? QVariantList{} : QVariantList{depot});
    while (rows.next()) {
        if (!rows.isNull(0)) { // a depot without a code is never found
            const int code = m_codes.of(rows.utf8(0));
            // Codes are numbered as read, so a new code's number equals the vector's size and the
            // resize adds one slot holding the place this row is about to take; a repeated code
            // keeps its first row's place.
            if (code >= int(m_placeOfCode.size()))
                m_placeOfCode.resize(std::size_t(code) + 1, int(m_depots.size()));
        }
        // A row without a code still takes a place, so count() includes it, but placeOf never
        // returns it.
        m_depots.push_back({textOrNull(rows, 0), textOrNull(rows, 1)});
    }
}

int DepotDirectory::placeOf(const RowCursor &row, int column)
{
    if (row.isNull(column))
        return -1;
    // find, unlike of, numbers nothing, so looking up an unknown depot leaves the directory
    // unchanged.
    const int code = m_codes.find(row.utf8(column));
    return code < 0 ? -1 : m_placeOfCode[std::size_t(code)];
}

CardDirectory::CardDirectory(const Connection &books, const QString &order, const QString &stock)
{
    RowCursor rows(books,
                   QStringLiteral("SELECT STOKKODU, SFIYAT, MUHASEBEKODU, STOKADI FROM STOK%1 ORDER BY %2")
                       .arg(stock.isEmpty() ? QString() : QStringLiteral(" WHERE STOKKODU = ?"), order),
                   stock.isEmpty() ? QVariantList{} : QVariantList{stock});
    while (rows.next()) {
        // Null, empty and repeated codes are skipped, so the first row of a code in `order`
        // becomes its card.
        if (rows.isNull(0) || rows.utf8(0).isEmpty() || m_codes.find(rows.utf8(0)) >= 0)
            continue;
        // of() gives a new code the number m_cardOfCode.size(), so pushing its card right after
        // keeps code number and vector index aligned; cardOf relies on this.
        m_codes.of(rows.utf8(0));
        m_cardOfCode.push_back(addCard({textOrNull(rows, 0),
                                        rows.isNull(1) ? QVariant(QMetaType::fromType<double>()) : QVariant(rows.real(1)),
                                        textOrNull(rows, 2), textOrNull(rows, 3)}));
    }
    m_fromBooks = int(m_cards.size());
}

int CardDirectory::addCard(CardEntry card)
{
    m_cards.push_back(std::move(card));
    return int(m_cards.size()) - 1;
}

int CardDirectory::cardOf(const RowCursor &row, int column)
{
    const QVariant none(QMetaType::fromType<QString>());
    const QVariant noPrice(QMetaType::fromType<double>());
    if (row.isNull(column)) {
        if (m_noCode < 0)
            m_noCode = addCard({none, noPrice, none, none, false});
        return m_noCode;
    }
    const QByteArray code = row.utf8(column);
    if (code.isEmpty()) {
        if (m_emptyCode < 0)
            m_emptyCode = addCard({QString(QLatin1String("")), noPrice, none, none, false});
        return m_emptyCode;
    }
    const int number = m_codes.of(code);
    // A number below the size is a code already carded; otherwise of() just gave it the next
    // number, which the push_back below fills.
    if (number < int(m_cardOfCode.size()))
        return m_cardOfCode[std::size_t(number)];
    m_cardOfCode.push_back(addCard({QVariant(row.text(column)), noPrice, none, none, false}));
    return m_cardOfCode.back();
}

std::vector<int> CardDirectory::placesByCode(bool noCodeFirst) const
{
    std::vector<std::pair<QByteArray, int>> byBytes;
    byBytes.reserve(m_cards.size());
    for (int c = 0; c < int(m_cards.size()); ++c)
        if (c != m_noCode)
            byBytes.emplace_back(m_cards[std::size_t(c)].code.toString().toUtf8(), c);
    // Pairs sort by bytes, then by card index; codes B, A10, A2 in cards 0, 1, 2 get places 2, 0,
    // 1, since "A10" sorts before "A2" byte by byte, and an empty code ranks 0.
    std::sort(byBytes.begin(), byBytes.end());
    // The no-code card is not in byBytes, so it keeps this fill value, below or above every rank.
    std::vector<int> places(m_cards.size(), noCodeFirst ? INT_MIN : INT_MAX);
    for (int k = 0; k < int(byBytes.size()); ++k)
        places[std::size_t(byBytes[std::size_t(k)].second)] = k;
    return places;
}

} // namespace stokdepo::reports
