/*
 * Lets the slideshow editor work on the project store's folder tree and item list through the
 * organizer interface. Most calls go straight to the store, with row and column checks added where
 * cells are touched. Actions that belong to the organizer window run through callbacks, and one
 * that has not been set does nothing. Selecting or reloading folders also runs the store's click
 * handling, so that the items follow the folder.
 */
#include "ProjectStoreOrganizer.h"

#include "ProjectStore.h"

std::vector<SlideshowFolderNode> ProjectStoreOrganizer::FolderNodes() const
{
    std::vector<SlideshowFolderNode> nodes;
    // Pre-order puts a parent ahead of its children, so a reader can attach each node as it comes.
    // A top-level node has an empty parent key.
    for (const FolderNode* n : m_store.tvFolders.PreOrder()) {
        nodes.push_back(SlideshowFolderNode {
            n->Key, n->Text, n->Image, n->SelectedImage, n->Expanded, n->Parent ? n->Parent->Key : QString()});
    }
    return nodes;
}

void ProjectStoreOrganizer::SelectFolder(const QString& key)
{
    FolderNode* node = m_store.tvFolders.Find(key);
    // An unknown key leaves the present selection and its items as they are.
    if (!node)
        return;
    m_store.tvFolders.Select(node);
    m_store.tvFolders_NodeClick(node);
    m_store.Host().CheckFolderEnables();
}

void ProjectStoreOrganizer::AddItem(
    const QString& path, const QString& title, const QString& description, bool alreadyThere)
{
    m_store.AddItem(path, title, description, alreadyThere);
}

int ProjectStoreOrganizer::ItemCount() const
{
    return m_store.lstFiles.RowCount();
}

QString ProjectStoreOrganizer::ItemCell(int row, const QString& key) const
{
    const int col = ItemList::ColumnIndex(key);
    // Column 0 means the key names no column. Valid rows run from 1 to ItemCount(), and anything
    // else reads as empty.
    if (row < 1 || row > ItemCount() || col == 0)
        return QString();
    return m_store.lstFiles.Cell(row, col);
}

void ProjectStoreOrganizer::SetItemCell(int row, const QString& key, const QString& value)
{
    const int col = ItemList::ColumnIndex(key);
    if (row >= 1 && row <= ItemCount() && col != 0)
        m_store.lstFiles.SetCell(row, col, value);
}

void ProjectStoreOrganizer::SaveItems()
{
    m_store.SaveItems();
}

void ProjectStoreOrganizer::SetMenuVisibilities()
{
    m_store.Host().SetMenuVisibilities();
}

void ProjectStoreOrganizer::AddEverythingToSlideshow(bool onlyIfDoesntExist)
{
    if (addEverything)
        addEverything(onlyIfDoesntExist);
}

void ProjectStoreOrganizer::BringToFront()
{
    if (bringToFront)
        bringToFront();
}

void ProjectStoreOrganizer::ShowItemDetails(int row)
{
    if (row < 1 || row > m_store.lstFiles.RowCount())
        return;
    // The row is made current first because neither details call below takes a row. The store's
    // own details are used only when no click handler is set.
    m_store.lstFiles.SetCurrentCell(row, -1);
    if (m_store.cmdDetails_Click)
        m_store.cmdDetails_Click();
    else
        m_store.ShowItemDetails();
}

void ProjectStoreOrganizer::AddSelectedToSlideshow()
{
    if (addSelected)
        addSelected();
}

void ProjectStoreOrganizer::LoadFolders()
{
    // The tree is made anew (it lets go of its selection first); the user's
    // folder is found again by its key.
    const FolderNode* shown = m_store.tvFolders.Selected();
    // The key is copied, since the node it comes from does not survive the reload. With nothing
    // selected it stays empty and the search below is skipped.
    const QString key = shown ? shown->Key : QString();
    m_store.LoadFolders();
    // The user's folder stays the shown one.
    if (FolderNode* again = key.isEmpty() ? nullptr : m_store.tvFolders.Find(key);
        again && again != m_store.tvFolders.Selected()) {
        // Reached only if the reload left another folder selected. If the user's folder is gone,
        // whatever the store selected stays.
        m_store.tvFolders.Select(again);
        m_store.tvFolders_NodeClick(again);
    }
}

void ProjectStoreOrganizer::LoadItems()
{
    m_store.LoadItems();
}

QString ProjectStoreOrganizer::FindFolderByTitle(const QString& title) const
{
    for (const FolderNode* n : m_store.tvFolders.PreOrder()) {
        // Case is ignored, and among folders with the same title the first in tree order wins.
        if (n->StoredTitle().compare(title, Qt::CaseInsensitive) == 0)
            return n->Key;
    }
    return QString();
}
