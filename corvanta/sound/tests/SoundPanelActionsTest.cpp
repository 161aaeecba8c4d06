#include "AudioFile.h"
#include "AudioSystem.h"
#include "FakeClock.h"
#include "FakeFileChooser.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "ItemEditorSoundHost.h"
#include "LedDisplay.h"
#include "OrganizerSoundHost.h"
#include "SimulatedAudioSystem.h"
#include "SoundPanel.h"
#include "SoundPanelTargets.h"
#include "mdlKNVL.h"
#include "SoundSourceWindows.h"
#include "frmGraphics.h"
#include "mdlAudioRecord.h"
#include "mdlAutoPlaySound.h"
#include "mdlSettings.h"

#include "TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

using cv::testing::DataPath;
namespace ap = mdlAutoPlaySound;

namespace {

// A sound whose every value tells its own frame (frame / 4, wrapping), so a
// test can see where in the sound the player is.
void WriteRamp(const QString& path, int rate, int channels, qint64 frames)
{
    // The value wraps after 4 * 30000 = 120000 frames, which is 15 s at 8000 Hz. Within the 10 s
    // sound each group of four frames therefore has a value of its own.
    cv::AudioFile out;
    out.SetFormatPCM(rate, channels);
    ASSERT_TRUE(out.CreateFile(path));
    cv::SampleArray block;
    for (qint64 f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            block.append(qint16((f / 4) % 30000));
        // Checked after all channels of a frame are in, so a block never splits a frame. The
        // second condition writes the shorter rest at the end.
        if (block.size() >= 44100 || f + 1 == frames) {
            ASSERT_TRUE(out.WriteFile(block));
            block.clear();
        }
    }
    ASSERT_TRUE(out.CloseFile());
}

// Lists files of any type but no folders, so a comparison with one name also proves that no second
// narration or leftover is there.
QStringList SoundsIn(const QString& folder)
{
    QStringList names;
    for (const cv::fs::Entry& e : cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files).entries)
        names << e.name;
    return names;
}

// The library and CD windows answered by the test.
class ScriptedSources final : public SoundSourceWindows {
public:
    // A test sets `library` beforehand to play the user's choice.
    QString ChooseFromSoundLibrary(QWidget*) override { return library; }
    // Hands back whatever the test put in `grab`; left untouched, it stands for a window closed
    // without a grab. The flag is kept to show which way of grabbing was asked for.
    Grab GrabFromCD(QWidget*, bool alternate) override
    {
        usedAlternate = alternate;
        return grab;
    }
    void AddToSoundLibrary(QWidget*, const QString& file) override { added << file; }
    QString library;
    Grab grab;
    bool usedAlternate = false;
    QStringList added;
};

class Actions : public ::testing::Test {
protected:
    // The audio system, the sources and the preferences are in place before the host is built and
    // shown its item. The item has no narration yet, so the tests start in SoundMode 1.
    void SetUp() override
    {
        cv::SetAudioSystem(&system);
        SetSoundSourceWindows(&sources);
        Preferences.AudioRecordingFormat = 0;
        Preferences.AlternateGrab = false;
        folder = cv::testing::MakeTempDir(QStringLiteral("item")) + "/";
        item = folder + "photo1.jpg";
        cv::testing::WriteBytes(item, "jpeg");
        sounds = folder + "Sounds/";
        window.resize(400, 200);
        host = std::make_unique<ItemEditorSoundHost>(&window);
        host->ShowItem(item, folder);
    }
    // The host goes first, while the window and the audio system it was built with still exist.
    // After that the shared pointers are cleared, so the next test does not meet objects of this
    // one.
    void TearDown() override
    {
        host.reset();
        ap::ASHost = nullptr;
        SetSoundSourceWindows(nullptr);
        cv::SetAudioSystem(nullptr);
        Preferences.AudioRecordingFormat = 0;
    }
    SoundPanel& P() { return *host->Panel(); }
    // Sends the panel's signal directly, so whether a button is enabled plays no part. As the
    // tests use them, 0 plays, 1 records, 2 stops and 3 pauses. The modes they lead to are 2
    // recording, 3 recording paused, 4 playing, 5 playing paused and 6 a sound at rest; 1 means no
    // sound.
    void Click(int index) { Q_EMIT P().playButtonClicked(index); }
    QString Time() { return P().ledASTime->Text(); }
    // Lets the clock run in the player's and recorder's 50 ms steps.
    void Run(int ms) { clock.Advance(ms); }

