// Saving a project to a folder in a process of its own, as bench_publish
// times it beside cp and sync: the project and the player's folder are
// collected as the publish wizard collects them and copied (every file on
// the disk before the copy is reported sent). Prints the files copied.
//   save_folder_process <project folder> <local data folder> <destination>
#include "AutoRunCollection.h"
#include "ProjectSender.h"
#include "PublishFigures.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <project folder> <local data folder> <destination>\n", argv[0]);
        return 2;
    }
    AutoRunCollection collection;
    ProjectSender::Options options;
    options.projectFolder = QString::fromLocal8Bit(argv[1]);
    options.localDataFolder = QString::fromLocal8Bit(argv[2]);
    options.destination = QString::fromLocal8Bit(argv[3]);
    collection.Load({options.projectFolder, options.localDataFolder}, false);
    options.requiredMegabytes = PublishFigures::WholeMegabytes(collection.SpaceNeeded);
    const ProjectSender::Result result = ProjectSender::Send(collection, options, {});
    if (result.outcome != ProjectSender::Outcome::Sent) {
        std::fprintf(stderr, "not sent: %s\n", qPrintable(result.message));
        return 1;
    }
    std::printf("%lld files\n", static_cast<long long>(result.filesCopied));
    return 0;
}
