/*
 * Checks how rows are added to the picture and music lists and how the times and counts derived
 * from them are worked out. A row argument of -1 adds a row and receives its number, while an
 * existing number rewrites that row in place. Later tests fill both lists, then check the music
 * total and the command that spreads the music's length over the slides, including the cases it
 * refuses.
 */
#include "DocumentFixture.h"

TEST_F(DocumentFixture, NewRowsGoAfterTheCurrentRowOrAtTheEnd)
{
    // No current row appends.
    for (int i = 1; i <= 5; ++i) {
        // The added row becomes the current one, so the current cell is reset before each addition
        // to keep testing the case of no current row.
        doc->lstPictures.SetCurCell(0, 0);
        AddPicture(QString("FILES00000001\\%1.jpg").arg(i), QString("p%1").arg(i));
    }
    ASSERT_EQ(doc->SlideCount(), 5);
    EXPECT_EQ(doc->lstPictures.CurRow(), 5);
    doc->lstPictures.SetCurCell(3, 2);
    AddPicture("FILES00000001\\new.jpg", "new");
    // The picture went in after row 3 and became current at row 4; p4 and p5 moved down and the
    // Sort values were numbered again.
    EXPECT_EQ(doc->lstPictures.CurRow(), 4);
    QStringList titles, sorts;
    for (int r = 1; r <= 6; ++r) {
        titles << Slide(r, "Title");
        sorts << Slide(r, "Sort");
    }
    EXPECT_EQ(titles, (QStringList {"p1", "p2", "p3", "new", "p4", "p5"}));
    EXPECT_EQ(sorts, (QStringList {"1", "2", "3", "4", "5", "6"}));
    // The last row current appends.
    doc->lstPictures.SetCurCell(6, 1);
    AddPicture("FILES00000001\\end.jpg", "end");
    EXPECT_EQ(Slide(7, "Title"), "end");
    // 0 stands for the slideshow's default time, so the cell for display shows 0:05 although no
    // seconds are stored for the slide.
    EXPECT_EQ(Slide(7, "durationseconds"), "0");
    EXPECT_EQ(Slide(7, "duration"), "0:05");
    EXPECT_EQ(doc->lblPictureCount, "7");
    EXPECT_TRUE(doc->StuffChanged);

    // A rewrite keeps the row where it is and marks no change.
    doc->StuffChanged = false;
    qint32 row = 2;
    doc->AddPictureToSlideshow("FILES00000001\\b.jpg", "B", 9, 4, 1000, 1, 255, "1", row, 1, "1", 0, "Arial");
    EXPECT_EQ(row, 2);
    EXPECT_EQ(doc->SlideCount(), 7);
    EXPECT_EQ(Slide(2, "Title"), "B");
    EXPECT_EQ(Slide(2, "duration"), "0:09");
    EXPECT_EQ(Slide(2, "facelabels"), "1");
    // The current row stays at the appended picture; a rewrite does not pull it to row 2.
    EXPECT_EQ(doc->lstPictures.CurRow(), 7);
    EXPECT_FALSE(doc->StuffChanged);
}

TEST_F(DocumentFixture, TextSlidesSilencesAndSongsFillTheirCells)
{
    qint32 row = -1;
    doc->AddTextSlideToSlideshow(
        "!~{Text Slide Data\r\n\ttext &{One\r\nTwo}&\r\n\tduration &{ 8}&\r\nText Slide Data}~!\r\n", row);
    // The carriage return and the line feed each become a blank, which makes two between the
    // words. The stored slide data keeps the real line break.
    EXPECT_EQ(Slide(1, "Title"), "One  Two");
    EXPECT_EQ(Slide(1, "durationseconds"), "8");
    // The slide data names no transition, so the defaults 1 and 1500 fill in.
    EXPECT_EQ(Slide(1, "transition"), "1");
    EXPECT_EQ(Slide(1, "transitionTime"), "1500");
    // The data is kept without its opening and closing marker lines, with the tabs and line ends
    // inside untouched.
    EXPECT_EQ(Slide(1, "TextSlideData"), "\ttext &{One\r\nTwo}&\r\n\tduration &{ 8}&\r\n");

    row = -1;
    doc->AddSilenceToList(45, row);
    // The length of the last silence added is remembered as the default for the next.
    EXPECT_EQ(doc->defaultSilenceSeconds, 45);
    EXPECT_EQ(Song(1, "Title"), "silence");
    EXPECT_EQ(Song(1, "duration"), "0:45");
    EXPECT_EQ(Song(1, "AutoplaySound"), "");
    EXPECT_EQ(doc->lstMusic.CellForeColor(1, doc->lstMusic.ColIndex("Title")), 150 + 150 * 256 + 150 * 65536);
    row = -1;
    doc->AddSoundToSlideshow("FILES00000001\\s.ogg", "A\r\nSong", row, 90);
    EXPECT_EQ(Song(2, "Title"), "A  Song");
    EXPECT_EQ(Song(2, "AutoplaySound"), "play");
    EXPECT_EQ(doc->lblMusicCount, "2");
    // 45 seconds of silence and 90 of song make 135 seconds, or 2:15.
    EXPECT_EQ(doc->lblMusicTime, "2:15");
}

