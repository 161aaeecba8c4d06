/*
 * Holds a list of bitmaps with one current layer, and loads, saves, recolours, reshapes, combines
 * and paints on that layer. An edit fetches the layer through Current(), works on true colours
 * obtained from Working(), and hands the result to StoreWorking(), which brings it back to the
 * layer's own depth; changes that only move whole pixels or recolour the palette skip that round
 * trip. Loaders build a separate bitmap first and swap it in only on success. Results are status
 * codes, and a missing layer is reported rather than created. Alpha is a separate plane that must
 * keep the size of the colours, so each change of geometry is applied to both.
 */
#include "ImageControl.h"

#include "AtomicFile.h"
#include "ImageFiles.h"
#include "ImageFilters.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace cv {

namespace {

// Text is measured and drawn at 96 dots per inch on every machine.
constexpr int kDotsPerMeter96 = 3780;

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int RoundPixels(double v)
{
    return static_cast<int>(std::lround(v));
}

// The colours of a bitmap as Format_RGB32, for work that needs true colour.
QImage Working(const ImageBitmap& b)
{
    // A palette bitmap yields new pixels, but a true-colour one yields an image that shares its
    // pixels with the layer, so a caller that writes relies on QImage detaching first.
    return b.isIndexed() ? b.color.convertToFormat(QImage::Format_RGB32) : b.color;
}

// Puts worked colours back at the bitmap's own depth: a palette bitmap stays a
// palette bitmap (a grey one keeps its grey ramp).
void StoreWorking(ImageBitmap& b, const QImage& rgb32)
{
    // Only colours and transparentIndex are handled here. The alpha plane and bitsPerPixel are
    // left to the caller, who must have scaled or rotated the alpha to match.
    if (!b.isIndexed()) {
        b.color = rgb32;
        return;
    }
    // The palette is about to be rebuilt and index numbers may change, so the transparent entry is
    // carried over by its colour. The key has to be read before b.color is replaced.
    if (b.transparentIndex >= 0 && b.transparentIndex < b.color.colorCount()) {
        // The transparent entry goes on with the pixels that still have its
        // exact colour (those an edit moved or kept, not those it blended).
        const QRgb key = b.color.color(b.transparentIndex) | 0xFF000000u;
        // A temporary plane with 0 for pixels of the key colour and 255 for the others, which
        // tells the palette builder what to treat as transparent.
        QImage clear(rgb32.size(), QImage::Format_Grayscale8);
        if (!clear.isNull()) {
            for (int y = 0; y < rgb32.height(); ++y) {
                const auto* s = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
                uchar* d = clear.scanLine(y);
                for (int x = 0; x < rgb32.width(); ++x)
                    d[x] = (s[x] | 0xFF000000u) == key ? 0 : 255;
            }
            int t = -1;
            // t receives the new index of the transparent entry, or stays -1 when there is none.
            QImage indexed = imagefiles::ToIndexed8WithTransparency(rgb32, clear, t);
            // The entry gets its exact old colour again, because the next StoreWorking finds
            // transparent pixels by comparing with the colour of this entry.
            if (!indexed.isNull() && t >= 0)
                indexed.setColor(t, key);
            b.color = indexed;
            b.transparentIndex = t;
            return;
        }
    }
    // This looks at the old palette, so it must come before b.color is assigned. A palette that
    // was not a grey ramp is not turned into one, even if the new pixels are all grey.
    const bool grey = HasGreyRamp(b.color);
    if (grey) {
        bool allGrey = true;
        for (int y = 0; allGrey && y < rgb32.height(); ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
            for (int x = 0; x < rgb32.width(); ++x) {
                if (qRed(s[x]) != qGreen(s[x]) || qGreen(s[x]) != qBlue(s[x])) {
                    allGrey = false;
                    break;
                }
            }
        }
        // With a grey ramp the index is the grey value itself, so no palette has to be chosen and
        // no grey level is lost.
        if (allGrey) {
            b.color = GreyIndexed(ToGrey8(rgb32));
            return;
        }
    }
    b.color = imagefiles::ToIndexed8(rgb32);
    // The palette is new, so an old index would point at an unrelated entry.
    b.transparentIndex = -1;
}

// The mask value of a pixel of any bitmap: its grey value.
inline int MaskValue(QRgb c)
{
    return (qRed(c) * 77 + qGreen(c) * 150 + qBlue(c) * 29) >> 8;
}

// Clips a copy of w x h from (sx, sy) of a source of size ss to (dx, dy) of a
// destination of size ds. False when nothing is left.
bool ClipCopy(int& dx, int& dy, int& sx, int& sy, int& w, int& h, QSize ds, QSize ss)
{
    // The source side is corrected first, since it can only raise dx and dy. With sx = -2, dx = 5
    // and w = 10, the copy becomes sx = 0, dx = 7 and w = 8.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // Cutting at the destination's left edge moves sx to the right by the same number of pixels,
    // so sx cannot become negative again. With dx = -3, sx = 0 and w = 10, the result is dx = 0,
    // sx = 3 and w = 7.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // Both starts are now zero or more, so what remains is the shortest of the request, the room
    // in the destination and the room in the source. A start beyond the far edge gives a negative
    // size, which the return value reports as nothing left.
    w = std::min({w, ds.width() - dx, ss.width() - sx});
    h = std::min({h, ds.height() - dy, ss.height() - sy});
    return w > 0 && h > 0;
}

QImage ScaleAlpha(const QImage& alpha, int w, int h, bool smooth)
{
    // A bitmap without alpha stays without it; a null plane means fully opaque and must not become
    // a real plane by scaling.
    return alpha.isNull() ? alpha : filters::Scale(alpha, w, h, smooth);
}

} // namespace

