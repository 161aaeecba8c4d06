#pragma once

#include <QSize>
#include <QString>

// The two JPEG thumbnails of a picture item, in the THUMBS folder beside the
// item file: a large one within 180 x 135 pixels and a small one within
// 90 x 67, made again whenever the item file is newer.
namespace mdlRaredo {

// The wait panel that shows the progress: the host window's, or the
// stand-alone wait window's. value and maximum -100 show no progress bar.
class ThumbnailWait {
public:
    virtual ~ThumbnailWait() = default;
    virtual void ShowWait(const QString& message, int value, int maximum) = 0;
    virtual void HideWait() = 0;
};

// Fits a picture into maxWidth x maxHeight keeping its aspect ratio, never
// enlarging it: first the width, then the height, each rounded half to even.
// No side comes out below 1 pixel.
QSize FitThumbnailSize(int width, int height, int maxWidth, int maxHeight);

QString ThumbnailFolder(const QString& itemPath);
QString LargeThumbnailPath(const QString& itemPath);
QString SmallThumbnailPath(const QString& itemPath);

// A thumbnail is current when it exists and the item file is not newer.
bool ThumbnailIsCurrent(const QString& itemPath, const QString& thumbnailPath);

// Makes the missing or out-of-date thumbnails of a picture item. index and
// count give the batch counter; -50 in either shows none. Failures are
// reported through the program's error reporter as "CreateThumbnail".
void CreateThumbnail(ThumbnailWait* hostForm, const QString& itemPath, const QString& caption, bool hideWaitWhenDone,
    int index, int count);

} // namespace mdlRaredo
