/*
 * Covers the editor's movie tab: making a movie, cancelling it, the questions asked beforehand,
 * and burning, erasing, copying or watching a movie that exists. The fixture opens a two-slide
 * show and swaps in a fake writer that calls back at its frames and can fail at a chosen one, so a
 * test can act while cmdCreateMovie_Click is still running. Movies are plain files in the window's
 * movie folder, named after the slideshow file, the size and the type. Tests that put files there
 * call SetTab(4) afterwards, so that the panel is chosen for what the folder now holds.
 */
#include "EditorFixture.h"

#include "FakeAdvisoryWindow.h"
#include "FakeClock.h"
#include "FakeFileChooser.h"
#include "FakeMovieWriter.h"
#include "FakeProcessLauncher.h"
#include "MovieMaker.h"
#include "PictureBox.h"
#include "ShowEngine.h"
#include "VideoDiscPeer.h"
#include "mdlRaredoMessages.h"

#include "../../../../../common/tests/ShellSandbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Stands in for the burn window: it notes the kind and the path it is handed and burns nothing.
class RecordingDiscPeer final : public VideoDiscPeer {
public:
    QList<QPair<int, QString>> burns;
    void BurnMovie(int kind, const QString& path) override { burns.append({kind, path}); }
};

// The editor on a saved two-slide slideshow, a real engine on a fake clock
// and a recording movie writer.
class MovieTabFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Replaces the fake engine the base class has set; no audio output is given.
        window->UseShowEngine(show, nullptr);
        QImage red(80, 60, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(files + QStringLiteral("FILES00000001/a.jpg"));
        // The folder's item list gets an entry for a.jpg, so the picture is an item of the folder
        // and not just a file in it.
        cv::testing::WriteBytes(files + QStringLiteral("FILES00000001/Items.knvl"),
            "!~{Picture\r\n\tfilename &{a.jpg}&\r\n\ttitle &{Red}&\r\nPicture}~!\r\n");
        ASSERT_TRUE(window->OpenSlideshow(QStringLiteral("FILES00000001"), QString(), QString()));
        for (int i = 0; i < 2; ++i) {
            qint32 row = -1;
            window->AddPictureToSlideshow(QStringLiteral("FILES00000001\\a.jpg"), QStringLiteral("a"), 1, -1, 500, 0,
                -1, QStringLiteral("0"), row, 0, QString(), 16777215, QStringLiteral("Arial"));
        }
        // As a save leaves it.
        window->doc.SlideshowFolder = QStringLiteral("FILES00000001");
        // This name is the stem of the movie files: size and type are added to it, as in
        // slideshow.cslid.VCD.mpg.
        window->doc.SlideshowFileName = QStringLiteral("slideshow.cslid");
        // The members are read when the window asks for a writer, so a test may change encoders or
        // failAtFrame after SetUp and the next movie follows. onFrame is looked up again at each
        // callback.
        window->movieWriterFactory = [this] {
            auto w = std::make_unique<cv::FakeMovieWriter>();
            w->encoders = encoders;
            w->failAtFrame = failAtFrame;
            w->onFrame = [this](int n) {
                ++framesWritten;
                if (onFrame)
                    onFrame(n);
            };
            return w;
        };
        SetVideoDiscPeer(&discs);
        movies = window->MovieFolder();
        window->SetTab(4);
    }
    void TearDown() override
    {
        SetVideoDiscPeer(nullptr);
        // The window drives show, a member of this derived class, so it has to be gone before the
        // members are destroyed. The reset in the base TearDown then finds nothing left to do.
        window.reset();
        EditorFixture::TearDown();
    }
    QStringList Movies() const { return QDir(movies).entryList(QDir::Files, QDir::Name); }
    // Puts a file in the movie folder without making a movie. The bytes need not be a real movie,
    // as the tests go by the file name or compare the content.
    void PutMovie(const QString& name, const QByteArray& bytes = "older movie")
    {
        QDir().mkpath(movies);
        cv::testing::WriteBytes(movies + name, bytes);
    }
    // The tests below bear out format 0 as VCD and 2 as DVD, and type 0 as AVI and 1 as MPEG.
    void Choose(int format, int type)
    {
        window->optMovieFormatButton[size_t(format)]->setChecked(true);
        window->optMovieTypeButton[size_t(type)]->setChecked(true);
    }
    // Picks what to do with the existing movie and presses Next: 0 burns, 1 makes a new one, 2
    // erases, 3 watches and 4 saves a copy.
    void Next(int option)
    {
        window->optMovieOption[size_t(option)]->setChecked(true);
        window->cmdMovieNext_Click();
    }
    // Hands back "unset" for a key that was not written, which a test can tell from a stored empty
    // string.
    QString Setting(const QString& key) { return mdlSettings::GetStringSetting(key, QStringLiteral("unset")); }

    cv::FakeClock clock;
    ShowEngine show;
    mdlRaredo::FakeAdvisoryWindow advisory;
    RecordingDiscPeer discs;
    // What the fake writer claims to be able to encode; an empty list plays a machine without the
    // encoder.
    QStringList encoders {QStringLiteral("mpeg4")};
    // 0 lets the movie run through; a positive number makes the writer fail at that frame.
    int failAtFrame = 0;
    int framesWritten = 0;
    // Called with the frame number from inside cmdCreateMovie_Click, which lets a test cancel,
    // close or grab the window in mid-movie.
    std::function<void(int)> onFrame;
    QString movies;
};

} // namespace

