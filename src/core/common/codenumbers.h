#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace stokdepo {

// Small integer numbers for codes (stock codes, depots, voucher numbers), numbered as first seen, so
// that work over many rows compares integers instead of texts. Every row looks up its codes, so the
// lookup is an open-addressing table over one block of code bytes (no pointer chase per probe, where
// a node-based map spent hundreds of nanoseconds a lookup), and a code just seen (the lines of one
// voucher share their depot and number) is answered at once. An empty code has no number.
class CodeNumbers {
public:
    int of(const QByteArray &code)
    {
        if (code.isEmpty())
            return -1;
        if (m_last >= 0 && equals(m_last, code))
            return m_last;
        const std::uint32_t hash = hashOf(code);
        std::size_t slot = place(code, hash);
        if (m_slots[slot].number < 0) {
            const int number = count();
            m_slots[slot] = {hash, number};
            m_text.append(code.constData(), std::size_t(code.size()));
            m_starts.push_back(std::uint32_t(m_text.size()));
            m_bytes.emplace_back(code.constData(), code.size()); // the cursor's bytes live only until its next row
            if (std::size_t(count()) * 2 > m_slots.size())
                grow();
            m_last = number;
            return number;
        }
        m_last = m_slots[slot].number;
        return m_last;
    }
    QString code(int number) const { return QString::fromUtf8(bytes(number)); }
    // The UTF-8 bytes of a code, as they were read (empty for -1, a line without one).
    const QByteArray &bytes(int number) const
    {
        static const QByteArray none;
        return number < 0 ? none : m_bytes.at(std::size_t(number));
    }
    // The number of a code seen before, or -1.
    int find(const QByteArray &code) const
    {
        if (code.isEmpty())
            return -1;
        return m_slots[place(code, hashOf(code))].number;
    }
    int count() const { return int(m_bytes.size()); }

private:
    struct Slot {
        std::uint32_t hash = 0;
        int number = -1;
    };

    static std::uint32_t hashOf(const QByteArray &code)
    {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (const char c : code)
            h = (h ^ std::uint8_t(c)) * 0x100000001b3ull;
        h ^= h >> 32;
        return std::uint32_t(h);
    }
    bool equals(int number, const QByteArray &code) const
    {
        const std::uint32_t start = m_starts[std::size_t(number)];
        const std::size_t size = m_starts[std::size_t(number) + 1] - start;
        if (size != std::size_t(code.size()))
            return false;
        const char *stored = m_text.data() + start;
        const char *given = code.constData();
        for (std::size_t k = 0; k < size; ++k) // codes are short: cheaper than a call to memcmp
            if (stored[k] != given[k])
                return false;
        return true;
    }
    std::size_t place(const QByteArray &code, std::uint32_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = hash & mask;
        while (m_slots[slot].number >= 0 && !(m_slots[slot].hash == hash && equals(m_slots[slot].number, code)))
            slot = (slot + 1) & mask;
        return slot;
    }
    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot &s : old) {
            if (s.number < 0)
                continue;
            std::size_t slot = s.hash & mask;
            while (m_slots[slot].number >= 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = s;
        }
    }

    std::vector<Slot> m_slots = std::vector<Slot>(256); // a power of two, at most half full
    std::string m_text;                                 // every code's bytes, one after the other
    std::vector<std::uint32_t> m_starts{0};             // where code n starts in m_text; n + 1 where it ends
    std::vector<QByteArray> m_bytes;
    int m_last = -1;
};

} // namespace stokdepo
