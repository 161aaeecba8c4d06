// A project folder's lists from outside (a disc, a copied project): the
// folder list "Files/Folders.knvl" and a folder's "Items.knvl", loaded by the
// store as the organizer loads them, reconciled with the folders and files
// on disk and written back when they differ. Bytes before the first form
// feed are the folder list, the rest the item list.
#include "../FuzzHome.h"

#include "ErrorReport.h"
#include "FakePrompt.h"
#include "FakeStoreHost.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <cstdlib>

namespace {

const QStringList kFolders {QStringLiteral("FILES00000001"), QStringLiteral("FILES00000002")};

QString FilesFolder()
{
    static const QString files = [] {
        cv::SetErrorReporter([](const cv::ErrorReport&) {});
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        ProjectState.ProjectsFolder = fuzzhome::Home() + QStringLiteral("/projects/");
        ProjectState.ProjectNumber = 1;
        Preferences.ProjectCapacityMB = 650;
        return mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    }();
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString files = FilesFolder();
    QDir(files).removeRecursively();
    const QList<QByteArray> parts = fuzzhome::Parts(data, size, 2);
    if (!fuzzhome::Write(files + QStringLiteral("Folders.knvl"), parts[0]))
        return 0;
    // Both folders hold the item list, so whichever the folder list shows
    // first is read; a file the list does not name is found on disk.
    for (const QString& key : kFolders) {
        if (!fuzzhome::Write(files + key + QStringLiteral("/Items.knvl"), parts[1])
            || !fuzzhome::Write(files + key + QStringLiteral("/notes.txt"), "notes", 5))
            return 0;
    }
    cv::FakePrompt prompt;
    FakeStoreHost host;
    ProjectStore store(host);
    store.FolderPath = files;
    store.ProgramFolderPath = fuzzhome::Home() + QStringLiteral("/programs/");
    store.LoadFolders();
    if (mdlFileFormat::RecordDepth != 0)
        std::abort();
    for (const QString& key : kFolders) {
        if (FolderNode* node = store.tvFolders.Find(key))
            store.tvFolders_NodeClick(node);
    }
    return 0;
}
