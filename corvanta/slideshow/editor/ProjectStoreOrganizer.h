#pragma once

#include "SlideshowPeers.h"

#include <functional>

class ProjectStore;

// The organizer's folder tree and item grid as the project store holds
// them, for the editor's save; the store's host (the organizer window)
// refreshes its commands.
class ProjectStoreOrganizer final : public SlideshowOrganizer {
public:
    explicit ProjectStoreOrganizer(ProjectStore& store) : m_store(store) { }

    std::vector<SlideshowFolderNode> FolderNodes() const override;
    void SelectFolder(const QString& key) override;
    void AddItem(const QString& path, const QString& title, const QString& description, bool alreadyThere) override;
    int ItemCount() const override;
    QString ItemCell(int row, const QString& key) const override;
    void SetItemCell(int row, const QString& key, const QString& value) override;
    void SaveItems() override;
    void SetMenuVisibilities() override;
    void AddEverythingToSlideshow(bool onlyIfDoesntExist) override;
    void BringToFront() override;
    void ShowItemDetails(int row) override;
    void AddSelectedToSlideshow() override;
    QString FindFolderByTitle(const QString& title) const override;
    void LoadFolders() override;
    void LoadItems() override;

    // What the organizer window itself does (the store has no window).
    std::function<void(bool onlyIfDoesntExist)> addEverything;
    std::function<void()> bringToFront;
    std::function<void()> addSelected;

private:
    ProjectStore& m_store;
};
