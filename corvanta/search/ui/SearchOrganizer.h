#pragma once

#include "ProjectSearch.h"

#include <QPixmap>

// What the search window reads of the organizer and does to it.
class SearchOrganizer {
public:
    virtual ~SearchOrganizer() = default;
    // The folder tree's nodes in the order they were added.
    virtual QList<ProjectSearch::Folder> Folders() const = 0;
    // The folder that holds the project's folders, ending with "/".
    virtual QString FolderPath() const = 0;
    // Selects the folder's node (unless it is), shows it and loads its items;
    // False when the tree has no such node.
    virtual bool BringUpFolder(const QString& key) = 0;
    virtual int ItemRowCount() const = 0;
    virtual QString ItemFileName(int row) const = 0;
    // Makes the row current, keeping the current column, and shows it.
    virtual void SetCurrentItemRow(int row) = 0;
    // Gives the focus to the organizer and its item grid.
    virtual void FocusItemGrid() = 0;
    // The icon by its key ("Folder", "Picture", "HiPicture", ...); none when
    // the organizer has no such picture.
    virtual QPixmap Icon(const QString& key) const = 0;
    virtual int IconWidth() const = 0;
};
