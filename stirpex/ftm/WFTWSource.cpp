/*
 * Splits a source's text chain into seven texts when the object is made; the getters then hand out
 * fixed elements of that array. Repository, abbreviation and separate text are answered as absent.
 */
#include "WFTWSource.h"

#include "WFTWCollection.h"
#include "WFTWNote.h"

WFTWSource::WFTWSource(WFTWCollection* collection, qint32 record)
{
    const qint64 a = collection->RecordAddress(record);
    const QByteArray raw = a ? collection->ReadTextChain(collection->Int32At(a)) : QByteArray();
    qsizetype pos = 0;
    for (QString& text : m_texts) {
        QByteArray chars;
        while (pos + 1 < raw.size() && raw[pos] != 0) {
            chars.append(raw.constData() + pos, 2);
            pos += 2;
        }
        if (!chars.isEmpty())
            text = WFTWCollection::FromUtf16(chars);
        // Steps over the two-byte terminator: "Ab" fills bytes 0 to 3, so the next text starts at
        // 6. Once a short chain is used up, the remaining texts stay null.
        pos += 2;
    }
}

qint32 WFTWSource::RepositoryNumber()
{
    return 0;
}

QString WFTWSource::Author()
{
    return m_texts[1];
}

QString WFTWSource::Title()
{
    return m_texts[0];
}

QString WFTWSource::Publication()
{
    return m_texts[2];
}

QString WFTWSource::CallNumber()
{
    return m_texts[3];
}

QString WFTWSource::Abbreviation()
{
    return {};
}

std::unique_ptr<WABSNote> WFTWSource::Note()
{
    if (m_texts[5].isEmpty())
        return nullptr;
    return std::make_unique<WFTWNote>(m_texts[5]);
}

std::unique_ptr<WABSNote> WFTWSource::Text()
{
    return nullptr;
}

QString WFTWSource::RecordText()
{
    return {};
}

bool WFTWSource::HasNote()
{
    return !m_texts[5].isEmpty();
}

bool WFTWSource::HasText()
{
    return false;
}

bool WFTWSource::HasRepository()
{
    return false;
}
