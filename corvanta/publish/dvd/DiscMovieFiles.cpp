/*
 * Builds the names of disc movies, fits pictures into a 4:3 frame and swaps finished files into
 * place. A job asks for a working name, clears any leftover with Discard, writes there, and then
 * either calls ReplaceWith or discards the file.
 */
#include "DiscMovieFiles.h"

#include "FileSystem.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace VideoDvdFiles {

QString MoviesFolder(const QString& itemFolder)
{
    QString folder = itemFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("SlideShowMovies/");
}

QString ButtonMovieName(const QString& movieKey)
{
    // The cut at 14 relies on the key's fixed-length folder part, backslash included.
    return movieKey.left(14) + QStringLiteral("SlideShowMovies\\") + movieKey.mid(14) + QStringLiteral(".DVD.mpg");
}

QRect FittedRect(QSize picture, QSize frame)
{
    // The frame's pixels are shown at 4:3 whatever their count; the source's
    // are square.
    const double frameAspect = 4.0 / 3.0;
    // The height must not be zero; callers check the picture first. For 1920x1080 in 720x480 the
    // height becomes 480 * 1.333 / 1.778 = 360, placed 60 down.
    const double sourceAspect = double(picture.width()) / double(picture.height());
    int w = frame.width();
    int h = frame.height();
    if (sourceAspect > frameAspect)
        h = qRound(frame.height() * frameAspect / sourceAspect);
    else
        w = qRound(frame.width() * sourceAspect / frameAspect);
    // A very thin picture could round to nothing, so one pixel is kept.
    w = std::max(1, w);
    h = std::max(1, h);
    return QRect((frame.width() - w) / 2, (frame.height() - h) / 2, w, h);
}

QImage FitToFrame(const QImage& picture, QSize frame)
{
    QImage out(frame, QImage::Format_RGB32);
    out.fill(Qt::black);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(FittedRect(picture.size(), frame), picture);
    return out;
}

QString WorkingName(const QString& target)
{
    const QFileInfo info(target);
    // The same folder keeps both names on one file system, which rename() needs.
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

bool ReplaceWith(const QString& working, const QString& target, QString* error)
{
    const QString from = cv::fs::ResolvePath(working);
    QString to = cv::fs::ResolvePath(target);
    if (to.isEmpty())
        to = target;
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error)
            *error = QStringLiteral("The new file could not take the place of ") + target + QStringLiteral(": ")
                + QString::fromLocal8Bit(std::strerror(errno));
        Discard(working);
        return false;
    }
    cv::fs::ForgetListings();
    return true;
}

void Discard(const QString& working)
{
    // Does nothing when the file isn't there, so it can be called before and after a job.
    const QString path = cv::fs::ResolvePath(working);
    if (!path.isEmpty() && cv::fs::IsFile(path))
        cv::fs::RemoveFile(path);
}

} // namespace VideoDvdFiles
