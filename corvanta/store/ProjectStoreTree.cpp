/*
 * The commands act on the tree's selected node and then save the folder list, at once or, after a
 * move, through SaveFoldersInASecond. tvFolders_NodeClick switches the grid to another folder,
 * while the buttons and Ctrl with an arrow key both end in MoveFolder. The arrow buttons live in
 * m_arrows, where the tag gives the look: 0 disabled, 1 enabled, 2 under the pointer, 3 pressed.
 */
#include "ProjectStore.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "Prompt.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolderNumber.h"

// What the user does to the folder tree: select, add, rename, move, free.

namespace {
// The enum value is used directly as an index, so m_arrows needs an entry for each value of Arrow.
size_t ArrowIndex(StoreHost::Arrow a) { return static_cast<size_t>(a); }

void CannotAddFolder(const QString& why)
{
    cv::ShowMessage(QStringLiteral("The new folder could not be created.\r\n\r\n") + why, cv::PromptIcon::Exclamation);
}
} // namespace

void ProjectStore::cmdAddFolder_Click()
{
    m_host.StopSound();
    // The number comes first: a counter that is not a number stops here,
    // before any node is added.
    const mdlRaredo::FolderNumber number = mdlRaredo::NextFolderNumber(FolderPath);
    if (!number.ok) {
        // Error 13 gets a text that names the counter. Other errors show their own description.
        CannotAddFolder(number.errorNumber == 13
                ? QStringLiteral("The folder counter \"FILES\" in the settings is not a number.")
                : number.description);
        return;
    }
    const QString key = mdlRaredo::FolderKey(number.number);
    FolderNode* previous = tvFolders.Selected();
    // The new folder becomes a sibling next to the selected one, or a top-level folder when
    // nothing is selected.
    FolderNode* node = previous
        ? tvFolders.AddNode(previous->Key, FolderTree::Relation::Next, key, QStringLiteral("(Untitled)"), 1, 2, QStringLiteral("1"))
        : tvFolders.AddNode(QString(), FolderTree::Relation::TopLevel, key, QStringLiteral("(Untitled)"), 1, 2, QStringLiteral("1"));
    if (!node)
        return;
    tvFolders.Select(node);
    const QString directory = FolderPath + key;
    const cv::fs::Result made = cv::fs::MakeFolders(directory);
    if (!made.ok) {
        // A folder without its directory would be dropped at the next load:
        // it goes at once, and the user hears why.
        tvFolders.Remove(node);
        // This is null if nothing was selected before.
        tvFolders.Select(previous);
        CannotAddFolder(made.message);
        return;
    }
    // The new folder gets an empty item list straight away. The read-only mark is cleared first,
    // as it could stop a leftover file from being written over.
    const QString list = directory + QStringLiteral("/Items.knvl");
    mdlKNVL::ClearReadOnly(list);
    mdlFileFormat::SaveFile(list, QString());
    // NoFolders is what disables the tree, so this is the first folder of an empty project.
    if (!tvFolders.Enabled())
        LeaveNoFolders();
    m_host.CheckFolderEnables();
    SaveFolders();
    m_host.FocusTree();
    // Select above only marked the node. This call makes it the current folder and loads its
    // items.
    tvFolders_NodeClick(node);
    m_host.StartLabelEdit(key);
}

void ProjectStore::cmdRenameFolder_Click()
{
    m_host.FocusTree();
    if (const FolderNode* node = tvFolders.Selected())
        m_host.StartLabelEdit(node->Key);
}

// Saves the new title and repeats it above the items, with the same leading space that
// tvFolders_NodeClick uses.
void ProjectStore::tvFolders_AfterLabelEdit(const QString& newText, bool cancelled)
{
    FolderNode* node = tvFolders.Selected();
    if (cancelled || !node)
        return;
    node->Text = newText;
    tvFolders.NodeChanged(node);
    SaveFolders();
    m_host.SetItemsTitle(QStringLiteral(" ") + newText);
}

