#pragma once

#include "WTextMMF.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstring>

// One GEDCOM line: level, optional cross-reference id, tag and value.
struct GedLine {
    qint64 start = -1; // first character of the line (its level)
    int level = 0; // 0 also when the level is no number
    qint64 tag = -1; // first character of the tag
    qint32 tagLength = 0;
    qint64 value = -1; // first character after the tag's blank, -1 without a value
    qint64 end = -1; // the line's CR or LF, or the end of the map

    bool IsValid() const { return start >= 0; }
};

// A GEDCOM file mapped for reading. Texts are the file's raw bytes; the
// collection converts them.
class WGEDTextMMF : public WTextMMF {
public:
    explicit WGEDTextMMF(const QString& fileName);
    WGEDTextMMF(const QString& fileName, QByteArray bytes);

    // Record kinds of a level-0 line.
    enum Kind {
        IndividualKind = 0,
        FamilyKind = 1,
        ObjectKind = 2,
        NoteKind = 3,
        RepositoryKind = 4,
        SourceKind = 5,
        SubmissionKind = 6,
        OtherKind = 7,
        NoIdKind = 8
    };

    GedLine ParseLine(qint64 lineStart) const;
    QByteArrayView TagOf(const GedLine& line) const;
    // Inline, so that a literal tag's length is known where it is compared.
    bool TagIs(const GedLine& line, const char* tag) const
    {
        const size_t n = std::strlen(tag);
        return line.tag >= 0 && static_cast<size_t>(line.tagLength) == n && std::memcmp(Base() + line.tag, tag, n) == 0;
    }
    bool TagStartsWith(const GedLine& line, const char* prefix) const;

    // The id between "@" characters at the position (blanks skipped), at most
    // 15 characters; a null array when there is none on that line.
    QByteArray XrefAt(qint64 position, bool dropFirstChar) const;
    // The same id in place in the map (null when there is none, empty but
    // not null for "@@"), for the loops that must not copy.
    QByteArrayView XrefViewAt(qint64 position, bool dropFirstChar) const;
    // From the position to the start of the next level-0 line, or to the end
    // of the file for the last record.
    QByteArray RecordText(qint64 position) const;
    // From the position (leading blanks skipped) to the end of the line,
    // trailing blanks removed.
    QByteArray LineValue(qint64 position) const;
    QByteArray ValueOfLine(qint64 lineStart) const;
    int RecordKind(qint64 level0Line) const;
    // The value and its CONC and CONT lines: CONT starts a new text, CONC
    // continues the last one exactly (a blank at the seam is kept).
    QList<QByteArray> ContinuedLines(qint64 valuePosition) const;
    int LevelOf(qint64 lineStart) const { return ParseLine(lineStart).level; }
    // The value of the first PLAC line among the direct children of a line.
    QByteArray PlaceBelow(qint64 lineStart) const;
    // The line after the given one (blanks skipped), or -1.
    qint64 Following(qint64 lineStart) const { return NextLine(lineStart, true); }

    // Calls visit(line) for every line of a record after its level-0 line,
    // up to the next level-0 line; visit answers false to stop.
    template<typename Visit> void ForEachRecordLine(qint64 recordStart, Visit visit) const
    {
        // The record ends at the next "0" that starts a line, as
        // NextLevel0Line finds it, whatever the level parsed from that line.
        const char* b = Base();
        for (qint64 p = Following(recordStart); p >= 0;) {
            if (p > recordStart && b[p] == '0' && (b[p - 1] == '\r' || b[p - 1] == '\n'))
                break;
            const GedLine l = ParseLine(p);
            if (l.level == 0 || !visit(l))
                break;
            p = AfterLineEnd(l.end);
        }
    }

    // Calls visit(line) for every line below a line (deeper than it), in
    // file order; visit answers false to stop.
    template<typename Visit> void ForEachLineBelow(qint64 lineStart, Visit visit) const
    {
        const GedLine parent = ParseLine(lineStart);
        if (!parent.IsValid())
            return;
        for (qint64 p = Following(parent.start); p >= 0;) {
            const GedLine l = ParseLine(p);
            if (l.level <= parent.level || !visit(l))
                break;
            p = AfterLineEnd(l.end);
        }
    }

private:
    // Following() for a line whose end is already known: past the break,
    // blanks and empty lines; -1 at the end of the map.
    qint64 AfterLineEnd(qint64 end) const
    {
        const qint64 size = Size();
        const char* b = Base();
        qint64 i = end;
        while (i < size && (b[i] == '\r' || b[i] == '\n' || b[i] == ' ' || b[i] == '\t'))
            ++i;
        return i < size ? i : -1;
    }
};