ImageControl::ImageControl()
{
    TextFont = QFont(QStringLiteral("Arial"), 12);
}

ImageControl::~ImageControl() = default;

// Returns a pointer into m_layers, which is valid only until layers are inserted, removed or
// reallocated. The index is clamped, so a list that is not empty yields a layer whatever m_current
// holds.
ImageBitmap* ImageControl::Current()
{
    return m_layers.isEmpty() ? nullptr : &m_layers[std::clamp(m_current, 0, int(m_layers.size()) - 1)];
}

const ImageBitmap* ImageControl::Current() const
{
    return m_layers.isEmpty() ? nullptr : &m_layers[std::clamp(m_current, 0, int(m_layers.size()) - 1)];
}

// Overwrites the whole current layer, its alpha and transparent index included, or makes the
// bitmap the first layer when the list is empty.
void ImageControl::Replace(ImageBitmap bitmap)
{
    if (m_layers.isEmpty()) {
        m_layers.append(std::move(bitmap));
        m_current = 0;
    } else {
        *Current() = std::move(bitmap);
    }
}

void ImageControl::Progress(int percent) const
{
    // Both the switch and a handler are needed; calling an empty std::function would throw.
    if (m_progressOn && m_progress)
        m_progress(std::clamp(percent, 0, 100));
}

// Gives the filters a callback for their long loops, or an empty function when reports are off.
// The callback holds this, so it must not outlive the control.
std::function<void(int)> ImageControl::ProgressFn() const
{
    if (!m_progressOn || !m_progress)
        return {};
    return [this](int p) { Progress(p); };
}

void ImageControl::SetProgressHandler(std::function<void(int)> handler)
{
    m_progress = std::move(handler);
}

// --- Bitmap ------------------------------------------------------------------

ImageBitmap ImageControl::ImageHandle() const
{
    // Without a layer the answer is the null bitmap, which is handle 0.
    const ImageBitmap* b = Current();
    return b ? *b : ImageBitmap {};
}

void ImageControl::SetImageHandle(const ImageBitmap& bitmap)
{
    // Assigning handle 0 deletes the current layer instead of storing an empty one.
    if (bitmap.isNull()) {
        if (!m_layers.isEmpty()) {
            m_layers.removeAt(std::clamp(m_current, 0, int(m_layers.size()) - 1));
            // If the last layer was current, the one before it takes over: with three layers and
            // m_current 2, two remain and m_current becomes 1. The inner max keeps the upper bound
            // at 0 when no layer is left, as clamp needs a bound that is not below the lower one.
            m_current = std::clamp(m_current, 0, std::max(0, int(m_layers.size()) - 1));
        }
        return;
    }
    Replace(bitmap);
}

bool ImageControl::HasImage() const
{
    return Current() != nullptr;
}
int ImageControl::ImageWidth() const
{
    return HasImage() ? Current()->width() : 0;
}
int ImageControl::ImageHeight() const
{
    return HasImage() ? Current()->height() : 0;
}
int ImageControl::BitsPerPixel() const
{
    return HasImage() ? Current()->bitsPerPixel : 0;
}

QImage ImageControl::ImageAsPicture() const
{
    // Colours only; the alpha plane has to be fetched through AlphaChannel().
    const ImageBitmap* b = Current();
    return b ? Working(*b) : QImage();
}

int ImageControl::SetImageAsPicture(const QImage& picture)
{
    // A null picture removes the current layer, and that counts as success. After this check, a
    // null result of the conversion can only mean that it failed.
    if (picture.isNull()) {
        SetImageHandle(ImageBitmap {});
        return ImgSuccess;
    }
    ImageBitmap b;
    // The conversion gives the opaque format the pixel loops expect. The new bitmap has no alpha
    // plane, even if the picture carried transparency.
    b.color = picture.convertToFormat(QImage::Format_RGB32);
    b.bitsPerPixel = 24;
    if (b.isNull())
        return ImgErrNoMemory;
    Replace(std::move(b));
    return ImgSuccess;
}

int ImageControl::CreateImage(int width, int height, int bits)
{
    if (width <= 0 || height <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return ImgErrInvalidParameter;
    // Checked before allocating, so an oversized request fails without touching the present image.
    if (!BitmapSizeAllowed(width, height))
        return ImgErrNoMemory;
    ImageBitmap b;
    // Depths of 1, 4 and 8 bits all use one byte per pixel and the same grey ramp; the requested
    // depth survives only in bitsPerPixel.
    if (bits <= 8) {
        b.color = QImage(width, height, QImage::Format_Indexed8);
        if (b.isNull())
            return ImgErrNoMemory;
        b.color.setColorTable(GreyRamp());
        b.color.fill(0u);
    } else {
        b.color = QImage(width, height, QImage::Format_RGB32);
        if (b.isNull())
            return ImgErrNoMemory;
        b.color.fill(qRgb(0, 0, 0));
    }
    b.bitsPerPixel = bits;
    Replace(std::move(b));
    return ImgSuccess;
}

int ImageControl::FillImage(RgbLong color)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    const QRgb c = ToQRgb(color);
    if (b->isIndexed()) {
        // One colour needs one palette entry: use a matching one, else entry 0.
        QList<QRgb> table = b->color.colorTable();
        // ToQRgb gives opaque colours, so this matches only opaque palette entries.
        int index = static_cast<int>(table.indexOf(c));
        if (index < 0) {
            index = 0;
            if (table.isEmpty())
                table.append(c);
            // Entry 0 may be overwritten because the fill below makes all pixels use it, so no
            // pixel is left showing its old colour.
            table[0] = c;
            b->color.setColorTable(table);
        }
        b->color.fill(static_cast<uint>(index));
        return ImgSuccess;
    }
    b->color.fill(c);
    return ImgSuccess;
}

