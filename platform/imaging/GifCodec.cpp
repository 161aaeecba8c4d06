/*
 * Reads and writes GIF data held in byte arrays, with giflib calling ReadFromMemory and
 * WriteToMemory in place of file access. Decode walks the records up to the first picture and
 * places it on an Indexed8 image of the screen's size, while ReadSize takes the size from the
 * header bytes without giflib. Encode accepts Indexed8 pictures only, so full-colour ones have to
 * be reduced first, which Quantize does. Decode and Encode set their output only once everything
 * has succeeded.
 */
#include "GifCodec.h"

#include "ImageBitmap.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace cv::gif {

namespace {

// Read cursor handed to giflib as UserData. It only points at the caller's bytes, so they must
// outlive the GIF handle.
struct ReadState {
    const QByteArray* data;
    qsizetype pos = 0;
};

// Copies at most what is left and returns that count. Past the end it returns 0, which giflib
// takes as a read error, so a truncated file fails instead of reading beyond the array.
int ReadFromMemory(GifFileType* gif, GifByteType* buf, int len)
{
    auto* s = static_cast<ReadState*>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(len, s->data->size() - s->pos);
    if (n <= 0)
        return 0;
    std::memcpy(buf, s->data->constData() + s->pos, static_cast<size_t>(n));
    s->pos += n;
    return static_cast<int>(n);
}

int WriteToMemory(GifFileType* gif, const GifByteType* buf, int len)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buf), len);
    return len;
}

// Closes the handle on every return path of Decode. A null handle, left by a failed open, is
// skipped.
struct GifCloser {
    GifFileType* gif = nullptr;
    ~GifCloser()
    {
        if (gif) {
            int err = 0;
            DGifCloseFile(gif, &err);
        }
    }
};

QString GifError(int code)
{
    // giflib returns null for codes it doesn't know, hence the general text.
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("damaged GIF file");
}

} // namespace

bool ReadSize(const QByteArray& data, int& width, int& height, int& bits)
{
    // 13 bytes cover the 6-byte signature and the 7-byte screen descriptor, so the reads up to
    // p[10] stay in range.
    if (data.size() < 13 || !data.startsWith("GIF"))
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    // Sizes are stored low byte first: 0x40, 0x01 gives 64 + 256 = 320.
    width = p[6] | (p[7] << 8);
    height = p[8] | (p[9] << 8);
    // With a global palette the low three bits give its depth, otherwise bits 4 to 6 give the
    // colour resolution. Flags 0xF7 have the top bit set, so the result is 7 + 1 = 8.
    bits = (p[10] & 0x80) ? (p[10] & 7) + 1 : (((p[10] >> 4) & 7) + 1);
    return width > 0 && height > 0;
}

bool Decode(const QByteArray& data, Decoded& out, QString* error)
{
    ReadState state {&data};
    int err = 0;
    GifCloser closer;
    closer.gif = DGifOpen(&state, ReadFromMemory, &err);
    GifFileType* gif = closer.gif;
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!gif)
        return fail(GifError(err));
    const int sw = gif->SWidth;
    const int sh = gif->SHeight;
    if (sw <= 0 || sh <= 0)
        return fail(QStringLiteral("the GIF file has no size"));
    // Checked before the screen-sized image is allocated, since the header alone decides how large
    // that would be.
    if (!BitmapSizeAllowed(sw, sh))
        return fail(QStringLiteral("the GIF picture is too large"));

    // Filled from graphics control extensions met before the picture. A later one replaces an
    // earlier one, and -1 means no transparent entry.
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return fail(GifError(gif->Error));
        if (type == TERMINATE_RECORD_TYPE)
            return fail(QStringLiteral("the GIF file holds no picture"));
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return fail(GifError(gif->Error));
            while (ext) {
                // ext[0] is the sub-block's length and its data starts at ext + 1; a control block
                // needs four data bytes.
                if (code == GRAPHICS_EXT_FUNC_CODE && ext[0] >= 4) {
                    GraphicsControlBlock gcb;
                    if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                        transparent = gcb.TransparentColor;
                }
                // Every sub-block has to be consumed, whatever the extension's type, so that the
                // stream stands at the next record.
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return fail(GifError(gif->Error));
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return fail(GifError(gif->Error));
        const GifImageDesc& desc = gif->Image;
        // The picture's own palette takes precedence over the screen's.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || map->ColorCount <= 0)
            return fail(QStringLiteral("the GIF file has no palette"));
        // The frame has its own size, separate from the screen's, and it sets the length of the
        // row buffer below.
        if (desc.Width <= 0 || desc.Height <= 0 || !BitmapSizeAllowed(desc.Width, desc.Height))
            return fail(QStringLiteral("the GIF picture has a bad size"));

        QImage image(sw, sh, QImage::Format_Indexed8);
        if (image.isNull())
            return fail(QStringLiteral("not enough memory"));
        QList<QRgb> palette;
        for (int i = 0; i < map->ColorCount && i < 256; ++i)
            palette << qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
        if (transparent >= palette.size())
            transparent = -1;
        // Fills the part of the screen the frame doesn't cover. The transparent entry is
        // preferred, so that area shows through; an index outside the palette falls back to 0.
        int background = transparent >= 0 ? transparent : gif->SBackGroundColor;
        if (background < 0 || background >= palette.size())
            background = 0;
        image.setColorTable(palette);
        image.fill(static_cast<uint>(background));

        // Holds a full frame row, which may be wider than the screen. putRow then clips it to the
        // screen on all sides.
        std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
        auto putRow = [&](int row) {
            const int y = desc.Top + row;
            if (y < 0 || y >= sh)
                return;
            uchar* dst = image.scanLine(y);
            for (int x = 0; x < desc.Width; ++x) {
                const int dx = desc.Left + x;
                if (dx < 0 || dx >= sw)
                    continue;
                const int v = line[static_cast<size_t>(x)];
                // Values without a palette entry become the background index, so each stored pixel
                // has a colour.
                dst[dx] = static_cast<uchar>(v < palette.size() ? v : background);
            }
        };
        // Interlaced rows arrive in four passes. For a height of 10 the order is 0, 8, then 4,
        // then 2, 6, then 1, 3, 5, 7, 9.
        if (desc.Interlace) {
            static const int start[4] = {0, 4, 2, 1};
            static const int step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = start[pass]; row < desc.Height; row += step[pass]) {
                    if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                        return fail(GifError(gif->Error));
                    putRow(row);
                }
            }
        } else {
            for (int row = 0; row < desc.Height; ++row) {
                if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                    return fail(GifError(gif->Error));
                putRow(row);
            }
        }
        out.image = image;
        out.transparentIndex = transparent;
        out.bitsPerPixel = 8;
        return true;
    }
}

