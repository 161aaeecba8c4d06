/*
 * Serves the PAF 3 and 4 file header: record counts, the input for the display order and the label
 * and value rows of the general view. LoadHeader has to succeed before HeaderInfo is called, which
 * returns no rows while the header pointer is null.
 */
#include "WPAF34Collection.h"

#include "PAFdbd.h"
#include "TextHelpers.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

qint32 WPAF34Collection::RaredoCount()
{
    // A negative count in the header is reported as 0, so callers can use the result as a loop
    // limit.
    return std::max(HeaderI32(Header34::RaredoCount), 0);
}

qint32 WPAF34Collection::NoteCount()
{
    return std::max(HeaderI32(Header34::NoteCount), 0);
}

qint32 WPAF34Collection::SourceCount()
{
    return std::max(HeaderI32(Header34::SourceCount), 0);
}

bool WPAF34Collection::LoadHeader()
{
    if (!m_map)
        return false;
    // The header starts at offset 0 of the mapping, so header offsets also work as file offsets in
    // ByteAt below.
    m_header = m_map->Base();
    return true;
}

void WPAF34Collection::LoadDisplayOrder()
{
    // Individuals and families each pass four values in the same order: record count, first
    // deleted record, offset of the next-deleted link inside a deleted record, and record size.
    // The values are matched by position, so the order must not change.
    BuildDisplayOrder({HeaderI32(Header34::IndividualCount), HeaderI32(Header34::FirstDeletedIndividual),
        Individual34::FreeChain, Individual34::Bytes, HeaderI32(Header34::RaredoCount),
        HeaderI32(Header34::FirstDeletedRaredo), Raredo34::FreeChain, Raredo34::Bytes});
}

qint32 WPAF34Collection::CitationChain(qint32 first, QList<qint32>& list)
{
    return WalkCitationChain(first, list, Citation34::Next, Citation34::Bytes);
}

QList<HeaderRec> WPAF34Collection::HeaderInfo()
{
    QList<HeaderRec> rows;
    // LoadHeader sets the header only when there is a mapping, and the m_map calls below rely on
    // that.
    if (!m_header)
        return rows;
    // Rows beyond MaxHeaderRecs are dropped without notice, so the order of the calls below
    // decides which ones survive.
    auto add = [&rows](const char* label, const QString& value) {
        if (rows.size() < MaxHeaderRecs)
            rows.append(HeaderRec {QLatin1String(label), value, QString()});
    };
    auto text = [this](int offset, int width) { return sx::Utf8ToAnsi(HeaderField(offset, width)); };
    // Only a byte of 1 reads as Yes; 0 and all other values give No.
    auto yesNo
        = [this](int offset) { return m_map->ByteAt(offset) == 1 ? QStringLiteral("Yes") : QStringLiteral("No"); };
    add("Source", QStringLiteral("PAF"));
    add("Oldest Version", text(Header34::OldestVersion, Header34::VersionWidth));
    add("Version", text(Header34::Version, Header34::VersionWidth));
    add("Title", text(Header34::Title, Header34::TitleWidth));
    QString printId;
    // A byte other than these four letters leaves the text empty, and the row is then added with
    // an empty value.
    switch (m_map->ByteAt(Header34::PrintIdentifier)) {
    case 'A':
        printId = QStringLiteral("AFN");
        break;
    case 'I':
        printId = QStringLiteral("ID");
        break;
    case 'N':
        printId = QStringLiteral("None");
        break;
    case 'R':
        printId = QStringLiteral("RIN/MRIN");
        break;
    default:
        break;
    }
    add("Print Identifier", printId);
    add("Deleted Individuals", QString::number(m_deletedIndividuals));
    add("Deleted Marriages", QString::number(m_deletedRaredos));
    add("Verify names", yesNo(Header34::VerifyNames));
    add("Exact Match", yesNo(Header34::ExactMatch));
    add("Display LDS", yesNo(Header34::DisplayLds));
    add("Force Uppercase", yesNo(Header34::ForceUppercase));
    add("Auto Cap", yesNo(Header34::AutoCap));
    return rows;
}