    cv::FakeClock clock;
    cv::FakePrompt prompt;
    cv::FakeFileChooser chooser;
    cv::SimulatedAudioSystem system {1, 1, DataPath(QStringLiteral("voice.wav"))};
    ScriptedSources sources;
    QString folder, item, sounds;
    QWidget window;
    std::unique_ptr<ItemEditorSoundHost> host;
};

} // namespace

TEST_F(Actions, RecordsThreeSecondsInTheChosenFormat)
{
    for (const auto& [format, name] : {std::pair {0, "photo1.jpg.ogg"}, std::pair {1, "photo1.jpg.wav"}}) {
        Preferences.AudioRecordingFormat = format;
        prompt.QueueAnswer(cv::PromptAnswer::Yes); // the second round replaces the first
        ASSERT_TRUE(mdlAudioRecord::RecordingPossible);
        Click(1);
        ASSERT_EQ(host->SoundMode, 2) << name;
        Run(1500);
        Click(3); // pause
        EXPECT_EQ(host->SoundMode, 3);
        Run(2000); // nothing is recorded while paused
        Click(1); // resumes
        EXPECT_EQ(host->SoundMode, 2);
        Run(1500);
        EXPECT_EQ(Time(), "0:03");
        Click(2);
        EXPECT_EQ(host->SoundMode, 6);
        // In the second round the wav takes the place of the ogg, although the names differ; an
        // item keeps one narration.
        EXPECT_EQ(SoundsIn(sounds), QStringList {name});
        cv::AudioFile check;
        ASSERT_TRUE(check.OpenFile(sounds + name));
        EXPECT_EQ(check.FileFrequency(), 22050);
        EXPECT_EQ(check.FileChannels(), 2);
        // 1500 + 1500 ms, without the 2000 ms of pause. The tolerance of 30 ms is less than one 50
        // ms step, so a step too many or too few would show.
        EXPECT_NEAR(check.LengthMs(), 3000, 30) << name;
        EXPECT_EQ(Time(), "0:03");
    }
}

TEST_F(Actions, RecordingWithoutADeviceSaysSoAndKeepsTheState)
{
    // The flag is shared by the whole process, so it is set back at the end for the tests that
    // follow.
    mdlAudioRecord::RecordingPossible = false;
    Click(1);
    EXPECT_EQ(host->SoundMode, 1);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests().last().text, "No recording device found.");
    EXPECT_EQ(prompt.Requests().last().icon, cv::PromptIcon::Exclamation);
    mdlAudioRecord::RecordingPossible = true;
}

TEST_F(Actions, TheMenuRecordEntryFinishesTheRunningRecordingFirst)
{
    Click(1);
    Run(1000);
    // The first recording is finished and then overwritten by a new one that starts at zero: the
    // file below lasts 2000 ms, not 3000.
    ap::ASBeginRecord(); // "Record (Overwrite)" while recording
    EXPECT_EQ(host->SoundMode, 2);
    Run(2000);
    Click(2);
    ASSERT_EQ(SoundsIn(sounds), QStringList {"photo1.jpg.ogg"});
    cv::AudioFile check;
    ASSERT_TRUE(check.OpenFile(sounds + "photo1.jpg.ogg"));
    EXPECT_NEAR(check.LengthMs(), 2000, 30);

    // Closing the editor while recording finishes the file too.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    Click(1);
    Run(1000);
    // No stop click comes before this; Close() itself has to end the recording and leave a
    // complete file of 1000 ms.
    host->Close();
    EXPECT_EQ(host->SoundMode, 6);
    ASSERT_TRUE(check.OpenFile(sounds + "photo1.jpg.ogg"));
    EXPECT_NEAR(check.LengthMs(), 1000, 30);
}

