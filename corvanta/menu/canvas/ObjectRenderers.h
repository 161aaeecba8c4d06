#pragma once

#include "MenuPage.h"
#include "mdlImageFile.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace cv {
class ImageControl;
}

// Renders the page's picture, shape and text objects from their records into
// their layer lists (base bitmap at index 0, glow at 1, shadow at 2) and
// composes each into its composed bitmap, which the page compositor draws at
// the object's box less the composed offset. Everything runs on the one
// user-interface thread; scratch bitmaps are locals of each call. The
// designer's PageHost answers its render calls through this class.
namespace cv::menu {

class RenderHost;

// Where an object's own bitmap sits in its composed bitmap.
struct ComposedPlacement {
    int width = 0;
    int height = 0;
    int offset = 0; // ObjectOffsetX and ObjectOffsetY, always equal
    bool operator==(const ComposedPlacement&) const = default;
};

struct PictureRender {
    int status = 0; // 0, or the image component's number of the load that failed
    std::optional<mdlImageFile::RotateSizes> turned; // set when the bitmap was turned
};

struct ShapeRender {
    std::optional<mdlImageFile::RotateSizes> turned;
};

struct TextRender {
    QSizeF extent; // the text's extent in pixels at three times its point size
    std::optional<mdlImageFile::RotateSizes> turned;
};

class ObjectRenderers final {
public:
    ObjectRenderers(MenuPage& page, RenderHost& host);

    // The designer's working folder with the objects' working files (ends
    // with "/"); MenuPage::WorkingFolder() unless a caller sets another.
    QString workingFolder;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;

    // --- Pictures ------------------------------------------------------------
    // mdlImageFile::ReadPictureInfo, as the page reader asks it.
    int ReadPictureInfo(const QString& file, cv::ImageControl& lead);
    // The base bitmap from "picture" n ".jpg", its masks, border, transparency
    // and turning. Failures are reported under "LoadPictureAtCorrectSize".
    PictureRender LoadPictureAtCorrectSize(int index);
    // Rebuilds the glow and shadow layers, then composes the picture.
    void ApplyPictureEffects(int index);

    // --- Shapes ----------------------------------------------------------------
    // Draws the figure at double size and halves it, turns it and adds its
    // effects. Raises cv::RaisedError for an object that is not loaded or a
    // failing image operation.
    ShapeRender DrawShape(int index);
    // -1 when the shape holds no bitmap; else rebuilds both effect layers and
    // composes the shape: 0.
    int ApplyShapeEffects(int index);

    // --- Texts ------------------------------------------------------------------
    // Renders the text, sizes its hit box, keeps the selection frame and a
    // selected button's layout current. A failing step is reported and the
    // next one runs; only the first report of a render is shown.
    TextRender LoadTextNew(int index);

    // --- Composition ------------------------------------------------------------
    // Nothing for an object that is not loaded (or a composed size beyond
    // what a bitmap holds, which is reported).
    std::optional<ComposedPlacement> FindPictureSizeAndOffset(int index, bool isShape);
    void ComposeObjectBitmap(FrontPageItemType kind, int index);

    // The text's extent in pixels, measured at 96 dpi in the text's font at
    // three times its point size (the widest line by all lines' height).
    static QSizeF MeasureText(const TextInfo& text);

private:
    QString WorkingFile(const QString& name) const;
    bool EdgeMaskInUse(int index) const;
    bool AlphaMaskInUse(int index) const;

    MenuPage& m_page;
    RenderHost& m_host;
};

} // namespace cv::menu
