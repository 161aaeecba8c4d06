#pragma once

// Photo-like camera pictures for the benchmarks that make thumbnails of them
// or add them to a project: drawn once and kept between runs.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>

// A picture like a camera's: shapes of many colours with soft edges over a
// sky-to-ground gradient, a fine texture, and sensor noise, each picture of
// its own seed (so no two are alike and JPEG finds no repeats).
inline QImage PhotoLike(int w, int h, quint32 seed)
{
    quint32 x = seed * 2654435761u + 1;
    const auto next = [&x](quint32 n) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x % n;
    };
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int sky = 255 * y / h;
        for (int i = 0; i < w; ++i)
            line[i] = qRgb(80 + sky / 2, 120 + sky / 4, 220 - sky / 2);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        const QColor colour(int(next(256)), int(next(256)), int(next(256)), 120 + int(next(136)));
        painter.setPen(QPen(colour.darker(150), 1 + next(12)));
        painter.setBrush(colour);
        const int cx = int(next(quint32(w))), cy = int(next(quint32(h)));
        const int rw = 20 + int(next(quint32(w / 6))), rh = 20 + int(next(quint32(h / 6)));
        if (i % 3)
            painter.drawEllipse(cx - rw / 2, cy - rh / 2, rw, rh);
        else
            painter.drawRect(cx - rw / 2, cy - rh / 2, rw, rh);
    }
    painter.end();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int i = 0; i < w; ++i) {
            const int n = int(next(25)) - 12 + (((i * 7) ^ (y * 13)) & 7) - 3;
            const QRgb p = line[i];
            line[i] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    return image;
}

// Twenty photo-like camera pictures of width x width * 2 / 3 at JPEG
// quality 90, kept between runs (they take a while to make).
inline QStringList PhotoFolder(int width)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/corvanta-bench/photos-%1-v1").arg(width);
    QDir().mkpath(dir);
    QStringList items;
    for (int i = 0; i < 20; ++i) {
        const QString path = dir + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::exists(path)) {
            PhotoLike(width, width * 2 / 3, quint32(i + 1)).save(path + QStringLiteral(".part.jpg"), "JPG", 90);
            QFile::rename(path + QStringLiteral(".part.jpg"), path);
        }
        items << path;
    }
    return items;
}

// ImageMagick's arguments for the two thumbnails adding a picture makes (the
// large one decoded at its double through jpeg:size, the small one from the
// large, as ours), written into outFolder as large-N.jpg and small-N.jpg.
inline QStringList MagickBothThumbnails(const QStringList& items, const QString& outFolder)
{
    QStringList args {QStringLiteral("-define"), QStringLiteral("jpeg:size=360x270")};
    args << items << QStringLiteral("-thumbnail") << QStringLiteral("180x135") << QStringLiteral("-quality")
         << QStringLiteral("95") << QStringLiteral("-write") << outFolder + QStringLiteral("/large-%d.jpg")
         << QStringLiteral("-thumbnail") << QStringLiteral("90x67") << outFolder + QStringLiteral("/small-%d.jpg");
    return args;
}
