/*
 * Checks the list of slideshows and videos with the kind of disc movie found for each. The listing
 * tests write tiny files into a temporary folder tree, pass it to List with hooks that supply
 * titles, durations or a cancel answer, and compare the returned rows. The other tests need no
 * files: they build rows or movie names by hand and check the instruction text and the kind read
 * from a name.
 */
#include "DvdMovieSelection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DvdMovieSelection;

namespace {

// QFile does not create missing folders, so the parent path is made first. The destructor of f
// closes the file, so it is on disk before the caller lists the folder.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

// Both hooks answer for Summer only and give a null string otherwise, which brings out the
// fallbacks: Trip.avi gets its file name as title and Winter has an empty time. The cancelled hook
// stays unset, and List then runs to its end.
Hooks TestHooks()
{
    Hooks h;
    h.duration = [](const QString& path) { return QFileInfo(path).fileName().startsWith(QLatin1String("Summer")) ? QStringLiteral("1:05") : QString(); };
    h.title = [](const QString& folder, const QString& file) {
        return file == QLatin1String("Summer.cslid") && folder == QLatin1String("FILES00000003") ? QStringLiteral("Our Summer") : QString();
    };
    return h;
}

} // namespace

TEST(DvdMovieSelection, ListsSlideshowsAndVideosWithTheFirstDiscMovieFound)
{
    QTemporaryDir dir;
    const QString files = dir.path() + QStringLiteral("/Files/");
    Touch(files + QStringLiteral("FILES00000003/Summer.cslid"));
    Touch(files + QStringLiteral("FILES00000003/SlideShowMovies/Summer.cslid.dvd.mpg"));
    Touch(files + QStringLiteral("FILES00000003/SlideShowMovies/Summer.cslid.vcd.mpg"));
    Touch(files + QStringLiteral("FILES00000003/photo.jpg"));
    Touch(files + QStringLiteral("FILES00000004/Trip.avi"));
    Touch(files + QStringLiteral("FILES00000004/SlideShowMovies/Trip.avi.VCD.mpg"));
    Touch(files + QStringLiteral("FILES00000004/Winter.cslid"));
    // FILESX must stay out of the list even though it holds a slideshow with a DVD movie.
    Touch(files + QStringLiteral("FILESX/Hidden.cslid"));
    Touch(files + QStringLiteral("FILESX/SlideShowMovies/Hidden.cslid.dvd.mpg"));
    // A name with a wildcard character finds only its own movies.
    Touch(files + QStringLiteral("FILES00000005/a?.cslid"));
    Touch(files + QStringLiteral("FILES00000005/ab.cslid"));
    Touch(files + QStringLiteral("FILES00000005/SlideShowMovies/ab.cslid.dvd.mpg"));

    const QList<Row> rows = List(files, TestHooks());
    // The rows are Summer, Trip.avi, Winter, a?.cslid and ab.cslid, in folder order; photo.jpg and
    // the movies inside SlideShowMovies give no rows of their own.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[3].movieKey, QStringLiteral("FILES00000005\\a?.cslid"));
    // Taken as a pattern, a?.cslid would also match ab.cslid.dvd.mpg and this row would show DVD.
    EXPECT_EQ(rows[3].kind, QStringLiteral("(none)"));
    EXPECT_EQ(rows[4].kind, QStringLiteral("DVD"));
    EXPECT_EQ(rows[0].title, QStringLiteral("Our Summer"));
    EXPECT_EQ(rows[0].kind, QStringLiteral("DVD"));
    EXPECT_EQ(rows[0].time, QStringLiteral("1:05"));
    EXPECT_EQ(rows[0].movieKey, QStringLiteral("FILES00000003\\Summer.cslid"));
    EXPECT_EQ(rows[0].itemPath, files + QStringLiteral("FILES00000003/Summer.cslid"));
    EXPECT_EQ(rows[1].title, QStringLiteral("Trip.avi"));
    // The movie's name has VCD in capitals here and in small letters for Summer, so the kind must
    // not depend on case.
    EXPECT_EQ(rows[1].kind, QStringLiteral("Video CD"));
    EXPECT_FALSE(rows[1].IsDvd());
    EXPECT_EQ(rows[2].kind, QStringLiteral("(none)"));
    EXPECT_EQ(rows[2].time, QString());
    EXPECT_EQ(InstructionText(rows), kDefaultText);
    EXPECT_EQ(ChosenRow(rows, QStringLiteral("FILES00000004\\Trip.avi")), 1);
    // Unlike the kinds, keys are compared with case; -1 means that no row has the key.
    EXPECT_EQ(ChosenRow(rows, QStringLiteral("files00000004\\trip.avi")), -1);
}

TEST(DvdMovieSelection, TheInstructionTextSaysWhatIsMissing)
{
    EXPECT_EQ(InstructionText({}), kNoSlideshowsText);
    Row vcd;
    vcd.kind = QStringLiteral("Video CD");
    Row dvd;
    dvd.kind = QStringLiteral("DVD");
    // Rows without a DVD movie get their own text, and a single DVD row among others is enough for
    // the default one.
    EXPECT_EQ(InstructionText({vcd}), kNoDvdMoviesText);
    EXPECT_EQ(InstructionText({vcd, dvd}), kDefaultText);
}

TEST(DvdMovieSelection, KindsByName)
{
    // SVCD contains VCD, so a plain search for "vcd" would give the wrong kind here.
    EXPECT_EQ(KindOfMovie(QStringLiteral("a.cslid.SVCD.mpg")), QStringLiteral("Super Video CD"));
    EXPECT_EQ(KindOfMovie(QStringLiteral("a.cslid.vcd.mpg")), QStringLiteral("Video CD"));
    EXPECT_EQ(KindOfMovie(QStringLiteral("a.cslid.Dvd.mpg")), QStringLiteral("DVD"));
    EXPECT_EQ(KindOfMovie(QStringLiteral("a.cslid.custom.mpg")), QStringLiteral("(none)"));
}

TEST(DvdMovieSelection, CancelStopsTheListing)
{
    QTemporaryDir dir;
    Touch(dir.path() + QStringLiteral("/FILES00000001/a.cslid"));
    Hooks h;
    h.cancelled = [] { return true; };
    EXPECT_TRUE(List(dir.path(), h).isEmpty());
}
