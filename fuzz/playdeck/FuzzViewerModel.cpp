// The viewer's readers of a published project: the folder list, a folder's
// item list and the quick-load pack, read into the folder grid, which is then
// walked, opened and searched. The input holds the three files one after the
// other, separated by "~#~".
#include "FileSystem.h"
#include "FolderGrid.h"
#include "PlayerSearch.h"
#include "ProjectLoader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> files;
    qsizetype from = 0;
    for (int i = 0; i < 2; ++i) {
        const qsizetype at = bytes.indexOf("~#~", from);
        if (at < 0)
            break;
        files.append(bytes.mid(from, at - from));
        from = at + 3;
    }
    files.append(bytes.mid(from));
    while (files.size() < 3)
        files.append(QByteArray());

    static QTemporaryDir project;
    const QString root = project.path() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("Files/FILES00000001"));
    Write(root + QStringLiteral("Files/folders.knvl"), files[0]);
    Write(root + QStringLiteral("Files/FILES00000001/Items.knvl"), files[1]);
    Write(root + QStringLiteral("Files/masteritems.cvx"), files[2]);
    cv::fs::ForgetListings();

    for (const QString& open : {QStringLiteral("(root)"), QStringLiteral("FILES00000001")}) {
        FolderGrid grid;
        ProjectLoader loader(grid, root, QString());
        loader.Load(open);
        for (int row = 1; row <= grid.RowCount(); ++row) {
            grid.PressRow(row, 1);
            grid.DoubleClickRow(row);
        }
        grid.FixAllVisibleStuff();
        const QList<PlayerSearch::Match> found = PlayerSearch::DoSearch(
            grid, PlayerSearch::SetCriteria(QStringLiteral("a \"b c\"")), QStringLiteral("Any Type"));
        for (const PlayerSearch::Match& m : found)
            PlayerSearch::MakeItemVisible(grid, m.row);
        (void)ProjectLoader::FindIndexInGrid(grid, QString::fromUtf8(files[1]));
    }
    return 0;
}
