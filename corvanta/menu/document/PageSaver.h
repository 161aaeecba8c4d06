#pragma once

#include "MenuPage.h"
#include "PageHost.h"
#include "PagePainter.h"

#include <QString>

// Writes the page being edited back to where it lives, and exports it. A
// presentation menu, DVD menu or disc label goes to its page folder with the
// page file, the working files it still uses, the button map, the page
// sounds and the three page images; the new set is built in a hidden folder
// beside the page folder and takes its place only when complete, so a failed
// save leaves the old page folder whole. An Image Designer picture becomes a
// JPEG item of its folder with its template beside it. Also the JPEG export,
// "Save in Project As" and the check that a DVD menu is ready.
namespace cv::menu {

class PageSaver final {
public:
    PageSaver(MenuPage& page, PageHost& host, PagePainter& painter);

    // Title of the Image Designer picture being edited.
    QString ImageTitle;
    // True from the start of the DVD-menu check until the DVD menu window
    // has been shown.
    bool PrepareDVDFailed = false;

    // The page folder of a mode (ending with "/"); "" for an Image Designer
    // picture.
    static QString PageFolder(qint32 mode);

    // Saves the page of the current mode. Every failure is reported under
    // "SaveFrontPage" and ends the save; the page, the working folder and
    // the old page folder are then as they were. True when saved.
    bool SaveFrontPage();
    // "&Save Image Changes".
    void mnuSaveChanges_Click() { SaveFrontPage(); }
    // "Save in &Project As...": the picture as a new item of its folder.
    void mnuSaveAs_Click();
    // "Save Image to file (jpg)"; a cancelled chooser or No to "Overwrite?"
    // writes nothing.
    void mnuSaveAsJPEG_Click();
    // "&Prepare DVD Menu": the DVD menu window when every button is ready,
    // else the first problem's message.
    void mnuPrepareDVD_Click();

    // The message of the DVD-menu check, "" when the menu is ready; the
    // button to select for a button-level problem, else -1.
    struct DvdCheck {
        QString message;
        int button = -1;
    };
    DvdCheck CheckDvdMenu() const;

private:
    void SavePageFolder(const QString& pageFolder);
    void SaveImageDesignerPicture();
    // A paint without guide and grid (and with the buttons, even while they
    // are hidden) when the canvas shows any of them; true when one was made.
    bool PaintForSave(bool showButtons);

    MenuPage& m_page;
    PageHost& m_host;
    PagePainter& m_painter;
};

} // namespace cv::menu
