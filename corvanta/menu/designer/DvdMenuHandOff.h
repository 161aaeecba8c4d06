#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// What a prepared DVD menu hands to the Video DVD authoring: the page as a
// TV frame (720 x 480, 720 x 576 with PAL) with all its buttons and no
// grid, guide or marks; each movie button in control order with its box in
// page pixels, its movie and the number pressed on the remote; the button
// map (grey n is button n); and the page's background music.
namespace cv::menu {

class MenuPage;
class PageCompositor;

struct DvdMenuButton {
    int index = 0; // the button's control index
    QRect box; // page pixels
    QString movieKey; // the button's "function info"
    int number = 0; // 1 .. 9
    bool operator==(const DvdMenuButton&) const = default;
};

struct DvdMenuHandOff {
    QImage page;
    QList<DvdMenuButton> buttons;
    QImage buttonMap;
    QString backgroundMusic; // full path, "" when the page has none
};

// The preparer the authoring side installs; answers true when the menu was
// prepared.
class DvdMenuPreparer {
public:
    virtual ~DvdMenuPreparer() = default;
    virtual bool PrepareDvdMenu(const DvdMenuHandOff& handOff) = 0;
};

// Installs the preparer; nullptr removes it (then there is nothing to
// prepare: the entry is off and closing asks no DVD question).
void SetDvdMenuPreparer(DvdMenuPreparer* preparer);
DvdMenuPreparer* CurrentDvdMenuPreparer();

// Paints the page for the hand-off (as a save paints it) and collects the
// rest; the canvas is painted again for the user afterwards.
DvdMenuHandOff BuildDvdMenuHandOff(MenuPage& page, PageCompositor& compositor, const QString& workingFolder, bool pal);

} // namespace cv::menu
