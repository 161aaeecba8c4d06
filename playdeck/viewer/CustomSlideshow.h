#pragma once

#include <QString>

#include <functional>

class FolderGrid;

// The pictures a custom slideshow can be made of, gathered in one pass over
// the viewer's rows: every picture, those of the current folder (the folder
// of the item the viewer shows or showed last) and those of the current
// folder and the folders below it. Each list is its "Picture" objects in row
// order, as a slideshow file holds them.
struct CustomSlideshowLists {
    QString all;
    QString current;
    QString subtree;
    qint32 allCount = 0;
    qint32 currentCount = 0;
    qint32 subtreeCount = 0;
};

// currentFolder is the current folder's directory name ("" before any item
// was shown: only the whole collection then). progress gets (row, count).
CustomSlideshowLists BuildCustomSlideshowLists(
    const FolderGrid& grid, const QString& currentFolder, const std::function<void(int row, int count)>& progress = {});

// "<caption> - N picture", with "s" unless N is 1.
QString CustomOptionCaption(const QString& caption, qint32 count);
// The seconds the scroll box's value gives: 99 - value + 1 (value 94: 6).
int CustomSecondsForScroll(int value);
// The slideshow text handed to the viewer: the four settings and the chosen
// list of pictures.
QString CustomSlideshowText(int seconds, bool autoRepeat, bool random, bool displayTitles, const QString& pictures);
