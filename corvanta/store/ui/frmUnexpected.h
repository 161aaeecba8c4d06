#pragma once

#include "AnchorHost.h"

#include <QDialog>

class ProjectStore;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

// "Unexpected": tells the user what loading the folder list or a folder's
// items changed to match the disk. It only reports. Set Organizer, then
// exec(); a folder report empties the store's folder collections, so the
// next showing (from the organizer's label) is about items.
class frmUnexpected final : public QDialog, public cv::AnchorHost {
    Q_OBJECT

public:
    explicit frmUnexpected(ProjectStore& organizer, QWidget* parent = nullptr);
    ~frmUnexpected() override;

    QFrame* shpPanel;
    QLabel* lblItemsTitle;
    QTableWidget* lstUnexpected;
    QPushButton* cmdOK;
    QLabel* imgHelpSmall;

    void Form_Load();
    void Form_Resize();
    void cmdOK_Click();
    void imgHelpSmall_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProjectStore& m_organizer;
};