bool Encode(const QImage& image, int transparentIndex, QByteArray& out)
{
    if (image.format() != QImage::Format_Indexed8 || image.isNull())
        return false;
    const QList<QRgb> table = image.colorTable();
    if (table.isEmpty() || table.size() > 256)
        return false;
    // GIF palettes come in powers of two.
    int bits = 1;
    // Finds the smallest depth that holds the table: 5 colours give 3 bits and 8 entries, and a
    // single colour still gets 1 bit and 2 entries.
    while ((1 << bits) < table.size())
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map)
        return false;
    for (int i = 0; i < (1 << bits); ++i) {
        // Entries added to reach the power of two are black.
        const QRgb c = i < table.size() ? table[i] : 0;
        map->Colors[i] = GifColorType {
            static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)), static_cast<GifByteType>(qBlue(c))};
    }
    // Output gathers here, so a failure halfway leaves the caller's array untouched.
    QByteArray bytes;
    int err = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToMemory, &err);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map) != GIF_ERROR;
    if (ok && transparentIndex >= 0 && transparentIndex < table.size()) {
        EGifSetGifVersion(gif, true);
        // The control block applies to the picture that follows it, so it has to be written before
        // the image descriptor.
        GraphicsControlBlock gcb {};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparentIndex;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) != GIF_ERROR;
    }
    // No local palette is passed, so the picture uses the screen's map.
    ok = ok && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(image.constScanLine(y)), image.width()) != GIF_ERROR;
    // Runs even after an earlier failure because it also releases the handle. It writes the file's
    // trailer, so an error here makes the whole result fail.
    if (EGifCloseFile(gif, &err) == GIF_ERROR)
        ok = false;
    // giflib keeps its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(map);
    if (ok)
        out = bytes;
    return ok;
}

QImage Quantize(const QImage& rgb32, int maxColors)
{
    const QImage src = rgb32.convertToFormat(QImage::Format_RGB32);
    const int w = src.width();
    const int h = src.height();
    if (src.isNull() || maxColors < 2 || maxColors > 256)
        return {};
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // giflib wants separate colour planes without row padding, so pixel (x, y) sits at y * w + x:
    // with w = 5, pixel (3, 2) is at 13.
    std::vector<GifByteType> red(n), green(n), blue(n), index(n);
    size_t i = 0;
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x, ++i) {
            red[i] = static_cast<GifByteType>(qRed(s[x]));
            green[i] = static_cast<GifByteType>(qGreen(s[x]));
            blue[i] = static_cast<GifByteType>(qBlue(s[x]));
        }
    }
    GifColorType map[256];
    // Passed in as the wanted number of colours and read back as the size of the map giflib built.
    int count = maxColors;
    if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &count, red.data(), green.data(),
            blue.data(), index.data(), map)
        == GIF_ERROR)
        return {};
    QImage out(w, h, QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    QList<QRgb> table;
    for (int c = 0; c < count && c < maxColors; ++c)
        table << qRgb(map[c].Red, map[c].Green, map[c].Blue);
    out.setColorTable(table);
    i = 0;
    for (int y = 0; y < h; ++y) {
        uchar* d = out.scanLine(y);
        // Capped at the last entry so that no pixel points past the colour table.
        for (int x = 0; x < w; ++x, ++i)
            d[x] = static_cast<uchar>(std::min<int>(index[i], static_cast<int>(table.size()) - 1));
    }
    return out;
}

} // namespace cv::gif
