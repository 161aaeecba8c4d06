#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// The ids of one kind of record, numbered from 1 in the order they were
// added, found by hashing. An id counts up to its first 15 characters (and
// up to a NUL), as in the index of ids. Only the first eight bytes of each id
// are held; the few longer ids are compared in full against the file, where
// every id still is, through the caller's idOf(number).
//
// Most programs write the records of a kind numbered in file order: one
// prefix and a counting number, as I1, I2, ... or I0000, I0001, .... As long
// as every id follows that pattern nothing is held at all and an id is found
// from its number; at the first id that does not, the ids so far are made
// into keys and the table hashes from then on.
//
// Of two records with the same id the first one is found.
class GedIdTable final {
public:
    static constexpr int MaxIdLength = 15;

    explicit GedIdTable(qint32 expectedCount) : m_expectedCount(expectedCount) { }

    qint32 Count() const { return m_count; }

    // Adds the next record's id; a null id is ignored.
    void AddId(QByteArrayView id)
    {
        if (id.isNull())
            return;
        const QByteArrayView cut = Cut(id);
        if (m_numbered && !FollowsNumbering(cut))
            StopNumbering();
        if (!m_numbered)
            m_keys.push_back(Key(cut));
        ++m_count;
    }

    // Makes the ids findable; call after the last AddId.
    template<typename IdOf> void Build(IdOf idOf)
    {
        m_slots.clear();
        m_anyShadowed = false;
        if (m_numbered)
            return;
        const size_t count = m_keys.size();
        // About two thirds full, so that a search looks at two slots or so.
        m_slots.assign(count + count / 2 + 1, 0);
        m_anyShadowed = false;
        for (size_t n = 1; n <= count; ++n) {
            char shortId[8];
            std::memcpy(shortId, &m_keys[n - 1], 8);
            const void* nul = std::memchr(shortId, '\0', 8);
            const QByteArrayView id = nul ? QByteArrayView(shortId, static_cast<const char*>(nul) - shortId)
                                          : Cut(idOf(static_cast<qint32>(n)));
            size_t s = SlotOf(id);
            bool duplicate = false;
            while (m_slots[s] != 0 && !duplicate) {
                duplicate = Same(m_slots[s], id, idOf);
                s = s + 1 == m_slots.size() ? 0 : s + 1;
            }
            if (duplicate)
                m_anyShadowed = true; // a guess could find the later one
            else
                m_slots[s] = static_cast<quint32>(n);
        }
    }

    // The number of the record with the id, 0 when there is none.
    template<typename IdOf> qint32 NumberOf(QByteArrayView id, IdOf idOf) const
    {
        if (id.isNull() || m_count == 0)
            return 0;
        id = Cut(id);
        if (m_numbered)
            return NumberInSequence(id, m_count);
        if (m_slots.empty())
            return 0;
        // Links mostly name the record after one of the last two found
        // (children, a couple), which is found without a look at the table.
        if (!m_anyShadowed) {
            for (const quint32 guess : {m_last[0] + 1, m_last[1] + 1, m_last[0], m_last[1]}) {
                if (guess >= 1 && guess <= m_keys.size() && Same(guess, id, idOf)) {
                    Found(guess);
                    return static_cast<qint32>(guess);
                }
            }
        }
        for (size_t s = SlotOf(id); m_slots[s] != 0; s = s + 1 == m_slots.size() ? 0 : s + 1) {
            if (Same(m_slots[s], id, idOf)) {
                Found(m_slots[s]);
                return static_cast<qint32>(m_slots[s]);
            }
        }
        return 0;
    }

private:
    // The number part of an id is the digits that end it: at least m_width of
    // them, and no leading zero beyond the width.
    static constexpr int kMaxDigits = MaxIdLength;

    // Whether cut is the id the numbering gives the next record (the first
    // id sets the prefix, the first number and the width of the numbers).
    bool FollowsNumbering(QByteArrayView cut)
    {
        if (m_count == 0) {
            qsizetype digits = 0;
            while (digits < cut.size() && IsDigit(cut[cut.size() - 1 - digits]))
                ++digits;
            if (digits == 0)
                return false;
            m_prefixLength = static_cast<int>(cut.size() - digits);
            std::memcpy(m_prefix, cut.data(), static_cast<size_t>(m_prefixLength));
            m_width = static_cast<int>(digits);
            m_first = 0;
            for (const char c : cut.sliced(m_prefixLength))
                m_first = m_first * 10 + static_cast<quint64>(c - '0');
            return true;
        }
        return NumberInSequence(cut, m_count + 1) == m_count + 1;
    }

