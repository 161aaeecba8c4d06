#pragma once

#include <QString>

#include <array>

// One reader program for one file extension.
struct ReaderTableRow {
    QString Extension; // upper case, trimmed, normally without the dot
    QString FileName; // a bare name inside ReadersFolder
    QString ShortDescription;
};

namespace mdlPlaydeck2 {

constexpr int kReaderRows = 50;
// Rows 1 to 50 (element 0 is never used), filled from 1 without gaps; the
// first row with an empty Extension ends the table.
extern std::array<ReaderTableRow, kReaderRows + 1> ReaderTable;
// The folder of the reader list that was read, ending with "/"; "" for none.
extern QString ReadersFolder;

void ClearReaders();
// Reads the "Reader" records of the list (name with case; "use" exactly
// "1", default "1"; a program file present in the list's folder, named by a
// bare name; one row per non-empty comma piece of "extensions"). Stops when
// a 51st row would be filled.
void LoadReaderList(const QString& path);
// The program file of a row's name in ReadersFolder (as it stands on disk;
// a name ending in ".exe" also finds the program without it); "" when it is
// not there or the name is not a bare name.
QString ReaderProgramPath(const QString& fileName);
// The first row (1 to 50) of the trimmed, upper-cased extension; -1 for
// none or an empty text.
qint16 FindReaderIndex(const QString& extension);
// The row's program is the genealogy viewer that travels with the project
// ("StirpexLite" in any case, ".exe" or not).
bool IsGenealogyViewer(const ReaderTableRow& row);
// The same test on a program's bare file name.
bool IsGenealogyViewerFile(const QString& fileName);

} // namespace mdlPlaydeck2
