#include "mdlFileFormat.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "TextCodec.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include <malloc.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace mdlFileFormat {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kFieldOpen = QStringLiteral("&{");
const QString kFieldClose = QStringLiteral("}&");
const QString kObjectOpen = QStringLiteral("!~{");
const QString kObjectClose = QStringLiteral("}~!");

QString Tabs() { return QString(std::max(RecordDepth, 0), QLatin1Char('\t')); }

bool IsTrimmedAway(QChar c) { return c.unicode() <= 13 || c.unicode() == 32; }

// The first c at or after from. Qt's own vectorised scan, called directly:
// QStringView::indexOf(QChar) goes through the general substring search,
// whose set-up cost more than the scan of a short line.
qsizetype IndexOf(QStringView s, char16_t c, qsizetype from)
{
    if (from >= s.size())
        return -1;
    const char16_t* begin = s.utf16();
    const char16_t* hit = QtPrivate::qustrchr(QStringView(begin + from, s.size() - from), c);
    return hit == begin + s.size() ? -1 : hit - begin;
}

// Markers and names are short: compared in place, not through a call.
bool SameAt(QStringView s, qsizetype at, QStringView part)
{
    const char16_t* a = s.utf16() + at;
    const char16_t* b = part.utf16();
    for (qsizetype k = 0; k < part.size(); ++k) {
        if (a[k] != b[k])
            return false;
    }
    return true;
}

// Finds a marker by its first character (a vectorised scan), then compares
// the rest; much faster than a general substring search on short lines.
// The marker may be given in two pieces (an object's name and "}~!"), so a
// closing marker needs no string of its own.
qsizetype Find(QStringView s, QStringView needle, qsizetype from = 0, QStringView tail = {})
{
    const qsizetype length = needle.size() + tail.size();
    if (length == 0)
        return from <= s.size() ? from : -1;
    const char16_t first = needle.isEmpty() ? tail[0].unicode() : needle[0].unicode();
    const qsizetype last = s.size() - length;
    while (from <= last) {
        const qsizetype i = IndexOf(s, first, from);
        if (i < 0 || i > last)
            return -1;
        if (SameAt(s, i, needle) && SameAt(s, i + needle.size(), tail))
            return i;
        from = i + 1;
    }
    return -1;
}

// What a record line holds, found in one pass over it: where it ends (its
// CR LF, or the end of the text), its first "!", its first "!~{", its first
// "&{", its first "}&" and the first "}&" behind that "&{", all counted from
// the start of the line (-1: none).
struct LineScan {
    qsizetype end = 0;
    qsizetype bang = -1;
    qsizetype objectOpen = -1;
    qsizetype fieldOpen = -1;
    qsizetype fieldClose = -1;
    qsizetype valueClose = -1;
};

LineScan ScanLine(QStringView all, qsizetype pos)
{
    LineScan ls;
    const char16_t* d = all.utf16();
    const qsizetype n = all.size();
    // Takes note of the character at i, one of CR, "!", "&" and "}"; true
    // where the line ends.
    auto visit = [&](qsizetype i) {
        const char16_t c = d[i];
        const qsizetype at = i - pos;
        if (c == u'\r') {
            if (i + 1 < n && d[i + 1] == u'\n') {
                ls.end = i;
                return true;
            }
        } else if (c == u'!') {
            if (ls.bang < 0)
                ls.bang = at;
            if (ls.objectOpen < 0 && i + 2 < n && d[i + 1] == u'~' && d[i + 2] == u'{')
                ls.objectOpen = at;
        } else if (c == u'}') {
            if (i + 1 < n && d[i + 1] == u'&') {
                if (ls.fieldClose < 0)
                    ls.fieldClose = at;
                if (ls.valueClose < 0 && ls.fieldOpen >= 0 && at >= ls.fieldOpen + 2)
                    ls.valueClose = at;
            }
        } else if (ls.fieldOpen < 0 && i + 1 < n && d[i + 1] == u'{') {
            ls.fieldOpen = at;
        }
        return false;
    };
    qsizetype i = pos;
#if defined(__SSE2__)
    // Eight characters at a time; each one of interest in a block is taken
    // in turn without leaving the block.
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i bang = _mm_set1_epi16('!');
    const __m128i amp = _mm_set1_epi16('&');
    const __m128i brace = _mm_set1_epi16('}');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, bang)),
                                         _mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, brace)));
        // Two mask bits per character: the lower one of each is kept.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)) & 0x5555u;
        while (mask != 0) {
            if (visit(i + __builtin_ctz(mask) / 2))
                return ls;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = d[i];
        if ((c == u'\r' || c == u'!' || c == u'&' || c == u'}') && visit(i))
            return ls;
    }
    ls.end = n;
    return ls;
}