TEST_F(DocumentFixture, TheMusicTotalTakesTheCrossFadeOffOnlyBetweenLongSongs)
{
    struct Case {
        std::vector<qint32> seconds; // -1 a silence of 20 s, else milliseconds
        bool fading;
        const char* total;
    };
    // 30 and 45.5 seconds make 75.5, shown as 1:16, or 1:12 once the cross-fade comes off. The
    // song of 8 seconds is too short for one, so 68 seconds stay 1:08. A silence between the songs
    // prevents it too: 30, 20 and 45.5 make 95.5, shown as 1:36.
    const Case cases[] = {
        {{30000, 45500}, true, "1:12"},
        {{30000, 45500}, false, "1:16"},
        {{8000, 60000}, true, "1:08"},
        {{30000, -1, 45500}, true, "1:36"},
        {{}, true, "0:00"},
    };
    for (const Case& c : cases) {
        doc->lstMusic.ClearRows();
        doc->SetOptionValue("fadebackground", c.fading ? "Yes" : "No");
        for (qint32 ms : c.seconds) {
            qint32 row = -1;
            if (ms == -1) {
                doc->AddSilenceToList(20, row);
            } else {
                // One second is passed so that nothing is measured. The exact milliseconds then go
                // straight into the cell, because adding a song stores whole seconds and 45500
                // would be lost.
                doc->AddSoundToSlideshow("FILES00000001\\s.ogg", "s", row, 1);
                doc->lstMusic.SetCellValue(row, "durationmilliseconds", ms);
            }
        }
        // Writing cells directly bypasses the adding methods, so the totals are brought up to date
        // by hand.
        doc->UpdateCounts();
        EXPECT_EQ(doc->lblMusicTime, c.total) << c.seconds.size() << " fading " << c.fading;
    }
}

TEST_F(DocumentFixture, ForcingTimesSpreadsTheMusicOverTheSlides)
{
    for (int i = 0; i < 7; ++i)
        AddPicture("FILES00000001\\a.jpg");
    qint32 row = -1;
    doc->AddSilenceToList(100, row);
    doc->StuffChanged = false;
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    doc->lblForcePictureTimes_Click();
    // 100 seconds over 7 slides is 14.2857, rounded to one decimal in the question.
    ASSERT_EQ(prompt.Texts(), QStringList {"Pictures will play for 14.3 seconds each.  Continue?"});
    QStringList got;
    for (int r = 1; r <= 7; ++r)
        got << Slide(r, "durationseconds");
    // Seven times 14 is only 98, so two slides get 15. The figures are the steps between rounded
    // running totals 14, 29, 43, 57, 71, 86 and 100, so the sum is exactly the music's 100
    // seconds.
    EXPECT_EQ(got, (QStringList {"14", "15", "14", "14", "14", "15", "14"}));
    EXPECT_EQ(Slide(2, "duration"), "0:15");
    EXPECT_EQ(doc->lblPictureTime, "1:40");
    EXPECT_TRUE(doc->StuffChanged);
}

TEST_F(DocumentFixture, ForcingTimesRefusesWhatItCannotFit)
{
    struct Case {
        int slides;
        qint32 musicSeconds;
        bool movie;
        const char* warning; // "" for no box at all
    };
    // In turn: no music, 2 seconds for 3 slides, a movie being made although the times would fit,
    // and no slides, where the command ends without a box.
    const Case cases[] = {
        {3, 0, false, "You must add some music before using this option."},
        {3, 2, false,
            "There are too many pictures to try to fit them in with the music that you've chosen.  Add more "
            "songs or remove some pictures before using this option."},
        {3, 60, true, "Can't modify slideshow while creating movie."},
        {0, 60, false, ""},
    };
    for (const Case& c : cases) {
        doc->lstPictures.ClearRows();
        doc->lstMusic.ClearRows();
        for (int i = 0; i < c.slides; ++i)
            AddPicture("FILES00000001\\a.jpg");
        if (c.musicSeconds > 0) {
            qint32 row = -1;
            doc->AddSilenceToList(c.musicSeconds, row);
        }
        doc->movieInProgress = c.movie;
        // Filling the lists marks a change, so the mark is cleared just before the command under
        // test.
        doc->StuffChanged = false;
        prompt.Reset();
        doc->lblForcePictureTimes_Click();
        EXPECT_EQ(prompt.Texts(), c.warning[0] ? QStringList {c.warning} : QStringList {}) << c.slides;
        EXPECT_FALSE(doc->StuffChanged);
        // A refusal must leave the slides on the default time, stored as 0.
        for (int r = 1; r <= c.slides; ++r)
            EXPECT_EQ(Slide(r, "durationseconds"), "0");
    }
}
