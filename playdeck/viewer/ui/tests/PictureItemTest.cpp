/*
 * Shows items of one made-up album in a real viewer window and checks the picture box, face
 * labels, zoom, overview window, text viewer, thumbnail strip and reader offer. The fixture writes
 * the album, its thumbnails and a reader list to disk, then opens the viewer on the folder. Show
 * looks an item up in the grid, brings it up and lets its fade end, so the checks that follow see
 * a settled window. Mouse sends pointer events straight to a control, and anything timed moves on
 * only when the fake clock is advanced.
 */
#include "../../tests/ViewerFixture.h"
#include "FolderTreeView.h"
#include "PictureDisplay.h"
#include "RichTextBox.h"
#include "ThumbStripView.h"
#include "ViewerWindowFixture.h"
#include "frmPanWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The face label record for couple.jpg. The object between the two good labels is spelt "Face
// label" with a small l, so it must be passed over without ending the list before Grandpa.
QString Labels()
{
    // Box places and sizes are fractions of the picture, not pixels. On the 1600 x 1200 scene,
    // left 0.2 and top 0.25 with a size of 0.15 by 0.2 make a box at (320, 300) of 240 x 240
    // pixels.
    auto label = [](const QString& text, const char* left, const char* top) {
        return ViewerFixture::Object("Face Label",
            ViewerFixture::Field("text", text) + ViewerFixture::Field("box left", left)
                + ViewerFixture::Field("box top", top) + ViewerFixture::Field("box width", "0.15")
                + ViewerFixture::Field("box height", "0.2"));
    };
    return ViewerFixture::Object("Face Labels",
        ViewerFixture::Field("background color", "12648447") + ViewerFixture::Field("font", "Arial")
            + label("Ann & Zoe", "0.2", "0.25") + ViewerFixture::Object("Face label", ViewerFixture::Field("text", "x"))
            + label("Grandpa", "0.6", "0.3"));
}

// A picture with something to see: sky, grass and two faces.
QImage Scene(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(120, 170, 230));
    QPainter p(&image);
    p.fillRect(0, h * 2 / 3, w, h / 3, QColor(90, 160, 80));
    p.setBrush(QColor(240, 200, 170));
    // Both faces use the same fractions as the boxes in Labels, so in the grabbed pictures the
    // boxes should lie on the faces at whatever size the scene is drawn.
    p.drawEllipse(QRectF(w * 0.2, h * 0.25, w * 0.15, h * 0.2));
    p.drawEllipse(QRectF(w * 0.6, h * 0.3, w * 0.15, h * 0.2));
    return image;
}

