/*
 * Interprets GEDCOM lines directly in the bytes of the base text. ParseLine turns the start of a
 * line into a GedLine of absolute positions, and the other methods read tag, value or id from
 * those. Methods returning a view point into the text itself, so a view must not outlive it, while
 * those returning a QByteArray copy. Longer texts are put together by ContinuedLines, which walks
 * the CONC and CONT lines after a value.
 */
#include "WGEDTextMMF.h"

#include "WXREFIndex.h"

#include <cstring>

namespace {
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}
} // namespace

WGEDTextMMF::WGEDTextMMF(const QString& fileName) : WTextMMF(fileName) { }

WGEDTextMMF::WGEDTextMMF(const QString& fileName, QByteArray bytes) : WTextMMF(fileName, std::move(bytes)) { }

// In "1 NAME John" at position 0 the level is 1, the tag starts at 2 with length 4, and the value
// starts at 7. In "0 @I1@ INDI" the id is stepped over, the tag starts at 7, and there is no
// value. A start outside the text gives a default GedLine, which callers test for.
GedLine WGEDTextMMF::ParseLine(qint64 lineStart) const
{
    GedLine line;
    const qint64 size = Size();
    if (lineStart < 0 || lineStart >= size)
        return line;
    const char* b = Base();
    qint64 i = lineStart;
    while (i < size && IsBlank(b[i]))
        ++i;
    line.start = i;
    line.end = LineEnd(i);
    const qint64 end = line.end;

    // Level: the characters up to the first blank, when they are a number.
    qint64 levelEnd = i;
    while (levelEnd < end && !IsBlank(b[levelEnd]))
        ++levelEnd;
    int level = 0;
    // At most six digits are taken, so the sum cannot overflow an int. A longer number or a word
    // counts as level 0.
    bool number = levelEnd > i && levelEnd - i <= 6;
    for (qint64 k = i; number && k < levelEnd; ++k) {
        if (b[k] < '0' || b[k] > '9')
            number = false;
        else
            level = level * 10 + (b[k] - '0');
    }
    line.level = number ? level : 0;

    i = levelEnd;
    while (i < end && IsBlank(b[i]))
        ++i;
    // An id in front of the tag (level-0 records).
    if (i < end && b[i] == '@') {
        qint64 k = i + 1;
        while (k < end && b[k] != '@')
            ++k;
        // Without a closing sign on the same line nothing is skipped, and the text from the @ on
        // is read as the tag.
        if (k < end) {
            i = k + 1;
            while (i < end && IsBlank(b[i]))
                ++i;
        }
    }
    qint64 tagEnd = i;
    while (tagEnd < end && !IsBlank(b[tagEnd]))
        ++tagEnd;
    if (tagEnd > i) {
        line.tag = i;
        line.tagLength = static_cast<qint32>(std::min<qint64>(tagEnd - i, 0x7FFFFFFF));
    }
    // Only one blank is stepped over; further ones belong to the value, which matters for CONC.
    // After "CONT " with nothing behind it, value is set but equals the line's end, so a set value
    // can still be empty.
    if (tagEnd < end)
        line.value = tagEnd + 1;
    return line;
}

QByteArrayView WGEDTextMMF::TagOf(const GedLine& line) const
{
    if (line.tag < 0)
        return {};
    return QByteArrayView(Base() + line.tag, line.tagLength);
}

bool WGEDTextMMF::TagStartsWith(const GedLine& line, const char* prefix) const
{
    const qsizetype n = static_cast<qsizetype>(std::strlen(prefix));
    return line.tag >= 0 && line.tagLength >= n && std::memcmp(Base() + line.tag, prefix, static_cast<size_t>(n)) == 0;
}

// A null view means no id, while "@@" gives an empty view that is not null. With dropFirstChar
// "@I12@" gives "12" instead of "I12".
QByteArrayView WGEDTextMMF::XrefViewAt(qint64 position, bool dropFirstChar) const
{
    const qint64 size = Size();
    if (position < 0 || position >= size)
        return {};
    const char* b = Base();
    qint64 i = position;
    while (i < size && IsBlank(b[i]))
        ++i;
    if (i >= size || b[i] != '@')
        return {};
    const qint64 from = i + 1;
    qint64 k = from;
    // A line break ends the search, so a lone @ cannot pair with one on a later line.
    while (k < size && b[k] != '@' && !IsBreak(b[k]))
        ++k;
    if (k >= size || b[k] != '@')
        return {};
    qint64 start = from;
    if (dropFirstChar && start < k)
        ++start;
    // Cut to the length limit of the id index.
    const qint64 length = std::min<qint64>(k - start, WXREFIndex::MaxIdLength);
    return QByteArrayView(b + start, static_cast<qsizetype>(length));
}

QByteArray WGEDTextMMF::XrefAt(qint64 position, bool dropFirstChar) const
{
    const QByteArrayView view = XrefViewAt(position, dropFirstChar);
    if (view.isNull())
        return {};
    QByteArray id = view.toByteArray();
    // Keeps an empty id apart from a missing one, which callers can tell by isNull.
    if (id.isNull())
        id = QByteArray("");
    return id;
}