// Field and object names repeat from record to record: the last ones met are
// kept, so that each occurrence shares one string instead of allocating.
QString InternName(QStringView name)
{
    struct Slot {
        QString text;
    };
    thread_local std::array<Slot, 256> recent;
    if (name.isEmpty())
        return QString();
    const qsizetype size = name.size();
    const std::size_t h = (std::size_t(size) * 31u + name.front().unicode() * 7u + name[size / 2].unicode() * 3u
                           + name.back().unicode()) & 255u;
    QString& slot = recent[h].text;
    if (slot.size() != size || std::memcmp(slot.utf16(), name.utf16(), size_t(size) * 2) != 0)
        slot = name.toString();
    return slot;
}

QStringView TrimView(QStringView s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && IsTrimmedAway(s[a]))
        ++a;
    while (b > a && IsTrimmedAway(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}
}  // namespace

void ResetDepth() { RecordDepth = 0; }

QString BeginObject(const QString& name)
{
    QString line = Tabs() + kObjectOpen + name + kCrLf;
    ++RecordDepth;
    return line;
}

QString EndObject(const QString& name)
{
    if (RecordDepth > 0)
        --RecordDepth;
    return Tabs() + name + kObjectClose + kCrLf;
}

QString NeutraliseMarkers(const QString& value)
{
    auto hasMarker = [](const QString& v) {
        return v.contains(kFieldOpen) || v.contains(kFieldClose) || v.contains(kObjectOpen) ||
               v.contains(kObjectClose);
    };
    if (!hasMarker(value))
        return value;
    QString v = value;
    // Each pass puts a blank inside every marker; a blank can never complete
    // another marker, so this ends.
    while (hasMarker(v)) {
        v.replace(kObjectOpen, QStringLiteral("!~ {"));
        v.replace(kObjectClose, QStringLiteral("}~ !"));
        v.replace(kFieldOpen, QStringLiteral("& {"));
        v.replace(kFieldClose, QStringLiteral("} &"));
    }
    return v;
}

QString DropLineBreaks(const QString& value)
{
    if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString v = value;
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}

// Bytes 0-5 and 26 carry nothing a user typed, and the reader drops 0-5 from
// a file that holds a 26, which could join the text around them into a
// marker. Dropped before the markers are neutralised, so none can form.
QString DropReaderControlBytes(const QString& value)
{
    auto dropped = [](QChar c) { return c.unicode() <= 5 || c.unicode() == 26; };
    if (std::none_of(value.begin(), value.end(), dropped))
        return value;
    QString v = value;
    v.removeIf(dropped);
    return v;
}

QString FieldLine(const QString& name, const QString& value, LineMode mode)
{
    QString v = NeutraliseMarkers(DropReaderControlBytes(mode == LineMode::OneLine ? DropLineBreaks(value) : value));
    return Tabs() + name + QStringLiteral(" &{") + v + kFieldClose + kCrLf;
}

QString FolderRecordText(const QString& name, const QString& title, const QString& parent,
                         bool defaultOpened, bool free)
{
    auto b = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    QString s = BeginObject(QStringLiteral("Folder"));
    s += FieldLine(QStringLiteral("name"), name, LineMode::OneLine);
    s += FieldLine(QStringLiteral("title"), title, LineMode::OneLine);
    s += FieldLine(QStringLiteral("parent"), parent, LineMode::OneLine);
    s += FieldLine(QStringLiteral("default opened"), b(defaultOpened));
    s += FieldLine(QStringLiteral("free"), b(free));
    s += EndObject(QStringLiteral("Folder"));
    return s;
}

// --- Files -------------------------------------------------------------------

