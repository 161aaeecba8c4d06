#pragma once

#include <QString>
#include <QtGlobal>

// What the organizer and the project store call in the slideshow editor:
// whether it is open and with which title, which list its menus serve, the
// rows it adds, and opening it on a new or an existing slideshow. The
// editor window implements it.
class SlideshowEditorPeer {
public:
    virtual ~SlideshowEditorPeer() = default;

    virtual bool IsOpen() const = 0;
    // The title box's text ("" when closed).
    virtual QString Title() const = 0;
    // 0 when the slide list's menus were set up last, 1 for the music list.
    virtual qint32 selectedItemType() const = 0;
    // Whether a row of the list (0 slides, 1 music) holds this folderFilename.
    virtual bool HasRowFor(qint32 itemType, const QString& folderFilename) const = 0;

    virtual void AddPictureToSlideshow(const QString& folderFilename, const QString& title, qint16 seconds,
        qint16 transition, qint16 transitionTime, qint16 transitionRate, qint32 backgroundcolor,
        const QString& facelabels, qint32& row, qint16 transitionBounce, const QString& displayTitle,
        qint32 displayTitleColor, const QString& displayTitleFont)
        = 0;
    virtual void AddSoundToSlideshow(const QString& folderFilename, const QString& title, qint32& row, qint32 seconds)
        = 0;

    // Opens the editor on the slideshow fileName of folder ("" for a new
    // one) with the item's title. An open slideshow is closed first, asking
    // to save it; false when the user kept it open.
    virtual bool OpenSlideshow(const QString& folder, const QString& fileName, const QString& title) = 0;
    virtual void BringToFront() = 0;
};
