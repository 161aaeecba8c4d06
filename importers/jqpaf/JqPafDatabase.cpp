/*
 * Reads people, marriages, family links, media and names from a memory-mapped genealogy database
 * in one of two builds, Lindmark or PAF 5, which differ in header, record sizes and field offsets.
 * Open checks the signature, reads the header and builds the block table and counts, and lookups
 * by record number need all of these. The Load methods turn a record number into a file position
 * and fill one shared current structure for each kind of record. The next load of that kind
 * overwrites it, so callers must copy what they want to keep. Names are read by file offset
 * instead.
 */
#include "JqPafDatabase.h"

#include "PAFdbd.h"
#include "TextCodec.h"
#include "ViewerError.h"
#include "WPAFBlockArray.h"
#include "WPAFMMF.h"

#include <QSet>

#include <cstring>

namespace cv::importers {

namespace {

QString Decode(const QByteArray& bytes)
{
    return cv::TextCodec::DecodeStored(bytes);
}

// Takes off blanks only. Tabs and line ends stay, unlike with QString::trimmed, which is why
// LoadNameKNVL turns line ends into blanks first.
QString Trimmed(const QString& s)
{
    int a = 0;
    int b = static_cast<int>(s.size());
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

} // namespace

// Turns "Ann Mary /Lee/" into "Lee, Ann Mary". Text after the second slash is dropped, and a text
// without exactly two slashes comes back unchanged.
QString SplitSlashName(const QString& text)
{
    if (text.count(QLatin1Char('/')) != 2)
        return text;
    const qsizetype p1 = text.indexOf(QLatin1Char('/'));
    const qsizetype p2 = text.indexOf(QLatin1Char('/'), p1 + 1);
    return text.mid(p1 + 1, p2 - p1 - 1) + QStringLiteral(", ") + Trimmed(text.left(p1));
}

QString NullsToBlanks(QString text)
{
    text.replace(QChar(0), QLatin1Char(' '));
    return text;
}

JqPafDatabase::JqPafDatabase(JqPafBuild build)
        : m_build(build), m_layout(build == JqPafBuild::Lindmark ? WPAFLayout::Lindmark() : WPAFLayout::Paf5())
{
}

JqPafDatabase::~JqPafDatabase() = default;

void JqPafDatabase::Report(const QString& procName) const
{
    if (reportError)
        reportError(procName);
}

// Sets up everything the lookups use, after clearing what an earlier file left. CannotOpen leaves
// no map behind; after the other failures the map stays until Close or the next Open.
JqPafDatabase::OpenResult JqPafDatabase::Open(const QString& path)
{
    Close();
    m_path = path;
    m_blocks.reset();
    m_counts.clear();
    try {
        m_map = std::make_unique<WPAFMMF>(path);
    } catch (const sx::ViewerError&) {
        m_map.reset();
        return OpenResult::CannotOpen;
    }
    const WPAFMMF& f = *m_map;
    auto chars = [&f](qint64 at, int n) {
        QByteArray b(n, '\0');
        for (int i = 0; i < n; ++i)
            b[i] = static_cast<char>(f.ByteAt(at + i));
        return b;
    };
    olderLayout = false;
    if (IsLindmark()) {
        if (chars(0, 2) != "JQ")
            return OpenResult::WrongSignature;
        version = chars(8, 4);
        // Comparing bytes works as comparing numbers because the version is four characters wide:
        // "2999" is too old, "3210" has the older layout and "3500" the newer one.
        if (version < QByteArrayLiteral("3000"))
            return OpenResult::TooOld;
        olderLayout = version < QByteArrayLiteral("3500");
        individualCount = f.I32At(16);
        clusterCount = f.I32At(312);
    } else {
        if (chars(8, 3) != "PAF")
            return OpenResult::WrongSignature;
        clusterCount = f.I32At(18);
        indexRoot = f.I32At(50);
        // These two limits bound the name area, and GetIndivNameByType follows no name link
        // outside them.
        nameLow = f.I32At(70);
        nameHigh = f.I32At(78);
    }
    // Needs clusterCount from the header read above.
    if (!LoadAllMapBlocks())
        return OpenResult::MapBlocksFailed;
    if (LoadDBMap() != 1)
        return OpenResult::DbMapFailed;
    return OpenResult::Opened;
}

// Lets go of the file only. The path, block table and counts stay, so that Reopen has nothing to
// do but map the file again.
void JqPafDatabase::Close()
{
    m_map.reset();
}

// Does not check the signature or read the header again, so it relies on the file being the one
// Open saw.
bool JqPafDatabase::Reopen()
{
    if (m_map)
        return true;
    try {
        m_map = std::make_unique<WPAFMMF>(m_path);
    } catch (const sx::ViewerError&) {
        return false;
    }
    return true;
}

bool JqPafDatabase::LoadAllMapBlocks()
{
    // Clusters past the searched ones are never looked in.
    const qint32 count = std::min(clusterCount, m_layout.lastMap + 1);
    // A damaged header can give a negative count, which becomes an empty table here and not a huge
    // allocation.
    m_blocks = std::make_unique<WPAFBlockArray>(std::max(count, 0));
    bool all = true;
    // Goes on after a failed block, so every row is attempted before the failure is returned.
    for (qint32 n = 0; n < count; ++n)
        if (LoadMapBlock(n) != 1)
            all = false;
    return all;
}

int JqPafDatabase::LoadMapBlock(int n)
{
    if (!m_map || !m_blocks)
        return 0;
    return m_blocks->BuildRow(*m_map, n, m_layout.types, m_layout.firstMap) ? 1 : -2;
}

int JqPafDatabase::LoadDBMap()
{
    if (!m_map)
        return 0;
    m_counts = sx::ReadPafMapCounts(*m_map, m_layout);
    return 1;
}

// Returns the address plus one, so that 0 can mean "not found" even for a record at the very start
// of the file. Only a missing table is reported; a record that is simply not there gives 0
// quietly.
qint64 JqPafDatabase::FindRecordPosition(qint32 rin, quint8 type, int spacing, int perBlock)
{
    if (!m_map || !m_blocks || m_counts.empty())
        return 0;
    m_found = sx::FindPafRecord(*m_map, *m_blocks, m_counts.data(), m_layout, type, perBlock, spacing, rin);
    if (m_found.status == WPAFLookup::NoTable)
        Report(IsLindmark() ? QStringLiteral("LoadStructFromDatabase") : QStringLiteral("FindWhichBlock"));
    return m_found.status == WPAFLookup::Found ? m_found.address + 1 : 0;
}

// Finds the record and copies its fields into the current structure for its type. False means that
// the record was not found, and the current structure then still holds the previous one.
bool JqPafDatabase::LoadStructFromDatabase(int size, qint32 recNum, quint8 type, int perBlock)
{
    const qint64 position = FindRecordPosition(recNum, type, size, perBlock);
    if (position == 0)
        return false;
    const qint64 at = position - 1;
    const WPAFMMF& f = *m_map;
    // A structure read past its spacing takes zeros beyond the file.
    auto i32 = [&f, at](int off) { return f.I32At(at + off); };
    const bool lindmark = IsLindmark();
    switch (type) {
    case 2: {
        // Filled apart and assigned whole, so that no field keeps the value of the person loaded
        // before.
        JqPafIndiv r;
        if (lindmark) {
            for (int k = 0; k < 4; ++k)
                r.nameParts[k] = i32(4 + 4 * k);
            // The number fields lie in the same order in both Lindmark layouts, only further on in
            // the newer one: childLink is at 256 + 20 = 276 or at 368 + 20 = 388.
            const int numbers = olderLayout ? 256 : 368;
            r.marriageLink = i32(numbers + 16);
            r.childLink = i32(numbers + 20);
            r.deletedCheck1 = i32(numbers + 36);
            r.deletedCheck2 = i32(numbers + 40);
            r.firstMedia = i32(numbers + 68);
        } else {
            r.nameOffset = i32(0);
            r.marriageLink = i32(4);
            r.childLink = i32(8);
            r.firstMedia = i32(32);
        }
        currentIndiv = r;
        break;
    }
    case 3:
        currentMarriage = {i32(4), i32(8), i32(12)};
        break;
    case 5:
        currentFamLink = lindmark ? JqPafFamLink {i32(4), i32(8), i32(16)} : JqPafFamLink {i32(0), i32(4), i32(12)};
        break;
    case 10:
        if (!lindmark)
            currentIndex = {i32(0), i32(4), i32(8)};
        break;
    case 17:
    case 20:
        // Type 17 is the Lindmark media record and type 20 the PAF one. A type from the other
        // build leaves currentMedia as it was.
        if ((type == 17) == lindmark)
            currentMedia = {i32(4), i32(8), i32(12), i32(16), i32(20), static_cast<char>(f.ByteAt(at + 28))};
        break;
    default:
        break;
    }
    return true;
}

// An upper limit from the file size alone, not a count of records: 22,100 bytes at a spacing of
// 221 give 100. Without an open file it is 0.
qint64 JqPafDatabase::MaxRecords(const JqPafKind& kind) const
{
    return m_map && kind.spacing > 0 ? m_map->Size() / kind.spacing : 0;
}

// For Lindmark files the sizes depend on olderLayout, which is known only after Open, so the load
// methods ask for the kind each time instead of keeping it.
JqPafKind JqPafDatabase::IndividualKind() const
{
    if (!IsLindmark())
        return {2, 221, 37};
    return olderLayout ? JqPafKind {2, 420, 19} : JqPafKind {2, 542, 15};
}

JqPafKind JqPafDatabase::MarriageKind() const
{
    if (!IsLindmark())
        return {3, 106, 77};
    return olderLayout ? JqPafKind {3, 132, 62} : JqPafKind {3, 166, 49};
}

JqPafKind JqPafDatabase::FamLinkKind() const
{
    if (!IsLindmark())
        return {5, 46, 178};
    return olderLayout ? JqPafKind {5, 56, 146} : JqPafKind {5, 60, 136};
}

JqPafKind JqPafDatabase::MediaKind() const
{
    return IsLindmark() ? JqPafKind {17, 64, 127} : JqPafKind {20, 62, 132};
}

bool JqPafDatabase::LoadIndiv(qint32 rin)
{
    const JqPafKind k = IndividualKind();
    return LoadStructFromDatabase(k.spacing, rin, k.type, k.perBlock);
}

bool JqPafDatabase::LoadMarriage(qint32 rin)
{
    const JqPafKind k = MarriageKind();
    return LoadStructFromDatabase(k.spacing, rin, k.type, k.perBlock);
}

bool JqPafDatabase::LoadFamLink(qint32 rin)
{
    const JqPafKind k = FamLinkKind();
    return LoadStructFromDatabase(k.spacing, rin, k.type, k.perBlock);
}

// Lindmark has to be refused here: LoadStructFromDatabase fills no index for that build, and a
// found record would return true with an old currentIndex.
bool JqPafDatabase::LoadIndivIndex(qint32 rin)
{
    if (IsLindmark())
        return false;
    return LoadStructFromDatabase(IndexKind.spacing, rin, IndexKind.type, IndexKind.perBlock);
}

bool JqPafDatabase::LoadMedia(qint32 rin)
{
    const JqPafKind k = MediaKind();
    return LoadStructFromDatabase(k.spacing, rin, k.type, k.perBlock);
}

// The in-order neighbour in a binary tree: the far end of the near subtree
// when there is one, else the first parent reached from its far side.
// A damaged index may link in a circle: a node met again ends the walk.
qint32 JqPafDatabase::IndexNeighbour(qint32 rin, qint32 JqPafIndex::*near, qint32 JqPafIndex::*far)
{
    QSet<qint32> seen {rin};
    if (!LoadIndivIndex(rin))
        return 0;
    // For the next greater record, one step goes to the greater side and then to the lesser side
    // as long as there is one. On success currentIndex holds the record that is returned.
    if (currentIndex.*near > 0) {
        qint32 node = currentIndex.*near;
        for (;;) {
            if (seen.contains(node) || !LoadIndivIndex(node))
                return 0;
            seen.insert(node);
            if (currentIndex.*far < 1)
                return node;
            node = currentIndex.*far;
        }
    }
    // No near subtree, so climb; currentIndex still holds rin. Say 5 has lesser 3, and 3 has
    // greater 4. The greater neighbour of 4 passes 3, since 4 is not its lesser side, and stops at
    // 5, whose lesser side is 3. Climbing past the root gives 0.
    qint32 prev = rin;
    for (;;) {
        const qint32 p = currentIndex.parent;
        if (p < 1 || seen.contains(p) || !LoadIndivIndex(p))
            return 0;
        seen.insert(p);
        if (currentIndex.*far == prev)
            return p;
        prev = p;
    }
}

qint32 JqPafDatabase::GetGreaterIARin(qint32 rin)
{
    return IndexNeighbour(rin, &JqPafIndex::greater, &JqPafIndex::lesser);
}

qint32 JqPafDatabase::GetLesserIARin(qint32 rin)
{
    return IndexNeighbour(rin, &JqPafIndex::lesser, &JqPafIndex::greater);
}

// In Lindmark files the length stands at offset 17 and takes one byte in the older layout and two
// in the newer, so the text begins at 18 or 19. LoadIndivNameRec reads the length in the same way,
// and the two must agree.
int JqPafDatabase::TextStart() const
{
    if (!IsLindmark())
        return PAFdbd::TextOffset;
    return olderLayout ? 18 : 19;
}

int JqPafDatabase::TextMax() const
{
    return IsLindmark() && !olderLayout ? 768 : 256;
}

// Returns a copy, so the text stays valid after Close unmaps the file. An offset of 0 or less
// means no text.
QByteArray JqPafDatabase::TextBytes(qint64 offset) const
{
    if (offset <= 0 || !m_map)
        return {};
    const QByteArrayView v = m_map->ZeroEndedAt(offset + TextStart(), TextMax());
    return QByteArray(v.data(), v.size());
}

QString JqPafDatabase::LoadNameKNVL(qint64 offset, bool stripCrLf) const
{
    QString s = Decode(TextBytes(offset));
    // Each line end character becomes a blank of its own, so "A\r\nB" gives two blanks between A
    // and B, while those at the ends are trimmed away.
    if (stripCrLf) {
        s = Trimmed(s.replace(QLatin1Char('\r'), QLatin1Char(' ')));
        s = Trimmed(s.replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    return s;
}

bool JqPafDatabase::LoadIndivNameRec(qint64 offset)
{
    if (offset < 1 || !m_map)
        return false;
    const WPAFMMF& f = *m_map;
    JqPafNameRec r;
    if (IsLindmark()) {
        r.nameLength = olderLayout ? f.ByteAt(offset + 17) : f.I16At(offset + 17);
        // The text is cut at the end of the file: with 1000 bytes, a start at 900 and a maximum of
        // 256, 100 bytes are taken. A start past the end gives 0 and not a negative length.
        const qint64 start = offset + TextStart();
        const qint64 room = std::max<qint64>(0, std::min<qint64>(TextMax(), f.Size() - start));
        const char* p = f.RecordAt(start, room);
        r.nameText = p ? QByteArray(p, static_cast<qsizetype>(room)) : QByteArray();
    } else {
        // The 15 bytes before the text must all be in the file; otherwise the load fails and
        // currentNameRec keeps its old contents.
        if (!f.Contains(offset, 15))
            return false;
        r.nextName = f.I32At(offset);
        r.nameType = f.ByteAt(offset + 12);
        r.nameLength = f.I16At(offset + 13);
        const qint64 room = std::max<qint64>(0, std::min<qint64>(256, f.Size() - (offset + 15)));
        const char* p = f.RecordAt(offset + 15, room);
        r.nameText = p ? QByteArray(p, static_cast<qsizetype>(room)) : QByteArray();
    }
    currentNameRec = r;
    return true;
}

QString JqPafDatabase::GetName(qint64 offset)
{
    if (offset == 0 || !LoadIndivNameRec(offset))
        return {};
    const QByteArray& t = currentNameRec.nameText;
    // The stored length may be negative or larger than the text that was read, so it is held
    // between 0 and the bytes at hand. The name then also ends at the first zero byte, if one
    // comes earlier.
    const qsizetype n = std::clamp<qsizetype>(currentNameRec.nameLength, 0, t.size());
    QByteArray s = t.left(n);
    if (const qsizetype nul = s.indexOf('\0'); nul >= 0)
        s.truncate(nul);
    return SplitSlashName(Decode(s));
}

// Follows the chain of name records from start until one has the wanted type, and leaves that one
// in currentNameRec for the caller. On false, currentNameRec may hold some other name and must not
// be used.
bool JqPafDatabase::GetIndivNameByType(qint64 start, quint8 type)
{
    // The first record may lie on either limit; the linked ones below must lie strictly between
    // them.
    if (start < nameLow || start > nameHigh)
        return false;
    // Name chains end at a record met before as well as outside the area.
    QSet<qint64> seen;
    qint64 off = start;
    for (;;) {
        seen.insert(off);
        if (!LoadIndivNameRec(off))
            return false;
        if (currentNameRec.nameType == type)
            return true;
        off = currentNameRec.nextName;
        if (!(nameLow < off && off < nameHigh) || seen.contains(off))
            return false;
    }
}

// Judges the person in currentIndiv, so LoadIndiv must have succeeded first. All four values have
// to be zero, and a PAF person is never called deleted here.
bool JqPafDatabase::IsDeleted() const
{
    return IsLindmark() && currentIndiv.nameParts[0] == 0 && currentIndiv.nameParts[1] == 0
        && currentIndiv.deletedCheck1 == 0 && currentIndiv.deletedCheck2 == 0;
}

// Builds the name of the person in currentIndiv and overwrites currentNameRec on the way. For
// Lindmark, the parts "Lee", "Ann" and two empty ones give "Lee, Ann" once the trailing blanks are
// trimmed.
QString JqPafDatabase::DisplayName()
{
    if (IsLindmark()) {
        QString p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = GetName(currentIndiv.nameParts[k]);
        return Trimmed(p[0] + QStringLiteral(", ") + p[1] + QLatin1Char(' ') + p[2] + QLatin1Char(' ') + p[3]);
    }
    // Without a name of type 1 the person shows no name, never the name
    // another person left behind.
    if (!GetIndivNameByType(currentIndiv.nameOffset, 1))
        return {};
    // Unlike GetName, this does not stop at a zero byte: zeros within the stored length become
    // blanks, so the text after them is still shown.
    const QByteArray& t = currentNameRec.nameText;
    const qsizetype n = std::clamp<qsizetype>(currentNameRec.nameLength, 0, t.size());
    return SplitSlashName(NullsToBlanks(Decode(t.left(n))));
}

} // namespace cv::importers