// The seven items each stand for a case: a large picture with a full record, a small one without,
// a text, an unreadable picture, a missing file, and two files of other kinds with and without a
// usable thumbnail name. The window belongs to the host, so w must not be used after Unload.
class PictureItem : public ::testing::Test {
protected:
    PictureItem()
    {
        cv::SetSettingsStore(settings);
        StartPublishedProject(host);
        ViewerFixture f;
        f.folders = {{ViewerFixture::Key(1), "Album", "(root)",
            {{"Grandma and Grandpa", "couple.jpg",
                 ViewerFixture::Field("description", "On the steps of the farm house")
                     + ViewerFixture::Field("date", "June 1948") + Labels()},
                {"The barn", "barn.jpg", {}}, {"Her letter", "letter.rtf", {}}, {"Broken", "broken.jpg", {}},
                {"Gone", "gone.jpg", {}},
                {"Recipes", "recipes.pdf",
                    ViewerFixture::Field("item thumbnail", ViewerFixture::Key(1) + "\\couple.jpg")},
                {"The tree", "tree.ged", ViewerFixture::Field("item thumbnail", "..\\couple.jpg")}}}};
        // Nothing in this constructor puts a gone.jpg into the folder; the tests count on that
        // file being absent.
        f.Write(Playdeck::ProjectPath, true);
        const QString folder = Playdeck::ProjectPath + "Files/" + ViewerFixture::Key(1) + "/";
        // The two sizes take different paths: 1600 x 1200 has to be shrunk to fit the box, while
        // 300 x 200 fits as it is.
        Scene(1600, 1200).save(folder + "couple.jpg", "JPG");
        Scene(300, 200).save(folder + "barn.jpg", "JPG");
        // Two spaces follow \b0 on purpose. In RTF the first one ends the control word and only
        // the second is text, so the words come out as "harvest came" with a single space.
        cv::testing::WriteBytes(folder + "letter.rtf",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Dear Ann,\\par\\b The harvest\\b0  came in early.\\par}");
        cv::testing::WriteBytes(folder + "broken.jpg", "not a picture");
        cv::testing::WriteBytes(folder + "recipes.pdf", "%PDF-1.4");
        cv::testing::WriteBytes(folder + "tree.ged", "0 HEAD\r\n0 TRLR\r\n");
        const QString readers = Playdeck::ProjectPath + "Readers/";
        cv::testing::WriteBytes(readers + "pdfreader", "#!/bin/sh\n");
        cv::testing::WriteBytes(readers + "StirpexLite", "#!/bin/sh\n");
        cv::testing::WriteBytes(readers + "readers.knvl",
            "!~{Reader\r\n\tfilename &{pdfreader}&\r\n\tshort description &{Document Reader}&\r\n"
            "\textensions &{pdf}&\r\nReader}~!\r\n!~{Reader\r\n\tfilename &{StirpexLite}&\r\n"
            "\tshort description &{Family file viewer}&\r\n\textensions &{ged}&\r\nReader}~!\r\n");
        // The reader list is shared by the whole process, not held by the window, which is why the
        // destructor has to clear it for later tests.
        mdlPlaydeck2::LoadReaderList(readers + "readers.knvl");
        // A thumbnail is found by the item's file name plus a suffix. Only couple.jpg and barn.jpg
        // get small ones, and only couple.jpg a large one; the strip and item panel checks rest on
        // these exact sizes.
        QDir().mkpath(folder + "THUMBS");
        Scene(1600, 1200).scaled(64, 48).save(folder + "THUMBS/couple.jpg.KNVL_SmallThumb.jpg", "JPG");
        Scene(300, 200).scaled(60, 40).save(folder + "THUMBS/barn.jpg.KNVL_SmallThumb.jpg", "JPG");
        Scene(1600, 1200).scaled(120, 90).save(folder + "THUMBS/couple.jpg.KNVL_LargeThumb.jpg", "JPG");
        // The viewer is opened last, once the pictures, readers and thumbnails are all in place.
        w = ShowViewerOnFolder(host, clock, ViewerFixture::Key(1));
    }
    // The window is unloaded and really destroyed before the readers and the settings store are
    // taken away, so nothing of it is left to reach for them.
    ~PictureItem() override
    {
        host.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdlPlaydeck2::ClearReaders();
        cv::SetSettingsStore(nullptr);
    }
    // The grid knows an item by folder key, backslash and file name, and its rows count from 1. A
    // failed ASSERT here leaves only this helper; the calling test still runs on.
    void Show(const QString& fileName)
    {
        const int row = w->Grid().ParentIndex(ViewerFixture::Key(1) + "\\" + fileName);
        ASSERT_GT(row, 0);
        w->BringUpRow(row);
        // A picture stands whole, and its item goes on, once its fade is over.
        if (w->Picture().Fading())
            clock.Advance(kBrowsingFadeMs);
        QCoreApplication::processEvents();
    }
    // The event goes directly to the target, whatever lies on top of it. A move reports no held
    // buttons, even between a press and a release, so a drag works here only if the control
    // remembers the press itself.
    void Mouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)),
            type == QEvent::MouseMove ? Qt::NoButton : button,
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons(), {});
        QApplication::sendEvent(target, &e);
    }

    std::shared_ptr<cv::MemorySettingsStore> settings = std::make_shared<cv::MemorySettingsStore>();
    // The clock is declared before the pump that refers to it, so it is also destroyed after it.
    cv::FakeClock clock;
    cv::FakeMessagePump pump {clock};
    cv::FakePrompt prompt;
    PlaydeckViewerHost host;
    frmPlaydeckProject* w = nullptr;
};

