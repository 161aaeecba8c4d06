/*
 * Drives the front page's logic with a recording view, a recording viewer and fake play controls,
 * and checks what they were asked to do. The fixture resets the shared globals, paints a small
 * button map and offers helpers that hover and click. Time is moved with clock.Advance, so tooltip
 * delays and fades are checked just before and just after they are due. Tests that open files or
 * links put in a fake process launcher and prompt and read back the recorded calls.
 */
#include "FakeProcessLauncher.h"
#include "FakeProjectViewer.h"
#include "FakePrompt.h"
#include "FrontPageLogic.h"
#include "PlayerStartup.h"
#include "ReaderTable.h"
#include "ShellFixture.h"
#include "ShellLaunch.h"
#include "TestEnvironment.h"
#include "FileSystem.h"
#include "../../../common/tests/ShellSandbox.h"

#include <QFile>

using cv::testing::WriteBytes;

namespace {

// Keeps what the logic last asked for and answers with fixed sizes, so the expected positions can
// be worked out by hand.
class FakeView final : public FrontPageView {
public:
    void SetHandPointer(bool on) override { hand = on; }
    void ShowTooltip(const QString& t, const QRect& b) override
    {
        tipText = t;
        tipBox = b;
        tipShown = true;
    }
    void HideTooltip() override { tipShown = false; }
    // Seven pixels a character: the nine characters of "  Album  " make 63.
    int TooltipTextWidth(const QString& t) const override { return int(t.size()) * 7; }
    QSize PictureSize() const override { return {400, 300}; }
    bool IsNormalState() const override { return normal; }
    // Moves add up, so the tests compare the total distance and not the last step.
    void MoveWindowBy(int dx, int dy) override { moved += QPoint(dx, dy); }
    void EndPlayer() override { ++ended; }

    bool hand = false;
    bool tipShown = false;
    QString tipText;
    QRect tipBox;
    bool normal = true;
    QPoint moved;
    int ended = 0;
};

// The page of these tests: buttons 3 and 30 side by side, 200 x 100 pixels
// each, on a 400 x 300 page; sounds and items in a fresh project folder.
class FrontPage : public ShellFixture {
protected:
    FrontPage()
    {
        // Reader list, start request and sound types are global and would otherwise carry over
        // from the test before.
        PlayerStartup::SetSoundTypes();
        mdlPlaydeck2::ClearReaders();
        cv::ForgetTrustedProgramFolders();
        // The closing slash matters, because paths below are made by plain concatenation.
        project = cv::testing::MakeTempDir("page") + "/";
        Playdeck::ProjectPath = project;
        Playdeck::ViewerStartFolder.clear();
        Playdeck::ViewerStartSlideshow.clear();
        Playdeck::OpenSearchWhenLoaded = false;
        SetProjectViewer(&viewer);
        QImage map(400, 300, QImage::Format_RGB32);
        map.fill(qRgb(255, 255, 255));
        // The map marks a button by a colour whose three channels all hold its index. Columns 0 to
        // 199 belong to button 3 and the rest to button 30; the white rows from 100 down belong to
        // none.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x)
                map.setPixel(x, y, x < 200 ? qRgb(3, 3, 3) : qRgb(30, 30, 30));
        logic.Map.SetImage(map);
        logic.PageButtons[3].Tooltip = "Album";
        logic.PageButtons[30].Tooltip = "   ";
    }
    ~FrontPage() override
    {
        // The viewer is a member and dies after this body, so the registered pointer has to be
        // withdrawn first.
        SetProjectViewer(nullptr);
        frmMusicControls::Unload();
        mdlPlaydeck2::ClearReaders();
        cv::ForgetTrustedProgramFolders();
    }
    void Sound(const QString& name) { WriteBytes(project + "FrontPg/" + name, "RIFF"); }
    // Looks the player up anew on each call: once the players have been closed, Load makes a fresh
    // set, and a pointer kept from before would be stale.
    PlaydeckPlayer* Loaded(const char* name) { return frmMusicControls::Load()->Player(name); }
    QStringList ButtonSources()
    {
        return sources;
    }
    // Moves the pointer and notes the hover sound that this move started. The control is set to
    // stopped beforehand, so a running state afterwards can only come from the move; a silent move
    // adds nothing to the list.
    void Hover(int x, int y)
    {
        PlaydeckPlayer* button = frmMusicControls::Load()->leadPlayButton;
        Fake(button)->SetFakeState(cv::PlayControl::StateStopped);
        logic.MouseMove(x, y);
        if (Fake(button)->State() == cv::PlayControl::StateRunning)
            sources << QFileInfo(Fake(button)->SourceFile()).fileName();
    }
    // Sets the button up and makes it the hovered one directly, without a mouse move. That way
    // indices with no area on the map, such as 5, can be clicked too.
    void Click(int index, int function, const QString& info = QString(), const QString& caption = QString())
    {
        logic.PageButtons[std::size_t(index)].Function = function;
        logic.PageButtons[std::size_t(index)].FunctionInfo = info;
        logic.PageButtons[std::size_t(index)].FunctionInfoCaption = caption;
        logic.HoveredButton = qint16(index);
        logic.Click();
    }

