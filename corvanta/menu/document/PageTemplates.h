#pragma once

#include "MenuPage.h"
#include "PageHost.h"
#include "PagePainter.h"

#include <QString>

// Packs the page into a template (".fim": the thumbnail first, then every
// working file the page still uses) and unpacks a template into the
// per-user temporary folder, from which the page is opened; the page
// thumbnail that both a template and a save carry.
namespace cv::menu {

class PageTemplates final {
public:
    PageTemplates(MenuPage& page, PageHost& host, PagePainter& painter);

    // Writes the page bitmap fitted into 180 x 135 to theFile (JPEG); false
    // when it could not be written.
    bool SaveFrontPageThumbnail(const QString& theFile);
    static QSize ThumbnailSize(int width, int height);

    // Replaces the template s with the current page; "Error saving as
    // template..." when it could not be written.
    bool SaveToTemplate(const QString& s);
    // Empties the temporary folder and unpacks the template into it; false
    // for a file that holds no template entry (too short, not a pack, a
    // damaged entry), and then the page stays as it is.
    bool ImportTemplate(const QString& theTemplate);

private:
    MenuPage& m_page;
    PageHost& m_host;
    PagePainter& m_painter;
};

} // namespace cv::menu