bool SaveFile(const QString& path, const QString& text)
{
    // An existing file of that name in any case is the one replaced.
    const QString target = cv::fs::ResolvePath(path);
    if (target.isEmpty()) {
        cv::ReportError(QStringLiteral("SaveFile"), cv::ErrPathNotFound,
                        cv::fs::ErrorDescription(cv::ErrPathNotFound), path, false);
        return false;
    }
    const cv::WriteResult r = cv::ReplaceFileContents(target, cv::TextCodec::EncodeStored(text + kCrLf));
    if (!r.ok) {
        cv::ReportError(QStringLiteral("SaveFile"), r.errorNumber, r.message, path, false);
        return false;
    }
    return true;
}

namespace {
// Reads a regular file whole; a folder, device or pipe counts as missing.
bool ReadRegularFile(const QString& path, QByteArray& bytes, int& errorNumber, QString& message)
{
    const cv::fs::Result r = cv::fs::ReadWholeFile(path, bytes);
    if (!r.ok) {
        errorNumber = r.errorNumber;
        message = r.message;
        return false;
    }
    return true;
}

QString FromBinaryBytes(QByteArray bytes)
{
    bytes.removeIf([](char c) { return static_cast<unsigned char>(c) <= 5; });
    return cv::TextCodec::DecodeStored(bytes);
}

// A byte 26 ends reading in text mode; such files go through the byte-wise
// reading, which leaves out the bytes 0 to 5.
bool IsAscii(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Most record files are plain ASCII: checked a block at a time.
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))) != 0)
            return false;
    }
#endif
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    }
    return true;
}

constexpr qsizetype kLargeText = qsizetype(4) << 20;

// A large list is read, parsed and dropped again and again (every opening of
// a folder): memory handed back to the system after each time has to be
// faulted in anew the next time, which made loading grow faster than the
// file. Once such a file was met, freed memory stays with the program.
void KeepLargeTextMemory(qsizetype size)
{
    static std::once_flag once;
    if (size >= kLargeText)
        std::call_once(once, [] { ::mallopt(M_TRIM_THRESHOLD, 512 << 20); });
}

void WidenAsciiTo(char16_t* d, const char* bytes, qsizetype n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i)
        d[i] = p[i];
}

QString WidenAscii(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    if (bytes.size() >= kLargeText) {
        // Large pages: a fraction of the page faults of a fresh buffer.
        const auto begin = (reinterpret_cast<quintptr>(d) + 0x1FFFFF) & ~quintptr(0x1FFFFF);
        const auto end = (reinterpret_cast<quintptr>(d + bytes.size())) & ~quintptr(0x1FFFFF);
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    WidenAsciiTo(d, bytes.constData(), bytes.size());
    return text;
}

QString FromTextBytes(QByteArray bytes)
{
    if (bytes.contains('\x1A'))
        return FromBinaryBytes(std::move(bytes));
    KeepLargeTextMemory(bytes.size());
    // ASCII reads the same in every encoding; widening it is the fastest.
    if (IsAscii(bytes))
        return WidenAscii(bytes);
    return cv::TextCodec::DecodeStored(bytes);
}
}  // namespace

QString LoadFile(const QString& path)
{
    QByteArray bytes;
    int number = 0;
    QString message;
    if (!ReadRegularFile(path, bytes, number, message)) {
        cv::ReportError(QStringLiteral("LoadFile"), number, message, QStringLiteral("filename: ") + path,
                        false);
        return QString();
    }
    return FromTextBytes(std::move(bytes));
}

RecordFileReading ReadRecordFile(const QString& path)
{
    RecordFileReading reading;
    int number = 0;
    QString message;
    if (!ReadRegularFile(path, reading.bytes, number, message)) {
        cv::ReportError(QStringLiteral("LoadFile"), number, message, QStringLiteral("filename: ") + path,
                        false);
        reading.bytes.clear();
        return reading;
    }
    reading.found = true;
    const QString text = FromTextBytes(reading.bytes);
    reading.damaged = IsDamagedRecordText(text);
    reading.record = reading.damaged ? ParseReadablePart(text) : ParseRecord(text);
    return reading;
}

QString DamagedFileMessage(const QString& what, const QString& path, const QString& keptPath)
{
    const QString text = what + QStringLiteral(" was damaged:") + kCrLf + path + kCrLf + kCrLf;
    if (keptPath.isEmpty())
        return text
            + QStringLiteral("It could not be kept aside, so it was left as it is.  What could be read is shown.");
    return text + QStringLiteral("What could be read was kept.  The file as it was is kept beside it as \"")
        + QFileInfo(keptPath).fileName() + QStringLiteral("\".");
}

