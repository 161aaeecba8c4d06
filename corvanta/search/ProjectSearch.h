#pragma once

#include "mdlKNVL.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Finding the folders and items of a project whose texts hold every word and
// phrase typed, optionally items of one kind only. It reads each folder's
// item list once per search and never changes the project.
namespace ProjectSearch {

// The kinds in the order the window lists them.
enum class ItemType { Any = 0, Pictures, Documents, Sounds, Videos, Slideshows, Folders, Other };
const QStringList& TypeNames();

// The terms of a criteria text, upper case: words outside double quotes
// (split at blanks only), phrases between them as typed; a quote without a
// partner makes the rest one phrase.
QStringList SetCriteria(const QString& criteria);
// Every term is found in the upper-cased text (an empty list matches all).
bool MatchesCriteria(const QString& text, const QStringList& terms);
// Whether Search may start: a kind other than Any, or something besides
// quotes and blanks typed.
bool SearchEnabled(const QString& criteria, ItemType type);
bool PassesType(ItemType type, mdlKNVL::FileClass fileClass);
// The closing message for a number of matches.
QString ResultMessage(qint32 count);

struct Folder {
    QString key;   // "FILES" and eight digits
    QString title;
};

struct Row {
    QString folder;      // the folder's key
    QString filename;    // empty for a folder row
    QString icon;        // "Folder", or the item's type word
    QString title;
    QString description; // plain text on one line
};

struct Callbacks {
    // Called before each folder; False ends the search there. The window
    // shows the folder's name and handles its pending events in it.
    std::function<bool(const Folder& folder)> beforeFolder;
    // The kind chosen now (read anew for every folder and item).
    std::function<ItemType()> type;
    std::function<void(const Row& row)> add;
};

// The matching items of one folder, in the order of its item list; a folder
// without a list gives nothing. filesFolder holds the project's folders.
// Returns the number of rows added.
qint32 SearchItems(const QString& filesFolder, const QString& key, const QStringList& terms, const Callbacks& c);

// Every folder in the given (tree) order: its row when its title matches
// (kinds Any and Folders), then its items (unless Folders). Returns the
// number of rows added.
qint32 Run(const QString& filesFolder, const QList<Folder>& folders, const QStringList& terms, const Callbacks& c);

} // namespace ProjectSearch
