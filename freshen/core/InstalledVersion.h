#pragma once

#include <QString>

// The installed program's version, read from the record that the main
// program writes at every start ("currentpgm.knvl").
namespace freshen {

struct InstalledVersion {
    qint16 version1 = 1;
    qint16 version2 = 1;
    qint16 version3 = 1;
    QString program = QStringLiteral("Kinvale");
    QString type = QStringLiteral("Regular");
    QString unique = QStringLiteral("0");
};

// Numeric text to a 16-bit whole number: blanks around it allowed, halves
// to the even number; false for text that is no number or out of range.
bool ToInt16(const QString& text, qint16* out);

// Reads the fields in order; a missing file gives the defaults, and the
// first field that is no number ends the reading, the rest keeping their
// defaults.
InstalledVersion ReadInstalledVersion(const QString& recordPath);

} // namespace freshen