QString KeepDamagedCopy(const QString& path, const QByteArray& bytes)
{
    const QString target = cv::fs::ResolvePath(path);
    QString kept = target + QStringLiteral(".damaged");
    for (int i = 1; cv::fs::Stat(kept).kind != cv::fs::Kind::Missing; ++i)
        kept = target + QStringLiteral(".damaged.") + QString::number(i);
    const cv::WriteResult r = cv::ReplaceFileContents(kept, bytes);
    if (!r.ok) {
        cv::ReportError(QStringLiteral("KeepDamagedCopy"), r.errorNumber, r.message, kept, true);
        return QString();
    }
    return kept;
}

QString LoadFileBinary(const QString& path)
{
    QByteArray bytes;
    int number = 0;
    QString message;
    if (!ReadRegularFile(path, bytes, number, message)) {
        cv::ReportError(QStringLiteral("LoadFileBinary"), number, message,
                        QStringLiteral("filename: ") + path, false);
        return QString();
    }
    return FromBinaryBytes(std::move(bytes));
}

// --- Parsing -----------------------------------------------------------------

namespace {
// The text a parse holds on to: a field's value or an object's body. It is
// a view into the parsed text until something is added to it.
class PendingText {
public:
    void Clear() { m_view = {}, m_owned = false; }
    void Set(QStringView v) { m_view = v, m_owned = false; }
    void Append(QStringView v)
    {
        if (!m_owned) {
            m_own.clear();
            m_own.append(m_view);
            m_owned = true;
        }
        m_own.append(v);
    }
    QStringView View() const { return m_owned ? QStringView(m_own) : m_view; }
    // Holds its own copy, so that the parsed text may go.
    void Detach()
    {
        if (!m_owned)
            Append(QStringView());
    }
    bool Owned() const { return m_owned; }

private:
    QStringView m_view;
    QString m_own;
    bool m_owned = false;
};

// Reads a record text's top level and hands each field and each object to
// the sink in file order: sink.Field(name, value) and sink.Object(name,
// body, owned). A view into the text lives as long as the text; an owned one
// (joined from several lines) during the call only.
// What a parse carries from one line to the next.
struct ParseState {
    bool valueOpen = false;
    QString objectName;  // its closing marker is objectName + "}~!"
    QString fieldName;
    PendingText pending;
    // How the text ends: a line outside every field and object, and an
    // object never closed with what of its body the text holds.
    bool junk = false;
    bool objectCut = false;
    QString cutObject;
    QString cutBody;
};

// With `more`, `all` is the start of a longer text: the parse stops before
// the first line it cannot finish from what it has (a line without its line
// end, an object without its closing line) and returns where that line
// starts, so that the caller goes on from there with more of the text.
template <class Sink>
qsizetype ParseText(QStringView all, Sink& sink, ParseState& state, bool more)
{
    bool& valueOpen = state.valueOpen;
    QString& objectName = state.objectName;
    QString& fieldName = state.fieldName;
    PendingText& pending = state.pending;

    qsizetype pos = 0;
    const qsizetype n = all.size();
    while (pos <= n) {
        if (more && pos == n)
            return n;
        const qsizetype lineStart = pos;
        const LineScan scan = ScanLine(all, pos);
        if (more && scan.end == n)
            return lineStart;
        const QStringView line = all.mid(pos, scan.end - pos);
        pos = scan.end + 2;

        // Both object markers hold a "!": a line without one neither opens
        // nor closes an object.
        if (scan.bang >= 0) {
            // 1. An object opens. Its body is every line up to the first
            // line that holds its closing marker, taken in one piece.
            const qsizetype o = scan.objectOpen;
            if (o >= 0) {
                pending.Clear();
                objectName = InternName(TrimView(line.mid(o + 3)));
                const qsizetype bodyStart = std::min(pos, n);
                const qsizetype close = Find(all, objectName, bodyStart, kObjectClose);
                if (close < 0) {
                    if (more)
                        return lineStart;
                    // Never closed: nothing after this line counts.
                    state.objectCut = true;
                    state.cutObject = objectName;
                    state.cutBody = all.mid(bodyStart).toString();
                    break;
                }
                qsizetype closeLine = close;
                while (closeLine > bodyStart && !(all[closeLine - 1] == QLatin1Char('\n')
                                                  && closeLine - 2 >= bodyStart
                                                  && all[closeLine - 2] == QLatin1Char('\r')))
                    --closeLine;
                const qsizetype closeEnd = Find(all, kCrLf, closeLine);
                if (closeEnd < 0 && more)
                    return lineStart;
                // The body stays the pending text, as a later closing line
                // still finds it.
                pending.Set(all.mid(bodyStart, closeLine - bodyStart));
                sink.Object(objectName, pending.View(), false);
                pos = (closeEnd < 0 ? n : closeEnd) + 2;
                continue;
            }
            // 2. The last object's closing marker again, with no object
            // open: the pending text is recorded as that object once more.
            if (Find(line, objectName, 0, kObjectClose) >= 0) {
                state.junk = true;
                sink.Object(objectName, pending.View(), pending.Owned());
                continue;
            }
        }
        // 4. A field line.
        const qsizetype a = scan.fieldOpen;
        if (a >= 0) {
            fieldName = InternName(TrimView(line.left(a)));
            // The value ends at the first "}&" after its "&{".
            const qsizetype b = scan.valueClose;
            if (b >= 0) {
                pending.Set(line.mid(a + 2, b - a - 2));
                sink.Field(fieldName, pending.View());
            } else {
                pending.Set(line.mid(a + 2));
                pending.Append(kCrLf);
                valueOpen = true;
            }
            continue;
        }
        const qsizetype c = scan.fieldClose;
        // 5. A continuation line.
        if (c < 0) {
            if (valueOpen) {
                pending.Append(line);
                pending.Append(kCrLf);
            } else if (!TrimView(line).isEmpty()) {
                state.junk = true;
            }
            continue;
        }
        // 6. A closing line.
        if (!valueOpen)
            state.junk = true;
        valueOpen = false;
        pending.Append(line.left(c));
        sink.Field(fieldName, pending.View());
    }
    return n;
}

struct RecordSink {
    ParsedRecord& r;
    void Field(const QString& name, QStringView value)
    {
        r.FieldNames.append(name);
        r.FieldValues.append(value.toString());
    }
    void Object(const QString& name, QStringView body, bool)
    {
        r.ObjectNames.append(name);
        r.ObjectBodies.append(body.toString());
    }
};
}  // namespace