ImageBitmap ImageControl::AlphaChannel() const
{
    // The plane is returned as an 8-bit grey bitmap, the form SetAlphaChannel takes back. A null
    // result means the layer has no alpha.
    const ImageBitmap* b = Current();
    if (!b || b->alpha.isNull())
        return {};
    ImageBitmap grey;
    grey.color = GreyIndexed(b->alpha);
    grey.bitsPerPixel = 8;
    return grey;
}

int ImageControl::SetAlphaChannel(const ImageBitmap& grey)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (grey.isNull()) {
        b->alpha = QImage();
        return ImgSuccess;
    }
    // Pixel access and blending read the alpha at the same x and y as the colours, so a plane of
    // another size is refused.
    if (grey.color.size() != b->color.size())
        return ImgErrInvalidParameter;
    b->alpha = ToGrey8(grey.color);
    return b->alpha.isNull() ? ImgErrNoMemory : ImgSuccess;
}

bool ImageControl::AlphaInUse() const
{
    return HasImage() && !Current()->alpha.isNull();
}

RgbLong ImageControl::PixelColor(int x, int y) const
{
    const ImageBitmap* b = Current();
    // An RgbLong made from a pixel lies between 0 and 0xFFFFFF, so -1 cannot be confused with a
    // colour.
    if (!b || x < 0 || y < 0 || x >= b->width() || y >= b->height())
        return -1;
    return FromQRgb(b->pixelRgb(x, y));
}

int ImageControl::PixelAlpha(int x, int y) const
{
    const ImageBitmap* b = Current();
    if (!b || x < 0 || y < 0 || x >= b->width() || y >= b->height())
        return -1;
    // No alpha plane means opaque, hence 255; -1 is kept for positions outside and for a missing
    // layer.
    return b->alpha.isNull() ? 255 : b->alpha.constScanLine(y)[x];
}

RgbLong ImageControl::TransparentColor() const
{
    const ImageBitmap* b = Current();
    // The flag keeps entry 0 apart from "none": entry 0 gives 0x1000000 and entry 5 gives
    // 0x1000005, while 0 means there is no transparent entry.
    return b && b->isIndexed() && b->transparentIndex >= 0 ? kPaletteIndexFlag + b->transparentIndex : 0;
}

RgbLong ImageControl::PaletteColor(int index) const
{
    const ImageBitmap* b = Current();
    if (!b || !b->isIndexed() || index < 0 || index >= b->color.colorCount())
        return -1;
    return FromQRgb(b->color.color(index));
}

int ImageControl::SetPaletteColor(int index, RgbLong color)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (!b->isIndexed() || index < 0 || index > 255)
        return ImgErrInvalidParameter;
    // A short palette is filled up with black as far as the index. Setting entry 20 of a 16-colour
    // palette appends entries 16 to 20 and then colours the last one.
    if (index >= b->color.colorCount()) {
        QList<QRgb> table = b->color.colorTable();
        while (table.size() <= index)
            table.append(qRgb(0, 0, 0));
        b->color.setColorTable(table);
    }
    b->color.setColor(index, ToQRgb(color));
    return ImgSuccess;
}

// --- Files ---------------------------------------------------------------------

int ImageControl::ReadFileInfo(const QString& file, int page, int pages)
{
    Q_UNUSED(pages);
    // Only the first page, number 0, can be asked for.
    if (page != 0)
        return ImgErrInvalidParameter;
    imagefiles::FileInfo info;
    const imagefiles::Result r = imagefiles::ReadInfo(file, info);
    if (!r.ok())
        return r.status;
    // The m_info fields change together and only after a successful read, so a failure leaves the
    // values of the last good file.
    m_infoWidth = info.width;
    m_infoHeight = info.height;
    m_infoFormat = info.format;
    m_infoBits = info.bits;
    return ImgSuccess;
}

// Common end of the loaders: the layer is replaced only on success, so a failed decode keeps the
// old image. The final 100 is reported for failures as well.
int ImageControl::FinishLoad(int status, ImageBitmap& loaded)
{
    if (status == ImgSuccess)
        Replace(std::move(loaded));
    Progress(100);
    return status;
}

int ImageControl::LoadImageFile(const QString& file, int bits, int page, int pages)
{
    Q_UNUSED(pages);
    if (page != 0)
        return ImgErrInvalidParameter;
    Progress(0);
    imagefiles::Result r;
    QFile f(file);
    // isFile() is false for directories too, so these are reported as not found rather than as
    // unreadable.
    if (!QFileInfo(file).isFile())
        return ImgErrFileNotFound;
    if (!f.open(QIODevice::ReadOnly))
        return ImgErrFileRead;
    const QByteArray data = f.readAll();
    ImageBitmap loaded;
    imagefiles::FileInfo info;
    // The empty QSize means no particular size is asked for; LoadImageFileAtSize passes its target
    // here.
    r = imagefiles::Decode(data, file, bits, QSize(), loaded, &info);
    if (r.ok()) {
        m_infoWidth = info.width;
        m_infoHeight = info.height;
        m_infoFormat = info.format;
        m_infoBits = info.bits;
    }
    return FinishLoad(r.status, loaded);
}

// Decodes into the caller's image and leaves the layers and the m_info fields as they are.
int ImageControl::LoadImageFileInto(const QString& file, QImage& colors)
{
    if (!QFileInfo(file).isFile())
        return ImgErrFileNotFound;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return ImgErrFileRead;
    Progress(0);
    const imagefiles::Result r = imagefiles::DecodeColorsInto(f.readAll(), file, colors);
    Progress(100);
    return r.status;
}

