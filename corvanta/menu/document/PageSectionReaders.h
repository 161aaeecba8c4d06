#pragma once

#include "MenuPage.h"
#include "PageHost.h"

#include <QHash>
#include <QString>

// Turns one section of a page file into one live object: its canvas
// control, its record, its place in the paint order and its bitmaps (from
// the cache files of the last save, or rendered). A section the page cannot
// hold (an index above 263, an index already in use) is skipped with a
// report, and reading goes on with the next section.
namespace cv::menu {

class PageSectionReaders final {
public:
    PageSectionReaders(MenuPage& page, PageHost& host);

    // Each takes the unparsed body of one section.
    void LoadForm(const QString& theData);
    void LoadBackground(const QString& theData);
    void LoadPic(const QString& theData);
    void LoadShapeFromFile(const QString& theData);
    void LoadText(const QString& theData);
    void LoadButton(const QString& theData);

    // "part of button" of a section body; False when absent.
    static bool IsObjectPartOfButton(const QString& theObject);

    // While a page opens, its cache files are read where they are: by
    // upper-cased name, their paths (null: from the working folder).
    void SetCacheFiles(const QHash<QString, QString>* files) { m_cacheFiles = files; }

    // Keeps the caption of button x's target in step with the project's
    // titles, and says so when the target is gone (nothing while copying a
    // page in). Never fails.
    void VerifyButtonFunction(int x);

    // Removes every object from the canvas; records, background and z
    // counters stay.
    void ClearFrontPage();

private:
    // Quick load of an object's composed bitmap and up to six layers; false
    // when there is no composed cache, so the object is rendered instead.
    bool QuickLoad(FrontPageItemType kind, int index);
    // The cache file's path, "" when there is none.
    QString CacheFile(const QString& name) const;

    MenuPage& m_page;
    PageHost& m_host;
    const QHash<QString, QString>* m_cacheFiles = nullptr;
};

} // namespace cv::menu