ParsedRecord ParseRecord(const QString& text) { return ParseRecord(QStringView(text)); }

ParsedRecord ParseRecord(QStringView text)
{
    ParsedRecord r;
    // Most texts are one small record; a list grows as it must.
    r.FieldNames.reserve(16);
    r.FieldValues.reserve(16);
    RecordSink sink{r};
    ParseState state;
    ParseText(text, sink, state, false);
    r.FieldCount = r.FieldNames.size();
    r.ObjectCount = r.ObjectNames.size();
    return r;
}

namespace {
struct VisitSink {
    const std::function<void(const QString&, QStringView)>& visit;
    void Field(const QString&, QStringView) {}
    void Object(const QString& name, QStringView body, bool) { visit(name, body); }
};

// Characters widened and parsed at a time from a large plain file: small
// enough to stay in the cache while its objects are read.
constexpr qsizetype kWindow = qsizetype(1) << 18;

void TellEnd(const ParseState& state, ObjectsEnd* end)
{
    if (!end)
        return;
    end->damaged = state.junk || state.objectCut || state.valueOpen;
    end->openObject = state.objectCut ? state.cutObject : QString();
    end->openBody = state.objectCut ? state.cutBody : QString();
}
}  // namespace

void ForEachObject(QStringView text, const std::function<void(const QString& name, QStringView body)>& visit,
                   ObjectsEnd* end)
{
    VisitSink sink{visit};
    ParseState state;
    ParseText(text, sink, state, false);
    TellEnd(state, end);
}

bool ReadFileBytes(const QString& path, QByteArray& bytes)
{
    int number = 0;
    QString message;
    if (!ReadRegularFile(path, bytes, number, message)) {
        cv::ReportError(QStringLiteral("LoadFile"), number, message, QStringLiteral("filename: ") + path,
                        false);
        bytes.clear();
        return false;
    }
    return true;
}

bool ForEachObjectInFile(const QString& path,
                         const std::function<void(const QString& name, QStringView body)>& visit,
                         qsizetype window, ObjectsEnd* end)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    ForEachObjectInBytes(std::move(bytes), visit, window, end);
    return true;
}

