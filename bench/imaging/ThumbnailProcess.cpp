// Making the two thumbnails of picture items in a process of its own, as
// bench_imaging times it beside vipsthumbnail and ImageMagick.
//   thumbnail_process <picture> ...
#include "mdlRaredoThumbnails.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int made = 0;
    for (int i = 1; i < argc; ++i) {
        const QString item = QString::fromLocal8Bit(argv[i]);
        mdlRaredo::CreateThumbnail(nullptr, item, QString(), false, -50, -50);
        made += QFileInfo::exists(mdlRaredo::SmallThumbnailPath(item)) ? 1 : 0;
    }
    std::printf("%d thumbnails\n", made);
    return made == argc - 1 ? 0 : 1;
}