// Follows one picture from its fitted size through border, labels and details, then changes to a
// smaller picture without labels to see what is kept and what is dropped.
TEST_F(PictureItem, APictureFitsWithItsFrameLabelsAndDetails)
{
    Show("couple.jpg");
    PictureDisplay& p = w->Picture();
    ASSERT_TRUE(w->ItemIsPicture);
    EXPECT_TRUE(w->pctPicture->isVisible());
    EXPECT_FALSE(w->pctItem->isVisible());
    EXPECT_EQ(w->lblObjectTitle->text(), "   Grandma and Grandpa   ");
    // PictureSize stays the size of the file even though the decoded image checked next is
    // smaller.
    EXPECT_EQ(p.PictureSize(), QSize(1600, 1200));
    EXPECT_LT(p.Picture().width(), 1600); // fitted: decoded at about the shown size
    const PictureGeometry::Fit& fit = p.FitState();
    EXPECT_EQ(fit.canvasWidth, p.pctLeadReplacement->width());
    EXPECT_TRUE(fit.scaled);
    // The frame one pixel outside the picture, in the painted box.
    const QImage shown = p.pctLeadReplacement->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // One pixel left of the fitted picture lies the border, and one pixel inside it the blue sky
    // of the scene. Going 10 pixels down keeps both samples clear of the corner.
    EXPECT_EQ(shown.pixel(fit.fitLeft - 1, fit.fitTop + 10), qRgb(255, 255, 255));
    EXPECT_NE(shown.pixel(fit.fitLeft + 1, fit.fitTop + 10), qRgb(255, 255, 255));
    // Unticking the white border removes it at once.
    w->mnuWhiteBorder->trigger();
    EXPECT_FALSE(w->mnuWhiteBorder->isChecked());
    // A grab is a still image, so a new one is needed to see the box after the border was switched
    // off.
    const QImage plain = p.pctLeadReplacement->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(plain.pixel(fit.fitLeft - 1, fit.fitTop + 10), qRgb(0, 0, 0));
    w->mnuWhiteBorder->trigger();

    // Two labels (the misnamed sub-object has none), captions hidden until
    // hovered; "&" shows as itself.
    ASSERT_EQ(p.FaceLabelControlList().size(), 2);
    const auto& ann = p.FaceLabelControlList()[0];
    const auto& grandpa = p.FaceLabelControlList()[1];
    EXPECT_EQ(ann.caption->text(), "  Ann & Zoe  ");
    EXPECT_TRUE(ann.box->isVisible());
    EXPECT_FALSE(ann.caption->isVisible());
    // The label's fraction is applied to the fitted picture and then moved by its left edge. With
    // a fitted width of 800, for example, the box starts 160 pixels in; the tolerance of 1 allows
    // for rounding to whole pixels.
    EXPECT_NEAR(ann.box->x(), fit.fitLeft + 0.2 * fit.fitWidth, 1);
    EXPECT_EQ(ann.caption->y(), ann.box->y() + ann.box->height());
    EXPECT_NEAR(ann.caption->x() + ann.caption->width() / 2.0, ann.box->x() + ann.box->width() / 2.0, 1);
    Mouse(ann.box, QEvent::MouseMove, {3, 3});
    EXPECT_TRUE(ann.caption->isVisible());
    // Moving straight from one face to the other must hand the caption over, with no move across
    // the bare picture in between.
    Mouse(grandpa.box, QEvent::MouseMove, {3, 3});
    EXPECT_FALSE(ann.caption->isVisible());
    EXPECT_TRUE(grandpa.caption->isVisible());
    Mouse(p.pctLeadReplacement, QEvent::MouseMove, {2, 2});
    EXPECT_FALSE(grandpa.caption->isVisible());

    // The face-label button shows them all, and stays on for the next picture.
    w->imgFaceLabelsButton_Click();
    EXPECT_TRUE(ann.caption->isVisible());
    EXPECT_TRUE(grandpa.caption->isVisible());
    w->SetDetailsShown(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->pctDetails->isVisible());
    EXPECT_EQ(w->lblDate->text(), "June 1948");
    // The details give the width of the file, with a thousands separator, and not that of the
    // smaller image decoded for the box.
    EXPECT_EQ(w->lblPictureWidth->text(), "Width: 1,600 pixels");
    EXPECT_EQ(w->lblImageFilename->text(), "couple.jpg");
    Grab(*w, "viewer-picture-details-labels");
    EXPECT_TRUE(p.FaceLabelsAlwaysShown);

    // Another picture without labels: no boxes, the toggle kept, the icon off.
    Show("barn.jpg");
    EXPECT_TRUE(p.FaceLabelControlList().isEmpty());
    EXPECT_TRUE(p.FaceLabelsAlwaysShown);
    // 300 x 200 keeps its own size in the box.
    EXPECT_FALSE(p.FitState().scaled);
    // A zoom of 1 means one screen pixel for each picture pixel: small pictures are not blown up
    // to fill the box.
    EXPECT_EQ(p.FitState().fitZoom, 1);
    EXPECT_FALSE(w->lblDate->isVisible());
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join("|").toStdString();
}

