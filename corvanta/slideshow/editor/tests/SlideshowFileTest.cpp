/*
 * Covers the way between a slideshow's file text and the document, in both directions. Some tests
 * load text or a stored file and read the cells it produced; others save and compare the bytes, or
 * load the saved text into a second document and compare the two. The rest follow what a save does
 * around the file: choosing a folder, adding the item to the organizer and coping with a write
 * that fails.
 */
#include "DocumentFixture.h"

#include "AtomicFile.h"
#include "mdlAudio.h"
#include "mdlFileFormat.h"

#include <QLocale>

namespace {
// Test texts are written with bare line feeds and turned into the CR LF line ends of the format
// here. The input must not hold CR LF already, or its carriage returns would be doubled.
QByteArray CrLf(const char* text)
{
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}
} // namespace

TEST_F(DocumentFixture, AFixtureSlideshowLoadsAndSavesByteForByte)
{
    const QString path = Install("reunion.cslid", "FILES00000001", "show.cslid");
    // Read before the document touches the file, so the comparison after saving is against the
    // stored bytes.
    const QByteArray before = cv::testing::ReadBytes(path);
    Open("FILES00000001", "show.cslid");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_FALSE(doc->StuffChanged);

    ASSERT_EQ(doc->SlideCount(), 3);
    EXPECT_EQ(Slide(1, "Title"), "Grandma");
    EXPECT_EQ(Slide(1, "duration"), "0:07"); // the slideshow's default time
    EXPECT_EQ(Slide(2, "folderFilename"), "Text Slide");
    EXPECT_EQ(Slide(2, "Title"), "Happy  Birthday");
    EXPECT_EQ(Slide(2, "transition"), "12");
    EXPECT_EQ(Slide(2, "transitionTime"), "2000");
    EXPECT_EQ(Slide(2, "duration"), "0:04");
    EXPECT_EQ(Slide(3, "Sort"), "3");
    ASSERT_EQ(doc->MusicCount(), 2);
    // The cell holds milliseconds: 185000 is 185 seconds, that is 3 minutes and 5 seconds, hence
    // 3:05 in the next check.
    EXPECT_EQ(Song(1, "durationmilliseconds"), "185000");
    EXPECT_EQ(Song(1, "duration"), "3:05");
    EXPECT_EQ(Song(2, "Title"), "silence");
    EXPECT_EQ(doc->OptionValue("displayTitles"), "No");
    EXPECT_EQ(doc->OptionValue("displayTitleFont"), "Times New Roman");
    EXPECT_EQ(doc->OptionValue("defaultDuration"), "0:07");
    EXPECT_EQ(doc->SlideshowOfficialDefaultTransition, 22);
    EXPECT_EQ(doc->pctDefaultTitleColor, 65280);
    EXPECT_EQ(doc->lblPictureTime, "0:17");

    // The editor shows the item's title, which the organizer put in.
    doc->txtTitle = "Family Reunion";
    ASSERT_TRUE(doc->SaveSlideshow());
    EXPECT_EQ(cv::testing::ReadBytes(path), before);
    EXPECT_EQ(organizer.calls.first(), "SelectFolder FILES00000001");
    EXPECT_TRUE(dialogs.calls.isEmpty()); // a saved slideshow asks for no folder
}

TEST_F(DocumentFixture, AnEmptySlideshowWritesItsThreeSections)
{
    // All three sections are written even when they have no entries. Numbers in the settings carry
    // a leading blank, as in { 1500}, while text and Yes or No do not, so a change to number
    // formatting shows up here.
    EXPECT_EQ(doc->SlideshowText().toUtf8(),
        CrLf("!~{Settings\n"
             "\ttitle &{(untitled)}&\n"
             "\tdisplayTitles &{No}&\n"
             "\tdefaultTransition &{ 1}&\n"
             "\tdefaultTransitionMilliseconds &{ 1500}&\n"
             "\tdefaultTransitionRate &{ 0}&\n"
             "\tdefaultTransitionBounce &{ 0}&\n"
             "\tdefaultSlideDuration &{ 5}&\n"
             "\tdefaultBackground &{ 0}&\n"
             "\tdefaultTitleColor &{ 16777215}&\n"
             "\tdefaultTitleFont &{Arial}&\n"
             "\trandom &{No}&\n"
             "\tautorepeat &{No}&\n"
             "\tautoplaysounds &{Yes}&\n"
             "\tfadebackground &{Yes}&\n"
             "\tfadein &{Yes}&\n"
             "\tfadeout &{Yes}&\n"
             "Settings}~!\n"
             "!~{Pictures\n"
             "Pictures}~!\n"
             "!~{Music\n"
             "Music}~!\n"));
    // This second document is given no organizer, dialogs or engine, so loading from text has to
    // work without them.
    SlideshowDocument again;
    again.LoadSlideshowText(doc->SlideshowText());
    EXPECT_EQ(again.SlideCount(), 0);
    EXPECT_EQ(again.MusicCount(), 0);
    EXPECT_EQ(again.lblMusicTime, "0:00");
    EXPECT_EQ(again.lblMaxTime, "0:00");
}

