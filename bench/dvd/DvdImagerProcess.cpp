// The Video DVD step in a process of its own, as bench_dvd_authoring times
// it beside spumux and dvdauthor: the job file read, the menu's button
// highlight drawn and the disc's file set written by the imager.
//   dvd_imager_process <job file> <menu movie> <output folder>
#include "DvdImager.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The button outline is drawn on a picture; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <job file> <menu movie> <output folder>\n", argv[0]);
        return 2;
    }
    cv::dvd::DvdImager imager;
    imager.NewJob();
    imager.Prepare();
    bool ok = imager.LoadJob(QString::fromLocal8Bit(argv[1]));
    imager.SetOutputFolder(QString::fromLocal8Bit(argv[3]));
    imager.SetMenuMovie(QString::fromLocal8Bit(argv[2]));
    ok = ok && imager.Build();
    const QString error = imager.LastError();
    imager.FinishBuild();
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