void ForEachObjectInBytes(QByteArray bytes, const std::function<void(const QString& name, QStringView body)>& visit,
                          qsizetype window, ObjectsEnd* end)
{
    if (window <= 0)
        window = kWindow;
    const qsizetype n = bytes.size();
    // Only plain ASCII reads a piece at a time the same as whole; anything
    // else is decoded whole, as LoadFile does.
    if (n <= window || bytes.contains('\x1A') || !IsAscii(bytes)) {
        const QString text = FromTextBytes(std::move(bytes));
        ForEachObject(text, visit, end);
        return;
    }
    VisitSink sink{visit};
    ParseState state;
    QString text;
    qsizetype start = 0;
    qsizetype want = window;
    for (;;) {
        const qsizetype len = std::min(want, n - start);
        const bool more = start + len < n;
        text.resize(len);
        WidenAsciiTo(reinterpret_cast<char16_t*>(text.data()), bytes.constData() + start, len);
        const qsizetype used = ParseText(text, sink, state, more);
        if (!more) {
            TellEnd(state, end);
            break;
        }
        // The last text a closing line may record again outlives the window.
        state.pending.Detach();
        if (used == 0) {
            want *= 2;  // one object larger than the window
        } else {
            start += used;
            want = window;
        }
    }
}

namespace {
// How a record text ends, followed line by line as ParseRecord reads it.
struct RecordEnd {
    bool junk = false;        // a line outside every field and object
    bool valueOpen = false;   // cut inside a field
    bool objectOpen = false;  // cut inside an object
    QString objectName;
};

RecordEnd FollowRecord(QStringView all)
{
    RecordEnd end;
    QString closeMarker = kObjectClose;
    qsizetype pos = 0;
    const qsizetype n = all.size();
    while (pos <= n) {
        qsizetype e = Find(all, kCrLf, pos);
        if (e < 0)
            e = n;
        const QStringView line = all.mid(pos, e - pos);
        pos = e + 2;
        if (!end.objectOpen) {
            const qsizetype o = Find(line, kObjectOpen);
            if (o >= 0) {
                end.objectOpen = true;
                end.valueOpen = false;
                end.objectName = TrimView(line.mid(o + 3)).toString();
                closeMarker = end.objectName + kObjectClose;
                continue;
            }
        }
        if (Find(line, closeMarker) >= 0) {
            if (!end.objectOpen)
                end.junk = true;
            end.objectOpen = false;
            continue;
        }
        if (end.objectOpen)
            continue;
        const qsizetype a = Find(line, kFieldOpen);
        if (a >= 0) {
            end.valueOpen = Find(line, kFieldClose, a + 2) < 0;
            continue;
        }
        const bool closes = Find(line, kFieldClose) >= 0;
        if (end.valueOpen) {
            end.valueOpen = !closes;
            continue;
        }
        if (closes || !TrimView(line).isEmpty())
            end.junk = true;
    }
    return end;
}
}  // namespace

bool IsDamagedRecordText(const QString& text)
{
    if (TrimView(text).isEmpty())
        return true;
    const RecordEnd end = FollowRecord(text);
    return end.junk || end.valueOpen || end.objectOpen;
}

ParsedRecord ParseReadablePart(const QString& text)
{
    const RecordEnd end = FollowRecord(text);
    if (!end.valueOpen && !end.objectOpen)
        return ParseRecord(text);
    // Closing what was left open keeps the part that made it to the disk.
    QString closed = text;
    if (closed.endsWith(kCrLf))
        closed.chop(2);
    closed += end.valueOpen ? kFieldClose : kCrLf;
    if (end.objectOpen) {
        if (end.valueOpen)
            closed += kCrLf;
        closed += end.objectName + kObjectClose;
    }
    return ParseRecord(closed);
}

