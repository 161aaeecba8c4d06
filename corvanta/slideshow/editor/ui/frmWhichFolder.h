#pragma once

#include "SlideshowPeers.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace cv {
class TreeView;
}

// "Which Folder?": the first save of a new slideshow asks in which project
// folder it goes. A copy of the organizer's tree with the given folder
// preselected; OK (or Enter) hands the selected folder back in
// SlideshowFolder. Closing the window leaves SlideshowFolder as it was.
class frmWhichFolder final : public QDialog {
    Q_OBJECT
public:
    frmWhichFolder(
        const std::vector<SlideshowFolderNode>& nodes, const QString& preselected, QWidget* parent = nullptr);
    ~frmWhichFolder() override;

    // In: the folder to preselect. Out: the folder chosen with OK.
    QString SlideshowFolder;
    bool Chosen() const { return m_chosen; }

    // Copies a node of the organizer's tree, its children and its later siblings.
    void LoadFolder(int index);
    void cmdOK_Click();

    QLabel* Label1;
    cv::TreeView* tvFolders;
    QPushButton* cmdOK;
    QLabel* imgHelpSmall;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FirstChild(int index) const;
    int NextSibling(int index) const;

    std::vector<SlideshowFolderNode> m_nodes;
    QWidget* m_panel;
    bool m_chosen = false;
};
