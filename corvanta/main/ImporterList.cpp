/*
 * Finds the importer programs that share a name prefix in the program folder, offers them as list
 * rows and acts on the row picked. The row text alone links the two halves: Choose trims it and
 * puts the prefix back to get the file name. The project folder goes into a hand-off file before
 * the importer is started detached.
 */
#include "ImporterList.h"

#include "FileSystem.h"
#include "ProcessLauncher.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFileInfo>

namespace ImporterList {

namespace {
const QString kPrefix = QStringLiteral("Pull ");
}

QStringList SourceNames(const QString& programFolder)
{
    QStringList names;
    const cv::fs::Listing listing = cv::fs::List(programFolder, kPrefix + QLatin1Char('*'), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind != cv::fs::Kind::File || !e.name.startsWith(kPrefix, Qt::CaseInsensitive))
            continue;
        // "Pull Abc" gives "Abc"; a file named by the bare prefix gives an empty source and is
        // skipped below.
        const QString source = e.name.mid(kPrefix.size());
        // Programs only: the importers' records and logs share the prefix.
        if (source.trimmed().isEmpty() || !QFileInfo(QDir(listing.folder).filePath(e.name)).isExecutable())
            continue;
        names << source;
    }
    return names;
}

QStringList Rows(const QString& programFolder)
{
    QStringList rows;
    // The two-space indent is display only; Choose trims it off again.
    for (const QString& source : SourceNames(programFolder))
        rows << QStringLiteral("  ") + source;
    rows << QStringLiteral("  CV Import File");
    return rows;
}

QString HandOffName(const QString& source) { return kPrefix + source + QStringLiteral(".knvl"); }

Outcome Choose(const QString& rowText, const Places& places, const std::function<bool()>& isNewFamilyTreeFile,
               const std::function<void()>& showPluginInstructions)
{
    const QString source = rowText.trimmed();
    if (source.isEmpty())
        return Outcome::Nothing;
    const QString upper = source.toUpper();
    // Without the callback, or when it returns false, this source goes on to start like other
    // importers.
    if (upper == QLatin1String("RAREDO TREE MAKER") && isNewFamilyTreeFile && isNewFamilyTreeFile()) {
        if (showPluginInstructions)
            showPluginInstructions();
        return Outcome::Instructions;
    }
    // Tested before the program lookup, because this fixed row needs no matching file.
    if (upper == QLatin1String("CV IMPORT FILE"))
        return Outcome::GenericImport;
    // Only an importer program of the program folder is started: the row
    // names a file there, never another path.
    const QString program = QDir(places.programFolder).filePath(kPrefix + source);
    if (!cv::fs::IsBareName(kPrefix + source) || !QFileInfo(program).isExecutable() || !QFileInfo(program).isFile())
        return Outcome::Nothing;
    // Written before the start so the file is in place when the importer runs; source "Abc" gives
    // "Pull Abc.knvl".
    mdlFileFormat::SaveFile(QDir(places.dataFolder).filePath(HandOffName(source)),
                            mdlFileFormat::FieldLine(QStringLiteral("ProjectFolder"), places.projectFolder,
                                                     mdlFileFormat::LineMode::OneLine));
    cv::ProcessRequest request;
    request.program = program;
    cv::CurrentProcessLauncher().StartDetached(request);
    return Outcome::ImporterStarted;
}

} // namespace ImporterList