TEST_F(Actions, PlayPauseResumeSeekAndEnd)
{
    QDir().mkpath(sounds);
    WriteRamp(sounds + "photo1.jpg.wav", 8000, 1, 8000 * 10); // 10 s
    // The file was put there behind the host's back, so the item is shown again to make the host
    // find it.
    host->ShowItem(item, folder);
    ASSERT_EQ(host->SoundMode, 6);
    EXPECT_EQ(Time(), "0:10");

    Click(0);
    ASSERT_EQ(host->SoundMode, 4);
    Run(3000);
    EXPECT_EQ(Time(), "0:03");
    Click(3);
    ASSERT_EQ(host->SoundMode, 5);
    const int pausedAt = host->StartSamples;
    // 3 s at 8000 Hz are 24000 frames; the tolerance of 800 is 100 ms, or two clock steps.
    EXPECT_NEAR(pausedAt, 3 * 8000, 8000 / 10);
    // The count of samples played so far marks the place where the first sample after the pause
    // will land.
    const qsizetype written = system.Played().size();
    Run(2000);
    EXPECT_EQ(Time(), "0:03");
    EXPECT_EQ(system.Played().size(), written);

    // A bar click while paused does nothing.
    ap::ASClickOnBar(P().pctASStatus->width() / 2.0);
    EXPECT_EQ(host->StartSamples, pausedAt);

    Click(0); // play while paused resumes
    ASSERT_EQ(host->SoundMode, 4);
    Run(1000);
    EXPECT_EQ(Time(), "0:04");
    ASSERT_GT(system.Played().size(), written);
    // The ramp turns the sample back into a position: a pause at frame 24000 must go on with the
    // value 6000. A repeated or skipped stretch would give another value.
    EXPECT_EQ(system.Played()[written], qint16(pausedAt / 4)); // it goes on where it stopped

    // A click on the middle of the bar jumps to the middle.
    Q_EMIT P().pctASStatus->pressedAt(P().pctASStatus->width() / 2.0);
    // Half of the 10 s is frame 40000, again within 800 frames.
    EXPECT_NEAR(host->StartSamples, 5 * 8000, 8000 / 10);
    Run(200);
    EXPECT_EQ(Time(), "0:05");
    // Playing lights the bar in proportion to the position, so half of its width is lit just after
    // the jump.
    EXPECT_NEAR(P().pctASStatus->litWidth, P().pctASStatus->width() / 2, 2);

    // About 4.8 s are left after the jump, so 6 s run past the end; the display then returns to
    // the full length.
    Run(6000);
    EXPECT_EQ(host->SoundMode, 6);
    EXPECT_EQ(Time(), "0:10");
    EXPECT_EQ(host->AudioFile()->status(), 0);
}

TEST_F(Actions, ALongNarrationShowsItsLength)
{
    QDir().mkpath(sounds);
    // 8000 * 654 / 10 gives 523200 frames. The ramp wraps in so long a sound, which does no harm,
    // as its samples are not compared here.
    WriteRamp(sounds + "photo1.jpg.wav", 8000, 1, 8000 * 654 / 10); // 65.4 s
    host->ShowItem(item, folder);
    EXPECT_EQ(host->SoundMode, 6);
    EXPECT_EQ(Time(), "1:05");
    // At rest the whole bar is lit.
    EXPECT_EQ(P().pctASStatus->litWidth, P().pctASStatus->width());
}

