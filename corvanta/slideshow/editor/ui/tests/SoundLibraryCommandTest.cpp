/*
 * Brings sounds from a library folder into the project and checks both the music list and the
 * files on disk. A chosen sound goes to AddLibrarySound, which uses a project file of the same
 * name and length if there is one; otherwise it copies the sound into the "Slideshow Music"
 * folder, making and registering that folder when needed, and writes a record to its Items.knvl.
 * The row comes last, so a failure on the way adds none. A counter in the settings holds the
 * number of the newest folder made this way.
 */
#include "EditorFixture.h"

#include "FileSystem.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

namespace {

// Adds to the editor a temporary library of two real sounds and a project whose folder file lists
// one folder, Family.
class LibraryFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The slash is part of the stored path, so tests can append a file name directly.
        library = cv::testing::MakeTempDir(QStringLiteral("library")) + QLatin1Char('/');
        QFile::copy(QStringLiteral(CV_SOUND_DATA_DIR "/stereo.ogg"), library + "stereo.ogg");
        QFile::copy(QStringLiteral(CV_SOUND_DATA_DIR "/voice.wav"), library + "voice.wav");
        cv::testing::WriteBytes(files + "Folders.knvl",
            mdlFileFormat::FolderRecordText("FILES00000001", "Family", "(root)", false, false).toUtf8() + "\r\n");
        organizer.LoadFolders();
        // Drops the calls recorded during setup; what a test finds here later was caused by the
        // test itself.
        organizer.calls.clear();
    }
    // Empty as long as no counter has been written, which is how a test sees that no folder was
    // numbered.
    QString Counter() const { return settings->read("Corvanta", "Corvanta", "FILES").value_or(QString()); }
    // One string for each music row, counted from 1: the folder and file name, a space, then the
    // title.
    QStringList Rows() const
    {
        QStringList r;
        const SlideshowList& list = window->doc.lstMusic;
        for (int i = 1; i <= list.RowCount(); ++i)
            r << list.CellText(i, "folderFilename") + " " + list.CellText(i, "Title");
        return r;
    }
    QString library;
};

} // namespace

TEST_F(LibraryFixture, AProjectFileOfTheSameNameAndLengthGetsARowAndNoCopy)
{
    QFile::copy(library + "stereo.ogg", files + "FILES00000001/stereo.ogg");
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    // Takes the place of the file dialog, so the real menu item can be triggered without a user.
    window->chooseLibrarySound = [&] { return library + "stereo.ogg"; };
    window->SetupMenuItems(1);
    window->mnuSoundLibrary->trigger();
    EXPECT_EQ(Rows(), QStringList {"FILES00000001\\stereo.ogg stereo"});
    // No second folder, no counter and no item record: the existing file is used as it is.
    EXPECT_EQ(organizer.nodes.size(), 1u);
    EXPECT_EQ(Counter(), "");
    EXPECT_FALSE(QFileInfo::exists(files + "FILES00000001/Items.knvl"));
}

