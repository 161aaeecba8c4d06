#pragma once

#include <QString>

class WABSCollection;
class WColSortIterator;

// What the two finders decide without their windows: Quick Find's steps
// and Find Individual's modes, search box texts and searches.
namespace sx {

// Quick Find's page step: a hundredth of the individuals, at least 1.
qint32 QuickFindPageStep(qint32 individualCount);
// An Up or Page Up (add) or Down or Page Down step from the number box's
// text: the individual to select, or 0 when the step does nothing.
qint32 QuickFindStep(const QString& numberText, qint32 step, qint32 individualCount, bool add);

enum class FindMode { Index = 0, Rin = 1, Custom = 2, Surname = 3, Given = 4 };

// The main window's four sorted iterators, which the finders only sort.
struct FinderIterators {
    WColSortIterator* byId = nullptr; // column 2
    WColSortIterator* bySurname = nullptr; // column 7
    WColSortIterator* byGiven = nullptr; // column 6
    WColSortIterator* byCustom = nullptr; // column 48
};

// Option FindDlg: 1 Index, 2 RIN, 3 Surname, 4 Given, 5 Custom; anything
// else is the surname mode.
FindMode FindModeFromOption(int value);
int OptionFromFindMode(FindMode mode);
// The sorted column a mode needs (0 for the index order): 2 ids, 48 custom
// ids, 7 surname then given names, 6 given names then surname.
int SortColumnOfMode(FindMode mode);

// What the search box shows for the individual of a row.
QString SearchBoxText(WABSCollection* collection, FindMode mode, qint32 row, qint32 individual);
// The row a search text finds in the iterator of the mode: 0 leaves the
// cursor where it is (an empty text, an index that is no number, an
// unknown id, an empty iterator).
qint32 SearchRow(WABSCollection* collection, WColSortIterator* iterator, FindMode mode, const QString& text);

} // namespace sx
