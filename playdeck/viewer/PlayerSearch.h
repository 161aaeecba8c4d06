#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class FolderGrid;

// The player's search over the rows the viewer has loaded: criteria, the
// type filter, matching and the walk; no project file is read.
namespace PlayerSearch {

// Words and quoted phrases, upper-cased. A phrase keeps its blanks; an
// unbalanced quote makes the rest of the text one phrase.
QStringList SetCriteria(const QString& text);

// Search is offered with a criterion (quotes and blanks alone are none) or
// with a type other than the first, "Any Type".
bool CheckEnables(const QString& criteriaText, int typeIndex);

// The searchable text of an item's record: every field's value except
// names, colours, fonts and places; the text itself when it does not parse.
QString TryToGetObjectData(const QString& text);

// Every criterion occurs in the text, case ignored; record text is first
// reduced to its searchable values. No criteria match everything.
bool MatchesCriteria(const QString& text, const QStringList& criteria);

// The type list for the classes present (indexed by file class).
QStringList TypeList(const std::array<bool, 21>& classesPresent);

// Whether a row of this file name ("FOLDER" for a folder) is kept by the type.
bool TypeKeeps(const QString& type, const QString& fileName);

struct Match {
    QString icon; // a key of the folder icon list
    QString title;
    qint32 row = 0; // the viewer's row
    bool operator==(const Match&) const = default;
};

// Walks every row in order. atFolder runs at each folder row with its title
// (the window lets its events run there) and answers false to stop; onMatch
// gets each match as it is found. Answers the matches found.
QList<Match> DoSearch(const FolderGrid& grid, const QStringList& criteria, const QString& type,
    const std::function<bool(const QString&)>& atFolder = {}, const std::function<void(const Match&)>& onMatch = {});

// The text under the search field after a search with this many matches.
QString ResultText(qint32 count);

// Opens every folder above the row, so that it is shown.
void MakeItemVisible(FolderGrid& grid, qint32 row);

} // namespace PlayerSearch