int ImageControl::LoadImageData(const QByteArray& data, int bits)
{
    ImageBitmap loaded;
    // There is no file name to pass on, and the m_info fields keep describing the last file.
    const imagefiles::Result r = imagefiles::Decode(data, QString(), bits, QSize(), loaded);
    return FinishLoad(r.status, loaded);
}

int ImageControl::LoadImageFileAtSize(const QString& file, int width, int height, int flags, int bits)
{
    if (width <= 0 || height <= 0)
        return ImgErrInvalidParameter;
    if (!BitmapSizeAllowed(width, height))
        return ImgErrNoMemory;
    Progress(0);
    if (!QFileInfo(file).isFile())
        return ImgErrFileNotFound;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return ImgErrFileRead;
    const QByteArray data = f.readAll();
    ImageBitmap loaded;
    imagefiles::FileInfo info;
    // The decoder is told the wanted size, but its result may differ, so the size is checked again
    // below.
    const imagefiles::Result r = imagefiles::Decode(data, file, bits, QSize(width, height), loaded, &info);
    if (!r.ok())
        return FinishLoad(r.status, loaded);
    const bool smooth = flags != ImgResizeNearest;
    if (loaded.width() != width || loaded.height() != height) {
        // Scaling works on true colours because palette indices cannot be averaged. The colours
        // are taken before StoreWorking rebuilds the palette.
        QImage colors = filters::Scale(Working(loaded), width, height, smooth);
        loaded.alpha = ScaleAlpha(loaded.alpha, width, height, smooth);
        StoreWorking(loaded, colors);
    }
    // These are the values the decoder reported for the file, not the size the layer ends up with.
    m_infoWidth = info.width;
    m_infoHeight = info.height;
    m_infoFormat = info.format;
    m_infoBits = info.bits;
    return FinishLoad(ImgSuccess, loaded);
}

int ImageControl::EncodeImage(QByteArray& out, int format, int bits, int quality) const
{
    const ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    return imagefiles::Encode(*b, format, bits, quality, out).status;
}

int ImageControl::SaveImageFile(const QString& file, int format, int bits, int quality, int mode)
{
    Q_UNUSED(mode);
    QByteArray bytes;
    Progress(0);
    // The whole file is encoded in memory first, so an encoding error returns before the target
    // file is touched.
    const int status = EncodeImage(bytes, format, bits, quality);
    if (status != ImgSuccess)
        return status;
    // The old file stays whole until the new one is complete.
    const WriteResult w = ReplaceFileContents(file, bytes);
    Progress(100);
    return w.ok ? ImgSuccess : ImgErrFileWrite;
}

// --- Changing --------------------------------------------------------------------

int ImageControl::ResizeImage(double width, double height, int flags)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    const int w = RoundPixels(width);
    const int h = RoundPixels(height);
    // Tested after rounding, so a width of 0.4 is refused because it would become 0.
    if (w <= 0 || h <= 0)
        return ImgErrInvalidParameter;
    if (!BitmapSizeAllowed(w, h))
        return ImgErrNoMemory;
    Progress(0);
    const bool smooth = flags != ImgResizeNearest;
    const QImage colors = filters::Scale(Working(*b), w, h, smooth);
    // Must come before the alpha is scaled: a failure here then leaves colours and alpha both at
    // the old size.
    if (colors.isNull())
        return ImgErrNoMemory;
    b->alpha = ScaleAlpha(b->alpha, w, h, smooth);
    StoreWorking(*b, colors);
    Progress(100);
    return ImgSuccess;
}

int ImageControl::Crop(double left, double top, double width, double height)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    // Position and size are rounded separately, so a left of 1.5 and a width of 2.5 become 2 and
    // 3.
    const QRect asked(RoundPixels(left), RoundPixels(top), RoundPixels(width), RoundPixels(height));
    // Parts outside the bitmap are dropped, so the result may be smaller than asked. If nothing
    // overlaps, the layer is left unchanged.
    const QRect r = asked.intersected(b->color.rect());
    if (r.isEmpty())
        return ImgErrNotApplicable;
    // The copy is made in the bitmap's own format, so a palette bitmap keeps its palette and
    // indices.
    b->color = b->color.copy(r);
    if (!b->alpha.isNull())
        b->alpha = b->alpha.copy(r);
    return ImgSuccess;
}

int ImageControl::RotateImage(int angle, int flags, RgbLong fillColor)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    const bool grow = (flags & ImgRotateResize) != 0;
    const bool smooth = (flags & (ImgRotateResample | ImgRotateResampleFine)) != 0;
    // Turning can enlarge the bounding box, so the new size is checked before the filter allocates
    // it.
    if (grow) {
        const QSize s = filters::RotatedSize(b->width(), b->height(), angle);
        if (!BitmapSizeAllowed(s.width(), s.height()))
            return ImgErrNoMemory;
    }
    Progress(0);
    // Colours and alpha are turned in one call, so they keep matching; neither is stored until the
    // result is known to exist.
    filters::Rotated r = filters::Rotate(Working(*b), b->alpha, angle, grow, smooth, ToQRgb(fillColor), ProgressFn());
    if (r.color.isNull())
        return ImgErrNoMemory;
    b->alpha = r.alpha;
    StoreWorking(*b, r.color);
    Progress(100);
    return ImgSuccess;
}

int ImageControl::Mirror()
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    // Swaps left and right. Whole pixels move, so a palette bitmap needs no new palette.
    b->color = b->color.mirrored(true, false);
    if (!b->alpha.isNull())
        b->alpha = b->alpha.mirrored(true, false);
    return ImgSuccess;
}

