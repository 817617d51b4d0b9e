#pragma once

#include "core/common/codenumbers.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace stokdepo {
class Connection;
class RowCursor;
} // namespace stokdepo

// The depots and cards a report summed in code names, read once and found by the bytes of a code
// as each summed row comes (RowCursor::utf8), so the rows can take their values without a copy.
namespace stokdepo::reports {

struct DepotEntry {
    QVariant code;
    QVariant name;
};

// The depots of the books in code order (only `depot` when one is given).
class DepotDirectory {
public:
    DepotDirectory(const Connection &books, const QString &depot = QString());
    // The place of the depot coded in `row`'s `column`, or -1 for no code or one the books do not
    // define. Rows grouped by depot look each depot up once.
    int placeOf(const RowCursor &row, int column);
    const DepotEntry &operator[](int place) const { return m_depots[std::size_t(place)]; }
    int count() const { return int(m_depots.size()); }

private:
    std::vector<DepotEntry> m_depots;
    CodeNumbers m_codes;           // depot codes, numbered as read
    std::vector<int> m_placeOfCode; // code number -> place
};

struct CardEntry {
    QVariant code; // null: lines without a stock code
    QVariant lastPrice;
    QVariant account; // MUHASEBEKODU
    QVariant name;
    bool fromBooks = true; // false: a code only the lines know, without price, account or name
};

// The stock cards of the books in `order` ("STOKKODU", "MUHASEBEKODU, STOKKODU"; only `stock` when
// one is given), then the codes the summed rows bring that no card has.
class CardDirectory {
public:
    CardDirectory(const Connection &books, const QString &order, const QString &stock = QString());
    // The card of the stock code in `row`'s `column`; a code no card has (and no code at all) gets
    // one of its own.
    int cardOf(const RowCursor &row, int column);
    const CardEntry &operator[](int card) const { return m_cards[std::size_t(card)]; }
    int count() const { return int(m_cards.size()); }
    int fromBooks() const { return m_fromBooks; } // the first cards, in `order`
    int noCode() const { return m_noCode; }       // -1: none

    // Every card's place by the bytes of its code (SQLite's order of codes; PostgreSQL's too for
    // codes of digits); no code comes first when `noCodeFirst` (SQLite's place for an empty value)
    // and last otherwise (PostgreSQL's).
    std::vector<int> placesByCode(bool noCodeFirst) const;

private:
    int addCard(CardEntry card);

    std::vector<CardEntry> m_cards;
    CodeNumbers m_codes;           // stock codes, numbered as first seen
    std::vector<int> m_cardOfCode; // code number -> card
    int m_fromBooks = 0;
    int m_noCode = -1;
    int m_emptyCode = -1; // the card of lines whose code is an empty text
};

// A report's sums per (depot place, card), in the order first met. `Sums` has `depot` and `stock`.
// Every line of a report asks for its pair, so the pairs are found in an open-addressing table of
// (pair, index) slots instead of a node-based map (an allocation per pair, a pointer chase per look-up).
template <typename Sums> class DepotCardSums {
public:
    // The sums of `depot` and `card`, new ones when first asked for.
    Sums &of(int depot, int card)
    {
        if (m_indexed < m_sums.size() || m_slots.empty())
            indexAdded();
        const quint64 key = keyOf(depot, card);
        std::size_t slot = placeOf(key);
        if (m_slots[slot].index == kFree) {
            m_slots[slot] = {key, std::uint32_t(m_sums.size())};
            add(depot, card);
            m_indexed = m_sums.size();
            if (m_sums.size() * 2 > m_slots.size()) {
                grow(m_slots.size() * 2);
                slot = placeOf(key);
            }
        }
        return m_sums[m_slots[slot].index];
    }
    // New sums for a pair the caller knows is not here yet (the rows of a statement grouped by
    // depot and stock), without looking it up; of() finds it later.
    Sums &add(int depot, int card)
    {
        m_sums.emplace_back();
        m_sums.back().depot = depot;
        m_sums.back().stock = card;
        return m_sums.back();
    }
    void reserve(int pairs)
    {
        if (pairs > 0)
            m_sums.reserve(std::size_t(pairs));
    }
    const std::vector<Sums> &all() const { return m_sums; }
    // By depot place, of `depots`: whether the depot has sums.
    std::vector<bool> held(int depots) const
    {
        std::vector<bool> held(std::size_t(depots), false);
        for (const Sums &sums : m_sums)
            held[std::size_t(sums.depot)] = true;
        return held;
    }

private:
    static constexpr std::uint32_t kFree = 0xffffffffu;
    struct Slot {
        quint64 key = 0;
        std::uint32_t index = kFree;
    };

    static quint64 keyOf(int depot, int card) { return quint64(quint32(depot)) << 32 | quint32(card); }

    // Makes room for and finds again the pairs add() brought.
    void indexAdded()
    {
        std::size_t size = std::max<std::size_t>(m_slots.size(), 1024);
        while (m_sums.size() * 2 > size)
            size *= 2;
        if (size != m_slots.size())
            grow(size);
        for (; m_indexed < m_sums.size(); ++m_indexed) {
            const Sums &pair = m_sums[m_indexed];
            const quint64 key = keyOf(pair.depot, pair.stock);
            m_slots[placeOf(key)] = {key, std::uint32_t(m_indexed)};
        }
    }

    // The slot of `key`, or the free one where it belongs.
    std::size_t placeOf(quint64 key) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (m_slots[slot].index != kFree && m_slots[slot].key != key)
            slot = (slot + 1) & mask;
        return slot;
    }
    void grow(std::size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(m_slots);
        for (const Slot &taken : old)
            if (taken.index != kFree)
                m_slots[placeOf(taken.key)] = taken;
    }

    std::vector<Sums> m_sums;
    std::vector<Slot> m_slots;  // a power of two, at most half taken
    std::size_t m_indexed = 0; // the pairs in m_slots: the first ones
};

} // namespace stokdepo::reports
