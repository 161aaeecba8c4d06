/*
 * Builds a show of one picture and one text slide through SlideshowDocument's own calls, plays it
 * in ShowEngine on a fake clock, and reads back the run length, a pixel and the current row.
 */
#include "EngineFixture.h"
#include "SlideshowDocument.h"

#include <gtest/gtest.h>

// The editor's document reaches the engine through its peer: the rows it
// holds are what the engine times and draws.
TEST(EditorBinding, TheDocumentsRowsAreWhatTheEnginePlays)
{
    cv::FakeClock clock;
    ShowFiles files;
    files.Picture(QStringLiteral("a.png"), Qt::red);
    RecordingDisplay display;
    ShowEngine engine;
    engine.ssFilesFolder = files.files;
    engine.SetDisplay(&display);
    SlideshowDocument doc;
    doc.engine = &engine;
    engine.ssInitializeSlideshowVars(doc);
    qint32 row = -1;
    doc.AddPictureToSlideshow(files.Stored(QStringLiteral("a.png")), QStringLiteral("A"), 3, 0, 1500, 0, -1,
        QStringLiteral("0"), row, 0, QString(), 16777215, QStringLiteral("Arial"));
    row = -1;
    doc.AddTextSlideToSlideshow(QStringLiteral("text &{Hello}&\r\nfont size &{-1}&\r\n"), row);
    doc.SetOptionValue(QStringLiteral("random"), QStringLiteral("No"));
    engine.ssLoadSettings();
    EXPECT_EQ(engine.ssRunLength, qint64(doc.slideTotalSeconds) * 1000);
    EXPECT_GT(engine.ssRunLength, 3000);
    engine.ssStartSlideshow();
    clock.Advance(20);
    // The pixel is the middle of the 64 x 48 display; the mask drops the alpha byte, so red
    // compares as 0xFF0000.
    EXPECT_EQ(display.last.pixel(32, 24) & 0xFFFFFF, 0xFF0000u);
    clock.Advance(3000);
    // 3020 ms have passed since the start, so the picture's 3 seconds are over.
    EXPECT_EQ(engine.ssCurrentRow, 2);
    engine.ssRelease();
}
