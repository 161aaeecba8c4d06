/*
 * Covers the tab on which a slideshow's narration is recorded, with simulated recording from a
 * sound file and a fake clock. Narration belongs to a saved slideshow and lies in the Sounds
 * folder beside it, under the slideshow's file name plus .ogg. Tests press the panel's buttons by
 * emitting its signal and read the outcome from SoundMode: 1 without a sound, 2 while recording, 6
 * with a sound in place.
 */
#include "EditorFixture.h"

#include "AudioFile.h"
#include "AudioSystem.h"
#include "FakeClock.h"
#include "SimulatedAudioSystem.h"
#include "SlideshowSoundHost.h"
#include "SoundPanel.h"
#include "mdlAutoPlaySound.h"

namespace {

class NarrationFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        // In place before the base class builds the window, and taken away in TearDown after the
        // window is gone.
        cv::SetAudioSystem(&system);
        Preferences.AudioRecordingFormat = 0;
        EditorFixture::SetUp();
        sounds = files + "FILES00000001/Sounds/";
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        // The host is a global that outlives the window, so it is cleared for the next test.
        mdlAutoPlaySound::ASHost = nullptr;
        cv::SetAudioSystem(nullptr);
    }
    // Index 1 starts a recording and 2 stops it.
    void Click(int index) { Q_EMIT window->Narration()->Panel()->playButtonClicked(index); }
    QStringList SoundsIn() const { return QDir(sounds).entryList(QDir::Files, QDir::Name); }

    cv::FakeClock clock;
    cv::SimulatedAudioSystem system {1, 1, QStringLiteral(CV_SOUND_DATA_DIR "/voice.wav")};
    QString sounds;
};

} // namespace

TEST_F(NarrationFixture, ANeverSavedSlideshowHasNoNarrationToRecord)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    window->SetTab(3);
    ASSERT_NE(window->Narration(), nullptr);
    EXPECT_FALSE(window->Narration()->Attached());
    EXPECT_FALSE(window->Narration()->Panel()->isEnabled());
    EXPECT_TRUE(window->lblAutoplayExplanation->text().startsWith("This sound does not play during the slideshow."));
    // Opening the slideshow and showing the tab must not create the Sounds folder.
    EXPECT_FALSE(QFileInfo::exists(sounds));

    // The first save makes the item: its narration can be recorded now.
    FakeSlideshowDialogs dialogs;
    // The first save asks for a folder; this is the answer it gets.
    dialogs.folderAnswers.push_back(QStringLiteral("FILES00000001"));
    window->SetDialogs(&dialogs);
    AddPictureRow();
    window->pctSave_Click();
    ASSERT_EQ(window->doc.SlideshowFileName, "slideshow.cslid");
    EXPECT_TRUE(window->Narration()->Attached());
    EXPECT_TRUE(window->Narration()->Panel()->isEnabled());
    EXPECT_EQ(window->Narration()->SoundMode, 1);
    // dialogs is a local of this test, so the window has to let go of it before the body ends.
    window->SetDialogs(nullptr);
}

TEST_F(NarrationFixture, AnExistingSlideshowStartsWithOrWithoutItsNarration)
{
    InstallFixture("slideshow.cslid");
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "slideshow.cslid", ""));
    EXPECT_TRUE(window->Narration()->Panel()->isEnabled());
    EXPECT_EQ(window->Narration()->SoundMode, 1);
    window->cmdCancel_Click();

    QDir().mkpath(sounds);
    // In place before the slideshow is opened again, as the narration's mode is checked straight
    // after opening.
    QFile::copy(QStringLiteral(CV_SOUND_DATA_DIR "/stereo.ogg"), sounds + "slideshow.cslid.ogg");
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "slideshow.cslid", ""));
    EXPECT_EQ(window->Narration()->SoundMode, 6);
}

TEST_F(NarrationFixture, RecordingWritesTheSlideshowsNarrationAndClosingFinishesIt)
{
    InstallFixture("slideshow.cslid");
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "slideshow.cslid", ""));
    window->SetTab(3);
    // Another window's sound was attached meanwhile: the click takes this one back.
    mdlAutoPlaySound::ASSoundFile = files + "FILES00000001/Sounds/other.jpg.*";
    Click(1);
    ASSERT_EQ(window->Narration()->SoundMode, 2);
    clock.Advance(1500);
    Grab(*window, "slideshow-narration.png");
    Click(2);
    EXPECT_EQ(window->Narration()->SoundMode, 6);
    EXPECT_EQ(SoundsIn(), QStringList {"slideshow.cslid.ogg"});

    // A recording running when the window closes ends in its file.
    prompt.QueueAnswer(cv::PromptAnswer::Yes); // replace the narration
    // With the first recording gone, the file found below can only come from the second.
    QFile::remove(sounds + "slideshow.cslid.ogg");
    Click(1);
    ASSERT_EQ(window->Narration()->SoundMode, 2);
    clock.Advance(2000);
    window->cmdCancel_Click();
    EXPECT_FALSE(window->IsOpen());
    ASSERT_EQ(SoundsIn(), QStringList {"slideshow.cslid.ogg"});
    cv::AudioFile check;
    ASSERT_TRUE(check.OpenFile(sounds + "slideshow.cslid.ogg"));
    // 2000 ms on the fake clock should give two seconds of sound. The tolerance of 100 ms still
    // tells it from the first recording of 1500 ms.
    EXPECT_NEAR(check.LengthMs(), 2000, 100);
}
