/*
 * Tests how the collection lists a project's files for a disc, and the size texts shown for it.
 * The collection tests put files of known length into a temp folder, call Load with the project
 * folder and the local data folder, and compare joined paths and byte sums. Load also writes into
 * these folders, so some expected files are ones that no test put there. The figure tests need no
 * files and use fixed byte counts.
 */
#include "AutoRunCollection.h"
#include "FakePrompt.h"
#include "PublishFigures.h"
#include "PublishTestFiles.h"
#include "PublishedSample.h"

#include <gtest/gtest.h>

using publishtest::Bytes;
using publishtest::Put;

namespace {

// Folder and file names lie in two lists matched by index; the folders end with a slash, so plain
// joining gives the full path.
QStringList Joined(const AutoRunCollection& c)
{
    QStringList list;
    for (qsizetype i = 0; i < c.Count(); ++i)
        list << c.CDROMFolders[i] + c.CDROMFiles[i];
    return list;
}

// One entry of readers.knvl; entries simply follow one another, so a list of several is the sum of
// their texts.
QByteArray Reader(const QString& file, const QString& description, const QString& extensions, const QString& use)
{
    return ("!~{Reader\r\n\tfilename &{" + file + "}&\r\n\tshort description &{" + description
        + "}&\r\n\textensions &{" + extensions + "}&\r\n\tuse &{" + use + "}&\r\nReader}~!\r\n")
        .toUtf8();
}

TEST(AutoRunCollection, TheStartFilesFollowThePlayerAndCountWithIt)
{
    const QString root = cv::testing::MakeTempDir("collectstart");
    const QString p = root + "/KVP00001/";
    const QString l = root + "/local/";
    Put(p + "project.knvl", "12345");
    Put(l + "prjFiles/Playdeck", QByteArray(50, 'p'));
    Put(l + "DiscStart/Autorun.inf", QByteArray(4, 'i'));
    Put(l + "DiscStart/autorun.sh", QByteArray(3, 's'));
    Put(l + "DiscStart/sub/stray", "x");
    AutoRunCollection c;
    c.Load({p, l}, false);
    EXPECT_EQ(Joined(c), (QStringList {p + "project.knvl", l + "prjFiles/Playdeck", l + "DiscStart/Autorun.inf",
                             l + "DiscStart/autorun.sh"}));
    // Start files count with the player: 50 + 4 + 3 = 57 of the 62 bytes, which leaves the 5 of
    // project.knvl when that part is off. The file in DiscStart/sub is neither listed nor counted.
    EXPECT_EQ(c.SpaceNeededJustForAutorun, 50 + 4 + 3);
    EXPECT_EQ(c.Adjusted(true, true, false), 5);
}

TEST(AutoRunCollection, CollectsTheProjectThePlayerAndTheReadersInOrder)
{
    const QString root = cv::testing::MakeTempDir("collect");
    const QString p = root + "/KVP00001/";
    const QString l = root + "/local/";
    Put(p + "project.knvl", "12345");
    Put(p + "lock.dat");
    Put(p + "Files/Folders.knvl");
    Put(p + "Files/FILES00000001/Items.knvl");
    Put(p + "Files/FILES00000001/a.jpg", QByteArray(1000, 'j'));
    Put(p + "Files/FILES00000001/SlideShowMovies/a.cslid.dvd.mpg", QByteArray(300, 'm'));
    Put(p + "Files/FILES00000001/SlideShowMovies/old/b.mpg", QByteArray(7, 'o'));
    // This folder has no Items.knvl; Load writes one that holds a bare line end, which is why it
    // appears below with 2 bytes.
    Put(p + "Files/FILES00000002/b.txt", "t");
    QDir().mkpath(p + "Files/Empty");
    // The player comes from the local data folder; the project's own PrjFiles is passed over.
    Put(p + "PrjFiles/stale.exe");
    Put(l + "prjFiles/Playdeck", QByteArray(50, 'p'));
    Put(l + "prjFiles/lib/x.so", QByteArray(20, 'x'));
    Put(l + "Readers/textreader", QByteArray(9, 'r'));
    Put(l + "Readers/readers.knvl", Reader("textreader", "Text reader", "doc, TXT", "1"));

    AutoRunCollection c;
    c.Load({p, l}, true);
    // Within a folder the files come before the sub-folders and capitals do not count, so a.jpg
    // precedes Items.knvl. The readers' list comes after the readers themselves.
    EXPECT_EQ(Joined(c),
        (QStringList {p + "lock.dat", p + "project.knvl", p + "Files/Folders.knvl", p + "Files/FILES00000001/a.jpg",
            p + "Files/FILES00000001/Items.knvl", p + "Files/FILES00000001/SlideShowMovies/a.cslid.dvd.mpg",
            p + "Files/FILES00000001/SlideShowMovies/old/b.mpg", p + "Files/FILES00000002/b.txt",
            p + "Files/FILES00000002/Items.knvl", l + "prjFiles/AlternateAudioPlayer.txt", l + "prjFiles/Playdeck",
            l + "prjFiles/lib/x.so", l + "Readers/textreader", l + "Readers/readers.knvl"}));
    // Each file's size as the walk found it, for the disc project.
    ASSERT_EQ(c.CDROMSizes.size(), c.Count());
    for (qsizetype i = 0; i < c.Count(); ++i)
        EXPECT_EQ(c.CDROMSizes[i], QFileInfo(c.CDROMFolders[i] + c.CDROMFiles[i]).size()) << c.CDROMFiles[i].toStdString();
    EXPECT_EQ(Bytes(p + "Files/FILES00000002/Items.knvl"), "\r\n");
    EXPECT_EQ(Bytes(l + "prjFiles/AlternateAudioPlayer.txt"), "true\r\n");
    const double readersList = double(QFileInfo(l + "Readers/readers.knvl").size());
    EXPECT_EQ(c.SpaceNeededJustForMovies, 300); // not its sub-folder
    EXPECT_EQ(c.SpaceNeededJustForAutorun, 50 + 20 + 6);
    EXPECT_EQ(c.SpaceNeededJustForReaders, 9 + readersList);
    EXPECT_EQ(c.ReadersDescriptions, "Text reader");
    // Put without contents writes one byte, hence the ones for lock.dat, Folders.knvl and the
    // first Items.knvl. The sum is 1403 plus the readers' list; old/b.mpg is in it with 7 bytes,
    // though it does not count as a movie.
    EXPECT_EQ(c.SpaceNeeded, 5 + 1 + 1 + 1 + 1000 + 300 + 7 + 1 + 2 + 6 + 50 + 20 + 9 + readersList);
    EXPECT_EQ(c.Adjusted(false, true, true), c.SpaceNeeded - 300);
    EXPECT_EQ(c.Adjusted(true, false, false), c.SpaceNeeded - c.SpaceNeededJustForReaders - 76);

    // Collected afresh, the alternate player note goes when the setting is off.
    c.Load({p, l}, false);
    EXPECT_FALSE(QFileInfo::exists(l + "prjFiles/AlternateAudioPlayer.txt"));
    // The 14 entries from before less the note; the Items.knvl that Load wrote stays.
    EXPECT_EQ(c.Count(), 13);
}

TEST(AutoRunCollection, TakesOnlyTheReadersTheProjectNeeds)
{
    cv::FakePrompt prompt;
    const QString work = cv::testing::MakeTempDir("readers");
    const PublishedSample::Account account = PublishedSample::MakeSampleAccount(work);
    const QString readers = account.localDataFolder + "Readers/";
    Put(readers + "pdfreader", "pdf");
    Put(readers + "notused", "n");
    Put(readers + "blank", "b");
    Put(readers + "wordy", "w");
    Put(readers + "last", "lastone");
    // Two of the eight entries pass. The others fall out because no project file has the
    // extension, the use is not 1, or no such program is in the Readers folder. Empty extensions
    // in the list and capitals do no harm.
    Put(readers + "readers.knvl",
        Reader("pdfreader", "PDF", "pdf", "1") + Reader("notused", "Off", "txt", "0") + Reader("gone", "Gone", "txt", "1")
            + Reader("blank", "Blank use", "txt", "") + Reader("wordy", "Wordy", "txt", "yes")
            + Reader("../textreader", "Escape", "txt", "1") + Reader("textreader", "Text reader", ",, txt", "1")
            + Reader("last", "Last", "JPG", "1"));

    AutoRunCollection c;
    c.Load({account.projectFolder, account.localDataFolder}, false);
    EXPECT_EQ(c.ReadersDescriptions, "Text reader, Last");
    const QStringList all = Joined(c);
    EXPECT_EQ(all.mid(all.size() - 3),
        (QStringList {readers + "textreader", readers + "last", readers + "readers.knvl"}));
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // No reader taken: the list itself stays off the disc.
    Put(readers + "readers.knvl", Reader("pdfreader", "PDF", "pdf", "1"));
    c.Load({account.projectFolder, account.localDataFolder}, false);
    EXPECT_EQ(c.SpaceNeededJustForReaders, 0);
    EXPECT_TRUE(c.ReadersDescriptions.isEmpty());
    EXPECT_FALSE(c.CDROMFiles.contains("readers.knvl"));
}

TEST(PublishFigures, MegabytesAndTheSpaceBar)
{
    struct Case {
        double bytes;
        QString text;
        double whole;
        double percent;
    };
    // The values fit megabytes of 1,048,576 bytes with one added before rounding, and a bar that
    // is full at 5,000,000,000 bytes. For 700,000,000 bytes that is 667.57 + 1, rounded to 669,
    // and 14 percent; beyond the full bar the percentage stays at 100.
    const Case cases[] = {
        {0, "1 MB", 1, 0},
        {700000000, "669 MB", 669, 14},
        {650000000, "621 MB", 621, 13},
        {4700000000.0, "4,483 MB", 4483, 94},
        {5000000000.0, "4,769 MB", 4769, 100},
        {9000000000.0, "8,584 MB", 8584, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PublishFigures::MegabytesText(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(PublishFigures::WholeMegabytes(c.bytes), c.whole) << c.bytes;
        EXPECT_DOUBLE_EQ(PublishFigures::SpaceBarPercent(c.bytes), c.percent) << c.bytes;
    }
}

TEST(PublishFigures, PictureDiscAdvice)
{
    // Undoes the megabyte that the figures add: 630 becomes 629 megabytes in bytes, so the cases
    // sit on the shown number. 630 already loses the plain CD advice that 629.9 gets.
    const auto bytesFor = [](double megabytes) { return qint64((megabytes - 1) * 1024 * 1024); };
    EXPECT_TRUE(PublishFigures::JpegAdvice(bytesFor(629.9), "630 MB")
                    .startsWith("Although you may burn a DVD-ROM if you like, a CD-ROM will do fine with only 630 MB "
                                "needed.\r\n\r\nClick \"Next\" to start burning!"));
    EXPECT_EQ(PublishFigures::JpegAdvice(bytesFor(630), "630 MB"),
        "This may be able to fit on a CD-ROM, but to be safe use a DVD-ROM.\r\n\r\nClick \"Next\" to start burning!");
    EXPECT_EQ(PublishFigures::JpegAdvice(bytesFor(720), "720 MB"),
        "This definitely will not fit on a CD-ROM.  A DVD-ROM is needed.\r\n\r\nClick \"Next\" to start burning!");
}

} // namespace
