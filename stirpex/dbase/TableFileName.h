#pragma once

#include <QChar>
#include <QString>

namespace dbase {

// The 8-character stem of a project table: eight underscores, the first (up
// to) 7 characters of the prefix written over their start, the table letter
// as the 8th.
QString TableStem(const QString& prefix, QChar letter);
// folder + "/" (unless the folder already ends with one) + stem + extension
// (".dbf", ".fpt"), resolved against the disc: tables copied from another
// system may carry their names in another case.
QString TableFileName(const QString& folder, QChar letter, const QString& prefix, const QString& extension);
// The path itself when it exists; else the one file of its folder whose name
// matches it without regard to case; else the path unchanged.
QString ExistingFileIgnoringCase(const QString& path);

} // namespace dbase
