/*
 * Checks a thumbnail list widget against real picture files written to a temporary folder. A test
 * writes pictures, loads them through AddFromFile, where 0 means success, and then reads the items
 * back by index. The tests cover files that cannot be loaded, a file overwritten after loading,
 * and how selection and mouse signals reach the list's own signals.
 */
#include "ThumbnailList.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WritePicture(const QTemporaryDir& dir, const QString& name, int w, int h, QColor colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    picture.save(path);
    return path;
}

TEST(ThumbnailList, AddsReadablePicturesAndSkipsTheRest)
{
    QTemporaryDir dir;
    const QString good = WritePicture(dir, "a.png", 40, 30, Qt::red);
    QFile junk(dir.filePath("notes.txt"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing flushes the bytes, so the list meets a file that exists but holds no picture, unlike
    // missing.png.
    junk.close();

    cv::ThumbnailList list;
    struct Case {
        QString file;
        bool added;
    };
    // The good file comes twice because a repeated path must give a second item; expected ends at
    // 2.
    const Case cases[] = {{good, true}, {dir.filePath("missing.png"), false}, {junk.fileName(), false},
        {QString(), false}, {good, true}};
    int expected = 0;
    for (const Case& c : cases) {
        const int result = list.AddFromFile(c.file, 32, 0, 1);
        EXPECT_EQ(result == 0, c.added) << c.file.toStdString();
        if (c.added) {
            ++expected;
            // Count() already includes the new item, so the first is labelled "item 1" at index 0.
            list.Item(list.Count() - 1).SetText(QStringLiteral("item %1").arg(list.Count()));
            list.Item(list.Count() - 1).SetTag(c.file);
        }
        EXPECT_EQ(list.Count(), expected);
    }
    EXPECT_EQ(list.Item(1).Text(), "item 2");
    EXPECT_EQ(list.Item(1).Tag(), good);
    // An index past the end gives a null item.
    EXPECT_TRUE(list.Item(5).IsNull());
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ThumbnailList, ThePictureIsInBeforeTheFileChanges)
{
    QTemporaryDir dir;
    const QString path = WritePicture(dir, "t.png", 20, 20, Qt::blue);
    cv::ThumbnailList list;
    ASSERT_EQ(list.AddFromFile(path), 0);
    // Overwritten by something unreadable right away: the item stays as read.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("x");
    f.close();
    ASSERT_EQ(list.Count(), 1);
    // The centre pixel is sampled because the icon's pixmap may be smaller than the cell asked
    // for.
    const QImage shown = list.item(0)->icon().pixmap(cv::ThumbnailList::kCellWidth, cv::ThumbnailList::kCellHeight).toImage();
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::blue));
}

TEST(ThumbnailList, SelectionAndItsSignals)
{
    QTemporaryDir dir;
    cv::ThumbnailList list;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(list.AddFromFile(WritePicture(dir, QStringLiteral("p%1.png").arg(i), 10 + i, 10, Qt::green)), 0);
        list.Item(i).SetTag(QString::number(i));
    }
    int changes = 0;
    QObject::connect(&list, &cv::ThumbnailList::SelectionChange, [&](int) { ++changes; });
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_TRUE(list.SelectedItemAt(0).IsNull());
    list.SelectItem(2);
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_TRUE(list.Item(2).Selected());
    EXPECT_FALSE(list.Item(0).Selected());
    EXPECT_EQ(list.SelectedItemAt(0).Tag(), "2");
    // At least one signal is required, not an exact number per selection.
    EXPECT_GE(changes, 1);
    // An index of -1 clears the selection.
    list.SelectItem(-1);
    EXPECT_EQ(list.SelectedCount(), 0);

    QList<int> clicks;
    int doubles = 0;
    QObject::connect(&list, &cv::ThumbnailList::ItemClick, [&](int i) { clicks << i; });
    QObject::connect(&list, &cv::ThumbnailList::ItemDblClick, [&] { ++doubles; });
    // Emitting the base widget's signals stands in for the mouse; the list must turn the item into
    // its row, 1.
    Q_EMIT list.itemClicked(list.item(1));
    Q_EMIT list.itemDoubleClicked(list.item(1));
    EXPECT_EQ(clicks, QList<int> {1});
    EXPECT_EQ(doubles, 1);
}

} // namespace
