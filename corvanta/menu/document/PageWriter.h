#pragma once

#include "MenuPage.h"

#include <QString>

// Writes the page as its page file "Image.knvl": "Form", "Background", the
// objects in paint order, then each button followed by its parts. With the
// setting "Image Quick Load" on, a file-writing call also leaves the
// rendered bitmaps as "*.cache.png" in the working folder, so the next open
// need not render them again. Every call rebuilds MenuPage::StaleFiles.
namespace cv::menu {

class PageWriter final {
public:
    explicit PageWriter(MenuPage& page);

    // justReturnText: the page text, and no file written or deleted. Else the
    // text is written to theFilename with the cache files, and "" returned.
    // Every failing step is logged under "SaveFrontPageKNVL" (a missing
    // control silently) and the next step runs.
    QString SaveFrontPageKNVL(const QString& theFilename, bool justReturnText);

    // The section of one picture, shape or text object ("" for any other
    // kind); raises cv::RaisedError 340 when its control is not loaded.
    QString SaveKNVLObject(ObjectRef object, bool justReturnText);

private:
    void SaveObjectCaches(ObjectRef object);

    MenuPage& m_page;
};

} // namespace cv::menu