int ImageControl::Flip()
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    // Swaps top and bottom, with the alpha following below.
    b->color = b->color.mirrored(false, true);
    if (!b->alpha.isNull())
        b->alpha = b->alpha.mirrored(false, true);
    return ImgSuccess;
}

int ImageControl::ConvertColorDepth(int bits, int dither, int palette, int colors)
{
    Q_UNUSED(dither);
    Q_UNUSED(palette);
    Q_UNUSED(colors);
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    // Palette colours are resolved into pixels, after which a transparent palette index has no
    // meaning.
    if (bits == 24 || bits == 32) {
        b->color = Working(*b);
        b->transparentIndex = -1;
    } else if (bits == 1 || bits == 4 || bits == 8) {
        // A bitmap that already has a palette keeps its pixels and entries; only bitsPerPixel
        // changes.
        if (!b->isIndexed())
            b->color = imagefiles::ToIndexed8(b->color);
    } else {
        return ImgErrInvalidParameter;
    }
    if (b->isNull())
        return ImgErrNoMemory;
    b->bitsPerPixel = bits;
    return ImgSuccess;
}

int ImageControl::ConvertToGrey(int bits)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (bits != 8 && bits != 24 && bits != 32)
        return ImgErrInvalidParameter;
    // Taken before b->color is replaced. The alpha plane is not affected by this conversion.
    const QImage grey = ToGrey8(b->color);
    if (bits == 8) {
        b->color = GreyIndexed(grey);
    } else {
        QImage rgb(grey.size(), QImage::Format_RGB32);
        for (int y = 0; y < grey.height(); ++y) {
            const uchar* s = grey.constScanLine(y);
            auto* d = reinterpret_cast<QRgb*>(rgb.scanLine(y));
            for (int x = 0; x < grey.width(); ++x)
                d[x] = qRgb(s[x], s[x], s[x]);
        }
        b->color = rgb;
    }
    // The old palette is gone in both branches, so its transparent index goes too.
    b->transparentIndex = -1;
    b->bitsPerPixel = bits;
    return ImgSuccess;
}

// Applies f to each colour, where f must depend on the colour alone and not on its position. That
// allows a palette bitmap to be changed with at most 256 calls, however many pixels it has.
template<typename F> int ImageControl::ChangeColors(F&& f)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    Progress(0);
    if (b->isIndexed()) {
        // A change of each colour on its own needs only the palette.
        QList<QRgb> table = b->color.colorTable();
        // The entries keep their order, so the pixels and transparentIndex stay valid. The OR
        // keeps each entry opaque, whatever f returns in the top byte.
        for (QRgb& c : table)
            c = f(c) | 0xFF000000u;
        b->color.setColorTable(table);
    } else {
        // Gives the layer its own pixels before writing, so handles passed out earlier keep the
        // old colours.
        b->color.detach();
        for (int y = 0; y < b->height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(b->color.scanLine(y));
            for (int x = 0; x < b->width(); ++x)
                line[x] = f(line[x]) | 0xFF000000u;
        }
    }
    Progress(100);
    return ImgSuccess;
}

namespace {
// Builds a colour function that looks up each channel in the same table. The table is captured by
// value, so the function does not depend on the caller's variable.
template<typename T> auto ByTable(const T& table)
{
    return [table](QRgb c) { return qRgb(table[qRed(c)], table[qGreen(c)], table[qBlue(c)]); };
}
// Wraps the array so that its 256 entries are copied as one value, while v can still be handed to
// the filters to be filled.
struct Table {
    uchar v[256];
    uchar operator[](int i) const { return v[i]; }
};
} // namespace

int ImageControl::AdjustIntensity(int amount)
{
    // The curve is worked out once for the 256 possible channel values; each colour then costs
    // three lookups.
    Table t;
    filters::IntensityTable(amount, t.v);
    return ChangeColors(ByTable(t));
}

int ImageControl::ChangeBrightness(int amount)
{
    // The range is checked before the layer, so a bad amount is reported as such even when there
    // is no image.
    if (amount < -1000 || amount > 1000)
        return ImgErrInvalidParameter;
    Table t;
    filters::BrightnessTable(amount, t.v);
    return ChangeColors(ByTable(t));
}

int ImageControl::ChangeContrast(int amount)
{
    if (amount < -1000 || amount > 1000)
        return ImgErrInvalidParameter;
    Table t;
    filters::ContrastTable(amount, t.v);
    return ChangeColors(ByTable(t));
}

int ImageControl::ChangeSaturation(int amount)
{
    if (amount < -1000 || amount > 1000)
        return ImgErrInvalidParameter;
    // Each new channel can depend on all three old ones, which a table per channel cannot express,
    // so a 3 x 3 matrix is used.
    float m[9];
    filters::SaturationMatrix(amount, m);
    return ChangeColors([&m](QRgb c) { return filters::ApplyMatrix(c, m); });
}

int ImageControl::ChangeHue(int degrees)
{
    float m[9];
    filters::HueMatrix(degrees, m);
    // Capturing m by reference is enough because ChangeColors has finished with the function when
    // it returns.
    return ChangeColors([&m](QRgb c) { return filters::ApplyMatrix(c, m); });
}

int ImageControl::ColorWeights(const float weights[9])
{
    float m[9];
    // The caller must supply nine values; they are copied without further checks.
    std::copy(weights, weights + 9, m);
    return ChangeColors([&m](QRgb c) { return filters::ApplyMatrix(c, m); });
}

int ImageControl::Sharpen(int amount)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (amount < -1000 || amount > 1000)
        return ImgErrInvalidParameter;
    // Returning early also spares a palette bitmap the round trip through true colour, which could
    // alter its palette.
    if (amount == 0)
        return ImgSuccess;
    Progress(0);
    StoreWorking(*b, filters::Sharpen(Working(*b), amount));
    Progress(100);
    return ImgSuccess;
}

