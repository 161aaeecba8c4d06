#pragma once

#include <QByteArrayView>

#include <cstring>
#include <vector>

// The ids of one kind of record, numbered from 1 in the order they were
// added, found by hashing. An id counts up to its first 15 characters (and
// up to a NUL), as in the index of ids. Only the first eight bytes of each id
// are held; the few longer ids are compared in full against the file, where
// every id still is, through the caller's idOf(number).
//
// Of two records with the same id the first one is found.
class GedIdTable final {
public:
    static constexpr int MaxIdLength = 15;

    explicit GedIdTable(qint32 expectedCount) { m_keys.reserve(static_cast<size_t>(expectedCount)); }

    qint32 Count() const { return static_cast<qint32>(m_keys.size()); }

    // Adds the next record's id; a null id is ignored.
    void AddId(QByteArrayView id)
    {
        if (!id.isNull())
            m_keys.push_back(Key(Cut(id)));
    }

    // Makes the ids findable; call after the last AddId.
    template<typename IdOf> void Build(IdOf idOf)
    {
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
        if (id.isNull() || m_slots.empty())
            return 0;
        id = Cut(id);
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

    std::vector<quint64> m_keys;
    std::vector<quint32> m_slots;
    bool m_anyShadowed = false;
    mutable quint32 m_last[2] = {0, 0};
};
