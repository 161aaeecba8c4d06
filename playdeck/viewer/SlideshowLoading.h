#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class FolderGrid;

// The settings of a show as the player reads them from a slideshow's
// "Settings" section. The player's defaults differ from the editor's.
struct SlideshowPlaySettings {
    float DefaultSlideSeconds = 4;
    bool DisplayTitles = false;
    qint32 DefaultTitleColor = 16777215;
    qint32 DefaultBackground = 0;
    bool RandomOrder = false;
    bool AutoRepeat = false;
    bool AutoPlaySounds = true;
    bool FadeBackgroundMusic = true;
    bool FadeInMusic = true;
};

// The viewer's in-memory show: the slides in show order with their grid
// rows, the music list, the position and the settings. Built by
// LaunchSlideshow from a slideshow file or from slideshow record text.
class SlideshowShow final {
public:
    // The grid row of a slide or music body; -1 for none.
    using RowFinder = std::function<int(const QString& body)>;

    enum class Launch {
        Started, // at least one slide: the caller enters slideshow mode
        NoImages, // nothing to show: the caller says "No images in this slideshow."
        Failed, // reported under "LaunchSlideshow"
    };

    // Reads the show: a non-empty path (a slideshow file) wins over the
    // record text. Each launch starts from the player's defaults. Errors are
    // reported through cv::ReportError; the lists keep what was loaded.
    Launch LaunchSlideshow(const QString& path, const QString& recordText, const RowFinder& findRow);

    void LoadSlideshowSettings(const QString& body);
    void LoadSlideshowPictures(const QString& body, const RowFinder& findRow);
    void LoadSlideshowMusic(const QString& body, const RowFinder& findRow);
    // A draw without replacement from the shared show generator: slides and
    // their rows stay paired, each slide comes once.
    void RandomizePictures();

    // One entry a slide: "P" (or the object name's first letter) or "T",
    // then the slide object's body as it stands.
    QStringList SlideList;
    QList<qint32> SlideRows;
    QStringList MusicList;
    QList<qint32> MusicRows;
    qint32 CurrentSlide = 1;
    qint32 CurrentMusic = 0;
    qint32 SlideCount = 0;
    SlideshowPlaySettings PlaySettings;

    int EntryCount() const { return int(SlideList.size()); }
    QChar Kind(int index) const; // the entry's first letter (1-based index)
    QString Body(int index) const;

private:
    QSet<QString> m_slideKeys;
    QSet<QString> m_musicKeys;
};

// The row of a slide's item: its "folderFilename" counts only as "FILES",
// eight digits, "\" and a bare file name; anything else finds no row.
int FindSlideRow(const FolderGrid& grid, const QString& body);
// The slide's "folderFilename" when it has that form, else "".
QString SlideItemKey(const QString& body);
