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
        m_depots.push_back({textOrNull(rows, 0), textOrNull(rows, 1)});
        m_codes.push_back(rows.isNull(0) ? std::string() : std::string(codeView(rows.utf8(0))));
    }
}

int DepotDirectory::placeOf(const RowCursor &row, int column)
{
    if (row.isNull(column))
        return -1;
    const std::string_view code = codeView(row.utf8(column));
    if (m_lastPlace != -2 && code == m_lastCode)
        return m_lastPlace;
    m_lastCode = std::string(code);
    m_lastPlace = -1;
    for (int place = 0; place < int(m_codes.size()); ++place)
        if (m_codes[std::size_t(place)] == code && !m_depots[std::size_t(place)].code.isNull()) {
            m_lastPlace = place;
            break;
        }
    return m_lastPlace;
}

CardDirectory::CardDirectory(const Connection &books, const QString &order, const QString &stock)
    : m_index(std::size_t(std::max<qint64>(0, books.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK")).toLongLong())))
{
    RowCursor rows(books,
                   QStringLiteral("SELECT STOKKODU, SFIYAT, MUHASEBEKODU, STOKADI FROM STOK%1 ORDER BY %2")
                       .arg(stock.isEmpty() ? QString() : QStringLiteral(" WHERE STOKKODU = ?"), order),
                   stock.isEmpty() ? QVariantList{} : QVariantList{stock});
    while (rows.next()) {
        if (rows.isNull(0) || m_index.find(codeView(rows.utf8(0))) >= 0)
            continue;
        m_index.insert(codeView(rows.utf8(0)), int(m_cards.size()));
        m_cards.push_back({textOrNull(rows, 0), rows.isNull(1) ? QVariant(QMetaType::fromType<double>()) : QVariant(rows.real(1)),
                           textOrNull(rows, 2), textOrNull(rows, 3)});
    }
    m_fromBooks = int(m_cards.size());
}

int CardDirectory::cardOf(const RowCursor &row, int column)
{
    const QVariant none(QMetaType::fromType<QString>());
    if (row.isNull(column)) {
        if (m_noCode < 0) {
            m_noCode = int(m_cards.size());
            m_cards.push_back({none, QVariant(QMetaType::fromType<double>()), none, none, false});
        }
        return m_noCode;
    }
    const std::string_view code = codeView(row.utf8(column));
    const int card = m_index.find(code);
    if (card >= 0)
        return card;
    m_index.insert(code, int(m_cards.size()));
    m_cards.push_back({QVariant(row.text(column)), QVariant(QMetaType::fromType<double>()), none, none, false});
    return int(m_cards.size()) - 1;
}

std::vector<int> CardDirectory::placesByCode(bool noCodeFirst) const
{
    std::vector<std::pair<QByteArray, int>> byBytes;
    byBytes.reserve(m_cards.size());
    for (int c = 0; c < int(m_cards.size()); ++c)
        if (c != m_noCode)
            byBytes.emplace_back(m_cards[std::size_t(c)].code.toString().toUtf8(), c);
    std::sort(byBytes.begin(), byBytes.end());
    std::vector<int> places(m_cards.size(), noCodeFirst ? INT_MIN : INT_MAX);
    for (int k = 0; k < int(byBytes.size()); ++k)
        places[std::size_t(byBytes[std::size_t(k)].second)] = k;
    return places;
}

} // namespace stokdepo::reports