int ImageControl::BlurImage(int radius)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (radius < 0)
        return ImgErrInvalidParameter;
    Progress(0);
    // One byte per pixel is blurred instead of three channels, and the result goes straight back
    // to a grey ramp without a search for palette colours.
    if (b->isIndexed() && HasGreyRamp(b->color)) {
        // Grey bitmaps (outlines and masks) blur as one plane.
        b->color = GreyIndexed(filters::GaussianBlur(ToGrey8(b->color), radius, ProgressFn()));
    } else {
        // Blurring mixes neighbouring pixels, so other palette bitmaps need true colours first and
        // a new palette afterwards.
        StoreWorking(*b, filters::GaussianBlur(Working(*b), radius, ProgressFn()));
    }
    Progress(100);
    return ImgSuccess;
}

int ImageControl::AutoTrim(int threshold)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (threshold < 0 || threshold > 255)
        return ImgErrInvalidParameter;
    const QRect r = filters::TrimRect(Working(*b), threshold);
    // Nothing to trim, so the copies are spared.
    if (r == b->color.rect())
        return ImgSuccess;
    b->color = b->color.copy(r);
    if (!b->alpha.isNull())
        b->alpha = b->alpha.copy(r);
    return ImgSuccess;
}

int ImageControl::SetRegionRect(double left, double top, double width, double height, int mode)
{
    if (mode != kImgRegionSet)
        return ImgErrInvalidParameter;
    // Stored without clipping to the image; RemoveRedEye clips when it uses the region, so the
    // region can outlast a change of image size.
    m_region = QRect(RoundPixels(left), RoundPixels(top), RoundPixels(width), RoundPixels(height));
    m_hasRegion = true;
    return ImgSuccess;
}

void ImageControl::FreeRegion()
{
    // The flag decides, not the rectangle: without a region the whole image is worked on, whereas
    // an empty region that is set leaves nothing to do.
    m_hasRegion = false;
    m_region = QRect();
}

int ImageControl::RemoveRedEye(RgbLong newColor, int threshold, int lightness)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    const QRect area = m_hasRegion ? m_region.intersected(b->color.rect()) : b->color.rect();
    if (area.isEmpty())
        return ImgErrNotApplicable;
    QImage work = Working(*b);
    // For a true-colour layer, work still shares the layer's pixels, so it is separated before
    // being written.
    work.detach();
    const QRgb target = ToQRgb(newColor);
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (filters::IsRedEye(line[x], threshold))
                line[x] = filters::RedEyeReplacement(line[x], target, lightness);
        }
    }
    StoreWorking(*b, work);
    return ImgSuccess;
}

// --- Combining ---------------------------------------------------------------------

int ImageControl::CombineImages(
    int left, int top, int width, int height, const ImageBitmap& source, int srcLeft, int srcTop, int flags)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (source.isNull())
        return ImgErrInvalidParameter;
    if (flags != kImgCombineCopy)
        return ImgErrInvalidParameter;
    int dx = left, dy = top, sx = srcLeft, sy = srcTop, w = width, h = height;
    // A copy that falls wholly outside is a success with nothing done, and the watcher is not
    // called.
    if (!ClipCopy(dx, dy, sx, sy, w, h, b->color.size(), source.color.size()))
        return ImgSuccess;
    // The watcher gets the clipped rectangle in destination coordinates, before the pixels there
    // change.
    if (m_combineWatcher)
        m_combineWatcher(QRect(dx, dy, w, h));
    // A colour bitmap is changed in place, so a small copy onto a large
    // picture costs only its own pixels; a palette bitmap goes through a
    // working copy.
    const bool indexed = b->isIndexed();
    QImage working = indexed ? Working(*b) : QImage();
    QImage& dst = indexed ? working : b->color;
    // This keeps its own reference to the source pixels. If the destination shares them, scanLine
    // gives the destination a separate copy first, so an overlapping copy within one picture reads
    // the old pixels.
    const QImage src = Working(source);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy + y)) + sx;
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(dy + y)) + dx;
        std::copy(s, s + w, d);
    }
    // A true-colour layer was written directly through dst; only the working copy has to be put
    // back.
    if (indexed)
        StoreWorking(*b, dst);
    return ImgSuccess;
}

int ImageControl::BlendThroughMask(int left, int top, int width, int height, const ImageBitmap& source, int srcLeft,
    int srcTop, const ImageBitmap& mask)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (source.isNull() || mask.isNull())
        return ImgErrInvalidParameter;
    int dx = left, dy = top, sx = srcLeft, sy = srcTop, w = width, h = height;
    if (!ClipCopy(dx, dy, sx, sy, w, h, b->color.size(), source.color.size()))
        return ImgSuccess;
    // The mask lies over the source.
    w = std::min(w, mask.width() - sx);
    // The mask is read at the source position, so the offset counts against its size: with sx = 20
    // and a mask 60 wide, at most 40 columns remain.
    h = std::min(h, mask.height() - sy);
    if (w <= 0 || h <= 0)
        return ImgSuccess;
    if (m_combineWatcher)
        m_combineWatcher(QRect(dx, dy, w, h));
    // In place for a colour bitmap, as CombineImages.
    const bool indexed = b->isIndexed();
    QImage working = indexed ? Working(*b) : QImage();
    QImage& dst = indexed ? working : b->color;
    const QImage src = Working(source);
    // The mask may have any depth; its grey value is the weight of the source, 255 taking the
    // source alone and 0 keeping the destination. Alpha planes play no part here.
    const QImage m = ToGrey8(mask.color);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy + y)) + sx;
        const uchar* mk = m.constScanLine(sy + y) + sx;
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(dy + y)) + dx;
        for (int x = 0; x < w; ++x) {
            const int a = mk[x];
            // The source weighted by the mask, then the one blend of the
            // component: dst = src' + dst x (255 - a) / 255. Each term is
            // floored on its own, so this is exactly
            // dst x (255 - m) / 255 + src x m / 255.
            auto ch = [a](int sv, int dv) { return sv * a / 255 + dv * (255 - a) / 255; };
            // With a = 128, a source of 200 over 100 gives 25600 / 255 = 100 plus 12700 / 255 =
            // 49, so 149. The weights add up to 255, so the sum cannot exceed 255 and needs no
            // limit.
            d[x] = qRgb(ch(qRed(s[x]), qRed(d[x])), ch(qGreen(s[x]), qGreen(d[x])), ch(qBlue(s[x]), qBlue(d[x])));
        }
    }
    if (indexed)
        StoreWorking(*b, dst);
    return ImgSuccess;
}

