/*
 * Finds the file's submitter by walking from the tenth file information page over linked records
 * to the five that hold tagged text references, and keeps their addresses. Each getter searches
 * those records for its tags when called and reads the text then. Addresses the walk does not
 * reach stay 0, and their tags count as absent.
 */
#include "WFTWSubmitter.h"

#include "WFTWCollection.h"

#include <QStringList>

namespace {

// Tag positions by record; the value follows four bytes after its tag.
struct TagPosition {
    int Record;
    int Offset;
};
constexpr TagPosition kPositions[] = {
    {0, 15}, {0, 31}, {0, 47}, {1, 13}, {1, 29}, {1, 45}, {2, 11}, {2, 27}, {2, 43}, {3, 9}, {3, 25}, {3, 41}, {3, 57}};

} // namespace

WFTWSubmitter::WFTWSubmitter(WFTWCollection* collection) : m_ftw(collection)
{
    qint32 page = collection->FileInfoPage();
    for (int i = 0; i < 9 && page > 0; ++i)
        page = collection->NextPage(page);
    const qint64 offset = page > 0 ? collection->PageOffset(page) : -1;
    if (offset < 0)
        return;
    qint32 record = collection->Int32At(offset + 10);
    // Seven links lead to the first tagged record; a missing link stops the walk at the record
    // reached so far.
    for (int i = 0; i < 7; ++i) {
        const qint64 a = collection->RecordAddress(record);
        const qint32 next = a ? collection->Int32At(a) : 0;
        if (next <= 0)
            break;
        record = next;
    }
    for (qint64& r : m_records) {
        r = collection->RecordAddress(record);
        if (r == 0)
            break;
        record = collection->Int32At(r);
    }
}

QString WFTWSubmitter::TagText(quint8 tag) const
{
    // The first position that carries the tag decides, even when its text reference is 0. The
    // value for offset 57 would need bytes 61 to 64 and so cross the end of a 64-byte record.
    for (const TagPosition& p : kPositions) {
        const qint64 a = m_records[static_cast<size_t>(p.Record)];
        if (a == 0 || m_ftw->ByteAt(a + p.Offset) != tag)
            continue;
        // The last tag of the fourth record has its value in the fifth.
        const qint64 value = p.Offset == 57 ? (m_records[4] ? m_records[4] + 10 : 0) : a + p.Offset + 4;
        const qint32 text = value ? m_ftw->Int32At(value) : 0;
        return text > 0 ? m_ftw->ConvertedTextChain(text) : QString();
    }
    return {};
}

QString WFTWSubmitter::Joined(std::initializer_list<quint8> tags) const
{
    QStringList parts;
    for (quint8 t : tags)
        parts.append(TagText(t));
    // Absent parts are joined as empty strings; trimming removes the blanks they leave at either
    // end.
    return parts.join(QLatin1Char(' ')).trimmed();
}

QString WFTWSubmitter::Name()
{
    return Joined({72, 120, 128});
}

QString WFTWSubmitter::AddressLine1()
{
    return TagText(80);
}

QString WFTWSubmitter::AddressLine2()
{
    return TagText(88);
}

QString WFTWSubmitter::AddressLine3()
{
    return Joined({96, 136, 144});
}

QString WFTWSubmitter::Country()
{
    return TagText(152);
}

QString WFTWSubmitter::Phone()
{
    return TagText(104);
}

QString WFTWSubmitter::Email()
{
    return TagText(168);
}

QString WFTWSubmitter::RecordText()
{
    return {};
}
