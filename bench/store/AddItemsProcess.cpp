// Adding pictures to a project's folder in a process of its own, as
// bench_store times it beside cp and ImageMagick: the project's folder list
// and the folder's items are loaded as the organizer loads them, then the
// files are added in one AddItems (the copies, both thumbnails of each and
// the item list). Prints the folder's item count.
//   add_items_process <projects folder> <folder key> <file>...
#include "FakeStoreHost.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "SettingsStore.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: %s <projects folder> <folder key> <file>...\n", argv[0]);
        return 2;
    }
    cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    ProjectState.ProjectsFolder = args[1];
    ProjectState.ProjectNumber = 1;
    Preferences.ProjectCapacityMB = 4700;
    FakeStoreHost host;
    ProjectStore store(host);
    store.FolderPath = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    store.CurrentFolderPath = args[2]; // the tree only, not the items
    store.LoadFolders();
    store.tvFolders.Select(store.tvFolders.Find(args[2]));
    store.CurrentFolderPath = args[2];
    store.LoadItems();
    store.AddItems(args.mid(3));
    std::printf("%d items\n", store.lstFiles.RowCount());
    return 0;
}
