/*
 * Edits the title, description, narration and thumbnail of one organizer item in a window that
 * leaves the organizer usable. Fill loads the item and notes what it loaded, so that later changes
 * can be recognised; cmdOK_Click looks the item's row up again in the project store and writes the
 * fields back. Unload ends the editing, while the close box merely hides the window.
 * ItemEditorConnection owns the window, builds it on first use and registers itself with
 * OrganizerPeers. The shared flag EditorState::ItemEditorOpen goes up when an item is opened and
 * comes down on both ways of closing.
 */
#include "frmEditItem.h"

#include "frmGraphics.h"

#include "ControlTag.h"
#include "FileSystem.h"
#include "FolderNode.h"
#include "ItemEditorSoundHost.h"
#include "ItemFiles.h"
#include "ItemGridView.h"
#include "ItemList.h"
#include "Prompt.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "RichTextBox.h"
#include "RichTextEditor.h"
#include "SoundPanel.h"
#include "SoundPanelTargets.h"
#include "frmOrganizer.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoWindows.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kHelpContext = 535;
// The value in the trailing note has its bytes the other way round, blue first: C4 is blue, DC
// green and E8 red, which makes the same colour.
const QColor kBack(0xE8, 0xDC, 0xC4);  // &H00C4DCE8&
const QColor kPanel(0x3D, 0x5E, 0x6D); // &H006D5E3D&

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

void PaintBack(QWidget* w, const QColor& back)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
}

// An open organizer decides the folder; only without one is the current project's folder used.
QString FilesFolder()
{
    if (frmOrganizer* organizer = frmOrganizer::Instance())
        return organizer->FolderPath();
    return mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
}

} // namespace

