#pragma once

#include "../FuzzHome.h"

#include "ErrorReport.h"
#include "Module3.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"
#include "mdlSettings.h"

#include <QDirIterator>

#include <cstdio>
#include <cstdlib>

// The main program's state for the project targets: a private projects
// folder, settings in memory, errors logged nowhere. Each input starts with
// no project current and an empty projects folder.
namespace projectfuzz {

inline QString Folder(qint32 n)
{
    return mdlRaredo::GetFolder(mdlRaredo::ProjectFolderKind, n);
}

inline void Reset()
{
    static const bool once = [] {
        fuzzhome::Home();
        cv::SetErrorReporter([](const cv::ErrorReport&) {});
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        ProjectState.ProjectsFolder = fuzzhome::Home() + QStringLiteral("/projects/");
        Preferences.ProjectCapacityMB = 650;
        QDir().mkpath(Module3::GetDataFolder(1));
        QDir().mkpath(Module3::GetDataFolder(2));
        mdlSettings::SaveStringSetting(QStringLiteral("MachineID"), QStringLiteral("4711"));
        return true;
    }();
    (void)once;
    // The lock of the last input's project goes before its folder does.
    if (ProjectState.ProjectNumber > 0)
        mdlRaredo::WriteProjectLock(true);
    ProjectState.ProjectNumber = -1;
    QDir(ProjectState.ProjectsFolder).removeRecursively();
    QDir().mkpath(ProjectState.ProjectsFolder);
}

// Every record file the program wrote below the folder reads as one that a
// writer of the system leaves behind (the conversion's marker is a line of
// text, no record).
inline void CheckWrittenRecords(const QString& folder, const QStringList& untouched)
{
    QDirIterator it(folder, {QStringLiteral("*.knvl")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (untouched.contains(path) || it.fileName() == QLatin1String("newFormat.knvl"))
            continue;
        const QString text = mdlFileFormat::LoadFile(path);
        if (!text.trimmed().isEmpty() && mdlFileFormat::IsDamagedRecordText(text)) {
            std::fprintf(stderr, "written damaged: %s\n", qPrintable(path));
            std::abort();
        }
    }
}

} // namespace projectfuzz
