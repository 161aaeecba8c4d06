/*
 * Plays a slideshow inside the editor with a real show engine, a fake clock and a sound device
 * that only counts. The fixture builds a show of two red pictures and a four-second song; the
 * tests press the play, pause and stop buttons, move the clock by hand and check what the window
 * shows and what the device was told. A run locks the editing controls until it is stopped.
 * Previews of single music rows go to a second device, whose callbacks the test calls itself.
 */
#include "EditorFixture.h"

#include "AudioFile.h"
#include "FakeClock.h"
#include "SlideshowListView.h"
#include "PictureBox.h"
#include "ShowEngine.h"
#include "WindowLook.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// A sound device that plays nothing and records what it is told.
class RecordingOutput final : public ShowAudioOutput {
public:
    int starts = 0, stops = 0;
    // Counts single values, not stereo pairs, so one second of stereo at 44100 Hz adds 88200.
    qsizetype samples = 0;
    void SetFormatArray(int, int) override { }
    // Takes milliseconds and gives samples per channel at 44100 Hz: 500 * 441 / 10 = 22050.
    // Multiplying first keeps the integer division from losing more than the last fraction.
    qint64 SecToSamples(qint64 milliseconds) const override { return milliseconds * 441 / 10; }
    bool StartDevice() override
    {
        ++starts;
        return true;
    }
    qint32 LastErrorNum() const override { return 0; }
    void StopDevice() override { ++stops; }
    void SendArray(const cv::SampleArray& block) override { samples += block.size(); }
};

// The editor driving a real engine on a fake clock.
class TestRunFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The engine is handed over before the slideshow is opened, and the picture, its item
        // record and the song are written before then too.
        window->UseShowEngine(show, &output);
        QImage red(80, 60, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(files + QStringLiteral("FILES00000001/a.jpg"));
        cv::testing::WriteBytes(files + QStringLiteral("FILES00000001/Items.knvl"),
            "!~{Picture\r\n\tfilename &{a.jpg}&\r\n\ttitle &{Red}&\r\nPicture}~!\r\n");
        cv::AudioFile song;
        song.SetFormatPCM(44100, 2);
        song.CreateFile(files + QStringLiteral("FILES00000001/song.wav"));
        // 44100 pairs a second, two channels, four seconds. The steady value 1000 makes it sound
        // that is not silence.
        song.WriteFile(cv::SampleArray(44100 * 2 * 4, 1000));
        song.CloseFile();
        ASSERT_TRUE(window->OpenSlideshow(QStringLiteral("FILES00000001"), QString(), QString()));
        AddPictureRow();
        AddPictureRow();
        qint32 row = -1;
        window->AddSoundToSlideshow(QStringLiteral("FILES00000001\\song.wav"), QStringLiteral("song"), row, 4);
        window->SetTab(2);
    }
    void TearDown() override
    {
        // The window belongs to the base fixture, and C++ destroys the members of a derived class
        // first. Without this line the engine and the output would be gone while the window still
        // pointed to them.
        window.reset(); // before the engine it drives
        EditorFixture::TearDown();
    }
    // A left click as the mouse gives it.
    static void Click(QWidget* w)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
        QApplication::sendEvent(w, &release);
    }
    // Takes the slide panel as the measure and expects every other control to agree with it, so a
    // half-locked window fails whichever value is returned. Tab 4 must stay usable in both states.
    // isVisibleTo looks at the controls relative to the window, so this works even while the
    // window itself is not shown.
    bool Locked() const
    {
        const bool locked = !window->pctSlides->isEnabled();
        EXPECT_EQ(!window->pctMusic->isEnabled(), locked);
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(!window->pctTab[size_t(t)]->isEnabled(), locked) << t;
        EXPECT_TRUE(window->pctTab[4]->isEnabled());
        EXPECT_EQ(window->lblCannotModifyPictures->isVisibleTo(window.get()), locked);
        EXPECT_EQ(window->lblCannotModifyMusic->isVisibleTo(window.get()), locked);
        EXPECT_EQ(window->cmdAddPictures->isVisibleTo(window.get()), !locked);
        EXPECT_EQ(window->pctMusicVert[0]->isVisibleTo(window.get()), !locked);
        return locked;
    }
    // Button 0 is play, 2 is stop and 3 is pause.
    bool Enabled(int button) const { return window->imgSlideshowButton[size_t(button)]->isEnabled(); }
    QRgb Centre() const
    {
        const QImage& s = window->pctSlideshow->Surface();
        return s.pixel(s.width() / 2, s.height() / 2);
    }

    // Declared before the engine, so it is destroyed after it.
    cv::FakeClock clock;
    ShowEngine show;
    RecordingOutput output;
};

} // namespace

