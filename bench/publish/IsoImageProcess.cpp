// The ISO step in a process of its own, as bench_iso_step times it beside
// xorriso: the project and the player's folder are collected as the publish
// wizard collects them, made into the auto-run disc project and written as
// an ISO image. Prints the number of files.
//   iso_image_process <project folder> <local data folder> <image>
#include "AutoRunCollection.h"
#include "AutorunDiscProject.h"
#include "DiscImageMaker.h"
#include "SimulatedDiscBurner.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <project folder> <local data folder> <image>\n", argv[0]);
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);
    const QString local = QString::fromLocal8Bit(argv[2]);
    AutoRunCollection collection;
    collection.Load({project, local}, false);
    cv::SimulatedDiscBurner burner;
    burner.ResetProject();
    burner.SetProjectType(cv::ProjectData);
    AutorunProjectInput in;
    in.folders = collection.CDROMFolders;
    in.files = collection.CDROMFiles;
    in.sizes = collection.CDROMSizes;
    in.projectFolder = project;
    in.localDataFolder = local;
    in.readersFolder = local + QStringLiteral("Readers/");
    in.logFolder = local;
    in.now = QDateTime::currentDateTimeUtc();
    if (!CreateAutorunProject(burner, in).ok) {
        std::fprintf(stderr, "the disc project could not be built\n");
        return 1;
    }
    cv::ImageJob job;
    job.volumeLabel = QStringLiteral("CORVANTA");
    job.time = in.now;
    const QString error = cv::WriteIsoImage(burner.Project(), job, QString::fromLocal8Bit(argv[3]));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld files\n", static_cast<long long>(collection.Count()));
    return 0;
}
