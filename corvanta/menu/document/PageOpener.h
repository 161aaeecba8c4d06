#pragma once

#include "MenuPage.h"
#include "PageHost.h"
#include "PageSectionReaders.h"

#include <QHash>
#include <QString>

// Opens the stored page of the designer's mode: empties the working folder,
// copies the page folder into it and reads the page file section by section;
// without a page file it offers the getting-started choices. Ends by
// painting the page, reporting fonts that are not installed and taking the
// first undo point.
namespace cv::menu {

class PageOpener final {
public:
    PageOpener(MenuPage& page, PageHost& host);

    // frontPagePathToLoad: the page folder, "" for the current mode's. False
    // when the user cancelled (the designer then closes), or when an Image
    // Designer picture's folder or source is missing; True otherwise, also
    // after a reported error.
    bool OpenPage(const QString& frontPagePathToLoad, bool onLoad);

    // The text of the missing-font box for a "~!~"-joined list.
    static QString MissingFontsMessage(const QString& missingFonts);
    // The one box of an open whose page file is cut or holds values its
    // readers refuse.
    static QString DamagedPageMessage(const QString& pageFile);

    PageSectionReaders& Readers() { return m_readers; }

    // Whether an open makes the current project's folder of the page's kind
    // (the designer saves there later). A page read only to be shown, as
    // publishing reads one, leaves the project as it found it.
    bool makeProjectPageFolder = true;

private:
    // The end of every open that reads or builds a page.
    bool FinalSteps(bool result, qint64 startMs, bool fromTemp);
    void ReadPageFile(const QString& pageFolder, const QString& pageFile);
    // Copies the page's files but its caches, which it gives by
    // upper-cased name with their paths.
    QHash<QString, QString> CopyPageFolder(const QString& pageFolder);

    MenuPage& m_page;
    PageHost& m_host;
    PageSectionReaders m_readers;
    // The page file of this open when it proved damaged.
    QString m_damagedPageFile;
};

} // namespace cv::menu