// Zoom is driven here by the button, the keypad, the overview window and a held mouse button in
// turn, and all of them must act on the same factor and view.
TEST_F(PictureItem, TheZoomButtonOpensTheOverviewAndTheKeypadSteps)
{
    Show("couple.jpg");
    PictureDisplay& p = w->Picture();
    // Read before zooming starts, because the opening factor is measured against it: a fitted zoom
    // of 0.4 would open at 0.8.
    const double fitZoom = p.FitState().fitZoom;
    w->imgZoom_Click();
    ASSERT_TRUE(p.ZoomMode());
    EXPECT_EQ(p.Picture().size(), QSize(1600, 1200)); // the whole picture for zooming
    EXPECT_TRUE(w->pctZoomSlide->isVisible());
    EXPECT_DOUBLE_EQ(p.ZoomFactor, 2 * fitZoom);
    // The centre is kept in pixels of the full picture, so it starts at half of 1600 and half of
    // 1200.
    EXPECT_EQ(p.ZoomCenterX, 800);
    EXPECT_EQ(p.ZoomCenterY, 600);
    frmPanWindow* pan = p.PanWindow();
    ASSERT_TRUE(pan);
    EXPECT_TRUE(pan->isVisible());
    EXPECT_TRUE(pan->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt::Tool shares bits with other window types, so a plain AND could also match a dialog. The
    // type bits are masked out and compared whole.
    EXPECT_EQ((pan->windowFlags() & Qt::WindowType_Mask), Qt::Tool);
    EXPECT_EQ(pan->pos(), QPoint(0, 0));
    EXPECT_EQ(pan->windowTitle(), PictureGeometry::ZoomCaption(2 * fitZoom));
    EXPECT_TRUE(pan->ViewRectShown());

    // A large step on the keypad, then the labels follow the zoomed picture.
    const int knob = p.imgZoomSlide->x();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
    QApplication::sendEvent(w, &plus);
    // At 15 twips to the pixel, 300 twips are the 20 pixels expected here.
    EXPECT_EQ(p.imgZoomSlide->x(), knob + 20); // 300 twips
    EXPECT_GT(p.ZoomFactor, 2 * fitZoom);
    const auto& ann = p.FaceLabelControlList()[0];
    // The label keeps its fraction of 0.2, now taken of the zoomed picture's full width and
    // counted from that picture's left edge.
    EXPECT_NEAR(ann.box->x(), p.PictureRect().left + 0.2 * p.ZoomState().shownWidth, 1);

    // Dragging the overview's rectangle to its left edge moves the view there.
    const QRect r = pan->ViewRect();
    Mouse(pan, QEvent::MouseButtonPress, r.center());
    // A pull of 500 pixels goes well past the overview's edge, so the rectangle has to stop at 0
    // and the shown part of the picture has to start at its own left edge.
    Mouse(pan, QEvent::MouseMove, r.center() - QPoint(500, 0));
    Mouse(pan, QEvent::MouseButtonRelease, r.center() - QPoint(500, 0));
    EXPECT_EQ(pan->ViewRect().left(), 0);
    EXPECT_EQ(p.ZoomState().source.left, 0);
    Grab(*w, "viewer-picture-zoomed");
    Grab(*pan, "viewer-pan-window");

    // Holding the left button on the picture zooms in around the point.
    Mouse(p.pctLeadReplacement, QEvent::MouseButtonPress, {10, 10});
    EXPECT_TRUE(p.tmrZoom().Enabled());
    const int before = p.imgZoomSlide->x();
    clock.Advance(30);
    // The knob moves one pixel for every 10 ms the button is held, so 30 ms make 3 pixels.
    EXPECT_EQ(p.imgZoomSlide->x(), before + 3);
    Mouse(p.pctLeadReplacement, QEvent::MouseButtonRelease, {10, 10});
    EXPECT_FALSE(p.tmrZoom().Enabled());

    // Closing the overview leaves zoom mode.
    pan->close();
    QCoreApplication::processEvents();
    // Closing the overview is a way out of zoom mode as well: the slider goes and the picture
    // returns to its fitted place.
    EXPECT_FALSE(p.ZoomMode());
    EXPECT_FALSE(w->pctZoomSlide->isVisible());
    EXPECT_EQ(p.PictureRect(), p.FitState().pictureRect);
}

TEST_F(PictureItem, TextsShowInTheTextViewerAndFailuresClearTheLastPicture)
{
    Show("letter.rtf");
    EXPECT_TRUE(w->ItemIsText);
    EXPECT_TRUE(w->rtfText->isVisible());
    EXPECT_TRUE(w->rtfText->toPlainText().contains("The harvest came in early."));
    EXPECT_FALSE(w->pctPicture->isVisible());
    Grab(*w, "viewer-rtf");

    // A picture that cannot be read says so; zoom stays off.
    Show("broken.jpg");
    // An unreadable picture still counts as a picture and keeps the picture box, which carries the
    // message. A missing file, further down, goes to the general item panel instead.
    EXPECT_TRUE(w->ItemIsPicture);
    EXPECT_TRUE(w->Picture().lblNotShown->isVisible());
    EXPECT_EQ(w->Picture().lblNotShown->text(), "This picture could not be shown.");
    w->imgZoom_Click(); // the icon is greyed; a call still changes nothing harmful
    w->imgZoom_Click();
    EXPECT_FALSE(w->Picture().ZoomMode());

    // A missing file after a picture leaves none of it behind.
    Show("couple.jpg");
    // Without a picture really loaded at this point, the empty one checked next would prove
    // nothing.
    ASSERT_FALSE(w->Picture().Picture().isNull());
    Show("gone.jpg");
    EXPECT_TRUE(w->Picture().Picture().isNull());
    EXPECT_TRUE(w->Picture().FaceLabelControlList().isEmpty());
    EXPECT_FALSE(w->pctPicture->isVisible());
    EXPECT_EQ(w->lblFileSize->text(), "file not found");
    EXPECT_TRUE(w->pctItem->isVisible());
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join("|").toStdString();
}

// A link that leads off the disc must look exactly like a missing file, while a link to another
// file of the disc works as usual.
TEST_F(PictureItem, AnItemThatLinksOutOfTheDiscIsNotFollowed)
{
    // A picture beside the disc, and items on the disc that are links: one
    // to it, one to a picture of the disc itself.
    const QString folder = Playdeck::ProjectPath + "Files/" + ViewerFixture::Key(1) + "/";
    const QString outside = cv::testing::MakeTempDir("beside-the-disc") + "/private.jpg";
    Scene(400, 300).save(outside, "JPG");
    ASSERT_TRUE(QFile::link(outside, folder + "gone.jpg"));
    // QFile::link does not replace an existing file, so the unreadable one has to go before the
    // link can take its name.
    ASSERT_TRUE(QFile::remove(folder + "broken.jpg"));
    ASSERT_TRUE(QFile::link(folder + "barn.jpg", folder + "broken.jpg"));
    cv::fs::ForgetListings();

    // A good picture comes first, so that anything left of it after the refused link would be
    // noticed.
    Show("couple.jpg");
    Show("gone.jpg");
    EXPECT_TRUE(w->Picture().Picture().isNull());
    EXPECT_FALSE(w->pctPicture->isVisible());
    EXPECT_EQ(w->lblFileSize->text(), "file not found");
    EXPECT_FALSE(w->CanOpen);
    Grab(*w, "viewer-link-out-of-the-disc");

    Show("broken.jpg");
    EXPECT_TRUE(w->pctPicture->isVisible());
    // The size is that of barn.jpg, which shows that the link's target was read and not the text
    // broken.jpg held before.
    EXPECT_EQ(w->Picture().PictureSize(), QSize(300, 200));
}

TEST_F(PictureItem, TheStripShowsTheFoldersThumbnailsAndAClickShowsTheItem)
{
    Show("couple.jpg");
    ThumbStripView& strip = w->Thumbs();
    EXPECT_TRUE(w->pctThumbsOutside->isVisible());
    EXPECT_EQ(strip.ShownFolder(), ViewerFixture::Key(1));
    // Only pictures with a thumbnail file: the broken and the missing one have none.
    ASSERT_EQ(strip.Thumbs().size(), 2);
    // The thumbnail is centred in a height of 73 with whole numbers: 73 / 2 is 36, less 48 / 2,
    // which is 24, gives a top of 12. The 10 is the left margin, and the same gap of 10 follows
    // each thumbnail, putting the second at 84.
    EXPECT_EQ(strip.Thumbs()[0]->pos(), QPoint(10, 73 / 2 - 48 / 2));
    EXPECT_EQ(strip.Thumbs()[1]->x(), 10 + 64 + 10);
    EXPECT_EQ(strip.Thumbs()[1]->toolTip(), " The barn ");
    EXPECT_FALSE(strip.sclThumbs->isVisible()); // they fit: centred
    // The options bar sits on the strip.
    EXPECT_EQ(w->pctItemOptions->geometry().bottom() + 1, w->pctThumbsOutside->y());

    // Hovering frames a thumbnail; the background takes the frame away.
    Mouse(strip.Thumbs()[1], QEvent::MouseMove, {5, 5});
    EXPECT_TRUE(strip.shpThumbHighlight->isVisible());
    // The frame stands 2 pixels outside the thumbnail on every side.
    EXPECT_EQ(strip.shpThumbHighlight->geometry(), strip.Thumbs()[1]->geometry().adjusted(-2, -2, 2, 2));
    Grab(*w, "viewer-thumbnail-strip");
    Mouse(strip.pctThumbsInside, QEvent::MouseMove, {1, 1});
    EXPECT_FALSE(strip.shpThumbHighlight->isVisible());

    Mouse(strip.Thumbs()[1], QEvent::MouseButtonPress, {5, 5});
    Mouse(strip.Thumbs()[1], QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(w->ItemFileName, "barn.jpg");
    EXPECT_EQ(w->Picture().PictureSize(), QSize(300, 200));
    // The same folder again does not rebuild the strip.
    QLabel* first = strip.Thumbs()[0];
    // Comparing the label's address tells a kept strip from one rebuilt with equal contents.
    Show("couple.jpg");
    EXPECT_EQ(strip.Thumbs()[0], first);
}

// The offer depends on the file's extension being in the loaded reader list; both items here have
// a reader listed, yet only one of them is offered it.
TEST_F(PictureItem, AFileWithAReaderOnTheDiscOffersIt)
{
    Show("recipes.pdf");
    EXPECT_TRUE(w->pctItem->isVisible());
    EXPECT_TRUE(w->pctReader->isVisible());
    EXPECT_EQ(w->lblReaderText->text(),
        "\"Document Reader\" is available on this disc and can read this type of "
        "file.  Click here to install now.");
    EXPECT_EQ(w->pctReader->y(), w->pctRegularItemInfo->geometry().bottom() + 1);
    EXPECT_FALSE(w->pctZoomSlide->isVisible());
    // The record names another item's large thumbnail: it stands left of the box.
    EXPECT_TRUE(w->pctItemThumb->isVisible());
    // These are the measures of couple.jpg's large thumbnail, reached through the item's own
    // thumbnail record.
    EXPECT_EQ(w->pctItemThumb->size(), QSize(120, 90));
    EXPECT_LT(w->pctItemThumb->geometry().right(), w->pctRegularItemInfo->x());
    EXPECT_TRUE(w->shpThumbOutline->isVisible());
    Grab(*w, "viewer-reader-offer");
    // The family-file viewer runs from the disc and is never offered.
    Show("tree.ged");
    EXPECT_TRUE(w->pctItem->isVisible());
    EXPECT_FALSE(w->pctReader->isVisible());
    EXPECT_FALSE(w->pctItemThumb->isVisible()); // a name outside the project shows none
}

// Checks that zooming starts at the pressed point even when a label covers it, and that the
// slider's two ends hold.
TEST_F(PictureItem, PressesOnAFaceAndThePlusButtonZoom)
{
    Show("couple.jpg");
    PictureDisplay& p = w->Picture();
    w->imgZoom_Click();
    ASSERT_TRUE(p.ZoomMode());
    // A press on a face label's box zooms in around that point of the picture.
    const auto& ann = p.FaceLabelControlList()[0];
    const QPoint inBox(ann.box->width() / 2, ann.box->height() / 2);
    const QPoint inLead = ann.box->mapTo(p.pctLeadReplacement, inBox);
    // Worked out before the press, since the press itself moves the centre and with it the
    // picture's rectangle. The point is first carried over from the label box to the picture box.
    const QPoint expected = PictureGeometry::CentreAt(float(inLead.x()), float(inLead.y()), p.PictureRect(),
        p.ZoomState().shownWidth, p.ZoomState().shownHeight, 1600, 1200);
    Mouse(ann.box, QEvent::MouseButtonPress, inBox);
    EXPECT_EQ(QPoint(p.ZoomCenterX, p.ZoomCenterY), expected);
    EXPECT_TRUE(p.tmrZoom().Enabled());
    Mouse(ann.box, QEvent::MouseButtonRelease, inBox);
    EXPECT_FALSE(p.tmrZoom().Enabled());

    // Plus held at the right stop stays at 2000 %.
    Mouse(w->pctZoomSlide, QEvent::MouseButtonPress, {w->pctZoomSlide->width() - 30, 5}); // the track right of the knob
    // Up to 400 pixels of travel, at 20 a step, take the knob to its right stop; steps beyond it
    // must change nothing.
    for (int i = 0; i < 20; ++i)
        p.ZoomLargeChange(true);
    EXPECT_DOUBLE_EQ(p.ZoomFactor, 20.0);
    // Index 1 is the plus button and index 0 the minus button.
    Mouse(p.imgZoomPlusMinus[1], QEvent::MouseButtonPress, {3, 3});
    clock.Advance(100);
    EXPECT_DOUBLE_EQ(p.ZoomFactor, 20.0);
    Mouse(p.imgZoomPlusMinus[1], QEvent::MouseButtonRelease, {3, 3});
    EXPECT_EQ(p.PanWindow()->windowTitle(), "Zoom - 2000%");
    // Minus held moves the knob back a pixel every 10 ms.
    const int stop = p.imgZoomSlide->x();
    Mouse(p.imgZoomPlusMinus[0], QEvent::MouseButtonPress, {3, 3});
    clock.Advance(50);
    Mouse(p.imgZoomPlusMinus[0], QEvent::MouseButtonRelease, {3, 3});
    // 50 ms held at one pixel every 10 ms bring the knob back 5 pixels.
    EXPECT_EQ(p.imgZoomSlide->x(), stop - 5);
    EXPECT_LT(p.ZoomFactor, 20.0);
}

TEST_F(PictureItem, ThumbnailsWiderThanTheStripScroll)
{
    const QString thumbs = Playdeck::ProjectPath + "Files/" + ViewerFixture::Key(1) + "/THUMBS/";
    // The fixture's narrow thumbnails are overwritten before any item is shown, so that the strip
    // is built from the wide ones.
    Scene(400, 40).save(thumbs + "couple.jpg.KNVL_SmallThumb.jpg", "JPG");
    Scene(400, 40).save(thumbs + "barn.jpg.KNVL_SmallThumb.jpg", "JPG");
    Show("couple.jpg");
    ThumbStripView& strip = w->Thumbs();
    ASSERT_EQ(strip.Thumbs().size(), 2);
    // A left margin of 10 and two thumbnails of 400, each with its gap of 10, make 830 pixels.
    EXPECT_EQ(strip.pctThumbsInside->width(), 10 + 410 + 410);
    ASSERT_TRUE(strip.sclThumbs->isVisible());
    // The scroll range is only the part that does not fit: with 600 pixels in view it would end at
    // 230, where the last gap touches the right edge.
    EXPECT_EQ(strip.sclThumbs->maximum(), 830 - strip.pctThumbsMiddle->width()); // the overflow in pixels
    EXPECT_EQ(strip.sclThumbs->singleStep(), 30);
    EXPECT_EQ(strip.pctThumbsInside->x(), 0); // starts at its left end
    strip.sclThumbs->setValue(100);
    // Scrolling shifts the inner pane left by the bar's value, so its x is the value with a minus
    // sign.
    EXPECT_EQ(strip.pctThumbsInside->x(), -100);
    EXPECT_EQ(strip.sclThumbs->y(), strip.pctThumbsMiddle->geometry().bottom() + 1);
}

} // namespace