    QString project;
    FakeView view;
    FakeProjectViewer viewer;
    FrontPageLogic logic {view};
    QStringList sources;
};

TEST_F(FrontPage, EachEntryIntoAButtonPlaysItsOwnHoverSoundOnce)
{
    Sound("ButtonOver3.wav");
    Sound("ButtonOver30.ogg");
    Hover(10, 10);
    Hover(20, 20); // still button 3
    Hover(10, 200); // the background
    Hover(10, 10); // back in: again
    Hover(300, 10); // straight into button 30
    // Five moves give three sounds: the move within button 3 and the one onto the background add
    // none.
    EXPECT_EQ(sources, QStringList({"ButtonOver3.wav", "ButtonOver3.wav", "ButtonOver30.ogg"}));
    EXPECT_EQ(logic.HoveredButton, 30);
    EXPECT_TRUE(view.hand);
    Hover(10, 200);
    EXPECT_EQ(logic.HoveredButton, -1);
    EXPECT_FALSE(view.hand);
    Hover(500, 500); // outside the map counts as no button
    EXPECT_EQ(logic.HoveredButton, -1);
}

TEST_F(FrontPage, OnlyWavAndOggButtonSoundsPlay)
{
    Sound("ButtonOver3.mp3");
    Hover(10, 10);
    // The hand pointer depends on the button alone, not on whether its sound can be played.
    EXPECT_TRUE(view.hand);
    EXPECT_TRUE(sources.isEmpty());
    Playdeck::NoMultimedia = true;
    // This file is of a playable type, so only the no-multimedia flag can keep the button silent.
    Sound("ButtonOver30.wav");
    Hover(300, 10);
    EXPECT_TRUE(sources.isEmpty());
    EXPECT_TRUE(view.hand);
}

TEST_F(FrontPage, TheTooltipComesAfterASecondOverAButtonWithText)
{
    Hover(100, 50);
    // The two steps pin the delay: nothing at 999 ms, the box at 1000.
    clock.Advance(999);
    EXPECT_FALSE(view.tipShown);
    clock.Advance(1);
    EXPECT_TRUE(view.tipShown);
    EXPECT_EQ(view.tipText, QStringLiteral("  Album  "));
    // The text gets two blanks on each side, which makes it 63 wide. The left edge is 100 - 31 =
    // 69, and the top lies 30 below the pointer's 50.
    EXPECT_EQ(view.tipBox, QRect(100 - 63 / 2, 80, 63, 25));
    Hover(300, 50); // blanks only: never a box
    EXPECT_FALSE(view.tipShown);
    clock.Advance(2000);
    EXPECT_FALSE(view.tipShown);
}

TEST(TooltipPlacement, TheBoxStaysInsideThePage)
{
    struct Case {
        int x, y, w;
        QRect box;
    };
    const QSize page(400, 300);
    // The box is centred on the pointer and starts 30 below it: 200 - 30 = 170 and 100 + 30 = 130.
    // At x 390 it would end at 420, so it moves left to 400 - 60 = 340; at y 290 it would start at
    // 320, so it moves up to 300 - 25 = 275. In the last case the right edge wins: 400 - 500 =
    // -100, although centring would give -50.
    const Case cases[] = {
        {200, 100, 60, QRect(170, 130, 60, 25)},
        {10, 100, 60, QRect(0, 130, 60, 25)}, // left edge
        {390, 100, 60, QRect(340, 130, 60, 25)}, // ends at the right edge
        {200, 290, 60, QRect(170, 275, 60, 25)}, // pulled up over the pointer
        {200, 100, 500, QRect(-100, 130, 500, 25)}, // wider than the page
    };
    for (const Case& c : cases)
        EXPECT_EQ(TooltipBox(c.x, c.y, c.w, 25, page), c.box) << c.x << "," << c.y;
}

TEST_F(FrontPage, ADragMovesANormalWindowFromOutsideTheButtonsOnly)
{
    // The move comes before the press so that the logic already knows that no button lies under
    // the pointer.
    logic.MouseMove(10, 200);
    logic.MouseDown(true, 10, 200);
    logic.MouseMove(30, 210);
    EXPECT_EQ(view.moved, QPoint(20, 10));
    // Ends the drag; otherwise the next move would add to the distance.
    logic.MouseUp();
    logic.MouseMove(10, 10);
    logic.MouseDown(true, 10, 10); // on a button: no drag
    logic.MouseMove(50, 50);
    // The total is still that of the first drag, so the move from (10, 10) to (50, 50) added
    // nothing.
    EXPECT_EQ(view.moved, QPoint(20, 10));
    view.normal = false;
    logic.MouseMove(10, 200);
    logic.MouseDown(true, 10, 200);
    logic.MouseMove(90, 250);
    EXPECT_EQ(view.moved, QPoint(20, 10));
}

TEST_F(FrontPage, TheWelcomeSoundDucksTheMusicAndItComesBackAfterwards)
{
    Sound("BackgroundMusic.wav");
    Sound("Welcome.wav");
    logic.StartBackgroundMusic(QString());
    PlaydeckPlayer* music = Loaded("leadPlayBackground");
    EXPECT_TRUE(logic.BackgroundMusicStarted);
    EXPECT_TRUE(music->IsRunning());
    EXPECT_EQ(music->VolumePercent, 100);
    logic.tmrPlayWelcomeSound().SetEnabled(true);
    // Two seconds, then a one-second fade, then the welcome sound.
    clock.Advance(2900);
    PlaydeckPlayer* welcome = Loaded("leadPlayWelcome");
    EXPECT_FALSE(welcome->IsRunning());
    EXPECT_GT(music->VolumePercent, 30);
    clock.Advance(101);
    EXPECT_EQ(music->VolumePercent, 30);
    EXPECT_TRUE(welcome->IsRunning());
    EXPECT_FALSE(logic.tmrPlayWelcomeSound().Enabled());
    // The end event reaches the handler in frmMusicControls, which stops the welcome player and
    // asks for 100 over one second. No viewer is open here, so nothing holds the music at 30.
    Fake(welcome)->RaiseEnd();
    clock.Advance(1001);
    EXPECT_EQ(music->VolumePercent, 100);
    EXPECT_FALSE(welcome->IsRunning());
}

TEST_F(FrontPage, PageMusicInMp3IsNamedButNotPlayed)
{
    Sound("BackgroundMusic.mp3");
    logic.StartBackgroundMusic(QString());
    // The name is kept even though nothing is started, so the flag and not the file name tells
    // whether music plays.
    EXPECT_EQ(logic.BackgroundMusicFile, project + "FrontPg/BackgroundMusic.mp3");
    EXPECT_FALSE(logic.BackgroundMusicStarted);
    EXPECT_FALSE(Loaded("leadPlayBackground")->IsRunning());
}

TEST_F(FrontPage, PageMusicThatDoesNotStartLeavesTheFlagDownAndSaysWhyInErrorView)
{
    using Failure = cv::FakePlayControl::Failure;
    struct Case {
        Failure failure;
        bool errorView;
        QString message;
    };
    const QString file = project + "FrontPg/BackgroundMusic.wav";
    // The third row shows that a failure outside error view keeps the flag down without a box; the
    // last shows that error view alone brings no box.
    const Case cases[] = {
        {Failure::Open, true, "Error starting background music: The file \"" + file + "\" could not be opened."},
        {Failure::Play, true, "Error starting background music: The file \"" + file + "\" could not be played."},
        {Failure::Open, false, QString()},
        {Failure::None, true, QString()},
    };
    Sound("BackgroundMusic.wav");
    for (const Case& c : cases) {
        // A new prompt for each case, so its texts hold this case's messages only.
        cv::FakePrompt prompt;
        Playdeck::ErrorViewMode = c.errorView;
        cv::FakePlayControl* music = Fake(Loaded("leadPlayBackground"));
        // Stops what an earlier case may have started, so that each start is judged by itself.
        music->Stop();
        music->SetFakeFailure(c.failure);
        logic.StartBackgroundMusic(QString());
        Playdeck::ErrorViewMode = false;
        EXPECT_EQ(logic.BackgroundMusicStarted, c.failure == Failure::None) << c.message.toStdString();
        EXPECT_EQ(logic.BackgroundMusicFile, file);
        EXPECT_EQ(prompt.Texts(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
        // The guard is needed because a case without a message has no request to look at.
        if (!c.message.isEmpty())
            EXPECT_EQ(prompt.Requests().at(0).icon, cv::PromptIcon::Exclamation);
    }
}

TEST_F(FrontPage, TheMusicButtonPausesAndResumesWithShortFades)
{
    Sound("BackgroundMusic.ogg");
    logic.StartBackgroundMusic(QString());
    PlaydeckPlayer* music = Loaded("leadPlayBackground");
    // An open viewer would hold the music at 30 only while a narration or the sound item runs.
    // Neither does here, so the second click can reach 100.
    Playdeck::ProjectViewerOpen = true;
    Click(5, 5);
    // The checks lie on both sides of a 200 ms fade: at 199 the music still runs above 0, at 201
    // it is paused at 0.
    clock.Advance(199);
    EXPECT_TRUE(music->IsRunning()); // fading
    EXPECT_GT(music->VolumePercent, 0);
    clock.Advance(2);
    EXPECT_EQ(Fake(music)->State(), cv::PlayControl::StatePaused);
    EXPECT_EQ(music->VolumePercent, 0);
    // The order is reversed on resuming: the player runs at once, from silence, and the volume
    // rises afterwards.
    Click(5, 5);
    EXPECT_TRUE(music->IsRunning());
    clock.Advance(199);
    EXPECT_LT(music->VolumePercent, 100);
    clock.Advance(2);
    EXPECT_EQ(music->VolumePercent, 100);
    EXPECT_EQ(viewer.IconCalls, QStringList({"paused", "playing"}));
}

TEST_F(FrontPage, KeysEndThePlayerAndSwitchErrorView)
{
    cv::FakePrompt prompt;
    Sound("BackgroundMusic.wav");
    logic.StartBackgroundMusic(QString());
    // The count is taken before the key, so an equal count afterwards shows that ending the player
    // wrote no volume.
    const int writes = Fake(Loaded("leadPlayBackground"))->VolumeWrites().size();
    EXPECT_TRUE(logic.KeyDown(27, true, false, false));
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(Fake(Loaded("leadPlayBackground"))->VolumeWrites().size(), writes); // no fade
    // Pressed twice, the mode goes on and off again, which leaves the global as it was.
    EXPECT_TRUE(logic.KeyDown('E', true, true, false));
    EXPECT_TRUE(logic.KeyDown('E', true, true, false));
    // The same key with the last flag set is refused; the two boxes expected below show that it
    // did not switch the mode either.
    EXPECT_FALSE(logic.KeyDown('E', true, true, true));
    EXPECT_EQ(prompt.Texts(), QStringList({"\"View Error Mode\" is on", "\"View Error Mode\" is off"}));
    EXPECT_EQ(prompt.Requests().at(0).icon, cv::PromptIcon::Information);
    // Set ahead of the key to show that a waiting slideshow is handed to the viewer.
    Playdeck::ViewerStartSlideshow = "show.kslid";
    EXPECT_TRUE(logic.KeyDown('P', true, true, false));
    EXPECT_EQ(viewer.Showings, QList<FakeProjectViewer::Showing>({{"(root)", "show.kslid", false}}));
}

TEST_F(FrontPage, ViewerButtonsSetTheStartRequestAndReopenTheViewer)
{
    Click(1, 1);
    Click(2, 2, "FILES00000002");
    Click(4, 4);
    // The slideshow file has to exist, because an item that cannot be found brings a message
    // instead of a showing.
    WriteBytes(project + "Files/FILES00000001/trip.kslid", "x");
    Click(6, 3, "FILES00000001\\trip.kslid");
    // The search flag is recorded as each Show found it: false for the click with function 4 and
    // true for the one after. The backslash in the button's info becomes a slash in the path.
    EXPECT_EQ(viewer.Showings, QList<FakeProjectViewer::Showing>({{"(root)", "", false}, {"FILES00000002", "", false},
                                   {"(root)", "", false}, {"(root)", project + "Files/FILES00000001/trip.kslid", true}}));
    // Four showings but three unloads, since the first click finds no viewer loaded.
    EXPECT_EQ(viewer.Unloads, 3);
    EXPECT_TRUE(Playdeck::OpenSearchWhenLoaded);
}

TEST_F(FrontPage, UnassignedCodesAndMissingFilesExplainThemselves)
{
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;
    // Code 0 and the unassigned code 9 bring the same message.
    Click(0, 0);
    Click(1, 9);
    // The message names the caption and not the program in the info; an empty caption leaves empty
    // quotes.
    Click(2, 10, "setup", "Reader Two");
    Click(3, 10, "../setup", "");
    // The missing path is shown as it was joined, with its ".." left in.
    Click(4, 3, "..\\x");
    Click(5, 3, "FILES00000001\\gone.txt");
    const QString none = "This button doesn't have a function assigned to it yet.\r\n\r\n(You can exit by pressing ESC.)";
    EXPECT_EQ(prompt.Texts(), QStringList({none, none, "Couldn't find \"Reader Two\".", "Couldn't find \"\".",
                                  "The following file could not be found:\r\n\r\n" + project + "Files/../x",
                                  "The following file could not be found:\r\n\r\n" + project
                                      + "Files/FILES00000001/gone.txt"}));
    EXPECT_TRUE(launcher.Calls().isEmpty());
}

TEST_F(FrontPage, WebButtonsOpenOnlyWebAddressesAndMailDropsAttachments)
{
    ShellSandbox sandbox;
    // The application is registered for file links as well, so the file address below is not
    // turned down merely for want of a program.
    sandbox.AddApplication("browser.desktop", "Browser", "browser %u",
        "x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/ftp;x-scheme-handler/mailto;x-scheme-handler/file;");
    cv::FakeProcessLauncher launcher;
    const char* infos[] = {"example.org", "https://x", "ftp://files.example.org/a", "file:///etc/passwd",
        "javascript://x", "HTTP://loud.example.org"};
    for (const char* info : infos)
        Click(5, 6, info);
    // The subject stays in the mail address while the attach part is removed.
    Click(5, 7, "family@example.org?subject=Hello&attach=/etc/passwd");
    QStringList opened;
    for (const auto& call : launcher.Calls())
        opened << call.request.arguments.join(' ');
    EXPECT_EQ(opened, QStringList({"http://example.org", "https://x", "ftp://files.example.org/a",
                          "HTTP://loud.example.org", "mailto:family@example.org?subject=Hello"}));
}

TEST_F(FrontPage, ASoundItemStopsEverySoundBeforeItIsOpened)
{
    cv::FakePrompt prompt;
    Sound("BackgroundMusic.wav");
    logic.StartBackgroundMusic(QString());
    // A QPointer turns null when its player is deleted, which is how the test sees that the
    // players were closed.
    QPointer<PlaydeckPlayer> music = Loaded("leadPlayBackground");
    WriteBytes(project + "Files/FILES00000001/song.wav", "RIFF");
    Click(1, 3, "FILES00000001\\song.wav");
    EXPECT_FALSE(music.isNull()); // the music fades out first
    // One millisecond past a fade of half a second; the players are closed only after it.
    clock.Advance(501);
    EXPECT_TRUE(music.isNull()); // the players were closed
    EXPECT_EQ(viewer.MovieUnloads, 1);
    EXPECT_FALSE(Loaded("leadPlayBackground")->IsRunning()); // fresh, stopped players
}

TEST_F(FrontPage, AFamilyFileWithoutAnApplicationGoesToTheReaders)
{
    // No application is added to the sandbox, so the item has to fall through to the reader list.
    ShellSandbox sandbox;
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;
    const QString readers = project + "Readers/";
    WriteBytes(readers + "StirpexLite", "#!/bin/sh\n");
    WriteBytes(readers + "paf-setup", "#!/bin/sh\n");
    QFile::setPermissions(readers + "StirpexLite", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(readers + "paf-setup", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The list gives the first program in other letter case and with an .EXE ending; the launch
    // below shows that the file is found all the same.
    WriteBytes(readers + "readers.knvl",
        "!~{Reader\r\n\tfilename &{stirpexlite.EXE}&\r\n\textensions &{GED}&\r\n\tshort description &{StirpexLite}&\r\n"
        "Reader}~!\r\n!~{Reader\r\n\tfilename &{paf-setup}&\r\n\textensions &{PAF}&\r\n\tshort description &{PAF "
        "Reader}&\r\nReader}~!\r\n");
    mdlPlaydeck2::LoadReaderList(readers + "readers.knvl");
    cv::TrustProgramFolder(readers);
    // Blanks and quotes in the name test that the path arrives as one argument, unsplit and
    // unquoted.
    const QString name = "the \"Lind\" family.ged";
    WriteBytes(project + "Files/FILES00000001/" + name, "0 HEAD\r\n");
    WriteBytes(project + "Files/FILES00000001/tree.paf", "x");
    WriteBytes(project + "Files/FILES00000001/tree.ftw", "x");
    WriteBytes(project + "Files/FILES00000001/tree.xyz", "x");
    Click(1, 3, "FILES00000001\\" + name);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(QFileInfo(launcher.Calls().at(0).request.program).fileName(), QStringLiteral("StirpexLite"));
    EXPECT_EQ(launcher.Calls().at(0).request.arguments,
        QStringList({cv::fs::ResolvePath(project + "Files/FILES00000001/" + name)}));
    EXPECT_TRUE(prompt.Texts().isEmpty());

    // The answer has to be queued before the click that asks. With No the installer is not
    // started, so the count of launches stays at 1.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    Click(1, 3, "FILES00000001\\tree.paf");
    EXPECT_EQ(launcher.Calls().size(), 1);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests().at(0).title, QStringLiteral("PAF Reader"));
    EXPECT_EQ(prompt.Texts().at(0),
        QStringLiteral("It appears that you have no software installed that will read this \"paf\" file.\r\n\r\n"
                       "However, PAF Reader can read this file type and is available to be installed on your "
                       "computer right now.  Would you like to install it?"));
    // Drops the install question, so the texts compared next come from the two clicks below alone.
    prompt.Reset();
    Click(1, 3, "FILES00000001\\tree.ftw"); // no vendor page set: the plain message
    Click(1, 3, "FILES00000001\\tree.xyz");
    EXPECT_EQ(prompt.Texts(),
        QStringList({"It appears that you have no software installed that will read this \"ftw\" file.",
            "It appears that you have no software installed that will read this \"xyz\" file."}));
    EXPECT_EQ(launcher.Calls().size(), 1);
}

TEST_F(FrontPage, AnExecutableItemIsNeverRun)
{
    ShellSandbox sandbox;
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;
    const QString item = project + "Files/FILES00000001/run.sh";
    WriteBytes(item, "#!/bin/sh\nrm -rf ~\n");
    // The item may be executed and every question would be answered with Yes, so neither a missing
    // permission nor a refusal can explain that nothing is launched.
    QFile::setPermissions(item, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Yes});
    Click(1, 3, "FILES00000001\\run.sh");
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_EQ(prompt.Texts(), QStringList({"It appears that you have no software installed that will read this \"sh\" file."}));
}

} // namespace
