#pragma once

#include <QString>
#include <QtGlobal>

// What the slideshow engine reads of a slideshow: the slide rows and the
// music rows cell by column key (the keys of the editor's lists), the
// options by row key, and the slideshow-wide defaults. The editor's
// document serves it; a player's reader of the slideshow file can serve it
// too, so the engine never depends on the editor's windows.
class SlideshowSource {
public:
    virtual ~SlideshowSource() = default;

    virtual int SlideCount() const = 0;
    // "" for an unknown key or a row outside the list.
    virtual QString SlideCell(int row, const QString& key) const = 0;
    virtual int MusicCount() const = 0;
    virtual QString MusicCell(int row, const QString& key) const = 0;
    // The value of the options row with that key ("Yes", "No", a font name,
    // a colour number); "" for an unknown key.
    virtual QString OptionValue(const QString& key) const = 0;

    virtual qint16 DefaultTransition() const = 0;
    virtual qint32 DefaultTransitionMilliseconds() const = 0;
    virtual qint16 DefaultTransitionRate() const = 0;
    virtual qint16 DefaultTransitionBounce() const = 0;
    virtual qint16 DefaultDuration() const = 0; // seconds
    virtual qint32 DefaultBackground() const = 0; // red + 256 * green + 65536 * blue
    virtual qint32 DefaultTitleColor() const = 0;
};