TEST_F(MovieTabFixture, AVcdMpegMadeBesideADvdAviLeavesOnlyTheNewMovie)
{
    PutMovie(QStringLiteral("slideshow.cslid.DVD.avi"));
    window->SetTab(4);
    EXPECT_EQ(window->TabPanel(), window->pctMovieCreateOrBurn);
    Next(1); // Create New Movie
    EXPECT_EQ(window->TabPanel(), window->pctMovieChooseType);
    Choose(0, 1);
    bool lockedWhileMaking = false;
    // The flag is overwritten at each callback, so what is checked after the call is the state at
    // the last one.
    onFrame = [&](int) { lockedWhileMaking = window->PlayMode() == QLatin1String("createMovie") && !window->cmdOK->isEnabled(); };
    window->cmdCreateMovie_Click();
    EXPECT_TRUE(lockedWhileMaking);
    EXPECT_GT(framesWritten, 50);
    // The older movie is gone although both its size and its type differ from the new one: the new
    // movie replaces it whatever it was.
    EXPECT_EQ(Movies(), QStringList {QStringLiteral("slideshow.cslid.VCD.mpg")});
    // A finished movie leaves its size and type behind as the defaults.
    EXPECT_EQ(Setting(QStringLiteral("Default Movie Size")), QLatin1String("VCD"));
    EXPECT_EQ(Setting(QStringLiteral("Default Movie Type")), QLatin1String("MPEG"));
    EXPECT_EQ(window->TabPanel(), window->pctMovieCreateOrBurn);
    EXPECT_EQ(window->Label13->text(), QLatin1String("A Video CD movie exists for this slideshow."));
    EXPECT_TRUE(advisory.Requests().isEmpty());
    EXPECT_EQ(window->PlayMode(), QLatin1String("stop"));
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_TRUE(window->cmdCreateMovie->isEnabled());
    EXPECT_FALSE(window->doc.movieInProgress);
    // The movie is built in a working file apart from the movie folder's final name, and nothing
    // of it may remain.
    EXPECT_FALSE(QFile::exists(MovieFiles::WorkingFile(QStringLiteral("mpg"))));
}

TEST_F(MovieTabFixture, CancelOrAWriterFailureKeepsTheOlderMovie)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Both rounds start from the same older movie. Round 0 cancels at frame 3, round 1 lets
        // the writer fail at frame 4.
        PutMovie(QStringLiteral("slideshow.cslid.DVD.mpg"), "the older movie's bytes");
        mdlSettings::SaveStringSetting(QStringLiteral("Default Movie Size"), QStringLiteral("DVD"));
        window->SetTab(4);
        Next(1);
        Choose(1, 1);
        framesWritten = 0;
        if (run == 0) {
            failAtFrame = 0;
            // The cancel arrives while cmdCreateMovie_Click is still on the stack, as a user's
            // click during the making would.
            onFrame = [&](int n) {
                if (n == 3)
                    window->cmdCancelMovie_Click();
            };
        } else {
            onFrame = nullptr;
            failAtFrame = 4;
        }
        window->cmdCreateMovie_Click();
        // Leaves the cancelled round one frame of leeway after frame 3.
        EXPECT_LE(framesWritten, 4);
        EXPECT_EQ(Movies(), QStringList {QStringLiteral("slideshow.cslid.DVD.mpg")});
        EXPECT_EQ(cv::testing::ReadBytes(movies + QStringLiteral("slideshow.cslid.DVD.mpg")),
            QByteArray("the older movie's bytes"));
        EXPECT_FALSE(QFile::exists(MovieFiles::WorkingFile(QStringLiteral("mpg"))));
        // DVD was stored above and is now empty: the attempt clears the remembered size, and a
        // finished movie is what writes it again.
        EXPECT_EQ(Setting(QStringLiteral("Default Movie Size")), QString());
        EXPECT_EQ(window->TabPanel(), window->pctMovieCreateOrBurn);
        EXPECT_TRUE(window->cmdCreateMovie->isEnabled());
    }
    EXPECT_EQ(errors.size(), 1); // the writer's failure, reported once
}