TEST_F(Actions, AttachingConvertsToTheRecordingFormatAndLeavesOneFile)
{
    // The folder name has a dot in it, which must not be taken for the start of a file extension.
    const QString music = cv::testing::MakeTempDir(QStringLiteral("music")) + "/My.Music/";
    QDir().mkpath(music);
    QFile::copy(DataPath("voice.wma"), music + "song.wma");
    QFile::copy(DataPath("voice.wav"), music + "take.wav");
    QFile::copy(DataPath("stereo.ogg"), music + "tune.ogg");
    // The preference decides only where a conversion is needed: with format 0 the wma becomes ogg,
    // but the wav stays wav. With format 1 the ogg becomes wav. The rounds build on each other,
    // each replacing the result before it.
    struct Case {
        int format;
        QString file;
        QString result;
    } cases[] = {
        {0, music + "song.wma", "photo1.jpg.ogg"},
        {0, music + "take.wav", "photo1.jpg.wav"},
        {1, music + "tune.ogg", "photo1.jpg.wav"},
        {0, music + "tune.ogg", "photo1.jpg.ogg"},
    };
    for (const Case& c : cases) {
        Preferences.AudioRecordingFormat = c.format;
        prompt.QueueAnswer(cv::PromptAnswer::Yes);
        chooser.QueueAnswer(c.file);
        Q_EMIT P().soundButtonClicked(2);
        // One name in the list means the old narration went even where its extension differs from
        // the new one.
        EXPECT_EQ(SoundsIn(sounds), QStringList {c.result}) << c.file.toStdString();
        EXPECT_EQ(host->SoundMode, 6);
        EXPECT_TRUE(QFile::exists(c.file)); // the chosen file itself stays
    }
    EXPECT_TRUE(chooser.Filters().first().startsWith("All sound files (*.wav *.mp2 *.mp1 *.mpeg *.ogg"));

    // Attaching the file already attached changes nothing.
    const QByteArray before = cv::testing::ReadBytes(sounds + "photo1.jpg.ogg");
    // Source and target are the same file here; clearing away the old narration before copying
    // would destroy the sound itself.
    ap::ASUseSoundFile(sounds + "photo1.jpg.ogg");
    EXPECT_EQ(cv::testing::ReadBytes(sounds + "photo1.jpg.ogg"), before);
}

TEST_F(Actions, ARefusedOrFailedAttachKeepsTheOldNarration)
{
    QDir().mkpath(sounds);
    WriteRamp(sounds + "photo1.jpg.ogg", 8000, 1, 8000);
    host->ShowItem(item, folder);
    const QByteArray old = cv::testing::ReadBytes(sounds + "photo1.jpg.ogg");
    // Compares names, bytes and mode, so a half-written file, a lost narration or a stuck state
    // would each be noticed.
    auto unchanged = [&] {
        EXPECT_EQ(SoundsIn(sounds), QStringList {"photo1.jpg.ogg"});
        EXPECT_EQ(cv::testing::ReadBytes(sounds + "photo1.jpg.ogg"), old);
        EXPECT_EQ(host->SoundMode, 6);
    };

    // The replace question answered No.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    Q_EMIT P().soundButtonClicked(2);
    EXPECT_EQ(prompt.Requests().last().text, "Replace existing sound?");
    // The question comes before the file dialog, so after a No the dialog is not opened at all.
    EXPECT_TRUE(chooser.Titles().isEmpty());
    unchanged();

    // Not a sound.
    prompt.Reset();
    // The replacement is agreed to before the file is known to be bad, so the Yes alone must not
    // cost the old narration.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    chooser.QueueAnswer(DataPath("notasound.txt"));
    Q_EMIT P().soundButtonClicked(2);
    EXPECT_EQ(prompt.Requests().last().text, "Only valid sound files can be used.");
    EXPECT_EQ(prompt.Requests().last().title, "Not valid");
    unchanged();

    // An MP3 the Ogg Vorbis conversion refuses: it says why.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    chooser.QueueAnswer(DataPath("stereo.mp3"));
    Q_EMIT P().soundButtonClicked(2);
    EXPECT_TRUE(prompt.Texts().last().contains("MP3 files aren't currently supported"));
    unchanged();
    // The failed conversion must leave the editor's window usable.
    EXPECT_TRUE(window.isEnabled());

    // A cancelled dialog shows nothing.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    // The chooser has no answer queued, which it treats as a cancelled dialog.
    Q_EMIT P().soundButtonClicked(2);
    EXPECT_EQ(prompt.Requests().size(), 1); // the replace question only
    unchanged();

    // A grab window closed without a grab.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    // Tells the panel to ask for the other way of grabbing, which the scripted source records in
    // usedAlternate.
    Preferences.AlternateGrab = true;
    Q_EMIT P().soundButtonClicked(1);
    EXPECT_TRUE(sources.usedAlternate);
    unchanged();
}