frmEditItem::frmEditItem(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditItem"));
    setWindowTitle(QStringLiteral("Edit this item"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The organizer must stay usable while this window is open, because the thumbnail is picked
    // there.
    setModal(false);
    setFixedSize(668, 503); // 10020 x 7545 twips
    PaintBack(this, kBack);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(8, 8, 652, 446);
    cv::SetTag(Picture1, QStringLiteral("NeedsShadow"));
    PaintBack(Picture1, kPanel);
    const QString white = QStringLiteral("color: white;");

    Label2[0] = NewLabel(Picture1, QStringLiteral("Label2_0"), QStringLiteral("Title"), QRect(12, 8, 200, 16));
    txtTitle = new QLineEdit(Picture1);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setGeometry(12, 26, 430, 22);
    txtTitle->setFont(QFont(QStringLiteral("Arial"), 8));
    txtTitle->setToolTip(QStringLiteral("Type the title of this item here."));

    pctIcon = NewLabel(Picture1, QStringLiteral("pctIcon"), QString(), QRect(520, 10, 48, 48));
    pctIcon->setAlignment(Qt::AlignCenter);
    PaintBack(pctIcon, kPanel);
    lblType = NewLabel(Picture1, QStringLiteral("lblType"), QString(), QRect(460, 60, 168, 16));
    lblType->setAlignment(Qt::AlignCenter);
    lblType->setStyleSheet(white);

    Label2[1] = NewLabel(Picture1, QStringLiteral("Label2_1"), QStringLiteral("Description"), QRect(12, 56, 200, 16));
    rtfCaption = new cv::RichTextBox(Picture1);
    rtfCaption->setObjectName(QStringLiteral("rtfCaption"));
    rtfCaption->setGeometry(12, 74, 430, 170);
    rtfCaption->setToolTip(QStringLiteral("Type the picture caption here. (as much as you want)"));
    cmdRTF = new QToolButton(Picture1);
    cmdRTF->setObjectName(QStringLiteral("cmdRTF"));
    cmdRTF->setGeometry(448, 74, 30, 30);
    frmGraphics::Get(); // the pictures are built in with it
    cmdRTF->setIcon(QIcon(QStringLiteral(":/pictures/organizer/commands/RichText.png")));
    cmdRTF->setIconSize(QSize(16, 16));
    cmdRTF->setToolTip(QStringLiteral(" Edit in Document Editor "));

    Label2[3] = NewLabel(Picture1, QStringLiteral("Label2_3"), QStringLiteral("Narration"), QRect(12, 256, 238, 16));
    // Qt sends drag events only to widgets that accept drops; eventFilter then decides what this
    // label takes.
    Label2[3]->setAcceptDrops(true);
    pctStereoHolder = new QWidget(Picture1);
    pctStereoHolder->setObjectName(QStringLiteral("pctStereoHolder"));
    pctStereoHolder->setGeometry(12, 274, 250, 110);

    Label2[2] = NewLabel(Picture1, QStringLiteral("Label2_2"), QStringLiteral("Item Thumbnail"), QRect(300, 256, 200, 16));
    leadThumb = NewLabel(Picture1, QStringLiteral("leadThumb"), QString(), QRect(300, 274, 180, 135));
    leadThumb->setAlignment(Qt::AlignCenter);
    leadThumb->setFrameShape(QFrame::Box);
    leadThumb->setStyleSheet(QStringLiteral("color: #c0cfcf; border: 1px solid #7a9aa5;"));
    PaintBack(leadThumb, kPanel);
    leadThumb->setAcceptDrops(true);
    // Set in by one pixel on each side, 178 by 133 inside 180 by 135, so the border of leadThumb
    // stays visible. The label lies over the picture area, which is why it takes drops as well.
    lblNoThumbnail = NewLabel(leadThumb, QStringLiteral("lblNoThumbnail"), QStringLiteral("(No thumbnail selected)"),
        QRect(1, 1, 178, 133));
    lblNoThumbnail->setAlignment(Qt::AlignCenter);
    lblNoThumbnail->setStyleSheet(QStringLiteral("color: #a0a0a0; border: none;"));
    lblNoThumbnail->setAcceptDrops(true);
    cmdChoose = new QPushButton(QStringLiteral("&Select Thumbnail"), Picture1);
    cmdChoose->setObjectName(QStringLiteral("cmdChoose"));
    cmdChoose->setGeometry(490, 300, 140, 26);
    cmdChoose->setToolTip(QStringLiteral(" Select a thumbnail to be displayed along with this item "));
    cmdClear = new QPushButton(QStringLiteral("&Clear"), Picture1);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setGeometry(490, 334, 140, 26);
    cmdClear->setToolTip(QStringLiteral(" Erase this thumbnail "));
    for (QLabel* l : Label2)
        l->setStyleSheet(white);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(452, 466, 96, 28);
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(556, 466, 96, 28);
    cmdCancel->setToolTip(QStringLiteral("Click here to cancel your changes."));
    imgHelpSmall = NewLabel(this, QStringLiteral("imgHelpSmall"), QString(), QRect(16, 468, 22, 22));
    imgHelpSmall->setPixmap(QPixmap(QStringLiteral(":/pictures/theme/help.png")));
    imgHelpSmall->setCursor(Qt::PointingHandCursor);

    // The large panel on the item's narration.
    m_sound = std::make_unique<ItemEditorSoundHost>(this, pctStereoHolder);
    if (SoundPanel* panel = m_sound->Panel())
        panel->move(0, 0);

    connect(txtTitle, &QLineEdit::textChanged, this, [this] { CheckEnables(); });
    connect(rtfCaption, &QTextEdit::textChanged, this, [this] {
        // Filling the box also raises textChanged. Without this test each newly loaded item would
        // count as edited.
        if (!m_filling)
            m_descriptionTouched = true;
    });
    connect(cmdRTF, &QToolButton::clicked, this, [this] { cmdRTF_Click(); });
    connect(cmdChoose, &QPushButton::clicked, this, [this] { cmdChoose_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Mouse events on the text go to the box's viewport, not to the box, so the filter has to sit
    // there.
    for (QWidget* w : {static_cast<QWidget*>(Label2[3]), static_cast<QWidget*>(leadThumb),
             static_cast<QWidget*>(lblNoThumbnail), static_cast<QWidget*>(imgHelpSmall),
             rtfCaption->viewport()})
        w->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    // Starts with no thumbnail and no title, which leaves both Clear and OK disabled until Fill or
    // the user supplies something.
    NoThumb();
    CheckEnables();
}

frmEditItem::~frmEditItem()
{
    // The panel goes with its host, before the widgets it sits on.
    m_sound.reset();
}

bool frmEditItem::HasUnsavedChanges() const
{
    // Title and thumbnail are compared with the loaded values, so putting the old value back
    // counts as unchanged. The description uses a flag instead: once edited it stays changed, even
    // if the text is restored. The narration plays no part here.
    return txtTitle->text() != m_filledTitle || m_descriptionTouched || ItemThumbPictureName != m_filledThumbnail;
}

bool frmEditItem::Fill(const ItemEditorRequest& request)
{
    const bool otherItem = request.folder != theFolder || request.fileName != theFilename;
    // Asks only when the window is visible, a different item is requested and something was
    // changed. A hidden window is refilled without a question.
    if (isVisible() && otherItem && HasUnsavedChanges()) {
        const cv::PromptAnswer answer = cv::Ask(QStringLiteral("The changes to \"") + txtTitle->text()
                + QStringLiteral("\" have not been saved.  Discard them and edit the other item?"),
            cv::PromptButtons::YesNo, cv::PromptIcon::Question);
        // Any answer but Yes keeps the edits, and the false result tells the caller that the old
        // item is still loaded.
        if (answer != cv::PromptAnswer::Yes) {
            // The panel goes back to this window's own item.
            m_sound->ShowItem(m_itemPath, SoundDir);
            return false;
        }
    }
    // Raised around the whole fill so that the text box's own change signal is not taken for
    // typing.
    m_filling = true;
    rtfCaption->SetTextRTF(request.description);
    txtTitle->setText(request.title);
    ItemThumbPictureName = request.itemThumbnail;
    ShowThumb();
    mdlKNVL::ShowFileIcon(request.itemPath, pctIcon, false);
    lblType->setText(mdlKNVL::ShellFileTypeName);
    // Sized to its text first, because the centring below uses the new width. The icon's centre is
    // at 520 + 24 = 544, so a label 100 pixels wide goes to x 494, and to y 10 + 48 + 2 = 60.
    lblType->adjustSize();
    lblType->move(pctIcon->x() + pctIcon->width() / 2 - lblType->width() / 2, pctIcon->y() + pctIcon->height() + 2);
    SoundDir = request.soundDir;
    m_itemPath = request.itemPath;
    m_sound->ShowItem(request.itemPath, request.soundDir);
    theFolder = request.folder;
    theFilename = request.fileName;
    // The loaded values are read back here rather than copied from the request. ShowThumb empties
    // the thumbnail name when the picture cannot be loaded, and comparing with the requested name
    // would then report a change nobody made.
    m_filledTitle = txtTitle->text();
    m_filledDescription = rtfCaption->TextRTF();
    m_filledThumbnail = ItemThumbPictureName;
    m_descriptionTouched = false;
    m_filling = false;
    CheckEnables();
    // A window hidden by its close box is still registered as loaded, so a refill must not
    // register it again.
    if (!mdlKNVL::IsFormLoaded(objectName()))
        mdlKNVL::FormLoaded(this);
    return true;
}

QString frmEditItem::LargeThumbPath() const
{
    const QString name = ItemThumbPictureName.trimmed();
    // The name is a 13-character folder key, one separating character and a file name, so anything
    // up to 14 characters has no file part. For a key followed by a separator and "a.jpg", 19
    // characters in all, left(13) gives the key and mid(14) gives "a.jpg".
    if (name.size() <= 14)
        return QString();
    const QString key = name.left(13);
    const QString file = name.mid(14);
    // Both parts must pass their checks before they go into a path. A failed check gives an empty
    // path, which ShowThumb treats as having no thumbnail.
    if (!cv::fs::IsFolderKey(key) || !cv::fs::IsBareName(file))
        return QString();
    return ItemFiles::LargeThumb(FilesFolder() + key + QLatin1Char('/'), file);
}

void frmEditItem::ShowThumb()
{
    const QString path = LargeThumbPath();
    const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    // An empty path and a file that Qt cannot read as a picture both end up here as a null pixmap.
    if (picture.isNull()) {
        NoThumb();
        return;
    }
    // A picture that fits in 180 by 135 is shown at its own size; a larger one is scaled into 178
    // by 133 with its proportions kept. A picture of 400 by 200 becomes 178 by 89.
    leadThumb->setPixmap(picture.size().boundedTo(leadThumb->size()) == picture.size()
            ? picture
            : picture.scaled(leadThumb->size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblNoThumbnail->hide();
    cmdClear->setEnabled(true);
}

void frmEditItem::NoThumb()
{
    leadThumb->clear();
    // The name goes together with the picture, so OK will store an empty thumbnail. Until then the
    // item's row keeps its old one.
    ItemThumbPictureName.clear();
    lblNoThumbnail->show();
    cmdClear->setEnabled(false);
}

// A title made up only of spaces counts as empty, and an item cannot be saved without a title.
void frmEditItem::CheckEnables() { cmdOK->setEnabled(!txtTitle->text().trimmed().isEmpty()); }

void frmEditItem::cmdRTF_Click()
{
    const QString before = rtfCaption->TextRTF();
    const QString after = RichTextEditor::EditBuffer(this, before);
    // Leaving the document editor without a change must not mark the description as edited.
    if (after != before) {
        rtfCaption->SetTextRTF(after);
        m_descriptionTouched = true;
    }
}

void frmEditItem::cmdChoose_Click()
{
    // Nothing is chosen in this window: the organizer is brought forward and the user is told what
    // to do there. The chosen name reaches this window through ItemEditorConnection::SetThumbnail.
    if (frmOrganizer* organizer = frmOrganizer::Instance()) {
        organizer->raise();
        organizer->activateWindow();
        organizer->update();
    }
    cv::ShowMessage(QStringLiteral("Find a picture in your project, right-click and select the option to set this thumbnail."),
        cv::PromptIcon::Information);
}

void frmEditItem::cmdClear_Click() { NoThumb(); }

void frmEditItem::ThumbnailRowDropped()
{
    // The dropped data is not read for a name; the organizer's own menu command is run instead.
    if (frmOrganizer* organizer = frmOrganizer::Instance())
        organizer->mnuSetThumbnail_Click();
}

void frmEditItem::cmdOK_Click()
{
    if (!cmdOK->isEnabled())
        return;
    const QString description = rtfCaption->TextRTF();
    // Checked before any cell is written, so a refusal leaves the item untouched and the window
    // open with its text.
    if (RichTextEditor::IsDescriptionTooLarge(description)) {
        cv::ShowMessage(RichTextEditor::DescriptionTooLargeText(), cv::PromptIcon::Exclamation);
        return;
    }
    frmOrganizer* organizer = frmOrganizer::Instance();
    ProjectStore* store = organizer ? &organizer->Store() : nullptr;
    FolderNode* node = store ? store->tvFolders.Find(theFolder) : nullptr;
    int row = 0;
    // The organizer may have moved to another folder since Fill, and its list holds the rows of
    // one folder at a time. The item's folder is therefore selected again before its row is
    // searched for.
    if (node) {
        store->tvFolders_NodeClick(node);
        ItemList& list = store->lstFiles;
        // Makes sure the folder was really switched; otherwise a file of the same name in another
        // folder could be taken for this item.
        if (store->CurrentFolderPath == theFolder) {
            // Rows count from 1, which leaves 0 free to mean that no row was found.
            for (int r = 1; r <= list.RowCount(); ++r) {
                if (list.Cell(r, ItemList::colFilename) == theFilename) {
                    row = r;
                    break;
                }
            }
        }
    }
    // Also reached when no organizer is open or the folder itself is gone. Past this point store
    // cannot be null, because a row is only found through it.
    if (row == 0) {
        // The item was deleted or moved while the window was open.
        cv::ShowMessage(QStringLiteral("This item is no longer in its folder, so your changes were not saved."),
            cv::PromptIcon::Exclamation);
        Unload();
        return;
    }
    ItemList& list = store->lstFiles;
    list.SetCell(row, ItemList::colDescription, description);
    list.SetCell(row, ItemList::colTitle, txtTitle->text());
    // The cell is set before the update, which is given just the row number. An unchanged name
    // skips both steps.
    if (list.Cell(row, ItemList::colItemThumbnail) != ItemThumbPictureName) {
        list.SetCell(row, ItemList::colItemThumbnail, ItemThumbPictureName);
        store->UpdateItemThumbnail(row);
    }
    const QString folder = store->FolderPath + theFolder + QLatin1Char('/');
    // Judged by the files on disk at this moment, so a narration added or removed while the window
    // was open is taken into account. The cell holds "play" if one is found and is empty
    // otherwise.
    list.SetCell(row, ItemList::colAutoplaySound,
        ItemFiles::FindNarration(folder, theFilename).isEmpty() ? QString() : QStringLiteral("play"));
    // Comes after all the cells are set, so one save covers the whole edit.
    store->SaveItems();
    Unload();
}

void frmEditItem::cmdCancel_Click() { Unload(); }

void frmEditItem::Unload()
{
    // A play or a recording of this window ends with it.
    m_sound->Close();
    hide();
    // Lowered before the organizer works out its menus again, so that they are set with the editor
    // already counted as closed.
    EditorState::ItemEditorOpen = false;
    if (frmOrganizer* organizer = frmOrganizer::Instance())
        organizer->SetMenuVisibilities();
    mdlKNVL::FormUnloaded(this);
    // The window object lives on in its connection; without these names it stands for no item
    // until the next Fill.
    theFolder.clear();
    theFilename.clear();
}

void frmEditItem::closeEvent(QCloseEvent* event)
{
    // The close box only hides: the window stays loaded for the next Details.
    event->ignore();
    m_sound->Close();
    EditorState::ItemEditorOpen = false;
    hide();
}

void frmEditItem::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own Escape would only hide the window; this way the key does all that Cancel does.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmEditItem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

bool frmEditItem::eventFilter(QObject* watched, QEvent* event)
{
    const bool thumbArea = watched == leadThumb || watched == lblNoThumbnail;
    if (watched == Label2[3] || thumbArea) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves for
            // the two.
            auto* e = static_cast<QDropEvent*>(event);
            bool take = false;
            if (thumbArea) {
                // Only the organizer's own rows, and only when its current row is a picture.
                frmOrganizer* organizer = frmOrganizer::Instance();
                if (IsOwnRows(e->mimeData()) && organizer) {
                    const ItemList& list = organizer->Store().lstFiles;
                    const int row = list.CurRow();
                    // The current row can lie outside the list, for instance 0, so its range is
                    // tested before the cell is read.
                    take = row > 0 && row <= list.RowCount()
                        && mdlKNVL::GetFileClass(list.Cell(row, ItemList::colFilename)) == mdlKNVL::FileClass::Picture;
                }
            } else {
                // The narration label is the reverse of the thumbnail area: it takes local files
                // from outside and refuses the organizer's rows.
                take = !IsOwnRows(e->mimeData()) && !SoundStatusBar::LocalFiles(e->mimeData()).isEmpty();
            }
            if (take)
                e->acceptProposedAction();
            else
                e->ignore();
            // Returning true keeps the labels from handling the drag themselves and undoing the
            // answer given here.
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            if (thumbArea) {
                if (IsOwnRows(e->mimeData()))
                    ThumbnailRowDropped();
            } else if (const QStringList files = SoundStatusBar::LocalFiles(e->mimeData()); !files.isEmpty()) {
                m_sound->DropFiles(files);
            }
            e->acceptProposedAction();
            return true;
        }
    }
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, kHelpContext);
        return true;
    }
    if (watched == rtfCaption->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        // The menu code gets 2 for the right button and 1 for any other, and a position in twips
        // at 15 to the pixel: 10 pixels become 150. The event is not consumed, so the text box
        // still handles the release afterwards.
        mdlRaredo::ShowRichTextMenu(this, rtfCaption, m->button() == Qt::RightButton ? 2 : 1, 0,
            static_cast<float>(m->position().x() * 15), static_cast<float>(m->position().y() * 15));
    }
    return QDialog::eventFilter(watched, event);
}

// --- The connection ---------------------------------------------------------------

ItemEditorConnection::ItemEditorConnection(SoundPanelTargets* targets)
    : m_targets(targets)
{
    OrganizerPeers::Editors().item = this;
    OrganizerPeers::SetEditItem(this);
}

ItemEditorConnection::~ItemEditorConnection()
{
    // Cleared only while they still point here, so that a connection registered later is not
    // removed by the end of this one.
    if (OrganizerPeers::Editors().item == this)
        OrganizerPeers::Editors().item = nullptr;
    if (&OrganizerPeers::EditItem() == static_cast<OrganizerPeers::ItemEditor*>(this))
        OrganizerPeers::SetEditItem(nullptr);
    // Load registers the sound target when it builds the window, so without a window there is
    // nothing to take back. This runs before the members are destroyed, so the targets let go of
    // the panel while it still exists.
    if (m_targets && m_window)
        m_targets->Register(SoundPanelSeam::Host::ItemEditor, nullptr);
}

frmEditItem& ItemEditorConnection::Load()
{
    // Built on first use and then kept, so the address registered with the targets stays valid for
    // as long as this connection lives.
    if (!m_window) {
        m_window = std::make_unique<frmEditItem>();
        if (m_targets)
            m_targets->Register(SoundPanelSeam::Host::ItemEditor, &m_window->Sound());
    }
    return *m_window;
}

void ItemEditorConnection::OpenItem(const ItemEditorRequest& request)
{
    frmEditItem& w = Load();
    // The result is not needed: if the user keeps the unsaved edits, the window still comes to the
    // front, showing its old item.
    w.Fill(request);
    EditorState::ItemEditorOpen = true;
    w.show();
    w.raise();
    w.activateWindow();
}

bool ItemEditorConnection::IsVisible() const { return m_window && m_window->isVisible(); }

QString ItemEditorConnection::Title() const { return m_window ? m_window->txtTitle->text() : QString(); }

void ItemEditorConnection::BringToFront()
{
    // Does not build a window, unlike OpenItem and SetThumbnail; one that exists but is hidden is
    // shown again.
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void ItemEditorConnection::SetThumbnail(const QString& itemThumbPictureName)
{
    frmEditItem& w = Load();
    // The name must be in place before ShowThumb, which reads it and clears it again if the
    // picture cannot be loaded. The item itself changes only when OK is pressed.
    w.ItemThumbPictureName = itemThumbPictureName;
    w.ShowThumb();
    BringToFront();
}
