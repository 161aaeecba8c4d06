#include "SearchWindow.h"

#include "FolderPictures.h"
#include "ItemGridView.h"
#include "ProjectStore.h"
#include "SearchOrganizer.h"
#include "frmOrganizer.h"
#include "frmSearch.h"

#include <memory>

// The organizer as the search window reads it: its store's tree and list,
// its kind pictures and its views.
class OrganizerSearchTarget final : public SearchOrganizer {
public:
    explicit OrganizerSearchTarget(frmOrganizer& organizer) : m_organizer(organizer) { }

    QList<ProjectSearch::Folder> Folders() const override
    {
        QList<ProjectSearch::Folder> folders;
        const FolderTree& tree = m_organizer.Store().tvFolders;
        for (int i = 1; i <= tree.Count(); ++i)
            if (const FolderNode* node = tree.Node(i))
                folders.append({node->Key, node->Text});
        return folders;
    }
    QString FolderPath() const override { return m_organizer.Store().FolderPath; }
    bool BringUpFolder(const QString& key) override
    {
        ProjectStore& store = m_organizer.Store();
        FolderNode* node = store.tvFolders.Find(key);
        if (!node)
            return false;
        if (store.tvFolders.Selected() != node)
            store.tvFolders.Select(node);
        store.tvFolders_NodeClick(node);
        return true;
    }
    int ItemRowCount() const override { return m_organizer.Store().lstFiles.RowCount(); }
    QString ItemFileName(int row) const override { return m_organizer.Store().lstFiles.Cell(row, ItemList::colFilename); }
    void SetCurrentItemRow(int row) override { m_organizer.Store().lstFiles.SetCurrentCell(row, -1); }
    void FocusItemGrid() override
    {
        m_organizer.activateWindow();
        m_organizer.raise();
        m_organizer.lstFiles->setFocus();
    }
    QPixmap Icon(const QString& key) const override
    {
        if (key == QLatin1String("Folder"))
            return FolderPictures().value(0);
        if (key == QLatin1String("HiFolder"))
            return FolderPictures().value(1);
        // The grid keeps the highlighted picture under the name + "Hi".
        if (key.startsWith(QLatin1String("Hi")))
            return m_images.kinds.value(key.mid(2) + QStringLiteral("Hi"));
        return m_images.kinds.value(key);
    }
    int IconWidth() const override { return m_images.kindSize; }

private:
    frmOrganizer& m_organizer;
    ImageLists m_images;
};

SearchWindow::SearchWindow() = default;

SearchWindow::~SearchWindow() { Unload(); }

void SearchWindow::Show()
{
    frmOrganizer* organizer = frmOrganizer::Instance();
    if (!organizer)
        return;
    if (!m_window) {
        // The window reads the organizer through the target as long as it
        // lives, its last events after Unload included: the target goes
        // with the window.
        auto target = std::make_shared<OrganizerSearchTarget>(*organizer);
        m_window = new frmSearch(*target, organizer);
        m_window->setAttribute(Qt::WA_DeleteOnClose, true);
        QObject::connect(m_window, &QObject::destroyed, [target] { });
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SearchWindow::Unload()
{
    // A search in progress is inside the window's own event handling: it is
    // stopped and the window goes when that handling has returned.
    if (m_window) {
        m_window->StopSearching();
        m_window->hide();
        m_window->deleteLater();
    }
    m_window = nullptr;
}

frmSearch* SearchWindow::Window() const { return m_window.data(); }