TEST_F(Actions, DropsTheLibraryAndErase)
{
    const QString music = cv::testing::MakeTempDir(QStringLiteral("drop")) + "/";
    QFile::copy(DataPath("voice.wav"), music + "a.wav");
    QFile::copy(DataPath("voice.wma"), music + "b.wma");
    QFile::copy(DataPath("stereo.ogg"), music + "c.ogg");
    Q_EMIT P().filesDropped({music + "a.wav", music + "b.wma", music + "c.ogg"});
    // Of three dropped files the first is taken. It stays a wav although the recording format is
    // Ogg Vorbis, as in the attach test.
    EXPECT_EQ(SoundsIn(sounds), QStringList {"photo1.jpg.wav"});
    EXPECT_EQ(host->SoundMode, 6);

    sources.library = music + "c.ogg";
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    Q_EMIT P().soundButtonClicked(0);
    // The ogg from the library has replaced the wav from the drop.
    EXPECT_EQ(SoundsIn(sounds), QStringList {"photo1.jpg.ogg"});

    ap::AS_AddToSoundLibrary();
    // The library window is handed the full path of the narration, not its bare name.
    EXPECT_EQ(sources.added, QStringList {sounds + "photo1.jpg.ogg"});

    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    ap::AS_EraseSound();
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "Erase this sound file?");
    EXPECT_EQ(prompt.Requests()[0].title, "Erase?");
    EXPECT_EQ(prompt.Requests()[0].defaultButton, 1);
    // After the No the sound is still at rest and nothing was erased.
    EXPECT_EQ(host->SoundMode, 6);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    ap::AS_EraseSound();
    EXPECT_EQ(host->SoundMode, 1);
    EXPECT_TRUE(SoundsIn(sounds).isEmpty());
}

TEST_F(Actions, TheOptionsMenuFollowsTheSound)
{
    const frmGraphics& g = frmGraphics::Get();
    // The menu entries are shared and do not follow the sound by themselves; this call brings them
    // up to date, so it comes before each look at them.
    ap::AS_PreparePopupMenu();
    EXPECT_EQ(g.mnuRecordMic->text(), "Start Recording");
    EXPECT_FALSE(g.mnuErase->isEnabled());
    EXPECT_FALSE(g.mnuAddToSoundLibrary->isEnabled());
    EXPECT_TRUE(g.mnuAddSound->isEnabled());

    Click(1);
    Run(1000);
    Click(2);
    ap::AS_PreparePopupMenu();
    EXPECT_EQ(g.mnuRecordMic->text(), "Record (Overwrite)");
    EXPECT_TRUE(g.mnuErase->isEnabled());
    EXPECT_TRUE(g.mnuAddToSoundLibrary->isEnabled());

    // The menu's erase entry acts on the panel.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    // Qt ignores trigger() on a disabled action, so this works because the menu was prepared after
    // the recording.
    g.mnuErase->trigger();
    EXPECT_EQ(host->SoundMode, 1);
}

