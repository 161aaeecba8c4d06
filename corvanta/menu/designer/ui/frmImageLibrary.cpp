/*
 * Shows the image folders in a tree and the chosen folder's pictures as thumbnails, and returns
 * the path of the picked image. Choose() is the way in: it stores the wanted category, builds the
 * window if none is loaded, runs it and returns ImageLibraryChoice. Form_Load fills the tree and
 * opens the folder named by the category; a click on a folder goes through tvFolders_NodeClick,
 * which refills the list. OK and Cancel only hide the window, so the next Choose() finds it as it
 * was, while Esc and the close box delete it.
 */
#include "frmImageLibrary.h"

#include "CommandButton.h"
#include "Prompt.h"
#include "ShellLaunch.h"
#include "ThumbnailList.h"
#include "TreeView.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "FileSystem.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace cv::menu {

// Folder caption to open first. Form_Load reads it during construction, so it must be set before
// the window is built; the destructor clears it.
QString ImageLibraryCategory;
// Full path of the picked image, or empty when nothing was picked. As a global it can still be
// read after the window is gone.
QString ImageLibraryChoice;

namespace {

constexpr int kHelpContext = 652;
// Becomes null by itself when the window is deleted, whether by Unload() or deleteLater(), and
// Choose() then builds a new one.
QPointer<frmImageLibrary> g_loaded;
// Looked at only when Choose() builds a window, and only if the root is not empty. A window
// already loaded keeps the library it has.
QString g_rootOverride, g_thumbsOverride;

// The tree's two folder pictures: shut and open.
QList<QPixmap> FolderPictures()
{
    QList<QPixmap> pictures;
    for (bool open : {false, true}) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(150, 110, 20));
        p.setBrush(open ? QColor(255, 222, 120) : QColor(240, 196, 80));
        // The half-pixel corners put the one-pixel outline exactly on pixel rows and columns; on
        // whole numbers antialiasing would smear it over two.
        p.drawRect(QRectF(1.5, 3.5, 6, 3));
        p.drawRect(QRectF(1.5, 5.5, 13, 9));
        p.end();
        pictures << pm;
    }
    return pictures;
}

} // namespace

frmImageLibrary::frmImageLibrary(ImageLibrary library, QWidget* parent) : QDialog(parent), m_library(std::move(library))
{
    setObjectName(QStringLiteral("frmImageLibrary"));
    setWindowTitle(QStringLiteral("Image Library"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 220, 196));
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    auto* heading = new QHBoxLayout;
    imgHeading = new QLabel(this);
    imgHeading->setObjectName(QStringLiteral("imgHeading"));
    imgHeading->setPixmap(frmProductGraphics::Get().pctReplace[10]);
    heading->addWidget(imgHeading);
    heading->addStretch(1);
    outer->addLayout(heading);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    lblHeading = new QLabel(QStringLiteral("Please select a folder to view its images."), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    left->addWidget(lblHeading);
    tvFolders = new cv::TreeView(this);
    tvFolders->setObjectName(QStringLiteral("tvFolders"));
    tvFolders->SetImages(FolderPictures());
    tvFolders->setMinimumWidth(200);
    left->addWidget(tvFolders, 1);
    middle->addLayout(left);
    imgList = new cv::ThumbnailList(this);
    imgList->setObjectName(QStringLiteral("imgList"));
    imgList->setMinimumSize(420, 320);
    middle->addWidget(imgList, 1);
    outer->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    buttons->addWidget(imgHelpSmall);
    Command1 = new QPushButton(QStringLiteral("&Edit Library..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {Command1, cmdOK, cmdCancel}) {
        b->setMinimumSize(90, 28);
        cv::StyleCommandButton(b);
    }
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);

    // The loading picture and the notice lie over the list.
    pctLoading = new QLabel(imgList);
    pctLoading->setObjectName(QStringLiteral("pctLoading"));
    pctLoading->setPixmap(frmGraphics::Get().imgLoadingThumb);
    pctLoading->adjustSize();
    pctLoading->hide();
    pctNoItems = new QWidget(imgList);
    pctNoItems->setObjectName(QStringLiteral("pctNoItems"));
    pctNoItems->setAutoFillBackground(true);
    auto* noItems = new QVBoxLayout(pctNoItems);
    lblNoItems = new QLabel(QStringLiteral("select a folder"), pctNoItems);
    lblNoItems->setObjectName(QStringLiteral("lblNoItems"));
    lblNoItems->setAlignment(Qt::AlignCenter);
    noItems->addWidget(lblNoItems);
    pctNoItems->resize(220, 48);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // itemClicked comes from a mouse click in the tree, so Form_Load calls tvFolders_NodeClick
    // itself after selecting a folder in code.
    connect(tvFolders, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvFolders_NodeClick(node); });
    connect(imgList, &cv::ThumbnailList::ItemClick, this, [this](int) { CheckEnables(); });
    connect(imgList, &cv::ThumbnailList::SelectionChange, this, [this](int) { CheckEnables(); });
    // A double click is the same as OK, including the test that something is selected.
    connect(imgList, &cv::ThumbnailList::ItemDblClick, this, [this] { cmdOK_Click(); });

    // The size has to be set before Form_Load, which centres the window by its rect(). Form_Load
    // comes last because it uses the tree, the list, the notices and the OK button.
    resize(760, 520);
    Form_Load();
}