TEST_F(LibraryFixture, TheFirstNewSoundMakesTheMusicFolderAndTheSecondReusesIt)
{
    settings->write("Corvanta", "Corvanta", "FILES", "1");
    // The counter at 1 would lead to folder 2, but that directory exists, so the number moves on
    // to 3. Both the new folder and the stored counter must say 3, or the next folder could run
    // into one already in use.
    QDir().mkpath(files + "FILES00000002"); // taken by someone else
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    const QByteArray foldersBefore = cv::testing::ReadBytes(files + "Folders.knvl");
    organizer.calls.clear();
    ASSERT_TRUE(window->doc.AddLibrarySound(library + "stereo.ogg"));
    EXPECT_EQ(Counter(), "3");
    // The new folder record is appended after a line break, and the old bytes in front of it stay
    // as they were.
    EXPECT_EQ(cv::testing::ReadBytes(files + "Folders.knvl"),
        foldersBefore + "\r\n"
            + mdlFileFormat::FolderRecordText("FILES00000003", "Slideshow Music", "(root)", false, false).toUtf8()
            + "\r\n");
    EXPECT_EQ(
        cv::testing::ReadBytes(files + "FILES00000003/stereo.ogg"), cv::testing::ReadBytes(library + "stereo.ogg"));
    // The folder is new, so this single record is the whole of Items.knvl. It also keeps the full
    // path the sound came from.
    const QByteArray record = "\r\n!~{File\r\n\tfilename &{stereo.ogg}&\r\n\ttitle &{stereo}&\r\n\toriginal filename &{"
        + (library + "stereo.ogg").toUtf8() + "}&\r\nFile}~!\r\n\r\n";
    EXPECT_EQ(cv::testing::ReadBytes(files + "FILES00000003/Items.knvl"), record);
    // The organizer reads the folders before the items, and each just once for the whole add.
    EXPECT_EQ(organizer.calls, (QStringList {"LoadFolders", "LoadItems"}));

    ASSERT_TRUE(window->doc.AddLibrarySound(library + "voice.wav"));
    // The folder is found again, so no new number is used.
    EXPECT_EQ(Counter(), "3");
    EXPECT_EQ(Rows(), (QStringList {"FILES00000003\\stereo.ogg stereo", "FILES00000003\\voice.wav voice"}));
    EXPECT_GT(window->doc.lstMusic.CellValue(1, "durationmilliseconds").toInt(), 0);
    EXPECT_TRUE(window->doc.StuffChanged);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(LibraryFixture, ANameTakenByAnotherLengthGetsTheNextFreeNameAndNothingIsOverwritten)
{
    ASSERT_TRUE(window->doc.AddLibrarySound(library + "stereo.ogg"));
    const QString music = files + "FILES00000002/";
    ASSERT_TRUE(QFileInfo::exists(music + "stereo.ogg"));
    // Another sound of the same name, another length.
    const QString other = cv::testing::MakeTempDir(QStringLiteral("other")) + "/stereo.ogg";
    // Voice data under the name stereo.ogg gives the same name with another length. Such a file
    // must not be taken for the one already copied.
    QFile::copy(library + "voice.wav", other);
    ASSERT_TRUE(window->doc.AddLibrarySound(other));
    EXPECT_EQ(cv::testing::ReadBytes(music + "stereo.ogg"), cv::testing::ReadBytes(library + "stereo.ogg"));
    EXPECT_EQ(cv::testing::ReadBytes(music + "stereo(1).ogg"), cv::testing::ReadBytes(other));
    // Only the file name gets the (1); the title stays "stereo", as the user knows it.
    EXPECT_TRUE(
        cv::testing::ReadBytes(music + "Items.knvl").contains("\tfilename &{stereo(1).ogg}&\r\n\ttitle &{stereo}&"));
    EXPECT_EQ(window->doc.lstMusic.CellText(2, "folderFilename"), "FILES00000002\\stereo(1).ogg");
}

TEST_F(LibraryFixture, ACancelledLibraryOrAVanishedSoundChangesNothing)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    window->doc.StuffChanged = false;
    // An empty name is what a cancelled choice returns. The second attempt names a file that was
    // never created.
    window->chooseLibrarySound = [] { return QString(); };
    window->mnuSoundLibrary_Click();
    window->chooseLibrarySound = [&] { return library + "gone.ogg"; };
    window->mnuSoundLibrary_Click();
    EXPECT_EQ(window->doc.lstMusic.RowCount(), 0);
    EXPECT_FALSE(window->doc.StuffChanged);
    EXPECT_TRUE(organizer.calls.isEmpty() || !organizer.calls.contains("LoadFolders"));
}

TEST_F(LibraryFixture, AFailedCopyIsReportedAndAddsNoRow)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    // Only the item record fails. It is written after the folder and the copy, so both of those
    // are already on disk when the error comes.
    cv::SetWriteFaultForTesting([](const QString& path) { return path.endsWith("Items.knvl"); });
    EXPECT_FALSE(window->doc.AddLibrarySound(library + "stereo.ogg"));
    cv::SetWriteFaultForTesting({});
    EXPECT_EQ(window->doc.lstMusic.RowCount(), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("mnuSoundLibrary_Click You may want to add the sound to your project first"));
    // What was done before the failure stays: the folder, registered, and the copy.
    EXPECT_TRUE(QFileInfo::exists(files + "FILES00000002/stereo.ogg"));
    // Searched in lower case and still found: the lookup of a title ignores case.
    EXPECT_EQ(organizer.FindFolderByTitle("slideshow music"), "FILES00000002");
}
