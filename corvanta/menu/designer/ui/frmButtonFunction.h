#pragma once

#include "ButtonFunction.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QTableWidget;

// "Select Button Function": what a presentation-menu button does. Shown
// without waiting; the designer stays disabled while it is open. Folder and
// item targets are picked in the organizer, which writes the record and calls
// LoadInfo back. OK writes the current row's function; Cancel and the close
// box put back what the button held when the dialog opened.
namespace cv::menu {

class ButtonFunctionHost;

class frmButtonFunction final : public QDialog {
    Q_OBJECT
public:
    explicit frmButtonFunction(ButtonFunctionHost& host, QWidget* parent = nullptr);
    ~frmButtonFunction() override;

    // Opens the dialog for the selected button (one at a time).
    static frmButtonFunction* Open(ButtonFunctionHost& host, QWidget* parent = nullptr);
    // The open dialog, nullptr when none.
    static frmButtonFunction* Loaded();

    void LoadInfo(bool firstTime);
    void grid_CurCellChange(int row);
    void CheckEnables();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSelect_Click();
    int CurrentRow() const;
    // Organizer rows dropped at pos (window coordinates): the organizer sets
    // the button's function; false for other data or over OK, Cancel, the
    // help icon and the readers list.
    bool TakeOrganizerDrop(const QMimeData* data, const QPoint& pos);
    FunctionInput Input() const;

    QLabel* lblHeading = nullptr;
    QTableWidget* grid = nullptr;
    QWidget* pctDetail = nullptr;
    QLabel* imgHugeIcon = nullptr;
    QLabel* lblButtonFunction = nullptr;
    QLabel* lblHelpText = nullptr;
    QLabel* lblInputTextTitle = nullptr;
    QLineEdit* txtWeb = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLabel* pctSelectedItem = nullptr;
    QPushButton* cmdSelect = nullptr;
    QTableWidget* gridReaders = nullptr;
    QLabel* pctNoReaders = nullptr;
    QLabel* pctSelectFunction = nullptr;
    QLabel* imgHelpSmall = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TakesDropAt(const QPoint& pos) const;
    void Restore();
    // The designer enabled again and the window off the open list.
    void Unload();
    ButtonFunctionHost& m_host;
    QList<ReaderRow> m_readers;
    FunctionValues m_saved;
    bool m_restoreOnClose = true;
    bool m_loading = false;
    bool m_unloaded = false;
};

} // namespace cv::menu