frmImageLibrary::~frmImageLibrary()
{
    mdlKNVL::FormUnloaded(this);
    ImageLibraryCategory.clear();
}

frmImageLibrary* frmImageLibrary::Loaded() { return g_loaded.data(); }

void frmImageLibrary::SetLibraryOverride(const QString& root, const QString& thumbs)
{
    g_rootOverride = root;
    g_thumbsOverride = thumbs;
}

// Blocks until the window closes. The category picks a folder only when the window is built here;
// a window that was merely hidden comes back with the folder and the selection it had.
QString frmImageLibrary::Choose(const QString& category, QWidget* parent)
{
    ImageLibraryCategory = category;
    if (!g_loaded) {
        ImageLibrary library = g_rootOverride.isEmpty() ? ImageLibrary::ForCurrentUser()
                                                        : ImageLibrary(g_rootOverride, g_thumbsOverride);
        g_loaded = new frmImageLibrary(std::move(library), parent);
    }
    // Cleared before each showing, so Cancel, Esc and the close box return an empty string and not
    // the previous pick.
    ImageLibraryChoice.clear();
    g_loaded->exec();
    return ImageLibraryChoice;
}

// Deletes the window at once, and g_loaded turns null with it. Without a loaded window it does
// nothing.
void frmImageLibrary::Unload()
{
    if (g_loaded)
        delete g_loaded.data();
}

void frmImageLibrary::Form_Load()
{
    mdlKNVL::FormLoaded(this);
    ImageLibraryChoice.clear();
    PopulateFolders();
    if (!ImageLibraryCategory.isEmpty()) {
        const QString wanted = ImageLibraryCategory.toUpper();
        // Nodes are counted from 1. The whole caption must match apart from case, and the first
        // match wins; with no match the list stays empty under the "select a folder" notice.
        for (int i = 1; i <= tvFolders->NodeCount(); ++i) {
            QTreeWidgetItem* node = tvFolders->NodeAt(i);
            if (node->text(0).toUpper() == wanted) {
                tvFolders->SetSelectedItem(node);
                tvFolders->SetExpanded(node, true);
                tvFolders_NodeClick(node);
                break;
            }
        }
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mdlGeneralTheme::ApplyFormTheme(this);
    CheckEnables();
    CentreNotices();
    pctNoItems->setVisible(imgList->Count() == 0);
}

// Builds the tree from one joined list: the library's own folders, then the outside collection. A
// node's key is "n" and its index in that list, and a parent has to stand before its children so
// that its key exists when they are added.
void frmImageLibrary::PopulateFolders()
{
    tvFolders->ClearNodes();
    QList<LibraryFolder> nodes = m_library.Folders();
    // The size passed is the index of the first outside folder. After five own folders the outside
    // ones get n5, n6 and so on, and their parent numbers must count on the same scale.
    nodes += ImageLibrary::OutsideCollectionFromSettings(int(nodes.size()));
    for (int i = 0; i < nodes.size(); ++i) {
        const LibraryFolder& n = nodes[i];
        const QString key = QStringLiteral("n%1").arg(i);
        QTreeWidgetItem* node = n.parent < 0
            ? tvFolders->AddNode(QString(), cv::TreeView::Last, key, n.text, 1, 2)
            : tvFolders->AddNode(QStringLiteral("n%1").arg(n.parent), cv::TreeView::Child, key, n.text, 1, 2);
        // The tag is the folder's path, from which tvFolders_NodeClick reads the files. An empty
        // tag gives a node that shows no images.
        tvFolders->SetNodeTag(node, n.tag);
    }
}

void frmImageLibrary::tvFolders_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    tvFolders->SetExpanded(node, true);
    const QString tag = tvFolders->NodeTag(node).toString();
    const QStringList files = tag.isEmpty() ? QStringList() : ImageLibrary::FolderFiles(tag);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pctNoItems->hide();
    CentreNotices();
    pctLoading->show();
    pctLoading->raise();
    imgList->Clear();
    // Lets the loading picture appear before the slow part. It must run before updates are
    // switched off, since the picture is a child of imgList and would not be painted. Leaving out
    // user input keeps a second click from starting another fill inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    imgList->setUpdatesEnabled(false);
    for (const QString& name : files) {
        const QString path = tag + QLatin1Char('/') + name;
        // A result other than 0 means that no item was added. Such a file is left out, and the
        // rest are still loaded.
        if (imgList->AddFromFile(GetThumbFilename(path), 32, 0, 1) != 0)
            continue;
        // Relies on new items going to the end, so that the last index is the picture just added.
        cv::ThumbnailItem item = imgList->Item(imgList->Count() - 1);
        // Only the last extension is cut off: "rose.red.jpg" is shown as "rose.red".
        item.SetText(QFileInfo(name).completeBaseName());
        // The tag holds the image's own path, not that of the thumbnail, because cmdOK_Click
        // returns it as the choice.
        item.SetTag(path);
    }
    imgList->setUpdatesEnabled(true);
    pctLoading->hide();
    lblNoItems->setText(QStringLiteral("(no items in this folder)"));
    pctNoItems->setVisible(imgList->Count() == 0);
    pctNoItems->raise();
    // The list was emptied and filled anew, so OK has to follow the new selection state.
    CheckEnables();
    QApplication::restoreOverrideCursor();
}