// Blends the whole source at (left, top). Its colours are taken as already multiplied by its
// alpha, so they are added in full while the destination is weakened by 255 - a.
int ImageControl::AlphaBlend(int left, int top, const ImageBitmap& source)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    if (source.isNull())
        return ImgErrInvalidParameter;
    int dx = left, dy = top, sx = 0, sy = 0, w = source.width(), h = source.height();
    if (!ClipCopy(dx, dy, sx, sy, w, h, b->color.size(), source.color.size()))
        return ImgSuccess;
    if (m_combineWatcher)
        m_combineWatcher(QRect(dx, dy, w, h));
    // A colour bitmap is blended in place (a page is blended into many times
    // per paint); a palette bitmap goes through a working copy.
    const bool indexed = b->isIndexed();
    QImage working = indexed ? Working(*b) : QImage();
    QImage& dst = indexed ? working : b->color;
    const QImage src = Working(source);
    const bool srcAlpha = !source.alpha.isNull();
    const bool dstAlpha = !b->alpha.isNull();
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy + y)) + sx;
        const uchar* sa = srcAlpha ? source.alpha.constScanLine(sy + y) + sx : nullptr;
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(dy + y)) + dx;
        uchar* da = dstAlpha ? b->alpha.scanLine(dy + y) + dx : nullptr;
        for (int x = 0; x < w; ++x) {
            const int a = sa ? sa[x] : 255;
            // An opaque source pixel replaces the destination completely, and the destination's
            // alpha becomes 255 as well.
            if (a == 255) { // the same result as the formula, without the divisions
                d[x] = qRgb(qRed(s[x]), qGreen(s[x]), qBlue(s[x]));
                if (da)
                    da[x] = 255;
                continue;
            }
            // Alpha 0 with black adds nothing and keeps the destination, so the pixel is skipped.
            // Alpha 0 with another colour still goes through the formula, which adds that colour
            // to the destination.
            if (a == 0 && (s[x] & 0xFFFFFFu) == 0)
                continue;
            // With a = 128, a multiplied source of 100 over 100 gives 100 + 49 = 149. The limit
            // matters for colours larger than their alpha allows: 200 over 200 would give 200 + 99
            // = 299, which would spill into the next channel.
            auto ch = [a](int sv, int dv) { return std::min(255, sv + dv * (255 - a) / 255); };
            d[x] = qRgb(ch(qRed(s[x]), qRed(d[x])), ch(qGreen(s[x]), qGreen(d[x])), ch(qBlue(s[x]), qBlue(d[x])));
            // Coverage builds up by the same formula: 128 over 128 gives 128 + 63 = 191.
            if (da)
                da[x] = static_cast<uchar>(ch(a, da[x]));
        }
    }
    if (indexed)
        StoreWorking(*b, dst);
    return ImgSuccess;
}

// --- Layers ------------------------------------------------------------------------

int ImageControl::SetLayerIndex(int index)
{
    // Index 0 is accepted even when there are no layers, because that is where Replace puts the
    // first bitmap.
    if (index < 0 || (index >= m_layers.size() && !(index == 0 && m_layers.isEmpty())))
        return ImgErrInvalidParameter;
    m_current = index;
    return ImgSuccess;
}

int ImageControl::InsertLayer(int index, const ImageBitmap& bitmap)
{
    if (bitmap.isNull())
        return ImgErrInvalidParameter;
    // An index equal to the number of layers appends at the end.
    if (index < 0 || index > m_layers.size())
        return ImgErrInvalidParameter;
    m_layers.insert(index, bitmap);
    // Keeps the same layer current when one is inserted at or before it: with m_current 1, an
    // insert at 0 makes it 2. The first layer of an empty list is the exception and leaves
    // m_current at 0.
    if (m_layers.size() > 1 && index <= m_current)
        ++m_current;
    return ImgSuccess;
}

int ImageControl::DeleteLayers(int index, int count)
{
    if (index < 0 || count < 0 || index + count > m_layers.size())
        return ImgErrInvalidParameter;
    m_layers.remove(index, count);
    // Layers behind the removed range move down. Deleting 2 layers from index 1 turns a current 4
    // into 2; a current 2 was itself deleted and becomes 1, the layer that moved into the gap.
    if (m_current >= index + count)
        m_current -= count;
    else if (m_current >= index)
        m_current = index;
    // Needed when the range reached the end of the list: with 3 layers and m_current 2, deleting 2
    // from index 1 gives 1, but only layer 0 is left.
    m_current = std::clamp(m_current, 0, std::max(0, int(m_layers.size()) - 1));
    return ImgSuccess;
}

// --- Drawing -------------------------------------------------------------------------

