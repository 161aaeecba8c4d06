#pragma once

#include "SlideshowPeers.h"

#include <QStringList>

#include <functional>

#include <deque>
#include <functional>

// An organizer for tests: a folder tree and item rows in memory; AddItem
// appends a row with the file's name and keeps a copy of its bytes' source.
class FakeSlideshowOrganizer final : public SlideshowOrganizer {
public:
    std::vector<SlideshowFolderNode> nodes;
    struct Item {
        QString filename, title, description;
    };
    std::vector<Item> items;
    QStringList calls; // "SelectFolder FILES...", "AddItem path", "SaveItems"
    // The name AddItem gives the new item; "" adds nothing.
    QString nextItemName = QStringLiteral("slideshow.cslid");

    std::vector<SlideshowFolderNode> FolderNodes() const override { return nodes; }
    void SelectFolder(const QString& key) override { calls << QStringLiteral("SelectFolder ") + key; }
    void AddItem(const QString& path, const QString& title, const QString& description, bool alreadyThere) override;
    int ItemCount() const override { return int(items.size()); }
    QString ItemCell(int row, const QString& key) const override;
    void SetItemCell(int row, const QString& key, const QString& value) override;
    void SaveItems() override { calls << QStringLiteral("SaveItems"); }
    void SetMenuVisibilities() override { calls << QStringLiteral("SetMenuVisibilities"); }
    // Reads the folder records of the project's "Folders.knvl" into nodes.
    void LoadFolders() override;
    void LoadItems() override { calls << QStringLiteral("LoadItems"); }
    void ShowItemDetails(int row) override;
    void AddSelectedToSlideshow() override { calls << QStringLiteral("AddSelectedToSlideshow"); }
    // What Details does to the item (the picture editor's changes).
    std::function<void(int row)> details;
};

// Dialogs for tests: each answers from its queue (an empty queue cancels)
// and records what it was opened with.
class FakeSlideshowDialogs final : public SlideshowDialogs {
public:
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<SlideshowTransition>> transitionAnswers;
    std::deque<std::optional<QString>> fontAnswers;
    // The seconds dialog's OK: called with the document's seconds.
    std::function<bool()> defaultSeconds;
    QStringList calls;
    std::vector<SlideshowFolderNode> lastNodes;

    std::optional<QString> ChooseFolder(
        const std::vector<SlideshowFolderNode>& nodes, const QString& preselected) override;
    bool ChooseTransition(
        SlideshowTransition& value, const SlideshowTransition& slideshowDefault, bool forSlide) override;
    std::optional<QString> ChooseFont(const QString& current) override;
    bool ChooseDefaultSeconds() override;
};

// An engine for tests that counts what it is told.
class FakeSlideshowEngine final : public SlideshowEngine {
public:
    int loads = 0;
    int binds = 0;
    int resets = 0;
    int releases = 0;
    void ssInitializeSlideshowVars(const SlideshowSource&) override { ++binds; }
    void ssResetDisplay() override { ++resets; }
    void ssLoadSettings() override { ++loads; }
    void ssRelease() override { ++releases; }
    QStringList calls; // "start", "pause", "end"
    void ssStartSlideshow() override { calls << QStringLiteral("start"); }
    void ssTogglePause() override { calls << QStringLiteral("pause"); }
    void ssEndSlideshow() override { calls << QStringLiteral("end"); }
};