void frmImageLibrary::CheckEnables() { cmdOK->setEnabled(imgList->SelectedCount() > 0); }

void frmImageLibrary::cmdOK_Click()
{
    // Tested again here because a double click arrives without going through the OK button's
    // enabled state.
    if (imgList->SelectedCount() == 0) {
        cmdOK->setEnabled(false);
        cv::ShowMessage(QStringLiteral("No item selected."), cv::PromptIcon::Exclamation, windowTitle());
        return;
    }
    for (int i = 0; i < imgList->Count(); ++i) {
        // If several pictures are selected, the first in index order is returned.
        if (imgList->Item(i).Selected()) {
            ImageLibraryChoice = imgList->Item(i).Tag();
            hide();
            done(QDialog::Accepted);
            return;
        }
    }
    cv::ShowMessage(QStringLiteral("Error selecting item"), cv::PromptIcon::Exclamation, windowTitle());
}

// The window stays loaded, and the choice stays empty as Choose() left it.
void frmImageLibrary::cmdCancel_Click()
{
    hide();
    done(QDialog::Rejected);
}

void frmImageLibrary::Command1_Click()
{
    cv::ShowMessage(QStringLiteral("When you click 'OK', the file manager will appear where the image files are located.\n"
                                   "You can then add, delete, rename, move, etc.\n\n"
                                   "Refresh this window when you're done."),
        cv::PromptIcon::Information, windowTitle());
    // The root folder may not exist yet, so it is made before the file manager is sent there.
    // Clicking a folder reads its files afresh, but the tree itself is filled only when the window
    // is built.
    cv::fs::MakeFolders(m_library.Root());
    cv::ExploreFolder(m_library.Root());
}

void frmImageLibrary::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc unloads the window.
        event->accept();
        done(QDialog::Rejected);
        // Not a plain delete, because this handler and exec() are still running on the object.
        deleteLater();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmImageLibrary::closeEvent(QCloseEvent* event)
{
    // The close box unloads the window; OK and Cancel only hide it.
    event->accept();
    QDialog::closeEvent(event);
    // spontaneous() is true when the window system sent the close, so a close() from code leaves
    // the window loaded.
    if (event->spontaneous())
        deleteLater();
}

void frmImageLibrary::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
    // The notices lie over the list outside any layout, so nothing else moves them when the window
    // changes size.
    CentreNotices();
}

void frmImageLibrary::CentreNotices()
{
    // The viewport's geometry is in imgList's coordinates, the same ones its child notices are
    // moved in. With a 400 x 300 viewport at 1,1 the centre is 200,150, and the 220 x 48 notice
    // goes to 200 - 109 = 91 and 150 - 23 = 127.
    const QRect area = imgList->viewport()->geometry();
    pctLoading->move(area.center() - pctLoading->rect().center());
    pctNoItems->move(area.center() - pctNoItems->rect().center());
}

bool frmImageLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cv::menu
