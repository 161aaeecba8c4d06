// The viewer's unpacking of a folder's thumbnail pack: the input is the pack
// file; whatever it holds, only bare names are written, into the private
// unpack folder, and the strip's list of thumbnails is read from it.
#include "FolderGrid.h"
#include "ThumbnailStrip.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/FILES00000001/");
    QDir().mkpath(folder + QStringLiteral("THUMBS"));
    {
        QFile f(folder + QStringLiteral("THUMBS/masterthumbs.cvx"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const bool used = ThumbnailStrip::UsePackFor(folder, QString());
    FolderGrid grid;
    ThumbnailStrip::ThumbsForFolder(grid, QStringLiteral("FILES00000001"), folder, used);
    // Nothing may land outside the unpack folder.
    const QStringList beside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (beside.size() != 1)
        __builtin_trap();
    return 0;
}
