#pragma once

#include "ImageBitmap.h"
#include "ImageStatus.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

// One instance of the image component: a list of bitmaps (layers, the base at
// index 0) of which one is current, the file information of the last file
// read, the drawing settings and the region. Every operation works on the
// current bitmap and answers 0 or an ImageStatus number; a failed operation
// leaves the bitmap as it was. No pixels reach the screen here: windows show
// ImageAsPicture().
namespace cv {

// Format codes of files, as read by ReadFileInfo and asked of SaveImageFile.
enum ImageFormatCode : int {
    ImgFormatUnknown = 0,
    ImgFormatTiff = 3,
    ImgFormatBmp = 6,
    ImgFormatGif = 8,
    ImgFormatJpeg = 10,
    ImgFormatTga = 18,
    ImgFormatIcon = 19,
    ImgFormatCursor = 20,
    ImgFormatPng = 75,
};

// Flags of ResizeImage and LoadImageFileAtSize: 0 picks the nearest pixel,
// 2 resamples, 4 resamples with the finer filter.
enum ImageResizeFlag : int { ImgResizeNearest = 0, ImgResizeResample = 2, ImgResizeBicubic = 4 };

// Flags of RotateImage: 1 grows the bitmap to hold the whole turned picture;
// 2 or 4 resamples (otherwise the nearest pixel is taken).
enum ImageRotateFlag : int { ImgRotateResize = 1, ImgRotateResample = 2, ImgRotateResampleFine = 4 };

// OutlineStyle and AreaStyle values.
enum ImageDrawStyle : int { ImgStyleSolid = 0, ImgStyleTransparent = 1, ImgStyleNone = 5 };

// CombineImages flag: copy the source's colours.
constexpr int kImgCombineCopy = 800;
// SetRegionRect combine mode: the rectangle becomes the region.
constexpr int kImgRegionSet = 1;

class ImageControl final {
public:
    ImageControl();
    ~ImageControl();
    ImageControl(const ImageControl&) = delete;
    ImageControl& operator=(const ImageControl&) = delete;

    // --- Bitmap -------------------------------------------------------------
    // A copy of the current bitmap (null when there is none).
    ImageBitmap ImageHandle() const;
    // Takes its own copy of the bitmap; a null bitmap frees the current one.
    void SetImageHandle(const ImageBitmap& bitmap);
    bool HasImage() const;
    int ImageWidth() const;
    int ImageHeight() const;
    int BitsPerPixel() const;
    // The current bitmap as a picture for a window (its colours, RGB32).
    QImage ImageAsPicture() const;
    // Takes a picture handed over by a window or another instance.
    int SetImageAsPicture(const QImage& picture);
    // A new black bitmap of bits 1, 4, 8 (grey palette), 24 or 32 per pixel.
    int CreateImage(int width, int height, int bits);
    int FillImage(RgbLong color);
    // The alpha plane as a new 8-bit grey bitmap (palette entry i is grey i),
    // null when there is none.
    ImageBitmap AlphaChannel() const;
    // The grey values of a bitmap of the same size become the alpha plane; a
    // null bitmap removes it.
    int SetAlphaChannel(const ImageBitmap& grey);
    bool AlphaInUse() const;
    RgbLong PixelColor(int x, int y) const; // -1 outside the bitmap
    int PixelAlpha(int x, int y) const; // 255 without an alpha plane, -1 outside
    // The palette file's transparent entry as &H1000000 + index, 0 for none.
    RgbLong TransparentColor() const;
    RgbLong PaletteColor(int index) const;
    int SetPaletteColor(int index, RgbLong color);

