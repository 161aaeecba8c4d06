/*
 * Drives the two library windows, the one that chooses a sound and the one that adds a sound,
 * against a real folder tree with simulated audio. Each test starts without a library folder;
 * Fill() builds one where it is needed. The tests call the windows' handlers or click their
 * widgets, then read the grid, the buttons and the files on disk. Playback moves on when the test
 * advances the fake clock, so times and the end of a sound do not depend on the machine.
 */
#include "AudioFile.h"
#include "AudioSystem.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "Grid.h"
#include "SimulatedAudioSystem.h"
#include "SoundGridIcons.h"
#include "SoundLibrary.h"
#include "TestEnvironment.h"
#include "frmAddToSoundLibrary.h"
#include "frmSoundLibrary.h"
#include "mdlKNVL.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using cv::testing::DataPath;
using cv::testing::WriteBytes;

namespace {

// Saves a picture of the window when CV_TEST_SHOTS names a folder.
void Shot(QWidget& window, const char* name)
{
    const QString folder = qEnvironmentVariable("CV_TEST_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// A 22050 Hz stereo tone of that many seconds.
void WriteTone(const QString& path, int seconds)
{
    // Both channels are sawtooths: the left repeats every 100 frames and peaks at 99 * 200 =
    // 19800, the right every 50 and peaks at 49 * 300 = 14700, so both fit in 16 bits. A failed
    // ASSERT leaves this helper only; the calling test runs on.
    cv::AudioFile out;
    out.SetFormatPCM(22050, 2);
    ASSERT_TRUE(out.CreateFile(path));
    cv::SampleArray block;
    for (int i = 0; i < 22050 * seconds; ++i)
        block << qint16((i % 100) * 200) << qint16((i % 50) * 300);
    ASSERT_TRUE(out.WriteFile(block));
    ASSERT_TRUE(out.CloseFile());
}

class LibraryWindows : public ::testing::Test {
protected:
    // The sound types, the audio system and the library folder outlive a single test, so all three
    // are set anew before any window is built. Removing the tree gives each test a missing library
    // to start from.
    void SetUp() override
    {
        mdlKNVL::SetSoundTypesForFormat(0);
        cv::SetAudioSystem(&system);
        library = SoundLibrary::LibraryFolder();
        cv::fs::RemoveTree(library);
    }
    // The windows are locals of the test bodies and are gone by now, so nothing built there still
    // uses the simulated system when it is taken away.
    void TearDown() override
    {
        cv::SetAudioSystem(nullptr);
        cv::fs::RemoveTree(library);
    }
    // Gives one empty category and one with two sounds that count. The subfolder, the mp3, the
    // text file and the loose ogg are there to be left out.
    void Fill()
    {
        QDir().mkpath(library + QStringLiteral("Birthdays"));
        QDir().mkpath(library + QStringLiteral("Weddings/deeper"));
        WriteTone(library + QStringLiteral("Weddings/First dance.wav"), 3);
        QFile::copy(DataPath(QStringLiteral("stereo.ogg")), library + QStringLiteral("Weddings/March.ogg"));
        QFile::copy(DataPath(QStringLiteral("stereo.mp3")), library + QStringLiteral("Weddings/Other.mp3"));
        WriteBytes(library + QStringLiteral("Weddings/notes.txt"), "notes");
        WriteBytes(library + QStringLiteral("loose.ogg"), "not a category");
    }
    // Reads the first column of the whole grid, categories and sounds alike. Rows and columns
    // count from 1, so the loop includes RowCount().
    static QStringList Names(const frmSoundLibrary& w)
    {
        QStringList names;
        for (int r = 1; r <= w.grid->RowCount(); ++r)
            names << w.grid->CellText(r, 1);
        return names;
    }

    cv::FakeClock clock;
    cv::FakePrompt prompt;
    cv::SimulatedAudioSystem system {1, 0};
    QString library;
};

TEST_F(LibraryWindows, AMissingLibraryIsEmptyInBothWindows)
{
    frmSoundLibrary list;
    EXPECT_EQ(list.grid->RowCount(), 0);
    frmAddToSoundLibrary add;
    // The single row is a placeholder, not a category; with the list and its option disabled it
    // cannot be picked, and a new category is the one way left.
    ASSERT_EQ(add.lstCategories->count(), 1);
    EXPECT_EQ(add.lstCategories->item(0)->text(), QStringLiteral("(empty)"));
    EXPECT_FALSE(add.lstCategories->isEnabled());
    EXPECT_FALSE(add.optExisting->isEnabled());
    EXPECT_TRUE(add.optNew->isChecked());
    EXPECT_TRUE(add.txtNewCategory->isEnabled());
}

TEST_F(LibraryWindows, OpensACategoryWithItsSoundsAndChoosesOne)
{
    Fill();
    frmSoundLibrary w;
    w.show();
    EXPECT_EQ(Names(w), (QStringList {QStringLiteral("Birthdays"), QStringLiteral("Weddings")}));
    // Row 2 is Weddings. Its sounds are inserted below it as rows 3 and 4, which the later row
    // numbers rely on.
    w.grid_DblClick(2, 1);
    EXPECT_EQ(Names(w), (QStringList {QStringLiteral("Birthdays"), QStringLiteral("Weddings"),
                            QStringLiteral("First dance"), QStringLiteral("March")}));
    EXPECT_EQ(w.grid->CellText(3, 2), QStringLiteral("0:03")) << "the wav fixture's length";
    EXPECT_EQ(SoundGridIcons::CellIcon(*w.grid, 2, 1), QStringLiteral("FolderOpenHi"));
    // Birthdays is empty: it opens without rows.
    w.grid_DblClick(1, 1);
    // Still four rows: opening Birthdays adds none and leaves Weddings open.
    EXPECT_EQ(w.grid->RowCount(), 4);
    w.grid->SetCurCell(4, 1);
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_EQ(SoundGridIcons::CellIcon(*w.grid, 4, 1), QStringLiteral("noteHi"));
    Shot(w, "sound-library");
    w.grid->SetCurCell(2, 1);
    EXPECT_FALSE(w.cmdOK->isEnabled()) << "a category row is no choice";
    // A double click on a sound row chooses and closes at once, without the OK button.
    w.grid_DblClick(4, 1);
    EXPECT_EQ(w.SelectedSoundFile, library + QStringLiteral("Weddings/March.ogg"));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(LibraryWindows, OnePlaysAtATimeAndOpeningWhilePlayingBeeps)
{
    Fill();
    frmSoundLibrary w;
    w.show();
    w.grid_DblClick(2, 1);
    w.PressPlayColumn(3);
    ASSERT_EQ(w.PlayingRow(), 3);
    EXPECT_EQ(SoundGridIcons::CellIcon(*w.grid, 3, 3), QStringLiteral("StopHi"));
    // 1200 ms shows as 0:01, in the same cell that holds the stop icon.
    clock.Advance(1200);
    EXPECT_EQ(w.grid->CellText(3, 3), QStringLiteral("0:01"));
    EXPECT_GT(system.Played().size(), 0);

    w.grid_DblClick(2, 1); // closing while it plays
    // Closing the category would remove the row that is playing, so the window beeps and keeps all
    // four rows.
    EXPECT_EQ(w.BeepCount(), 1);
    EXPECT_EQ(w.grid->RowCount(), 4);

    // Starting row 4 ends row 3, which must get its play icon back and lose its time.
    w.PressPlayColumn(4);
    EXPECT_EQ(w.PlayingRow(), 4);
    EXPECT_EQ(SoundGridIcons::CellIcon(*w.grid, 3, 3), QStringLiteral("Play"));
    EXPECT_EQ(w.grid->CellText(3, 3), QString());
    // The sound plays to its end in one-second buffers, then the row is free.
    clock.Advance(8000);
    // Row 0 means that nothing plays, since real rows start at 1.
    EXPECT_EQ(w.PlayingRow(), 0);
    w.grid_DblClick(2, 1);
    EXPECT_EQ(w.grid->RowCount(), 2) << "after the end the category closes";
}

TEST_F(LibraryWindows, CancelEscAndTheCloseBoxChooseNothing)
{
    Fill();
    for (int way = 0; way < 3; ++way) {
        frmSoundLibrary w;
        w.show();
        w.grid_DblClick(2, 1);
        // A sound is selected first, so there is a choice that leaving the window has to drop.
        w.grid->SetCurCell(3, 1);
        if (way == 0) {
            w.cmdCancel_Click();
        } else if (way == 1) {
            // The key goes straight to the window, so the test does not depend on which widget has
            // the focus.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&w, &esc);
        } else {
            w.close();
        }
        EXPECT_FALSE(w.isVisible()) << way;
        EXPECT_TRUE(w.SelectedSoundFile.isEmpty()) << way;
    }
}

TEST_F(LibraryWindows, AddsThePanelSoundUnderANewOrExistingCategory)
{
    const QString voice = cv::testing::MakeTempDir(QStringLiteral("item")) + QStringLiteral("/Voice.ogg");
    QFile::copy(DataPath(QStringLiteral("stereo.ogg")), voice);
    {
        frmAddToSoundLibrary w;
        w.theSoundFile = voice;
        w.show();
        EXPECT_FALSE(w.cmdOK->isEnabled()) << "both boxes still read (untitled)";
        w.txtNewCategory->setText(QStringLiteral("Weddings"));
        // One box filled is not enough: the description still reads (untitled).
        EXPECT_FALSE(w.cmdOK->isEnabled());
        w.txtDescription->setText(QStringLiteral("Our song"));
        EXPECT_TRUE(w.cmdOK->isEnabled());
        Shot(w, "add-to-sound-library");
        w.cmdOK_Click();
        EXPECT_FALSE(w.isVisible());
    }
    // The category folder did not exist before; OK creates it and names the copy after the
    // description, with the source's extension.
    EXPECT_TRUE(cv::fs::IsFile(library + QStringLiteral("Weddings/Our song.ogg")));

    // Bad names are refused and the window stays.
    for (const char* bad : {"a/b", ".."}) {
        frmAddToSoundLibrary w;
        w.theSoundFile = voice;
        w.show();
        w.optNew->click();
        w.txtNewCategory->setText(QString::fromLatin1(bad));
        w.txtDescription->setText(QStringLiteral("x"));
        // The button does not judge the name, it is enabled for any typed text here; the refusal
        // comes on the click.
        ASSERT_TRUE(w.cmdOK->isEnabled());
        w.cmdOK_Click();
        EXPECT_TRUE(w.isVisible()) << bad;
        // Now the category is a good one from the list and the description is bad, so the second
        // refusal is due to the description.
        w.optExisting->click();
        w.lstCategories->setCurrentRow(0);
        w.txtDescription->setText(QString::fromLatin1(bad));
        w.cmdOK_Click();
        EXPECT_TRUE(w.isVisible()) << bad;
    }
    // Two bad names, each tried as category and as description, give four messages.
    EXPECT_EQ(prompt.Requests().size(), 4);
    EXPECT_EQ(SoundLibrary::Categories(library), QStringList {QStringLiteral("Weddings")});

    // A "new" category that exists already is used as it is.
    {
        frmAddToSoundLibrary w;
        w.theSoundFile = voice;
        w.show();
        EXPECT_EQ(w.lstCategories->item(0)->text(), QStringLiteral("Weddings"));
        w.optNew->click();
        // The existing folder is found regardless of case. Otherwise a case-sensitive file system
        // would end up with both "weddings" and "Weddings".
        w.txtNewCategory->setText(QStringLiteral("weddings"));
        w.txtDescription->setText(QStringLiteral("Second"));
        w.cmdOK_Click();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(cv::fs::IsFile(library + QStringLiteral("Weddings/Second.ogg")));
    EXPECT_EQ(SoundLibrary::Categories(library), QStringList {QStringLiteral("Weddings")});
}

} // namespace