TEST_F(DocumentFixture, SwitchesReadNoOnlyForAnExactNo)
{
    // Anything present other than No counts as Yes, so both the lower-case no and True switch on.
    // The keys left out of this text show that a missing switch has no common default:
    // displayTitles becomes Yes, while the three in the loop below become No.
    doc->LoadSettings(QString::fromUtf8(CrLf("random &{no}&\nautorepeat &{True}&\nfadein &{No}&\n")));
    EXPECT_EQ(doc->OptionValue("random"), "Yes");
    EXPECT_EQ(doc->OptionValue("autorepeat"), "Yes");
    EXPECT_EQ(doc->OptionValue("fadein"), "No");
    EXPECT_EQ(doc->OptionValue("displayTitles"), "Yes"); // missing
    for (const char* key : {"autoplaysounds", "fadebackground", "fadeout"})
        EXPECT_EQ(doc->OptionValue(key), "No") << key;
    // Never stored: starts as No.
    EXPECT_EQ(doc->OptionValue("defaultFaceLabels"), "No");
    // The text names no title font either, so the window's font is used.
    EXPECT_EQ(doc->OptionValue("displayTitleFont"), doc->windowFontName);
}

TEST_F(DocumentFixture, MovedFilesAreFoundByTheirBareNameAndOddNamesAreMissing)
{
    // The entry below names FILES00000001, but the file lies in FILES00000003, so it can only be
    // found by its bare name.
    Write(files + "FILES00000003/moved.jpg", "x");
    // These two files do exist at the places the odd names point to. The empty paths checked below
    // therefore come from the form of the name, not from a file that is absent.
    Write(files + "../x.jpg", "x");
    Write(files + "FILES1/x.jpg", "x");
    // Set before loading, because songs without stored seconds are measured during the load. Other
    // paths give 0, so a length for gone.ogg can only come from its entry.
    doc->soundLength = [](const QString& path) { return path.endsWith("long.ogg") ? 61400 : 0; };
    Write(files + "FILES00000003/long.ogg", "x");
    doc->LoadSlideshowText(QString::fromUtf8(
        CrLf("!~{Pictures\n"
             "!~{Picture\nfolderFilename &{FILES00000001\\moved.jpg}&\nPicture}~!\n"
             "!~{Picture\nfolderFilename &{..\\x.jpg}&\nPicture}~!\n"
             "!~{Picture\nfolderFilename &{FILES1\\x.jpg}&\nPicture}~!\n"
             "!~{Text Slide\n!~{Text Slide Data\ntext &{Hi}&\nText Slide Data}~!\ntransition &{7}&\nText Slide}~!\n"
             "Pictures}~!\n"
             "!~{Music\n"
             "!~{Music File\nfolderFilename &{FILES00000001\\long.ogg}&\nMusic File}~!\n"
             "!~{Music File\nfolderFilename &{FILES00000001\\gone.ogg}&\nseconds &{90}&\nMusic File}~!\n"
             "Music}~!\n")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(doc->SlideCount(), 4);
    // The cell takes the folder where the file was found, not the one in the text.
    EXPECT_EQ(Slide(1, "folderFilename"), "FILES00000003\\moved.jpg");
    EXPECT_EQ(Slide(2, "folderFilename"), "..\\x.jpg");
    EXPECT_EQ(Slide(3, "folderFilename"), "FILES1\\x.jpg");
    EXPECT_TRUE(SlideshowDocument::StoredNamePath(Slide(2, "folderFilename")).isEmpty());
    EXPECT_TRUE(SlideshowDocument::StoredNamePath(Slide(3, "folderFilename")).isEmpty());
    // A text slide without a duration takes 3 seconds and keeps its transition.
    EXPECT_EQ(Slide(4, "durationseconds"), "3");
    EXPECT_EQ(Slide(4, "transition"), "7");
    EXPECT_EQ(Slide(4, "transitionTime"), "1500");
    // Measured, in whole seconds rounded as every time text rounds; stored
    // seconds are taken as they are.
    EXPECT_EQ(Song(1, "folderFilename"), "FILES00000003\\long.ogg");
    // 61400 ms rounds to 61 whole seconds, which is stored as 61000 and shown as 1:01.
    EXPECT_EQ(Song(1, "durationmilliseconds"), "61000");
    EXPECT_EQ(Song(1, "duration"), "1:01");
    EXPECT_EQ(Song(2, "durationmilliseconds"), "90000");
    EXPECT_EQ(Song(2, "duration"), "1:30");
    // Loading replaced two folder names, yet this does not count as a change by the user.
    EXPECT_FALSE(doc->StuffChanged);
}

TEST_F(DocumentFixture, AMeasuredSongHasTheLengthEveryOtherTimeTextShows)
{
    // 1500 and 2500 lie exactly on the half second, where ways of rounding can part: 2500 could
    // become 2 or 3. 2501 and 999 lie just beside a boundary.
    const qint32 lengths[] = {1030, 1500, 2500, 2501, 999, 61400};
    for (const qint32 ms : lengths) {
        // The file written next is no real sound; its length comes from this function alone.
        doc->soundLength = [ms](const QString&) { return ms; };
        Write(files + "FILES00000001/song.wav", "x");
        doc->lstMusic.ClearRows();
        qint32 row = -1;
        // The last argument of -1 means that no seconds are known, so the sound is measured. The
        // row is set to -1 anew in each pass to add the song to the list just cleared.
        doc->AddSoundToSlideshow("FILES00000001\\song.wav", "Song", row, -1);
        const QString shown = mdlAudio::MillisecondsToTimeText(ms, false);
        EXPECT_EQ(Song(1, "duration"), shown) << ms;
        EXPECT_EQ(Song(1, "durationmilliseconds").toLongLong(), mdlAudio::WholeSeconds(ms) * 1000) << ms;
        // The file keeps the same whole seconds.
        EXPECT_TRUE(doc->SlideshowText().contains(
            QStringLiteral("seconds &{%1}&").arg(mdlAudio::WholeSeconds(ms))))
            << ms;
    }
    // The loop only compares the document with mdlAudio, so this fixes one result outright: 1030
    // ms shows as one second.
    EXPECT_EQ(mdlAudio::MillisecondsToTimeText(1030, false), "0:01");
}

TEST_F(DocumentFixture, EntriesWithoutNumbersAreLeftOutAndNamedInOneReport)
{
    // Two entries are faulty: the first picture has x5 for its duration, and the first silence has
    // no seconds at all. Each is followed by a good entry, which must still be loaded.
    doc->LoadSlideshowText(
        QString::fromUtf8(CrLf("!~{Pictures\n"
                               "!~{Picture\nfolderFilename &{FILES00000001\\a.jpg}&\nduration &{x5}&\nPicture}~!\n"
                               "!~{Picture\nfolderFilename &{FILES00000001\\b.jpg}&\nduration &{ 4}&\nPicture}~!\n"
                               "Pictures}~!\n"
                               "!~{Music\n!~{Silence\nSilence}~!\n!~{Silence\nseconds &{9}&\nSilence}~!\nMusic}~!\n")));
    // One report covers both faulty entries and names the picture by its file and the silence by
    // its position.
    ASSERT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
    EXPECT_TRUE(errors[0].contains("a.jpg")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("x5"));
    EXPECT_TRUE(errors[0].contains("silence 1"));
    ASSERT_EQ(doc->SlideCount(), 1);
    EXPECT_EQ(Slide(1, "folderFilename"), "FILES00000001\\b.jpg");
    ASSERT_EQ(doc->MusicCount(), 1);
    // The silence of 9 seconds was second in the text and moves up to row 1, leaving no gap.
    EXPECT_EQ(Song(1, "duration"), "0:09");
    // No blank row reaches the file.
    const ParsedRecord saved = mdlFileFormat::ParseRecord(doc->SlideshowText());
    // The bodies count from 0 in the order Settings, Pictures, Music, so index 1 is Pictures,
    // which must hold just the one good slide.
    EXPECT_EQ(mdlFileFormat::ParseRecord(saved.ObjectBodies[1]).ObjectCount, 1);
}

TEST_F(DocumentFixture, ASavedTitleHoldsNoRowNumberAndSecondsArePlainDigits)
{
    // A default-constructed QLocale is the current default, kept so that it can be put back.
    // German groups digits with a point, so 7200 formatted by locale could come out as 7.200. No
    // check stands between the two setDefault calls, so a failing one cannot leave the German
    // locale behind.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    AddPicture("FILES00000001\\a.jpg", "Dad");
    AddPicture("FILES00000001\\b.jpg", "Mum");
    qint32 row = -1;
    doc->AddSilenceToList(7200, row);
    const QString text = doc->SlideshowText();
    QLocale::setDefault(saved);
    EXPECT_TRUE(text.contains("\t\ttitle &{Mum}&\r\n"));
    EXPECT_TRUE(text.contains("\t\tseconds &{7200}&\r\n"));
    SlideshowDocument again;
    again.LoadSlideshowText(text);
    // Loading does not fill in the title, so it is copied over; otherwise the title line alone
    // would make the two texts differ.
    again.txtTitle = doc->txtTitle;
    EXPECT_EQ(again.SlideshowText(), text);
}

TEST_F(DocumentFixture, ANewSlideshowAsksForItsFolderOnceAndBecomesAnItem)
{
    organizer.nodes = {{"FILES00000001", "Family", 1, 2, true, ""}, {"FILES00000002", "Trips", 1, 2, false, ""}};
    // The folder is set but there is no file name yet, which makes this a new slideshow. The
    // folder only serves as the preselected choice in the dialog.
    doc->SlideshowFolder = "FILES00000001";
    doc->txtTitle = "Reunion";
    doc->currentTab = 4;
    int tabRequests = 0;
    // Counts only requests for tab 4, the current one: the comparison adds 1 for it and 0 for
    // another tab.
    QObject::connect(doc.get(), &SlideshowDocument::setTabRequested, [&](int t) { tabRequests += t == 4; });
    AddPicture("FILES00000001\\a.jpg");
    dialogs.folderAnswers.push_back(QString("FILES00000002"));
    ASSERT_TRUE(doc->SaveSlideshow());
    EXPECT_EQ(dialogs.calls, QStringList {"ChooseFolder FILES00000001"});
    EXPECT_EQ(dialogs.lastNodes.size(), 2u);
    EXPECT_EQ(doc->SlideshowFolder, "FILES00000002");
    EXPECT_EQ(doc->SlideshowFileName, "slideshow.cslid");
    // The text is first written to the project's data folder, and the organizer takes it in from
    // there. The order checked next matters: the chosen folder is selected before the item is
    // added, and the items are saved last.
    const QString scratch = Module3::GetDataFolder(1) + "slideshow.cslid";
    EXPECT_EQ(organizer.calls, (QStringList {"SelectFolder FILES00000002", "AddItem " + scratch, "SaveItems"}));
    EXPECT_EQ(organizer.ItemCell(1, "Title"), "Reunion");
    EXPECT_EQ(organizer.ItemCell(1, "description"), "1 pictures");
    EXPECT_EQ(tabRequests, 1);
    EXPECT_FALSE(doc->StuffChanged);

    // The second save rewrites the item's file and asks nothing.
    Write(files + "FILES00000002/slideshow.cslid", "old");
    AddPicture("FILES00000001\\b.jpg");
    ASSERT_TRUE(doc->SaveSlideshow());
    EXPECT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(organizer.ItemCell(1, "description"), "2 pictures");
    const QString written = mdlFileFormat::LoadFile(files + "FILES00000002/slideshow.cslid");
    // The file ends with one more line break than SlideshowText returns.
    EXPECT_EQ(written, QString(doc->SlideshowText() + "\r\n"));
}

TEST_F(DocumentFixture, AFailedWriteKeepsTheSlideshowChangedAndTheFileWhole)
{
    const QString path = Install("reunion.cslid", "FILES00000001", "show.kslid");
    const QByteArray before = cv::testing::ReadBytes(path);
    Open("FILES00000001", "show.kslid");
    AddPicture("FILES00000001\\a.jpg");
    // Makes file writes fail until the empty function below removes the fault again, which must
    // happen before the second save.
    cv::SetWriteFaultForTesting([](const QString&) { return true; });
    EXPECT_FALSE(doc->SaveSlideshow());
    cv::SetWriteFaultForTesting({});
    // The mark has to survive a failed save, or the added picture could be lost without a
    // question.
    EXPECT_TRUE(doc->StuffChanged);
    EXPECT_EQ(cv::testing::ReadBytes(path), before);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].startsWith("SaveFile"));
    // An old-style file is rewritten under its own name.
    EXPECT_TRUE(doc->SaveSlideshow());
    EXPECT_EQ(doc->SlideshowFileName, "show.kslid");
    EXPECT_NE(cv::testing::ReadBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(files + "FILES00000001/show.cslid"));
}
