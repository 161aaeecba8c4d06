/*
 * Shows the slideshow folders as a tree in a dialog and takes the one to save in. The constructor
 * gets a flat node list, and LoadFolder links it into a tree by parentKey, using FirstChild and
 * NextSibling to find its way. SlideshowFolder carries the preselected key in and the picked key
 * out. The OK button and Enter, whether pressed in the tree or elsewhere in the dialog, end in
 * cmdOK_Click, which sets m_chosen before the dialog closes.
 */
#include "frmWhichFolder.h"

#include "mdlRaredoWindows.h"
#include "ControlTag.h"
#include "FolderPictures.h"
#include "SlideshowCells.h"
#include "TreeView.h"
#include "Twips.h"
#include "frmGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kHelpContext = 205;
} // namespace

frmWhichFolder::frmWhichFolder(
    const std::vector<SlideshowFolderNode>& nodes, const QString& preselected, QWidget* parent)
        : QDialog(parent), SlideshowFolder(preselected), m_nodes(nodes)
{
    setObjectName(QStringLiteral("frmWhichFolder"));
    setWindowTitle(QStringLiteral("Which Folder?"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(cv::TwipsToPixels(5520), cv::TwipsToPixels(5400));

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Picture1"));
    m_panel->setGeometry(cv::TwipsToRect(240, 240, 4935, 4215));
    // A plain child widget doesn't paint its palette's window colour unless this is on, so the
    // panel colour set below depends on it.
    m_panel->setAutoFillBackground(true);
    QPalette pal = m_panel->palette();
    pal.setColor(QPalette::Window, QColor(61, 94, 109));
    m_panel->setPalette(pal);
    cv::SetTag(m_panel, QStringLiteral("NeedsShadow"));

    Label1 = new QLabel(
        QStringLiteral("Which folder would you like to save your slideshow in?  (You can move it later.)"), m_panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->setGeometry(cv::TwipsToRect(120, 120, 4695, 495));

    tvFolders = new cv::TreeView(m_panel);
    tvFolders->setObjectName(QStringLiteral("tvFolders"));
    tvFolders->setGeometry(cv::TwipsToRect(120, 720, 4695, 3375));
    tvFolders->SetImages(FolderPictures());
    cv::SetTag(tvFolders, QStringLiteral("AnchorT AnchorB"));
    // Key presses go to the focused tree first, so the filter is what lets Enter there act as OK.
    tvFolders->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(cv::TwipsToRect(3960, 4680, 1215, 375));
    cv::SetTag(cmdOK, QStringLiteral("AnchorR AnchorB"));
    connect(cmdOK, &QPushButton::clicked, this, &frmWhichFolder::cmdOK_Click);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(cv::TwipsToRect(240, 4740, 300, 300));
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    // A QLabel has no clicked signal, so presses on the icon are picked up in eventFilter.
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cv::SetTag(imgHelpSmall, QStringLiteral("AnchorR AnchorB"));

    // Each step on its own: a failing one leaves the rest to run.
    try {
        mdlKNVL::FormLoaded(this);
    } catch (...) {
    }
    try {
        if (!m_nodes.empty())
            LoadFolder(0);
    } catch (...) {
    }
    // This has to follow the filling of the tree, because the key is looked up among its nodes. A
    // key without a node leaves the selection alone.
    try {
        if (QTreeWidgetItem* node = tvFolders->Node(SlideshowFolder))
            tvFolders->SetSelectedItem(node);
    } catch (...) {
    }
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmWhichFolder::~frmWhichFolder()
{
    // The child widgets still exist here, as the QObject base deletes them only after this body
    // has run.
    mdlKNVL::FormUnloaded(this);
}

// Searches only behind index, so a parent must stand before its children in the list. Returns -1
// when there is none.
int frmWhichFolder::FirstChild(int index) const
{
    for (size_t i = size_t(index) + 1; i < m_nodes.size(); ++i) {
        if (m_nodes[i].parentKey == m_nodes[size_t(index)].key)
            return int(i);
    }
    return -1;
}

// Siblings are later nodes with an equal parentKey; top-level nodes match each other through their
// empty one.
int frmWhichFolder::NextSibling(int index) const
{
    for (size_t i = size_t(index) + 1; i < m_nodes.size(); ++i) {
        if (m_nodes[i].parentKey == m_nodes[size_t(index)].parentKey)
            return int(i);
    }
    return -1;
}

// Adds a node, then its first child's branch, then its next sibling, so a parent is in the tree
// before its children. With A, B (parent A), C (parent A) and D (parent B) at 0 to 3,
// LoadFolder(0) adds A, B, D, C. Recursion deepens with each sibling as well as each level.
void frmWhichFolder::LoadFolder(int index)
{
    if (m_nodes.empty() || index < 0 || size_t(index) >= m_nodes.size())
        return;
    const SlideshowFolderNode& n = m_nodes[size_t(index)];
    QTreeWidgetItem* added = nullptr;
    // A node whose parent key isn't in the tree goes to the top level rather than being dropped.
    if (n.parentKey.isEmpty() || !tvFolders->Node(n.parentKey))
        added = tvFolders->AddNode(QString(), cv::TreeView::Last, n.key, n.text, n.image, n.selectedImage);
    else
        added = tvFolders->AddNode(n.parentKey, cv::TreeView::Child, n.key, n.text, n.image, n.selectedImage);
    const int child = FirstChild(index);
    if (child >= 0)
        LoadFolder(child);
    // Expanded once the children are there, as the tree control shows it.
    tvFolders->SetExpanded(added, n.expanded);
    const int next = NextSibling(index);
    if (next >= 0)
        LoadFolder(next);
}

void frmWhichFolder::cmdOK_Click()
{
    // Without a selected node the folder stays the preselected one.
    if (QTreeWidgetItem* node = tvFolders->SelectedItem())
        SlideshowFolder = tvFolders->Key(node);
    m_chosen = true;
    accept();
}

void frmWhichFolder::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK_Click();
        return;
    }
    // Other keys keep QDialog's handling: Escape rejects the dialog and leaves SlideshowFolder and
    // m_chosen as they were.
    QDialog::keyPressEvent(event);
}

bool frmWhichFolder::eventFilter(QObject* watched, QEvent* event)
{
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            cmdOK_Click();
            // Returning true ends the key press here, so it doesn't travel on to keyPressEvent and
            // run cmdOK_Click a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Even at a fixed size, Qt sends a resize event when the dialog is first shown, so the theme is
// applied again after the constructor's call.
void frmWhichFolder::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