TEST_F(MovieTabFixture, LongLargeAndAviMoviesAskFirst)
{
    // A slideshow time and a choice of size and type, with the numbers of the advisory messages
    // expected for them in order.
    struct Case {
        QString time;
        int format, type;
        QList<int> asked;
    };
    // Message 12 starts at 10:00, since 9:59 with the same choice asks nothing, and 1:00:00 shows
    // that hours are read too. Message 5 comes with format 3 as well as with type 0. The last case
    // meets both conditions, but the No to message 5 keeps message 12 from being asked.
    const QList<Case> cases = {
        {QStringLiteral("10:00"), 2, 1, {12}},
        {QStringLiteral("1:00:00"), 0, 1, {12}},
        {QStringLiteral("9:59"), 2, 1, {}},
        {QStringLiteral("0:02"), 3, 1, {5}},
        {QStringLiteral("0:02"), 1, 0, {5}},
        {QStringLiteral("0:02"), 0, 1, {}},
        {QStringLiteral("10:00"), 3, 0, {5}}, // No to the first question ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.toStdString() + " " + std::to_string(c.format) + " " + std::to_string(c.type));
        // The fake keeps the requests of all cases, so those of this case are the ones after this
        // count.
        const qsizetype before = advisory.Requests().size();
        // With the first field true the answer counts as No; the Yes further down is {false,
        // false}.
        for (int i = 0; i < c.asked.size(); ++i)
            advisory.QueueAnswer(mdlRaredo::AdvisoryAnswer {true, false});
        window->SetTab(4);
        // The question about length goes by this label's text, so a long slideshow needs no extra
        // slides.
        window->lblPictureTime->setText(c.time);
        Choose(c.format, c.type);
        framesWritten = 0;
        window->cmdCreateMovie_Click();
        const QList<mdlRaredo::AdvisoryRequest> seen = advisory.Requests().mid(before);
        ASSERT_EQ(seen.size(), c.asked.size());
        for (int i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(seen[i].text, mdlRaredo::AdvisoryMessageText(c.asked[i]));
        // A No makes nothing; no question makes the movie.
        EXPECT_EQ(framesWritten > 0, c.asked.isEmpty());
        // Removes the movie just made, so that the next case starts with no movie in place.
        if (c.asked.isEmpty())
            QDir(movies).removeRecursively();
    }
}

TEST_F(MovieTabFixture, BurnHandsOnlyVideoCdSizesToTheBurnWindow)
{
    // One movie file with what Next(0) should do with it. The kind is 1 for VCD and 2 for SVCD;
    // rows with a warning carry 0, which is not compared.
    struct Case {
        QString movie;
        QString warning; // "" when the burn window is called
        int kind;
    };
    const QString onlyMpeg = QStringLiteral(
        "Only \"MPEG\" files made to VCD or SVCD size may be burned directly to a disc playable in your DVD player.");
    // Both the size and the type count: an AVI of VCD size is refused like an MPEG of custom size.
    // A DVD movie gets a warning of its own that points to another menu.
    const QList<Case> cases = {
        {QStringLiteral("slideshow.cslid.VCD.avi"), onlyMpeg, 0},
        {QStringLiteral("slideshow.cslid.CUSTOM.mpg"), onlyMpeg, 0},
        {QStringLiteral("slideshow.cslid.DVD.mpg"),
            QStringLiteral("Burn DVD movies using the \"Publish\" option on the main menu after you have designed your DVD "
                           "menu."),
            0},
        {QStringLiteral("slideshow.cslid.VCD.mpg"), QString(), 1},
        {QStringLiteral("slideshow.cslid.SVCD.mpg"), QString(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie.toStdString());
        // Clears out the movie of the case before, so that the one put here is the one the tab
        // finds.
        QDir(movies).removeRecursively();
        PutMovie(c.movie);
        window->SetTab(4);
        const qsizetype asked = prompt.Requests().size();
        discs.burns.clear();
        Next(0);
        if (c.warning.isEmpty()) {
            EXPECT_EQ(prompt.Requests().size(), asked);
            ASSERT_EQ(discs.burns.size(), 1);
            EXPECT_EQ(discs.burns[0].first, c.kind);
            EXPECT_EQ(discs.burns[0].second, movies + c.movie);
        } else {
            EXPECT_TRUE(discs.burns.isEmpty());
            ASSERT_EQ(prompt.Requests().size(), asked + 1);
            EXPECT_EQ(prompt.Requests().last().text, c.warning);
            EXPECT_EQ(prompt.Requests().last().icon, cv::PromptIcon::Exclamation);
        }
    }
}

TEST_F(MovieTabFixture, EraseRemovesEveryMovieOfTheSlideshow)
{
    PutMovie(QStringLiteral("slideshow.cslid.VCD.mpg"));
    PutMovie(QStringLiteral("slideshow.cslid.DVD.avi"));
    // Belongs to another slideshow but lies in the same folder, to show that erasing goes by the
    // slideshow's file name.
    PutMovie(QStringLiteral("other.cslid.DVD.mpg"));
    window->SetTab(4);
    prompt.QueueAnswer(cv::PromptAnswer::No);
    Next(2);
    // After the No all three files are still there.
    EXPECT_EQ(Movies().size(), 3);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    Next(2);
    EXPECT_EQ(prompt.Requests().last().title, QLatin1String("Delete?"));
    EXPECT_EQ(prompt.Requests().last().buttons, cv::PromptButtons::YesNo);
    EXPECT_EQ(Movies(), QStringList {QStringLiteral("other.cslid.DVD.mpg")});
    // With no movie left to burn or watch, the tab goes back to choosing a type.
    EXPECT_EQ(window->TabPanel(), window->pctMovieChooseType);
}

TEST_F(MovieTabFixture, SaveAsProposesTheTitleOrSlideshowAndCopiesTheMovie)
{
    PutMovie(QStringLiteral("slideshow.cslid.DVD.mpg"), "movie bytes");
    window->SetTab(4);
    cv::FakeFileChooser chooser;
    const QString target = cv::testing::MakeTempDir(QStringLiteral("saved")) + QStringLiteral("/copy.mpg");
    // A title of blanks counts as no title, so the name proposed is Slideshow.mpg.
    window->txtTitle->setText(QStringLiteral("   "));
    chooser.QueueAnswer(target);
    Next(4);
    ASSERT_EQ(chooser.DefaultNames().size(), 1);
    EXPECT_EQ(chooser.DefaultNames()[0], QLatin1String("Slideshow.mpg"));
    EXPECT_EQ(chooser.Titles()[0], QLatin1String("Save As..."));
    EXPECT_TRUE(chooser.Filters()[0].startsWith(QLatin1String("MPEG files")));
    EXPECT_EQ(cv::testing::ReadBytes(target), QByteArray("movie bytes"));
    // Over an existing file only after a Yes.
    window->txtTitle->setText(QStringLiteral("Grandma's 90th"));
    // Other bytes than the movie's, so that an overwrite would show.
    cv::testing::WriteBytes(target, "keep");
    chooser.QueueAnswer(target);
    prompt.QueueAnswer(cv::PromptAnswer::No);
    Next(4);
    // Looks at the two ends of the name and leaves open what becomes of the apostrophe and the
    // space between them.
    EXPECT_TRUE(chooser.DefaultNames()[1].endsWith(QLatin1String(".mpg")));
    EXPECT_TRUE(chooser.DefaultNames()[1].startsWith(QLatin1String("Grandma")));
    EXPECT_EQ(cv::testing::ReadBytes(target), QByteArray("keep"));
    // Cancelled: nothing.
    Next(4);
    EXPECT_EQ(cv::testing::ReadBytes(target), QByteArray("keep"));
}

TEST_F(MovieTabFixture, WithoutTheEncoderOnlyTheEncoderListIsWritten)
{
    encoders.clear();
    // A list left by an earlier run would make the check for the file pass by itself.
    QFile::remove(MovieFiles::CodecListFile());
    window->SetTab(4);
    Choose(2, 0);
    advisory.QueueAnswer(mdlRaredo::AdvisoryAnswer {false, false}); // message 5: Yes
    window->cmdCreateMovie_Click();
    EXPECT_TRUE(QFile::exists(MovieFiles::CodecListFile()));
    EXPECT_TRUE(Movies().isEmpty());
    EXPECT_EQ(framesWritten, 0);
    EXPECT_TRUE(window->cmdCreateMovie->isEnabled());
    EXPECT_EQ(window->TabPanel(), window->pctMovieChooseType);
    // The size was cleared by the attempt and not written back, as no movie came of it, while the
    // type is stored even so.
    EXPECT_EQ(Setting(QStringLiteral("Default Movie Size")), QString());
    EXPECT_EQ(Setting(QStringLiteral("Default Movie Type")), QLatin1String("AVI"));
    ASSERT_FALSE(prompt.Requests().isEmpty());
    EXPECT_TRUE(prompt.Requests().last().text.contains(QLatin1String("libavcodec")));
}

TEST_F(MovieTabFixture, ThePanelsLookRight)
{
    window->resize(900, 640);
    window->show();
    window->SetTab(4);
    Choose(2, 1);
    Grab(*window, QStringLiteral("slideshow-movie-choose.png"));
    bool grabbed = false;
    onFrame = [&](int n) {
        // The flag keeps it to one picture, and the check after the call shows that the movie got
        // as far as frame 20.
        if (n == 20 && !grabbed) {
            grabbed = true;
            Grab(*window, QStringLiteral("slideshow-movie-progress.png"));
        }
    };
    window->cmdCreateMovie_Click();
    EXPECT_TRUE(grabbed);
    // The progress labels keep their last text once the movie is done, so they can still be read
    // here.
    EXPECT_NE(window->lblFrames->text(), QLatin1String("0"));
    EXPECT_TRUE(window->lblCreateMovieStatus->text().startsWith(QLatin1String("Creating Movie... ")));
    window->optMovieOption[3]->setChecked(true);
    Grab(*window, QStringLiteral("slideshow-movie-exists.png"));
    EXPECT_EQ(window->Label13->text(), QLatin1String("A DVD movie exists for this slideshow."));
}

TEST_F(MovieTabFixture, WatchOpensTheMovieWithTheDesktopsPlayer)
{
    PutMovie(QStringLiteral("slideshow.cslid.DVD.mpg"));
    window->SetTab(4);
    ShellSandbox sandbox;
    // Registers a test player and, below, makes it the default for video/mpeg, so the outcome does
    // not hang on the programs installed on the machine.
    sandbox.AddApplication(QStringLiteral("test-player.desktop"), QStringLiteral("Test Player"),
        QStringLiteral("test-player %f"), QStringLiteral("video/mpeg;"));
    sandbox.SetMimeApps("[Default Applications]\nvideo/mpeg=test-player.desktop\n");
    // Has to exist before the click, so that the launch is recorded here.
    cv::FakeProcessLauncher launcher;
    Next(3);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, QLatin1String("test-player"));
    // The %f of the player's command line has become the full path of the movie, passed as one
    // argument.
    EXPECT_EQ(launcher.Calls()[0].request.arguments, QStringList {movies + QStringLiteral("slideshow.cslid.DVD.mpg")});
}

TEST_F(MovieTabFixture, TheWindowStaysOpenWhileAMovieIsMade)
{
    window->show();
    window->SetTab(4);
    Choose(0, 1);
    bool stayed = false;
    onFrame = [&](int n) {
        // Tries to close in mid-movie and notes at once whether the window is still visible, since
        // after the call the movie is over.
        if (n == 5) {
            window->close();
            stayed = window->isVisible();
        }
    };
    window->cmdCreateMovie_Click();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(prompt.Texts().contains(QStringLiteral(
        "Either wait for movie to finish being created or cancel it before closing this window.")));
    // The refused close does not cancel anything: the movie is still finished.
    EXPECT_EQ(Movies(), QStringList {QStringLiteral("slideshow.cslid.VCD.mpg")});
}
