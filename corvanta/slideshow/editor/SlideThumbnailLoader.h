#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class SlideshowDocument;
struct ParsedRecord;

namespace cv {
class Timer;
}
namespace mdlRaredo {
class ThumbnailWait;
}

// Makes the slide list's thumbnails in the background, one row per 10 ms
// tick of the clock seam: a picture row gets its project's small thumbnail
// (made first when missing) and its item's current title and face labels;
// a text slide row is rendered at 90 x 67, and its look becomes the look
// of the next new text slide. A slide row's tag says where its thumbnail
// is: "" not made yet, "-1" not to be had (the can't-find picture), n its
// cache entry. Entries are never reused while the window is open; removing
// every slide starts again at 1.
class SlideThumbnailLoader final {
public:
    explicit SlideThumbnailLoader(SlideshowDocument& doc);
    ~SlideThumbnailLoader();
    SlideThumbnailLoader(const SlideThumbnailLoader&) = delete;
    SlideThumbnailLoader& operator=(const SlideThumbnailLoader&) = delete;

    // The timer (the window's load starts it; new rows start it again).
    void Start();
    void Stop();
    bool Running() const;

    // One step: the first row whose tag is empty. False (and the timer
    // off) when no such row is left.
    bool tmrLoadThumbs_Timer();

    // The thumbnail of a row tag; nullptr for "", "-1" and released entries.
    const QImage* Thumbnail(const QString& tag) const;
    // A removed row's entry stays empty.
    void Release(const QString& tag);
    // Every slide removed: the entries start again at 1.
    void Clear();
    qint64 thumbCount() const { return m_count; }

    // The wait panel shown while a thumbnail is made (none without one).
    mdlRaredo::ThumbnailWait* wait = nullptr;
    // Renders a text slide's data record at width x height; a null image
    // when it cannot.
    std::function<QImage(const ParsedRecord& data, int width, int height)> renderTextSlide;
    // A row got its thumbnail (or the can't-find mark).
    std::function<void(int row)> rowDone;

private:
    int Store(const QImage& image);
    void PictureRow(int row, const QString& folderFilename);
    void TextSlideRow(int row);

    SlideshowDocument& m_doc;
    std::vector<QImage> m_cache; // entry n at n - 1
    qint64 m_count = 0;
    std::unique_ptr<cv::Timer> m_timer;
};
