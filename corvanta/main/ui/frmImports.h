#pragma once

#include "ImporterList.h"

#include <QDialog>

#include <functional>

class QLabel;
class QFrame;
class QPushButton;
namespace cv {
class Grid;
}

// "Import": the importer programs beside this one and the interchange file.
// Choosing an importer writes its hand-off record and starts it; choosing the
// interchange file answers PerformGenericImport for the caller.
class frmImports final : public QDialog {
    Q_OBJECT
public:
    explicit frmImports(const ImporterList::Places& places, QWidget* parent = nullptr);
    ~frmImports() override;

    QLabel* Picture1;
    QLabel* Label3;
    QFrame* Picture2;
    QLabel* lblAlbum;
    cv::Grid* grid;
    QLabel* imgHelpSmall;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The answer for the caller, read after the window closed.
    bool PerformGenericImport = false;

    void cmdOK_Click();
    void cmdCancel_Click();
    void grid_CurCellChange(int row, int col);

    // "Is your ... file version 2008 or later?"; the default asks the prompt.
    static void SetFamilyTreeQuestion(std::function<bool()> ask);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImporterList::Places m_places;
};
