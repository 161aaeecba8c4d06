#pragma once

#include "ImageLibrary.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace cv {
class ThumbnailList;
class TreeView;
} // namespace cv

// "Image Library": the designer's clip-art chooser, a folder tree on the left
// and the chosen folder's pictures as thumbnails on the right. The caller sets
// ImageLibraryCategory ("Backgrounds", "Edges", "Buttons" or empty) and opens
// it through Choose; the chosen picture's path comes back ("" for none). OK
// and Cancel only hide it, so the next opening finds the folder as it was
// left; Esc and the close box unload it.
namespace cv::menu {

// The folder to open at on the next load; emptied when the window unloads.
extern QString ImageLibraryCategory;
// The chosen picture's full path, or "".
extern QString ImageLibraryChoice;

class frmImageLibrary final : public QDialog {
    Q_OBJECT
public:
    explicit frmImageLibrary(ImageLibrary library, QWidget* parent = nullptr);
    ~frmImageLibrary() override;

    // The window kept between openings (made on first use over the user's
    // library), nullptr when not loaded.
    static frmImageLibrary* Loaded();
    // Sets the category, opens the kept window modally and answers the choice.
    static QString Choose(const QString& category, QWidget* parent = nullptr);
    // The library a new window shows (tests point it elsewhere).
    static void SetLibraryOverride(const QString& root, const QString& thumbs);
    // Unloads the kept window (the designer closing).
    static void Unload();

    void Form_Load();
    void PopulateFolders();
    void tvFolders_NodeClick(QTreeWidgetItem* node);
    void CheckEnables();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Command1_Click();
    QString GetThumbFilename(const QString& picture) const { return m_library.GetThumbFilename(picture); }

    QLabel* lblHeading = nullptr;
    QLabel* imgHeading = nullptr;
    cv::TreeView* tvFolders = nullptr;
    cv::ThumbnailList* imgList = nullptr;
    QLabel* pctLoading = nullptr;
    QWidget* pctNoItems = nullptr;
    QLabel* lblNoItems = nullptr;
    QLabel* imgHelpSmall = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CentreNotices();
    ImageLibrary m_library;
};

} // namespace cv::menu