    // The record number that the numbering gives to cut, 0 when it gives
    // none (another prefix, another width, a number outside 1 .. last).
    qint32 NumberInSequence(QByteArrayView cut, qint32 last) const
    {
        const qsizetype size = cut.size();
        const char* p = cut.data();
        if (size <= m_prefixLength)
            return 0;
        for (int k = 0; k < m_prefixLength; ++k) {
            if (p[k] != m_prefix[k])
                return 0;
        }
        const qsizetype digits = size - m_prefixLength;
        if (digits < m_width || (digits > m_width && p[m_prefixLength] == '0'))
            return 0;
        quint64 value = 0; // at most 15 digits, so it fits
        for (qsizetype k = m_prefixLength; k < size; ++k) {
            const auto digit = static_cast<quint64>(static_cast<unsigned char>(p[k])) - '0';
            if (digit > 9)
                return 0;
            value = value * 10 + digit;
        }
        if (value < m_first || value - m_first >= static_cast<quint64>(last))
            return 0;
        return static_cast<qint32>(value - m_first + 1);
    }

    // The keys of the ids so far, made from their numbers; from now on
    // every id is kept.
    void StopNumbering()
    {
        m_numbered = false;
        m_keys.reserve(static_cast<size_t>(std::max(m_expectedCount, m_count + 1)));
        char text[MaxIdLength + kMaxDigits + 1];
        std::memcpy(text, m_prefix, static_cast<size_t>(m_prefixLength));
        for (qint32 n = 1; n <= m_count; ++n) {
            const int length = std::snprintf(text + m_prefixLength, kMaxDigits + 1, "%0*llu", m_width,
                static_cast<unsigned long long>(m_first + static_cast<quint64>(n - 1)));
            m_keys.push_back(Key(Cut(QByteArrayView(text, m_prefixLength + length))));
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void Found(quint32 number) const
    {
        if (number == m_last[0] || number == m_last[0] + 1) {
            m_last[0] = number;
        } else {
            m_last[1] = m_last[0];
            m_last[0] = number;
        }
    }
    static QByteArrayView Cut(QByteArrayView id)
    {
        if (id.isEmpty())
            return id;
        qsizetype n = std::min<qsizetype>(id.size(), MaxIdLength);
        if (const void* nul = std::memchr(id.data(), '\0', static_cast<size_t>(n)))
            n = static_cast<const char*>(nul) - id.data();
        return id.first(n);
    }
    static quint64 Key(QByteArrayView cut)
    {
        quint64 k = 0;
        std::memcpy(&k, cut.data(), static_cast<size_t>(std::min<qsizetype>(cut.size(), 8)));
        return k;
    }
    size_t SlotOf(QByteArrayView cut) const
    {
        // FNV-1a, spread over the table by multiplication.
        quint32 h = 2166136261u;
        for (const char c : cut)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return static_cast<size_t>((static_cast<quint64>(h) * m_slots.size()) >> 32);
    }
    template<typename IdOf> bool Same(quint32 number, QByteArrayView cut, IdOf idOf) const
    {
        if (m_keys[number - 1] != Key(cut))
            return false;
        // Equal first eight bytes: an id of seven or fewer is then equal; a
        // longer one is compared where it is in the file.
        return cut.size() < 8 || Cut(idOf(static_cast<qint32>(number))) == cut;
    }

    qint32 m_expectedCount;
    qint32 m_count = 0;
    // While the ids follow the numbering: its prefix, width and first number.
    bool m_numbered = true;
    char m_prefix[MaxIdLength] = {};
    int m_prefixLength = 0;
    int m_width = 0;
    quint64 m_first = 0;
    std::vector<quint64> m_keys;
    std::vector<quint32> m_slots;
    bool m_anyShadowed = false;
    mutable quint32 m_last[2] = {0, 0};
};