    // --- Files --------------------------------------------------------------
    int ReadFileInfo(const QString& file, int page = 0, int pages = 1);
    int FileInfoWidth() const { return m_infoWidth; }
    int FileInfoHeight() const { return m_infoHeight; }
    int FileInfoFormat() const { return m_infoFormat; }
    int FileInfoBitsPerPixel() const { return m_infoBits; }
    // bits 8, 24 or 32, or 0 for the file's own depth; first page only.
    int LoadImageFile(const QString& file, int bits, int page = 0, int pages = 1);
    // Loads straight at width x height (large JPEG files are decoded scaled).
    int LoadImageFileAtSize(const QString& file, int width, int height, int flags, int bits);
    // Decodes the file's colours straight into colors, which must be
    // Format_RGB32 of the file's size, e.g. rows of a larger picture, so a
    // large photo is held once. The instance's bitmap is not changed.
    int LoadImageFileInto(const QString& file, QImage& colors);
    // Decodes picture bytes held in memory, as LoadImageFile does a file.
    int LoadImageData(const QByteArray& data, int bits);
    // format an ImageFormatCode; bits the depth to write (0 the bitmap's own);
    // quality the JPEG quality factor (lower is better); mode is kept for
    // callers and has no effect.
    int SaveImageFile(const QString& file, int format, int bits, int quality, int mode = 0);
    // The bytes SaveImageFile would write.
    int EncodeImage(QByteArray& out, int format, int bits, int quality) const;

    // --- Changing -------------------------------------------------------------
    int ResizeImage(double width, double height, int flags);
    int Crop(double left, double top, double width, double height);
    // angle in hundredths of a degree, positive turns to the right; the area
    // the picture no longer covers gets fillColor (and alpha 0).
    int RotateImage(int angle, int flags, RgbLong fillColor);
    int Mirror(); // left to right
    int Flip(); // top to bottom
    // To bits 8, 24 or 32; the further arguments are kept for callers.
    int ConvertColorDepth(int bits, int dither = 0, int palette = 0, int colors = 0);
    int ConvertToGrey(int bits);
    int AdjustIntensity(int amount); // tenths of a percent; -1000 gives black
    int ChangeBrightness(int amount); // -1000 .. 1000
    int ChangeContrast(int amount); // -1000 .. 1000
    int ChangeSaturation(int amount); // -1000 .. 1000
    int ChangeHue(int degrees);
    int Sharpen(int amount); // -1000 .. 1000; below 0 softens
    int BlurImage(int radius); // Gaussian
    // Weights row by row: the new red is w[0] x red + w[1] x green + w[2] x
    // blue, then green, then blue.
    int ColorWeights(const float weights[9]);
    // Trims the border that differs from the corner colour by at most
    // threshold (0 .. 255) in every channel.
    int AutoTrim(int threshold);
    int SetRegionRect(double left, double top, double width, double height, int mode = kImgRegionSet);
    void FreeRegion();
    bool HasRegion() const { return m_hasRegion; }
    // Inside the region (the whole bitmap without one): pixels whose share of
    // red reaches threshold / 255 take newColor at lightness percent.
    int RemoveRedEye(RgbLong newColor, int threshold, int lightness);

    // --- Combining onto the current bitmap ----------------------------------
    // Copies the source's colours (w x h from srcLeft, srcTop) to left, top.
    int CombineImages(int left, int top, int width, int height, const ImageBitmap& source, int srcLeft, int srcTop,
        int flags = kImgCombineCopy);
    // Each channel becomes dst x (255 - m) / 255 + src x m / 255, m the mask's
    // grey value at the source pixel; the destination's alpha stays.
    int BlendThroughMask(int left, int top, int width, int height, const ImageBitmap& source, int srcLeft, int srcTop,
        const ImageBitmap& mask);
    // Draws a bitmap whose colours are already weighted by its alpha plane:
    // dst = src + dst x (255 - a) / 255, alpha likewise.
    int AlphaBlend(int left, int top, const ImageBitmap& premultipliedSource);

    // Told the rectangle of the current bitmap that one of the three above is
    // about to change, before it changes it, so a caller can keep what lies
    // beneath (drawings that must come off again).
    void SetCombineWatcher(std::function<void(const QRect&)> watcher) { m_combineWatcher = std::move(watcher); }

    // --- Layers ---------------------------------------------------------------
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    int LayerIndex() const { return m_current; }
    int SetLayerIndex(int index);
    int InsertLayer(int index, const ImageBitmap& bitmap);
    int DeleteLayers(int index, int count);

