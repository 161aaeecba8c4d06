/*
 * Builds the chooser's rows by looking at each fitting subfolder and then at the folder itself.
 * Both go through Candidate, which converts old information, reads title and size, and fills the
 * row only when both are usable.
 */
#include "ProjectChooserList.h"

#include "FileSystem.h"
#include "ProjectInfoConversion.h"
#include "ProjectList.h"
#include "mdlFileFormat.h"

namespace mdlProjects {

namespace {
bool Candidate(const QString& projectFolder, ChooserRow& row)
{
    // Must run before the record is looked for, since the conversion can supply it.
    ConvertOldInfoFileIfAlone(projectFolder);
    QString title;
    if (cv::fs::IsFile(projectFolder + kRecordFile))
        title = mdlFileFormat::GetField(
            mdlFileFormat::ReadRecordFile(projectFolder + kRecordFile).record, QStringLiteral("title"), QString());
    const double size = TryToGetSize(projectFolder + QStringLiteral("size.dat"));
    // Written as a negation so that a size that is not a number is refused too.
    if (title.isEmpty() || !(size > 0))
        return false;
    row = ChooserRow {title, projectFolder};
    return true;
}
} // namespace

QList<ChooserRow> ListImportCandidates(const QString& folder)
{
    QList<ChooserRow> rows;
    if (folder.isEmpty())
        return rows;
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    const cv::fs::Listing names = cv::fs::List(f, QStringLiteral("KVP*.*"));
    for (const cv::fs::Entry& entry : names.entries) {
        // The pattern also lets longer and shorter names through; eight means "KVP" and five more
        // characters.
        if (entry.name.size() != 8)
            continue;
        ChooserRow row;
        if (Candidate(names.folder + QLatin1Char('/') + entry.name + QLatin1Char('/'), row))
            rows.append(row);
    }
    if (cv::fs::IsFile(f + kRecordFile) || cv::fs::IsFile(f + kOldInfoFile)) {
        ChooserRow row;
        if (Candidate(f, row))
            rows.append(row);
    }
    return rows;
}

} // namespace mdlProjects