TEST_F(Actions, EachHostKeepsItsOwnSound)
{
    // The organizer shows a sound item while the item editor is open.
    QWidget organizerWindow;
    // Declared after its window, so it is destroyed before it. Building it also makes it the
    // organizer's sound panel, as the next check shows.
    OrganizerSoundHost organizer(&organizerWindow);
    EXPECT_EQ(&OrganizerPeers::Sound(), static_cast<OrganizerPeers::SoundPanel*>(&organizer));
    const QString song = folder + "song.wav";
    WriteRamp(song, 8000, 1, 8000 * 2);
    organizer.ShowSoundItem(song, folder);
    EXPECT_EQ(organizer.SoundMode, 6);
    // The shared sound file now names the organizer's song, though the item editor is still open.
    EXPECT_EQ(ap::ASSoundFile, song);

    // A record click on the item editor records its own narration.
    Click(1);
    // The click has to bring back the editor's own target first; otherwise the recording would go
    // to the organizer's song.
    Run(1000);
    Click(2);
    EXPECT_EQ(SoundsIn(sounds), QStringList {"photo1.jpg.ogg"});
    EXPECT_TRUE(QFile::exists(song));

    // The organizer's panel plays its item, growing while it plays.
    const int small = organizer.Panel()->width();
    // Played twice to show that the panel can start again after its end and returns to its small
    // width each time.
    for (int round = 0; round < 2; ++round) {
        Q_EMIT organizer.Panel()->playButtonClicked(0);
        ASSERT_EQ(organizer.SoundMode, 4);
        EXPECT_GT(organizer.Panel()->width(), small);
        // Longer than the 2 s song, so it ends by itself; the Stop() below covers the early end.
        Run(2500);
        EXPECT_EQ(organizer.SoundMode, 6);
        EXPECT_EQ(organizer.Panel()->width(), small);
    }
    Q_EMIT organizer.Panel()->playButtonClicked(0);
    organizer.Stop();
    EXPECT_EQ(organizer.SoundMode, 6);
    EXPECT_EQ(organizer.Panel()->width(), small);
}

TEST(Drop, CountsOnlyAsAListOfLocalFiles)
{
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.wav"));
    // A path given as plain text is no file drop, even if it looks like one.
    EXPECT_TRUE(SoundStatusBar::LocalFiles(&text).isEmpty());
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.wav")), QUrl(QStringLiteral("https://example.com/b.wav"))});
    // One remote address refuses the whole drop; the local file beside it is not picked out.
    EXPECT_TRUE(SoundStatusBar::LocalFiles(&mixed).isEmpty());
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.wav")), QUrl::fromLocalFile(QStringLiteral("/tmp/b c.ogg"))});
    EXPECT_EQ(SoundStatusBar::LocalFiles(&files), (QStringList {"/tmp/a.wav", "/tmp/b c.ogg"}));
    // Null is allowed and gives an empty list.
    EXPECT_TRUE(SoundStatusBar::LocalFiles(nullptr).isEmpty());
}

TEST_F(Actions, TheStoresTargetReachesTheItemEditorsPanel)
{
    SoundPanelTargets targets;
    // The registered pointer stays valid here: `targets` is a local and goes before TearDown()
    // releases the host.
    targets.Register(SoundPanelSeam::Host::ItemEditor, host.get());
    const QString other = folder + "photo2.jpg";
    cv::testing::WriteBytes(other, "jpeg");
    QDir().mkpath(sounds);
    WriteRamp(sounds + "photo2.jpg.wav", 8000, 1, 8000);
    ap::ASSoundFile = folder + "somewhere.wav"; // what another window left
    // The target is a pattern without a fixed extension, Sounds/photo2.jpg.*, so a narration in
    // any format can match. CheckForFile() then finds the wav.
    targets.SetTarget(SoundPanelSeam::Host::ItemEditor, mdlKNVL::AutoPlaySoundFile(other, false));
    targets.CheckForFile(false, folder);
    EXPECT_EQ(host->SoundMode, 6);
    EXPECT_EQ(host->TargetSoundFile(), sounds + "photo2.jpg.*");
    // The shared file is set astray once more, after the target was found, so that the click alone
    // has to put it right.
    ap::ASSoundFile = folder + "somewhere.wav";
    Q_EMIT P().playButtonClicked(0); // the click puts the editor's own sound back
    EXPECT_EQ(host->SoundMode, 4);
    EXPECT_EQ(host->AudioFile()->FileName(), sounds + "photo2.jpg.wav");
}
