#pragma once

#include "WMMFReadOnly.h"

// A text file mapped for reading, walked line by line. Positions are
// offsets into the map; -1 means none. Lines end in CR, LF or both.
class WTextMMF : public WMMFReadOnly {
public:
    explicit WTextMMF(const QString& fileName);
    WTextMMF(const QString& fileName, QByteArray bytes);

    qint64 FirstChar() const { return Size() > 0 ? 0 : -1; }
    // The byte at a position, or 0 outside the map.
    char At(qint64 position) const { return position >= 0 && position < Size() ? Base()[position] : '\0'; }
    // The start of the next line; with skipBlanks also past blanks, tabs and
    // empty lines (so indented lines are read). -1 at the end of the map.
    qint64 NextLine(qint64 position, bool skipBlanks) const;
    // The next "0" directly after a CR or LF (level-0 lines are never
    // indented), or -1.
    qint64 NextLevel0Line(qint64 position) const;
    // Where the line holding the position ends (its CR or LF, or the end of
    // the map).
    qint64 LineEnd(qint64 position) const;
    // The file's first line break is a bare LF.
    bool UsesLf();

private:
    bool m_lfChecked = false;
    bool m_usesLf = false;
};
