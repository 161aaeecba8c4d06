/*
 * Supplies what the PAF readers share: file facts, number translation, text and note reading, and
 * chain walking over the mapped file. Derived classes provide the address of each kind of record;
 * the code here turns addresses into bytes and follows the links in them. BuildDisplayOrder fills
 * the two arrays behind the display numbers, and until it has run there are no individuals. Links
 * come from the file, so the walks stop at repeated numbers and unreadable records.
 */
#include "WPAFCollection.h"

#include "ModelTypes.h"
#include "PAFdbd.h"
#include "PafMessage.h"
#include "PendingMessages.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WABSNote.h"
#include "WIntArray.h"
#include "WPAFBlockArray.h"
#include "WPAFRecordMap.h"
#include "WPAFMMF.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <vector>

#include <sys/stat.h>

WPAFCollection::WPAFCollection(const QString& fileName) : WABSCollection(fileName, sx::PafFile)
{
    m_map = std::make_unique<WPAFMMF>(fileName);
    m_textEncoding = sx::Utf8Encoding;
}

WPAFCollection::WPAFCollection(const QString& fileName, QByteArray bytes) : WABSCollection(fileName, sx::PafFile)
{
    m_map = std::make_unique<WPAFMMF>(fileName, std::move(bytes));
    m_textEncoding = sx::Utf8Encoding;
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
WPAFCollection::~WPAFCollection() = default;

void WPAFCollection::Close()
{
    // Flushes without releasing the mapping, which lives until the collection is destroyed.
    if (m_map)
        m_map->Flush();
}

QString WPAFCollection::FileSizeText()
{
    return sx::ThousandsText(m_map ? m_map->Size() : 0);
}

QString WPAFCollection::FileDateText()
{
    struct stat st { };
    if (!m_map || m_map->FileHandle() < 0 || ::fstat(m_map->FileHandle(), &st) != 0 || st.st_mtime <= 0)
        return {};
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(st.st_mtime);
    // The C locale keeps month names in English whatever the user's settings, as in "05 Mar 2001,
    // 4:07 PM".
    return QLocale::c().toString(modified, QStringLiteral("dd MMM yyyy, h:mm AP"));
}

qint32 WPAFCollection::IndividualCount()
{
    return m_displayToRecord ? m_displayToRecord->Count() : 0;
}

QString WPAFCollection::HeaderText()
{
    return {};
}

QString WPAFCollection::NotAvailableText()
{
    return QStringLiteral("N/A/");
}

qint32 WPAFCollection::DisplayToRecord(qint32 index)
{
    return m_displayToRecord ? m_displayToRecord->Value(index) : 0;
}

qint32 WPAFCollection::RecordToDisplay(qint32 number)
{
    if (!m_recordToDisplay || number > m_recordToDisplay->Count())
        return 0;
    return m_recordToDisplay->Value(number);
}

qint32 WPAFCollection::FindIndividualById(const QString& id)
{
    bool ok = false;
    const qint32 rin = id.toInt(&ok, 10);
    // The id must be a plain positive decimal RIN. One that names a deleted individual passes this
    // test and comes back as -1.
    if (!ok || rin <= 0)
        return 0;
    return RecordToDisplay(rin);
}

qint64 WPAFCollection::NoteAddress(qint32 number)
{
    // Notes share the numbering of text blocks unless a derived class overrides this.
    return TextBlockAddress(number);
}

qint64 WPAFCollection::SpouseRaredoAddress(qint32 mrin)
{
    return RaredoAddress(mrin);
}

qint64 WPAFCollection::DisplayedIndividualAddress(qint32 number)
{
    // An unknown display number becomes whatever DisplayToRecord gives for it, so
    // IndividualAddress must cope with numbers that name no record.
    return IndividualAddress(DisplayToRecord(number));
}

QString WPAFCollection::TextOf(qint32 field) const
{
    return sx::Utf8ToAnsi(m_map->TextRecordText(field));
}

QString WPAFCollection::StoredTextOf(qint32 field) const
{
    return sx::FromWindows1252(m_map->TextRecordText(field));
}

QString WPAFCollection::PlacePartsText(const char* parts) const
{
    if (!parts)
        return {};
    QByteArray joined;
    // Each part is a 4-byte text reference. Missing and empty parts are skipped together with
    // their separator, so "Provo", nothing, "Utah" gives "Provo, Utah". The bytes are joined first
    // and converted once.
    for (int level = 0; level < 4; ++level) {
        const qint32 field = sx::GetI32(parts + 4 * level);
        if (!PAFdbd::IsReference(field))
            continue;
        const QByteArrayView text = m_map->TextRecordText(field);
        if (text.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += ", ";
        joined += text;
    }
    return sx::Utf8ToAnsi(joined);
}

void WPAFCollection::ReadNoteChain(WABSNote& note, qint32 number, int textOffset, int maxText, bool dropLineFeeds)
{
    // The record texts are joined before they are converted, so a character
    // whose bytes straddle two records is kept.
    QByteArray bytes;
    // A chain that loops back to an earlier record ends there instead of running forever.
    QSet<qint32> seen;
    while (PAFdbd::IsReference(number) && !seen.contains(number)) {
        seen.insert(number);
        const char* rec = m_map->RecordAt(NoteAddress(number), PAFdbd::NoteRecordBytes);
        if (!rec)
            break;
        bytes += sx::PafField(rec + textOffset, maxText);
        number = sx::GetI32(rec + PAFdbd::NoteNext);
    }
    const QStringList lines = sx::Utf8ToAnsi(bytes).split(QLatin1Char('\r'));
    for (QString line : lines) {
        if (dropLineFeeds)
            line.remove(QLatin1Char('\n'));
        note.AddLine(line);
    }
}

// Works in three steps: count the deleted families, mark the deleted individuals, then number the
// living ones in RIN order. With 5 individuals of which 2 and 4 are deleted, display numbers 1 to
// 3 lead to RINs 1, 3 and 5, and the reverse array holds 1, -1, 2, -1, 3. It calls RaredoAddress
// and IndividualAddress, so whatever those need must be set up beforehand.
void WPAFCollection::BuildDisplayOrder(const DisplayOrderFields& f)
{
    const qint64 size = m_map->Size();
    // A header count can never exceed the records the file has room for.
    auto plausible = [size](qint32 count, qint32 bytes) {
        // A file of 1,000,000 bytes with 500-byte records allows at most 2,000, whatever the
        // header says, which bounds the arrays allocated below. Negative counts become 0, and a
        // record size below 1 is taken as 1 to avoid dividing by zero.
        return static_cast<qint32>(std::clamp<qint64>(count, 0, size / std::max(bytes, 1)));
    };
    const qint32 individuals = plausible(f.individualCount, f.individualBytes);
    const qint32 raredos = plausible(f.raredoCount, f.raredoBytes);

    m_deletedRaredos = 0;
    // One slot more than the count, because MRINs start at 1 and index the flags directly.
    std::vector<bool> deletedRaredo(static_cast<size_t>(raredos) + 1, false);
    for (qint32 mrin = f.firstDeletedRaredo; mrin >= 1 && mrin <= raredos && !deletedRaredo[mrin];) {
        // Marked and counted before the address is looked up, so a deleted family whose record
        // cannot be addressed still counts, though the chain ends with it.
        deletedRaredo[mrin] = true;
        ++m_deletedRaredos;
        const qint64 address = RaredoAddress(mrin);
        if (address == 0)
            break;
        mrin = m_map->I32At(address + f.raredoFreeChain);
    }

    m_recordToDisplay = std::make_unique<WIntArray>(QString(), individuals);
    m_deletedIndividuals = 0;
    // The value -1 does double duty: it marks the RIN as deleted and stops the walk when the chain
    // returns to it.
    for (qint32 rin = f.firstDeletedIndividual;
         rin >= 1 && rin <= individuals && m_recordToDisplay->Value(rin) != -1;) {
        m_recordToDisplay->SetValue(rin, -1);
        ++m_deletedIndividuals;
        const qint64 address = IndividualAddress(rin);
        if (address == 0)
            break;
        rin = m_map->I32At(address + f.individualFreeChain);
    }

    // Sized for the living only, so this array must wait until the deleted chain has been walked.
    m_displayToRecord = std::make_unique<WIntArray>(QString(), individuals - m_deletedIndividuals);
    qint32 display = 0;
    for (qint32 rin = 1; rin <= individuals; ++rin) {
        // The deletion mark has to be tested before the slot is overwritten with the display
        // number.
        if (m_recordToDisplay->Value(rin) != -1) {
            m_displayToRecord->SetValue(++display, rin);
            m_recordToDisplay->SetValue(rin, display);
        }
        // Keeps a long load responsive; both arrays are still partly filled whenever this runs
        // before the last RIN.
        if (rin % PAFdbd::PumpEvery == 0)
            sx::LetPendingMessagesRun();
    }
}

void WPAFCollection::Refuse(const QString& message)
{
    m_loadMessage = message;
    sx::ShowPafMessage(message);
}

bool WPAFCollection::BuildBlockLists(WPAFBlockArray& blocks, qint32 maps, int types, qint64 firstMap)
{
    for (qint32 m = 0; m < maps; ++m) {
        if (!blocks.BuildRow(*m_map, m, types, firstMap)) {
            // The same message is shown whichever map fails, and rows built before it stay in
            // place.
            Refuse(QStringLiteral("Problem with first Block"));
            return false;
        }
    }
    return true;
}

qint64 WPAFCollection::BlockListAddress(const WPAFBlockArray* blocks, const qint16* totals, int types, qint64 firstMap,
    int lastMap, quint8 type, int perBlock, int bytes, qint32 n) const
{
    if (!blocks)
        return 0;
    const WPAFLayout layout {0, firstMap, types, lastMap};
    const WPAFLookup found = sx::FindPafRecord(*m_map, *blocks, totals, layout, type, perBlock, bytes, n);
    // Any status other than Found becomes address 0, the common answer for a record that cannot be
    // addressed.
    return found.status == WPAFLookup::Found ? found.address : 0;
}

qint32 WPAFCollection::WalkCitationChain(qint32 first, QList<qint32>& list, int nextField, int citationBytes)
{
    list.clear();
    qint32 count = 0;
    QSet<qint32> seen;
    for (qint32 n = first; PAFdbd::IsReference(n) && !seen.contains(n);) {
        seen.insert(n);
        const char* rec = m_map->RecordAt(CitationAddress(n), citationBytes);
        // A record that cannot be read ends the chain without being listed or counted.
        if (!rec)
            break;
        // Counting goes on after the list is full, so the answer can be larger than list.size()
        // and callers must check both before indexing.
        if (list.size() < PAFdbd::MaxCitations)
            list.append(n);
        ++count;
        n = sx::GetI32(rec + nextField);
    }
    return count;
}

qint32 WPAFCollection::HeaderI32(int offset) const
{
    return m_map->I32At(offset);
}

QByteArrayView WPAFCollection::HeaderField(int offset, int width) const
{
    if (offset < 0 || width <= 0 || offset >= m_map->Size())
        return {};
    // A field that runs past the end of the file is cut short: 40 bytes wanted where 10 remain
    // gives a 10-byte field.
    const qint64 length = std::min<qint64>(width, m_map->Size() - offset);
    return sx::PafField(m_map->PointerAt(offset, length), static_cast<int>(length));
}
