#pragma once

#include "MenuPage.h"
#include "PageHost.h"
#include "PageOpener.h"
#include "PagePainter.h"

#include <QString>

// The designer's commands that replace the page being edited by another one
// (this project's other pages, another project's page, a template of the
// library or a file, the jump start), that pack the page into a template,
// clear it or change its size. A copied-in page counts as changed until it
// is saved; a cancelled choice changes nothing.
namespace cv::menu {

class PageCopyCommands final {
public:
    PageCopyCommands(MenuPage& page, PageHost& host, PagePainter& painter, PageOpener& opener);

    void mnuThisProjectsFrontPage_Click();
    void mnuThisProjectsDVDMenu_Click();
    void mnuThisProjectsDiscLabel_Click();
    void mnuCopyFrontPage_Click(); // "From Another Project..."
    void mnuCopyFromTemplateLibrary_Click();
    void mnuCopyTemplateFromFile_Click(); // "From File..."
    void mnuJumpstart_Click();
    void mnuSaveToTemplateLibrary_Click(); // "To Template &Library..."
    void mnuSaveTemplateToFile_Click(); // "To &File..."
    void mnuClear_Click(); // "Clear Entire Front Page (start over)"
    void mnuImageSize_Click(); // "Image &Size"

private:
    // Opens the page of the folder in place of the one being edited.
    void CopyIn(const QString& folder, const QString& waitText);
    // Unpacks the template and opens it; "Error importing template..." under
    // the procedure when it holds no page.
    void CopyInTemplate(const QString& theTemplate, const QString& procedure);

    MenuPage& m_page;
    PageHost& m_host;
    PagePainter& m_painter;
    PageOpener& m_opener;
};

} // namespace cv::menu