    // --- Drawing into the bitmap ----------------------------------------------
    // Kept for callers: this layer has no screen, so drawing always goes into
    // the bitmap.
    bool DrawIntoImage = true;
    int OutlineStyle = ImgStyleSolid;
    RgbLong OutlineColor = 0;
    int OutlineWidth = 1;
    int AreaStyle = ImgStyleSolid;
    RgbLong AreaColor = 0xFFFFFF;
    QFont TextFont;
    RgbLong TextColor = 0;
    // 3 x horizontal (0 left, 1 centre, 2 right) + vertical (0 top, 1 middle,
    // 2 bottom): 0 top left, 4 centred both ways.
    int TextAlignment = 0;
    double TextBoxLeft = 0;
    double TextBoxTop = 0;
    double TextBoxWidth = 0;
    double TextBoxHeight = 0;
    int DrawRectangle(double left, double top, double width, double height);
    int DrawLine(double x1, double y1, double x2, double y2);
    // An ellipse in the box: filled with AreaColor when AreaStyle is solid,
    // then its outline (OutlineColor, OutlineWidth, centred on the box's
    // edge) when OutlineStyle is solid. Drawn without smoothing, so every
    // pixel takes exactly one of the two colours; the alpha plane stays.
    int DrawEllipse(double left, double top, double width, double height);
    // Fills the rectangle with the texture repeated from the rectangle's
    // top-left corner at its own size (colours only; the alpha plane stays).
    int FillWithTexture(double left, double top, double width, double height, const ImageBitmap& texture);
    // One pixel's colour; outside the bitmap nothing happens.
    int SetPixelColor(int x, int y, RgbLong color);
    int PaintText(const QString& text, int flags = 0);

    // Figures by shape code (ShapePaths.h) in the shape box, filled and
    // outlined by the settings below. ShapeFillStyle 0 fills with
    // ShapeFillColor; 1 fills by ShapeFillPattern: 3 the texture (tiled from
    // TextureLeft, TextureTop in tiles of TextureWidth x TextureHeight; the
    // solid colour when texture is null), 5 the gradient (one picture of the
    // gradient over the texture rectangle). ShapeOutlineStyle 1 with a width
    // above 0 draws an outline of that width inside the figure. ShapeShiftX,
    // ShapeShiftY move the figure. Answers ImgErrInvalidParameter for an
    // unknown shape code, gradient style or an empty box.
    double ShapeLeft = 0;
    double ShapeTop = 0;
    double ShapeWidth = 0;
    double ShapeHeight = 0;
    double ShapeShiftX = 0;
    double ShapeShiftY = 0;
    int ShapeOutlineStyle = 0;
    int ShapeOutlineWidth = 0;
    RgbLong ShapeOutlineColor = 0;
    int ShapeFillStyle = 0;
    int ShapeFillPattern = 0;
    RgbLong ShapeFillColor = 0xFFFFFF;
    RgbLong ShapeBackColor = 0xFFFFFF;
    RgbLong GradientStartColor = 0;
    RgbLong GradientEndColor = 0xFFFFFF;
    int GradientSteps = 255;
    int GradientStyle = 1000;
    double TextureLeft = 0;
    double TextureTop = 0;
    double TextureWidth = 0;
    double TextureHeight = 0;
    int PaintShape(int shapeCode, const ImageBitmap& texture = {});

    // --- Kept with the instance -------------------------------------------------
    int UnitMode = 0;
    double SourceWidth = 0;
    double SourceHeight = 0;

    // --- Progress -------------------------------------------------------------
    // While enabled, long operations report their percentage done.
    void SetProgressHandler(std::function<void(int percent)> handler);
    void EnableProgress(bool on) { m_progressOn = on; }
    bool ProgressEnabled() const { return m_progressOn; }

private:
    ImageBitmap* Current();
    const ImageBitmap* Current() const;
    void Replace(ImageBitmap bitmap);
    void Progress(int percent) const;
    std::function<void(int)> ProgressFn() const;
    int FinishLoad(int status, ImageBitmap& loaded);
    template<typename F> int ChangeColors(F&& f);

    QList<ImageBitmap> m_layers;
    int m_current = 0;
    int m_infoWidth = 0;
    int m_infoHeight = 0;
    int m_infoFormat = ImgFormatUnknown;
    int m_infoBits = 0;
    bool m_hasRegion = false;
    QRect m_region;
    bool m_progressOn = false;
    std::function<void(int)> m_progress;
    std::function<void(const QRect&)> m_combineWatcher;
};

} // namespace cv