void ProjectStore::tvFolders_NodeClick(FolderNode* node)
{
    if (!node)
        return;
    tvFolders.Select(node);
    // A click on the folder already shown neither saves nor reloads it.
    if (node->Key == CurrentFolderPath)
        return;
    m_host.StopSound();
    // The order matters: the grid still holds the old folder's rows and CurrentFolderPath still
    // names that folder. LoadItems clears those rows, so saving must come before both changes.
    SaveItems();
    m_host.CheckFolderEnables();
    CurrentFolderPath = node->Key;
    m_host.SetItemsTitle(QStringLiteral(" ") + node->Text);
    LoadItems();
    m_host.CheckListEnables();
    if (lstFiles.RowCount() > 0)
        lstFiles.SetCurrentCell(1, ItemList::colIcon);
    m_host.CheckListEnables();
    m_host.SetMenuVisibilities();
}

void ProjectStore::pctFolderVert_Click(int index)
{
    MoveFolder(index == 0 ? Move::Up : Move::Down, QStringLiteral("pctFolderVert"));
}

void ProjectStore::pctFolderHoriz_Click(int index)
{
    MoveFolder(index == 0 ? Move::Left : Move::Right, QStringLiteral("pctFolderHoriz"));
}

// Moves a folder by adding a copy at the new place, handing over the children and removing the old
// node. Left puts it after its parent, and Right makes it a child of the sibling before it.
void ProjectStore::MoveFolder(Move move, const QString& procName)
{
    FolderNode* old = tvFolders.Selected();
    if (!old)
        return;
    FolderNode* previous = tvFolders.PreviousSibling(old);
    FolderNode* next = tvFolders.NextSibling(old);
    FolderNode* anchor = nullptr;
    FolderTree::Relation relation = FolderTree::Relation::Next;
    switch (move) {
    case Move::Up:
        anchor = previous;
        relation = FolderTree::Relation::Previous;
        break;
    case Move::Down:
        anchor = next;
        relation = FolderTree::Relation::Next;
        break;
    case Move::Left:
        anchor = old->Parent;
        relation = FolderTree::Relation::Next;
        break;
    case Move::Right:
        anchor = previous;
        relation = FolderTree::Relation::Child;
        break;
    }
    // There is no anchor when the move is impossible: Up or Right for a first sibling, Down for a
    // last one, Left at top level.
    if (!anchor)
        return;
    tvFolders.SetVisible(false);
    tvFolders.BeginUpdate();
    try {
        const QString key = old->Key;
        // Old and new node exist side by side for a while, so the copy bears a temporary key until
        // the old one is gone.
        const QString temporary = QStringLiteral("1ab") + key;
        FolderNode* moved = tvFolders.AddNode(anchor->Key, relation, temporary, old->Text, old->Image,
            old->SelectedImage, old->Tag);
        if (!moved)
            throw std::runtime_error("The folder could not be moved.");
        moved->Checked = old->Checked;
        if (move == Move::Right)
            anchor->Expanded = true;
        // The children must leave the old node before it is removed, and the real key can be given
        // only after that.
        tvFolders.MoveChildNodes(key, temporary);
        tvFolders.Select(moved);
        tvFolders.Remove(old);
        tvFolders.SetKey(moved, key);
    } catch (const std::exception& e) {
        cv::ReportError(procName, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()), QString(), false);
    }
    // The catch above does not rethrow, so the tree is shown and updated again after a failed move
    // too.
    tvFolders.EndUpdate();
    tvFolders.SetVisible(true);
    m_host.FocusTree();
    if ((move == Move::Up || move == Move::Down) && tvFolders.Selected())
        m_host.ScrollToNode(tvFolders.Selected()->Key);
    m_host.CheckFolderEnables();
    SaveFoldersInASecond();
}

bool ProjectStore::tvFolders_KeyDown(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out, so the keypad's arrows work as well. Any other modifier
    // beside Ctrl leaves the key to the caller.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    switch (qtKey) {
    case Qt::Key_Left:
        // A disabled arrow still returns true: the key counts as handled although nothing moves.
        if (ArrowEnabled(StoreHost::Arrow::FolderLeft))
            pctFolderHoriz_Click(0);
        return true;
    case Qt::Key_Up:
        if (ArrowEnabled(StoreHost::Arrow::FolderUp))
            pctFolderVert_Click(0);
        return true;
    case Qt::Key_Right:
        if (ArrowEnabled(StoreHost::Arrow::FolderRight))
            pctFolderHoriz_Click(1);
        return true;
    case Qt::Key_Down:
        if (ArrowEnabled(StoreHost::Arrow::FolderDown))
            pctFolderVert_Click(1);
        return true;
    default:
        return false;
    }
}

