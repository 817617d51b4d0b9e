#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stokdepo {

// Codes (stock codes, say) to numbers, for a lookup per row of a large result: open addressing in
// a table of a few hundred kilobytes, where a node-based map (QHash, std::unordered_map) spent
// hundreds of nanoseconds a lookup on scattered reads.
//
//   CodeIndex cards(expected);
//   cards.insert(codeView(row.utf8(0)), cardNumber);
//   const int card = cards.find(codeView(other.utf8(1))); // -1: none
class CodeIndex {
public:
    explicit CodeIndex(std::size_t expected)
    {
        std::size_t size = 1024;
        while (size < expected * 2)
            size *= 2;
        m_slots.assign(size, -1);
        m_entries.reserve(expected);
    }
    // The number of `code`, or -1.
    int find(std::string_view code) const
    {
        const int entry = m_slots[slotOf(code)];
        return entry < 0 ? -1 : m_entries[std::size_t(entry)].second;
    }
    // Gives `code` (not yet in) `number`.
    void insert(std::string_view code, int number)
    {
        m_slots[slotOf(code)] = int(m_entries.size());
        m_entries.emplace_back(std::string(code), number);
        if (m_entries.size() * 2 > m_slots.size()) {
            m_slots.assign(m_slots.size() * 2, -1);
            for (int e = 0; e < int(m_entries.size()); ++e)
                m_slots[slotOf(m_entries[std::size_t(e)].first)] = e;
        }
    }

private:
    // The slot of `code`, or the empty slot where it would go.
    std::size_t slotOf(std::string_view code) const
    {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (const char c : code)
            hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = std::size_t(hash ^ (hash >> 29)) & mask;
        while (m_slots[slot] >= 0 && m_entries[std::size_t(m_slots[slot])].first != code)
            slot = (slot + 1) & mask;
        return slot;
    }
    std::vector<int> m_slots; // entry, or -1
    std::vector<std::pair<std::string, int>> m_entries;
};

// The bytes of `bytes` as a view, for CodeIndex (RowCursor::utf8 gives them without a copy).
inline std::string_view codeView(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

} // namespace stokdepo
