/*
 * Collects what the DVD authoring needs from a menu page and keeps the pointer to the preparer
 * that will receive it. Building the hand-off borrows the live compositor: its settings are
 * changed for one painting, the results are taken out, and the user's view is then restored and
 * repainted.
 */
#include "DvdMenuHandOff.h"

#include "FileSystem.h"
#include "MenuPage.h"
#include "PageCompositor.h"

namespace cv::menu {

namespace {
// Not owned here. Whoever installs a preparer must keep it alive until it is replaced or removed
// with nullptr.
DvdMenuPreparer* g_preparer = nullptr;
} // namespace

void SetDvdMenuPreparer(DvdMenuPreparer* preparer) { g_preparer = preparer; }
DvdMenuPreparer* CurrentDvdMenuPreparer() { return g_preparer; }

DvdMenuHandOff BuildDvdMenuHandOff(MenuPage& page, PageCompositor& compositor, const QString& workingFolder, bool pal)
{
    DvdMenuHandOff out;
    const QSize frame(720, pal ? 576 : 480);

    // Remembered because the buttons must be visible in the frame and the map even when the user
    // has hidden them.
    const bool hidden = compositor.HideButtons;
    compositor.HideButtons = false;
    compositor.SetPaintingForSave(true);
    compositor.PaintFrontPage(true, QString());
    compositor.SetPaintingForSave(false);
    // Without a painted image out.page stays a null QImage, which the receiver can test for.
    if (compositor.leadPaint.HasImage()) {
        out.page = compositor.leadPaint.ImageAsPicture().convertToFormat(QImage::Format_RGB32);
        // The aspect ratio is given up on purpose to fill the frame: a 640 x 480 page is stretched
        // to 720 x 480.
        if (out.page.size() != frame)
            out.page = out.page.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    compositor.CreateButtonAlpha();
    // The folder must end with a separator, as the name is simply appended. If the file cannot be
    // read, the map is a null image.
    out.buttonMap = QImage(workingFolder + QStringLiteral("ButtonAlpha.gif"));
    compositor.HideButtons = hidden;
    compositor.StartPainting();

    for (int b = 0; b < kObjectSlots; ++b) {
        if (!page.IsLoaded(ItemButton, b))
            continue;
        const ButtonInfo& r = page.FrontPageButtons[size_t(b)];
        if (r.function != 9)
            continue;
        const CanvasControl& c = page.Control(ItemButton, b);
        // Control units become pixels at 15 to one, so a left of 450 gives 30. The boxes are not
        // scaled along with the page image above.
        const QRect box(qRound(c.left / 15.0), qRound(c.top / 15.0), qRound(c.width / 15.0), qRound(c.height / 15.0));
        out.buttons.append({b, box, r.functionInfo, int(r.dvdMovieNumber)});
    }
    const cv::fs::Listing music = cv::fs::List(workingFolder, QStringLiteral("BackgroundMusic.*"), cv::fs::ListFlag::Files);
    // When several files match, the first one listed is taken.
    if (!music.entries.isEmpty())
        out.backgroundMusic = workingFolder + music.entries.first().name;
    return out;
}

} // namespace cv::menu