TEST_F(TestRunFixture, PlayLocksTheEditorPauseResumesAndStopRestoresEverything)
{
    window->show();
    EXPECT_TRUE(window->lblClickPlay->isVisibleTo(window.get()));
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(Enabled(3));

    Click(window->imgSlideshowButton[0]);
    EXPECT_EQ(window->PlayMode(), "play");
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(Enabled(0));
    EXPECT_TRUE(Enabled(2));
    EXPECT_TRUE(Enabled(3));
    EXPECT_FALSE(window->lblClickPlay->isVisibleTo(window.get()));
    EXPECT_EQ(window->pctSlideshow->Surface().size(), QSize(180, 135));
    clock.Advance(300);
    const QRgb early = Centre(); // coming in from black
    EXPECT_LT(qRed(early), 120);
    // Now 3000 ms into the show: the fade is over and the centre has the full red of the picture.
    // The limits leave room for JPEG and scaling.
    clock.Advance(2700);
    EXPECT_GT(qRed(Centre()), 200);
    EXPECT_LT(qGreen(Centre()), 60);
    EXPECT_NE(window->ledTime->text(), "0:00");
    EXPECT_GT(output.starts, 0);
    EXPECT_GT(output.samples, 0);
    EXPECT_EQ(window->doc.lstPictures.CurRow(), 1);
    // Locked, the window still reads whole: the note that nothing can be
    // changed stands clear of the music panel's counts, each tab's caption
    // fits its tab.
    cv::testing::LookSkips skips;
    skips.cell = [](const QAbstractItemView* view, const QModelIndex& i) {
        // A cell the window draws itself (the play mark of a music row):
        // its painter says so.
        const auto* list = qobject_cast<const SlideshowListView*>(view);
        if (!list || !list->Painter())
            return false;
        QStyleOptionViewItem option;
        option.rect = list->visualRect(i);
        // The cell is painted at its place in the view, so the scratch image must reach that far:
        // a 60 by 20 cell at (40, 30) needs 100 by 50.
        QImage scratch(option.rect.size() + QSize(option.rect.x(), option.rect.y()), QImage::Format_ARGB32);
        QPainter painter(&scratch);
        return list->Painter()(&painter, option, i.row() + 1, i.column() + 1);
    };
    const QStringList faults = cv::testing::CaptionFaults(*window, skips);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_EQ(cv::testing::LetterTiles(*window), QStringList());
    Grab(*window, "slideshow-testrun.png");

    // The organizer's adds wait until the show ends.
    AddPictureRow();
    // Still two slides: the add was refused with the message below and not put off until later.
    EXPECT_EQ(window->doc.SlideCount(), 2);
    EXPECT_EQ(prompt.Texts(), QStringList{"(Cannot modify while slideshow is playing)"});

    Click(window->imgSlideshowButton[3]);
    EXPECT_EQ(window->PlayMode(), "pause");
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(Enabled(0));
    const QString pausedAt = window->ledTime->text();
    // Four seconds pass on the clock but not in the show, so the time display must stand still.
    clock.Advance(4000);
    EXPECT_EQ(window->ledTime->text(), pausedAt);
    Click(window->imgSlideshowButton[0]);
    EXPECT_EQ(window->PlayMode(), "play");
    // Show time is now 3000 + 2500 = 5500 ms, just past the start of slide 2. The pause is not
    // counted.
    clock.Advance(2500);
    EXPECT_EQ(window->doc.lstPictures.CurRow(), 2); // slide 2 began at 5 s of show time

    Click(window->imgSlideshowButton[2]);
    EXPECT_EQ(window->PlayMode(), "stop");
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Enabled(0));
    EXPECT_FALSE(Enabled(2));
    EXPECT_TRUE(window->lblClickPlay->isVisibleTo(window.get()));
    // A timer left running would go on driving the show after the stop.
    EXPECT_EQ(clock.ActiveTimerCount(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(TestRunFixture, ClosingDuringARunOrAPauseSilencesIt)
{
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        // The first pass closed the window, so the second starts from a new slideshow and needs
        // the picture added below to have something to play.
        if (!window->IsOpen())
            ASSERT_TRUE(window->OpenSlideshow(QStringLiteral("FILES00000001"), QString(), QString()));
        window->doc.StuffChanged = false;
        AddPictureRow();
        // Adding the picture marked the document as changed. Cleared again, or Close would stop to
        // ask.
        window->doc.StuffChanged = false;
        window->imgSlideshowButton_Click(0);
        clock.Advance(1000);
        if (pause)
            window->imgSlideshowButton_Click(3);
        // Read after the pause, so that only a stop caused by closing can raise the count.
        const int stops = output.stops;
        window->cmdCancel_Click();
        EXPECT_FALSE(window->IsOpen());
        EXPECT_GT(output.stops, stops);
        EXPECT_EQ(window->PlayMode(), "stop");
        EXPECT_EQ(clock.ActiveTimerCount(), 0);
        EXPECT_FALSE(show.ssPaused);
    }
}

// The button cell of a row reads "stop" while its preview plays and "play" otherwise, and
// PreviewRow is 0 when nothing plays, which no row can be since they count from 1. At most one row
// plays at a time.
TEST_F(TestRunFixture, APreviewPlaysToItsEndAnotherRowEndsItAndSilencesHaveNoButton)
{
    RecordingOutput preview;
    window->UsePreviewOutput(&preview);
    cv::AudioFile second;
    second.SetFormatPCM(44100, 2);
    second.CreateFile(files + QStringLiteral("FILES00000001/two.wav"));
    second.WriteFile(cv::SampleArray(44100 * 2, 500));
    second.CloseFile();
    qint32 row = -1;
    window->AddSoundToSlideshow(QStringLiteral("FILES00000001\\two.wav"), QStringLiteral("two"), row, 1);
    row = -1;
    window->doc.AddSilenceToList(20, row);
    SlideshowList& music = window->doc.lstMusic;
    ASSERT_EQ(music.RowCount(), 3);
    const int button = music.ColIndex(QStringLiteral("AutoplaySound"));
    auto cell = [&](int r) { return music.CellText(r, QStringLiteral("AutoplaySound")); };

    window->lstMusic_MouseDown(1, music.ColIndex(QStringLiteral("Title"))); // beside the button
    window->lstMusic_MouseDown(3, button); // a silence
    EXPECT_EQ(preview.starts, 0);

    window->lstMusic_MouseDown(1, button);
    EXPECT_EQ(window->PreviewRow(), 1);
    EXPECT_EQ(cell(1), "stop");
    EXPECT_EQ(preview.starts, 1);
    EXPECT_EQ(preview.samples, 2 * 22050 * 2); // two 500 ms stereo buffers queued ahead
    // The device reports that it has room, and one more half-second buffer follows. The song lasts
    // four seconds, so there is enough left.
    preview.bufferWanted();
    EXPECT_EQ(preview.samples, 3 * 22050 * 2);

    window->lstMusic_MouseDown(2, button); // another row ends the first
    EXPECT_EQ(cell(1), "play");
    EXPECT_EQ(cell(2), "stop");
    EXPECT_EQ(preview.stops, 1);
    EXPECT_EQ(window->PreviewRow(), 2);
    // The second file lasts one second, which the two buffers queued at the start already used up.
    // The row still counts as playing until the device reports the end.
    for (int i = 0; i < 4; ++i)
        preview.bufferWanted(); // the file ends: nothing more is queued
    preview.playEnded();
    EXPECT_EQ(cell(2), "play");
    EXPECT_EQ(window->PreviewRow(), 0);

    window->lstMusic_MouseDown(1, button);
    window->lstMusic_MouseDown(1, button); // its own button stops it
    EXPECT_EQ(cell(1), "play");
    EXPECT_EQ(window->PreviewRow(), 0);

    // Closing the window silences a running preview.
    window->lstMusic_MouseDown(1, button);
    const int stops = preview.stops;
    // Keeps Close from asking about the added rows, so that it goes straight through to ending the
    // preview.
    window->doc.StuffChanged = false;
    window->cmdCancel_Click();
    EXPECT_GT(preview.stops, stops);
    EXPECT_EQ(window->PreviewRow(), 0);
    // The preview device is local to this test, while the window lives until TearDown, so the
    // window has to let go of it here.
    window->UsePreviewOutput(nullptr);
}
