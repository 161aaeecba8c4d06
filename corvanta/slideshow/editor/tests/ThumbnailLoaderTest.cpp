/*
 * Follows the thumbnail loader through four slides: a good picture, a missing one, one with an
 * unreadable thumbnail, and a text slide. The document's thumbnailsWanted signal starts the
 * loader, which then works through the rows as the fake clock advances. A row's tag carries its
 * state: empty while waiting, "-1" after a failure, otherwise the key under which the loader keeps
 * the image. Later steps check that keys are not reused until the loader is cleared.
 */
#include "DocumentFixture.h"

#include "FakeClock.h"
#include "FileSystem.h"
#include "SlideThumbnailLoader.h"
#include "mdlRaredoThumbnails.h"

#include <QImage>

namespace {

// Writes a 400 by 300 JPEG, larger than a thumbnail, so the later width check proves scaling.
// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
// test.
void SavePicture(const QString& path, const QColor& colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPG"));
}

} // namespace

TEST_F(DocumentFixture, ThumbnailsFillRowByRowAndFailuresAreMarkedOnce)
{
    cv::FakeClock clock;
    SlideThumbnailLoader loader(*doc);
    int textDraws = 0;
    // Stands in for the text slide drawing and counts its calls, so the test can tell that the one
    // text slide was drawn once.
    loader.renderTextSlide = [&](const ParsedRecord&, int w, int h) {
        ++textDraws;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    };
    // Connected before any slide is added; that is why the loader is already running below without
    // a call to Start.
    QObject::connect(doc.get(), &SlideshowDocument::thumbnailsWanted, [&] { loader.Start(); });
    const QString folder = files + QStringLiteral("FILES00000001/");
    SavePicture(folder + QStringLiteral("a.jpg"), Qt::red);
    SavePicture(folder + QStringLiteral("c.jpg"), Qt::green);
    // A real thumbnail is made first and then overwritten with text, so the picture itself is good
    // and only its thumbnail cannot be read.
    mdlRaredo::CreateThumbnail(nullptr, folder + QStringLiteral("c.jpg"), QString(), true, -50, -50);
    Write(mdlRaredo::SmallThumbnailPath(folder + QStringLiteral("c.jpg")), "not a picture");
    // The title of a.jpg contains a line break. Carriage return and line feed each become a space,
    // hence the two spaces in "New  title".
    Write(folder + QStringLiteral("Items.knvl"),
        "!~{Picture\r\n\tfilename &{a.jpg}&\r\n\ttitle &{New\r\ntitle}&\r\n"
        "\t!~{Face Labels\r\n\tfont &{Arial}&\r\n\tFace Labels}~!\r\nPicture}~!\r\n"
        "!~{Picture\r\n\tfilename &{c.jpg}&\r\n\ttitle &{c}&\r\nPicture}~!\r\n");

    AddPicture(QStringLiteral("FILES00000001\\a.jpg"), QStringLiteral("old title"));
    AddPicture(QStringLiteral("FILES00000001\\gone.jpg"), QStringLiteral("kept"));
    AddPicture(QStringLiteral("FILES00000001\\c.jpg"), QStringLiteral("c"));
    qint32 row = -1;
    doc->lstPictures.SetCurCell(0, 0);
    doc->AddTextSlideToSlideshow(QStringLiteral("!~{Text Slide Data\r\n\tbackground color &{ 255}&\r\n"
                                                "\tfont color &{ 65280}&\r\n\tfont &{Serif}&\r\n\tfont size &{ 25}&\r\n"
                                                "\tdrop shadow &{0}&\r\n\tborder lines &{1}&\r\n\ttext &{Hello}&\r\n"
                                                "Text Slide Data}~!\r\n"),
        row);
    SlideshowList& list = doc->lstPictures;
    ASSERT_EQ(list.RowCount(), 4);
    ASSERT_TRUE(loader.Running());
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(list.RowTag(r), "") << r; // the loading picture for now

    clock.Advance(10);
    EXPECT_EQ(list.RowTag(1), "1"); // from the top, one row a tick
    EXPECT_EQ(list.RowTag(2), "");
    ASSERT_NE(loader.Thumbnail("1"), nullptr);
    EXPECT_LE(loader.Thumbnail("1")->width(), 90);
    EXPECT_TRUE(cv::fs::IsFile(mdlRaredo::SmallThumbnailPath(folder + QStringLiteral("a.jpg")))); // made anew
    EXPECT_EQ(list.CellText(1, QStringLiteral("Title")), "New  title"); // the item's current title
    EXPECT_TRUE(list.CellText(1, QStringLiteral("facelabelstring")).contains("font &{Arial}&"));

    clock.Advance(1000);
    EXPECT_FALSE(loader.Running());
    EXPECT_EQ(list.RowTag(2), "-1"); // neither file nor thumbnail
    EXPECT_EQ(list.CellText(2, QStringLiteral("Title")), "kept");
    EXPECT_EQ(list.RowTag(3), "-1"); // an unreadable thumbnail: reported once
    EXPECT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
    // Failed rows use up no key: row 1 took 1, rows 2 and 3 failed, so the text slide gets 2.
    EXPECT_EQ(list.RowTag(4), "2");
    EXPECT_EQ(textDraws, 1);
    // These values come from the fields of the text slide added above, which have become the
    // document's defaults.
    EXPECT_EQ(doc->defaultTextSlideBackgroundColor, 255);
    EXPECT_EQ(doc->defaultTextSlideFontColor, 65280);
    EXPECT_EQ(doc->defaultTextSlideFont, "Serif");
    EXPECT_EQ(doc->defaultTextSlideFontSize, 25);
    EXPECT_FALSE(doc->defaultTextSlideShadow);
    EXPECT_TRUE(doc->defaultTextSlideLines);

    // A deleted thumbnail is made again under a new entry.
    QFile::remove(mdlRaredo::SmallThumbnailPath(folder + QStringLiteral("a.jpg")));
    // An empty tag makes the row wait again. Keys 1 and 2 are taken, so the new image gets 3.
    list.SetRowTag(1, QString());
    loader.Start();
    clock.Advance(10);
    EXPECT_EQ(list.RowTag(1), "3");

    // Removing every slide starts the entries again at 1.
    QObject::connect(doc.get(), &SlideshowDocument::thumbnailsCleared, [&] { loader.Clear(); });
    // RemoveAll asks first, so the answer must be queued before the call.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    doc->RemoveAll(0);
    EXPECT_EQ(loader.thumbCount(), 0);
    AddPicture(QStringLiteral("FILES00000001\\a.jpg"));
    clock.Advance(10);
    EXPECT_EQ(list.RowTag(1), "1");
}