QByteArray WGEDTextMMF::RecordText(qint64 position) const
{
    if (position < 0 || position >= Size())
        return {};
    qint64 next = NextLevel0Line(position);
    // The last record has no level-0 line after it and runs to the end of the text.
    if (next < 0)
        next = Size();
    return QByteArray(Base() + position, static_cast<qsizetype>(next - position));
}

QByteArray WGEDTextMMF::LineValue(qint64 position) const
{
    if (position < 0 || position >= Size())
        return {};
    const char* b = Base();
    qint64 i = position;
    const qint64 end = LineEnd(position);
    while (i < end && b[i] == ' ')
        ++i;
    qint64 e = end;
    // Blanks and carriage returns go from the end, but tabs stay.
    while (e > i && (b[e - 1] == ' ' || b[e - 1] == '\r'))
        --e;
    return QByteArray(b + i, static_cast<qsizetype>(e - i));
}

QByteArray WGEDTextMMF::ValueOfLine(qint64 lineStart) const
{
    const GedLine line = ParseLine(lineStart);
    return line.value >= 0 ? LineValue(line.value) : QByteArray();
}

int WGEDTextMMF::RecordKind(qint64 level0Line) const
{
    // One past the line start steps over the level digit, so the search meets the id. Records
    // without one, such as HEAD, are sorted out before their tag is looked at.
    if (XrefViewAt(level0Line + 1, false).isNull())
        return NoIdKind;
    const GedLine line = ParseLine(level0Line);
    if (TagIs(line, "INDI"))
        return IndividualKind;
    // Any tag beginning with F is taken as a family, not FAM alone.
    if (TagStartsWith(line, "F"))
        return FamilyKind;
    if (TagIs(line, "OBJE"))
        return ObjectKind;
    if (TagIs(line, "NOTE"))
        return NoteKind;
    if (TagIs(line, "REPO"))
        return RepositoryKind;
    if (TagIs(line, "SOUR"))
        return SourceKind;
    if (TagIs(line, "SUBN"))
        return SubmissionKind;
    return OtherKind;
}

// "1 NOTE Born in " with "2 CONC London" and "2 CONT Moved" gives "Born in London" and "Moved".
// CONC adds to the current text without a blank between, and CONT closes it and starts another.
// The first line with another tag ends the walk; levels are not compared.
QList<QByteArray> WGEDTextMMF::ContinuedLines(qint64 valuePosition) const
{
    QList<QByteArray> texts;
    auto trimEnd = [](QByteArray& t) {
        qsizetype e = t.size();
        while (e > 0 && (t[e - 1] == ' ' || t[e - 1] == '\r'))
            --e;
        t.truncate(e);
    };
    auto rawValue = [this](const GedLine& l) {
        // Everything after the tag's blank, the way a split value was cut.
        if (l.value < 0)
            return QByteArray();
        qint64 e = l.end;
        while (e > l.value && Base()[e - 1] == '\r')
            --e;
        return QByteArray(Base() + l.value, static_cast<qsizetype>(e - l.value));
    };
    // The end of the text itself is a valid position, since an empty value on the last line lies
    // there; it gives one empty text. Positions outside give an empty list.
    if (valuePosition < 0 || valuePosition > Size())
        return texts;
    QByteArray current;
    if (valuePosition < Size()) {
        const qint64 end = LineEnd(valuePosition);
        qint64 i = valuePosition;
        while (i < end && Base()[i] == ' ')
            ++i;
        // The trailing blanks are kept for now, because a CONC may follow and need them between
        // two words. They are trimmed once the text is complete.
        current = QByteArray(Base() + i, static_cast<qsizetype>(end - i));
    }
    qint64 next = NextLine(valuePosition, true);
    while (next >= 0) {
        const GedLine l = ParseLine(next);
        if (TagIs(l, "CONC")) {
            current += rawValue(l);
        } else if (TagIs(l, "CONT")) {
            trimEnd(current);
            texts.append(current);
            // Leading blanks go; the end stays as it is for a CONC to follow.
            const QByteArray raw = rawValue(l);
            qsizetype lead = 0;
            while (lead < raw.size() && raw[lead] == ' ')
                ++lead;
            current = raw.mid(lead);
        } else {
            break;
        }
        next = NextLine(next, true);
    }
    trimEnd(current);
    texts.append(current);
    return texts;
}

QByteArray WGEDTextMMF::PlaceBelow(qint64 lineStart) const
{
    const GedLine parent = ParseLine(lineStart);
    if (!parent.IsValid())
        return {};
    for (qint64 p = Following(parent.start); p >= 0; p = Following(p)) {
        const GedLine l = ParseLine(p);
        // A line at the parent's level or above ends its block, so a PLAC of the next event is not
        // picked up.
        if (l.level <= parent.level)
            break;
        // For a "1 MARR" only a "2 PLAC" counts. The first one decides, even when its value is
        // empty.
        if (l.level == parent.level + 1 && TagIs(l, "PLAC"))
            return l.value >= 0 ? LineValue(l.value) : QByteArray();
    }
    return {};
}