namespace {

// Paints on the bitmap's colours at 96 dpi and puts them back at its depth.
template<typename F> int PaintOn(ImageBitmap* b, F&& paint)
{
    // Callers pass Current() unchecked and rely on this test.
    if (!b)
        return ImgErrNoBitmap;
    // QPainter cannot paint on Format_Indexed8, so palette bitmaps are drawn on in true colour.
    QImage work = Working(*b);
    work.detach();
    // 96 dots per inch divided by 0.0254 m is about 3780 per metre. Fonts sized in points take
    // their pixel size from this, so 12 points are 16 pixels.
    work.setDotsPerMeterX(kDotsPerMeter96);
    work.setDotsPerMeterY(kDotsPerMeter96);
    {
        // The block ends the painter before work is stored. If painting cannot start, the layer
        // has not been changed.
        QPainter p(&work);
        if (!p.isActive())
            return ImgErrNoMemory;
        paint(p);
    }
    StoreWorking(*b, work);
    return ImgSuccess;
}

} // namespace

int ImageControl::DrawRectangle(double left, double top, double width, double height)
{
    const QRectF r(left, top, width, height);
    return PaintOn(Current(), [&](QPainter& p) {
        // The area is filled first so that the outline drawn next lies on top of it.
        if (AreaStyle == ImgStyleSolid)
            p.fillRect(r, ToQRgb(AreaColor));
        if (OutlineStyle == ImgStyleSolid && OutlineWidth > 0) {
            QPen pen(QColor(ToQRgb(OutlineColor)));
            pen.setWidth(OutlineWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // The outline lies inside the rectangle.
            const double inset = OutlineWidth / 2.0;
            // A pen covers half its width on each side of its path. With a width of 2, a rectangle
            // from 10 to 20 is traced from 11 to 19, and the stroke then reaches exactly 10 and
            // 20.
            p.drawRect(r.adjusted(inset, inset, -inset, -inset));
        }
    });
}

int ImageControl::DrawLine(double x1, double y1, double x2, double y2)
{
    // Nothing is drawn without an outline style, but a missing bitmap is still reported as in the
    // other drawing methods.
    if (OutlineStyle == ImgStyleNone)
        return HasImage() ? ImgSuccess : ImgErrNoBitmap;
    return PaintOn(Current(), [&](QPainter& p) {
        QPen pen(QColor(ToQRgb(OutlineColor)));
        // A width below 1 still draws a line of one pixel, whereas the rectangle and the ellipse
        // leave out such an outline.
        pen.setWidth(std::max(1, OutlineWidth));
        p.setPen(pen);
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    });
}

int ImageControl::DrawEllipse(double left, double top, double width, double height)
{
    const QRectF r(left, top, width, height);
    return PaintOn(Current(), [&](QPainter& p) {
        // Hard edges put only the area and outline colours on the bitmap, with no blended shades
        // that would need palette entries.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        if (AreaStyle == ImgStyleSolid) {
            p.setBrush(QColor(ToQRgb(AreaColor)));
            p.drawEllipse(r);
        }
        if (OutlineStyle == ImgStyleSolid && OutlineWidth > 0) {
            QPen pen(QColor(ToQRgb(OutlineColor)));
            pen.setWidth(OutlineWidth);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // The stroke is centred on the ellipse's edge, so half of its width lies outside r.
            p.drawEllipse(r);
        }
    });
}

int ImageControl::FillWithTexture(double left, double top, double width, double height, const ImageBitmap& texture)
{
    if (texture.isNull())
        return ImgErrInvalidParameter;
    const QImage tile = Working(texture);
    const QRectF r(left, top, width, height);
    return PaintOn(Current(), [&](QPainter& p) {
        // Tiling starts at the rectangle's corner; otherwise the pattern would be aligned with the
        // bitmap's origin and shift with the rectangle's position.
        p.setBrushOrigin(r.topLeft());
        p.fillRect(r, QBrush(tile));
    });
}

int ImageControl::SetPixelColor(int x, int y, RgbLong color)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    // A position outside the bitmap is ignored and counts as success.
    if (x < 0 || y < 0 || x >= b->width() || y >= b->height())
        return ImgSuccess;
    // On an indexed image setPixel expects an index, not a colour, so the pixel is set in true
    // colour. This converts the whole bitmap twice for one pixel, which is costly in a loop.
    if (b->isIndexed()) {
        QImage work = Working(*b);
        work.setPixel(x, y, ToQRgb(color));
        StoreWorking(*b, work);
    } else {
        b->color.setPixel(x, y, ToQRgb(color));
    }
    return ImgSuccess;
}

int ImageControl::PaintText(const QString& text, int flags)
{
    Q_UNUSED(flags);
    // TextAlignment runs from 0 to 8 as horizontal x 3 + vertical: 5 gives 1 and 2, which is
    // centred at the bottom.
    const int horizontal = TextAlignment / 3;
    const int vertical = TextAlignment % 3;
    // Negative values need their own test, because -1 / 3 is 0 and would pass the check on
    // horizontal.
    if (TextAlignment < 0 || horizontal > 2)
        return ImgErrInvalidParameter;
    return PaintOn(Current(), [&](QPainter& p) {
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(TextFont);
        p.setPen(QColor(ToQRgb(TextColor)));
        const Qt::Alignment h = horizontal == 0 ? Qt::AlignLeft : horizontal == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        const Qt::Alignment v = vertical == 0 ? Qt::AlignTop : vertical == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
        QString lines = text;
        // The pairs are replaced first; otherwise the carriage return of each pair would become a
        // second line break.
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The glyphs go over the pixels with nothing behind them.
        p.drawText(QRectF(TextBoxLeft, TextBoxTop, TextBoxWidth, TextBoxHeight), int(h | v), lines);
    });
}

} // namespace cv