QString GetField(const ParsedRecord& record, const QString& name, const QString& defaultValue)
{
    for (qsizetype i = 0; i < record.FieldNames.size(); ++i) {
        if (record.FieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return record.FieldValues[i];
    }
    return defaultValue;
}

ParsedRecord ReadableCutBody(const QString& body)
{
    ParsedRecord readable = ParseReadablePart(body);
    const ParsedRecord whole = ParseRecord(body);
    readable.ObjectNames = whole.ObjectNames;
    readable.ObjectBodies = whole.ObjectBodies;
    readable.ObjectCount = whole.ObjectCount;
    return readable;
}

ParsedRecord GetSubRecord(const ParsedRecord& record, const QString& name)
{
    const qsizetype i = record.ObjectNames.indexOf(name);
    if (i < 0)
        return ParsedRecord{};
    return ParseRecord(record.ObjectBodies[i]);
}

bool ParseBool(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("YES") || t == QLatin1String("TRUE") || t == QLatin1String("1");
}

QString GetSearchableText(const ParsedRecord& record)
{
    static const char* const kSkipped[] = {"item thumbnail", "filename", "color", "font",
                                           "height",         "width",    "left",  "top"};
    thread_local QHash<QString, bool> skipCache;
    // Few names recur: each is tested against the words once.
    auto skipped = [](const QString& name) {
        auto known = skipCache.constFind(name);
        if (known == skipCache.constEnd()) {
            bool skip = false;
            for (const char* word : kSkipped) {
                if (name.contains(QLatin1String(word), Qt::CaseInsensitive)) {
                    skip = true;
                    break;
                }
            }
            if (skipCache.size() > 4096)
                skipCache.clear();
            known = skipCache.insert(name, skip);
        }
        return *known;
    };
    QString out;
    for (qsizetype i = 0; i < record.FieldNames.size(); ++i) {
        if (!skipped(record.FieldNames[i])) {
            out += record.FieldValues[i];
            out += QLatin1Char(' ');
        }
    }
    // Depth first, fields of a record before its objects, without recursion so
    // that deeply nested text cannot exhaust the stack. Nested objects are
    // read as views into the record's bodies: nothing is copied but the text
    // that is kept. A multi-line value is joined in its own buffer, so it is
    // copied out before the next line is read.
    struct Frame {
        std::vector<QStringView> bodies;
        std::vector<QString> joined;  // bodies that are no views
        size_t next = 0;
    };
    struct TextSink {
        QString& out;
        Frame& frame;
        decltype(skipped)& skip;
        void Field(const QString& name, QStringView value)
        {
            if (!skip(name)) {
                out += value;
                out += QLatin1Char(' ');
            }
        }
        void Object(const QString&, QStringView body, bool owned)
        {
            if (owned) {
                frame.joined.push_back(body.toString());
                body = frame.joined.back();  // moving a QString keeps its characters in place
            }
            frame.bodies.push_back(body);
        }
    };
    std::vector<Frame> frames(1);
    for (const QString& body : record.ObjectBodies)
        frames[0].bodies.push_back(body);
    size_t depth = 1;
    while (depth > 0) {
        Frame& top = frames[depth - 1];
        if (top.next >= top.bodies.size()) {
            top.bodies.clear();
            top.joined.clear();
            top.next = 0;
            --depth;
            continue;
        }
        const QStringView body = top.bodies[top.next++];
        if (frames.size() == depth)
            frames.emplace_back();
        Frame& child = frames[depth];  // the reference to top is stale from here
        TextSink sink{out, child, skipped};
        ParseState state;
        ParseText(body, sink, state, false);
        ++depth;
    }
    return out;
}

QString GetFolderSignature(const QString& folderPath)
{
    if (folderPath.isEmpty())
        return QString();
    // The layer lists regular files only, hidden ones left out, in name order.
    const cv::fs::Listing listing = cv::fs::List(folderPath, QStringLiteral("*"), cv::fs::ListFlag::Files);
    QStringList parts;
    parts.reserve(listing.entries.size());
    for (const cv::fs::Entry& f : listing.entries) {
        parts.append(f.name + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|') +
                     QDateTime::fromMSecsSinceEpoch(f.modifiedMs).toString(Qt::ISODateWithMs));
    }
    return parts.join(QLatin1Char('*'));
}

QString TrimWS(const QString& text) { return TrimView(text).toString(); }

qint32 CountOccurrences(const QString& text, const QString& find)
{
    if (find.isEmpty() || text.size() < find.size())
        return 0;
    qint64 count = 0;
    qsizetype from = 0;
    while ((from = Find(text, find, from)) >= 0) {
        ++count;
        from += find.size();
    }
    return static_cast<qint32>(std::min<qint64>(count, INT32_MAX));
}

}  // namespace mdlFileFormat