void ProjectStore::MakeFolderFree(bool isFree)
{
    try {
        FolderNode* node = tvFolders.Selected();
        if (!node)
            return;
        node->Image = isFree ? 3 : 1;
        node->ExpandedImage = isFree ? 3 : 1;
        // LoadItems reads this image to decide whether unlisted files are taken in, so it must
        // agree with the pairs LoadFolders uses.
        node->SelectedImage = isFree ? 4 : 2;
        tvFolders.NodeChanged(node);
        SaveFolders();
    } catch (...) {
    }
}

// Mirrors the check mark in the tag as "1" or "0". Nothing is saved here.
void ProjectStore::tvFolders_NodeCheck(FolderNode* node, bool checked)
{
    if (!node)
        return;
    node->Checked = checked;
    node->Tag = checked ? QStringLiteral("1") : QStringLiteral("0");
    tvFolders.NodeChanged(node);
}

void ProjectStore::tvFolders_RightClick(FolderNode* nodeUnderPointer, const QPoint& windowPoint)
{
    // Only the tree's selection moves: the grid still shows the folder last clicked.
    if (nodeUnderPointer && nodeUnderPointer != tvFolders.Selected())
        tvFolders.Select(nodeUnderPointer);
    m_host.CheckFolderEnables();
    m_host.ShowFolderMenu(windowPoint);
}

void ProjectStore::UnhighlightFolders()
{
    if (DropTargetNode.isEmpty())
        return;
    // The target is remembered by key and not by pointer, so a node removed in the meantime is
    // simply not found.
    if (FolderNode* node = tvFolders.Find(DropTargetNode)) {
        node->DropHighlight = false;
        tvFolders.NodeChanged(node);
    }
    DropTargetNode.clear();
}

// --- Move arrows -------------------------------------------------------------------

void ProjectStore::SetArrowEnabled(StoreHost::Arrow arrow, bool enabled)
{
    ArrowButton& a = m_arrows[ArrowIndex(arrow)];
    a.enabled = enabled;
    a.tag = enabled ? 1 : 0;
    m_host.ShowArrow(arrow, a.tag);
}

bool ProjectStore::ArrowEnabled(StoreHost::Arrow arrow) const { return m_arrows[ArrowIndex(arrow)].enabled; }

int ProjectStore::ArrowTag(StoreHost::Arrow arrow) const { return m_arrows[ArrowIndex(arrow)].tag; }

void ProjectStore::NoHighlightArrows()
{
    for (size_t i = 0; i < m_arrows.size(); ++i) {
        ArrowButton& a = m_arrows[i];
        // Only arrows that are lit or pressed go back to 1, so the host is not told about the
        // rest.
        if (a.enabled && a.tag > 1) {
            a.tag = 1;
            m_host.ShowArrow(static_cast<StoreHost::Arrow>(i), 1);
        }
    }
}

void ProjectStore::Arrow_MouseMove(StoreHost::Arrow arrow, bool buttonDown)
{
    // While a button is held, the pressed look must stay.
    if (buttonDown)
        return;
    // Putting out all arrows first keeps at most one lit. An arrow already at 2 drops to 1 here
    // and is raised again below.
    NoHighlightArrows();
    ArrowButton& a = m_arrows[ArrowIndex(arrow)];
    if (a.enabled && a.tag != 2) {
        a.tag = 2;
        m_host.ShowArrow(arrow, 2);
    }
}

void ProjectStore::Arrow_MouseDown(StoreHost::Arrow arrow, bool leftButton)
{
    ArrowButton& a = m_arrows[ArrowIndex(arrow)];
    if (leftButton && a.enabled && a.tag != 3) {
        a.tag = 3;
        m_host.ShowArrow(arrow, 3);
    }
}
