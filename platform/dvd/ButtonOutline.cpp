/*
 * Outlines boxes either on a picture in memory or straight into a PNG file; both ways draw with
 * DrawBox, so their strokes agree. Write first draws a small piece for each box, then builds every
 * frame row from the pieces that cross it and passes it to zlib, which keeps its state between
 * rows. The compressed bytes become a single IDAT chunk between the header and the end chunk.
 */
#include "ButtonOutline.h"

#include <QFile>
#include <QPainter>

#include <zlib.h>

#include <vector>

namespace cv::dvd::ButtonOutline {

namespace {

const QColor kHighlight(255, 220, 0);

void DrawBox(QPainter& p, const QRect& box)
{
    p.setPen(QPen(kHighlight, 2));
    // A box over pixels 10 to 19 gets lines at 11 and 19, whose two-pixel strokes cover 10, 11, 18
    // and 19, inside the box.
    p.drawRect(box.adjusted(1, 1, -1, -1));
}

void Put32(QByteArray& bytes, uint32_t v)
{
    bytes.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void PutChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    Put32(png, uint32_t(data.size()));
    // The length counts the data alone, but the checksum covers the four type letters too, so its
    // start is taken here.
    const qsizetype start = png.size();
    png.append(type, 4).append(data);
    Put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + start), uInt(png.size() - start))));
}

// One box's outline on a picture just big enough for its strokes, and where
// that picture lies on the frame.
struct Piece {
    QRect place;
    QImage image;
};

} // namespace

QImage Draw(const QList<QRect>& boxes, QSize frame)
{
    QImage outline(frame, QImage::Format_ARGB32);
    outline.fill(Qt::transparent);
    QPainter p(&outline);
    for (const QRect& box : boxes)
        DrawBox(p, box);
    return outline;
}

bool Write(const QList<QRect>& boxes, QSize frame, const QString& path)
{
    // The pen is two pixels wide and not smoothed: its pixels lie within
    // one pixel of the box's edges and are either clear or solid.
    std::vector<Piece> pieces;
    for (const QRect& box : boxes) {
        Piece piece;
        // Clipping keeps the row writes below within the frame; a box wholly outside leaves
        // nothing and is skipped.
        piece.place = box.adjusted(-3, -3, 3, 3).intersected(QRect(QPoint(0, 0), frame));
        if (piece.place.isEmpty())
            continue;
        piece.image = QImage(piece.place.size(), QImage::Format_ARGB32);
        piece.image.fill(Qt::transparent);
        QPainter p(&piece.image);
        // Lets DrawBox use frame coordinates on the small picture.
        p.translate(-piece.place.topLeft());
        DrawBox(p, box);
        // The painter must let go of the image before it is moved.
        p.end();
        pieces.push_back(std::move(piece));
    }

    z_stream z {};
    if (deflateInit(&z, 6) != Z_OK)
        return false;
    const int rowBytes = frame.width() * 4;
    std::vector<uchar> row(size_t(rowBytes) + 1);
    QByteArray compressed;
    std::vector<uchar> out(64 << 10);
    bool ok = true;
    // One round more than there are rows: the last has no input and finishes the stream.
    for (int y = 0; y <= frame.height() && ok; ++y) {
        const bool last = y == frame.height();
        if (!last) {
            std::fill(row.begin(), row.end(), uchar(0)); // filter byte 0, clear pixels
            for (const Piece& piece : pieces) {
                if (y < piece.place.top() || y > piece.place.bottom())
                    continue;
                const QRgb* line = reinterpret_cast<const QRgb*>(piece.image.constScanLine(y - piece.place.top()));
                for (int x = 0; x < piece.place.width(); ++x) {
                    const QRgb c = line[x];
                    // Clear pixels are left out so that one piece's margin does not wipe a
                    // neighbour's stroke.
                    if (qAlpha(c) == 0)
                        continue;
                    uchar* px = row.data() + 1 + size_t(piece.place.left() + x) * 4;
                    px[0] = uchar(qRed(c));
                    px[1] = uchar(qGreen(c));
                    px[2] = uchar(qBlue(c));
                    px[3] = uchar(qAlpha(c));
                }
            }
        }
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : uInt(row.size());
        int rc = Z_OK;
        // A full buffer may mean that more output is waiting, so deflate runs again; the last
        // round goes on until the stream's end.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            compressed.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - z.avail_out));
        } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    if (!ok)
        return false;

    QByteArray header;
    Put32(header, uint32_t(frame.width()));
    Put32(header, uint32_t(frame.height()));
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, row filters, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", compressed);
    PutChunk(png, "IEND", QByteArray());
    QFile file(path);
    // Flushing brings a failed write of buffered bytes into the result.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size() && file.flush();
}

} // namespace cv::dvd::ButtonOutline
