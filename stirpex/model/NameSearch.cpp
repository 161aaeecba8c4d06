/*
 * Finds the 1-based position in a sorted list that fits a typed prefix. The three Find functions
 * fold their text into a SearchKey, and Search hands it to the iterator's FindNearest with
 * CompareRecordWithKey, which loads each probed individual and compares the chosen field. Search
 * then corrects the landing point to the first match or the nearest entry before. The iterator
 * must be sorted by the field that is searched.
 */
#include "NameSearch.h"

#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSName.h"
#include "WColSortIterator.h"

namespace sx {

namespace {

enum class Field { SurnameGiven, Name, Ref };

struct SearchKey {
    // Borrowed from the iterator; Search answers 0 when it is null.
    WABSCollection* collection;
    Field field;
    QString first; // upper-cased
    QString second; // upper-cased given names, for SurnameGiven
};

// Keys and entries are folded the way the sorted column was, so the search
// agrees with the order it searches.
QString SearchForm(const QString& text)
{
    return UpperCaseText(FoldAccents(text));
}

// The entry is cut to the key's length, so SMITHSON ties with the key SMITH, while SMI comes
// before it. Folding changes no lengths, which keeps the cut right.
int ComparePrefix(const QString& entry, const QString& key)
{
    return CompareBytes(QStringView(SearchForm(entry)).left(key.size()), QStringView(key));
}

int CompareEntry(qint32 individual, const SearchKey& key)
{
    std::unique_ptr<WABSIndividual> ind = key.collection->Individual(individual);
    // A record without an individual counts as empty text, so it comes before every key that is
    // not empty.
    if (!ind)
        return CompareBytes(QStringView(), QStringView(key.first));
    switch (key.field) {
    case Field::SurnameGiven: {
        std::unique_ptr<WABSName> name = ind->PrimaryName();
        const QString surname = name ? name->DisplaySurname() : QString();
        const int c = ComparePrefix(surname, key.first);
        // Given names decide only when the surname prefix ties.
        if (c != 0)
            return c;
        return ComparePrefix(name ? name->GivenNames() : QString(), key.second);
    }
    case Field::Name:
        return ComparePrefix(ind->NameText(false), key.first);
    case Field::Ref:
        return ComparePrefix(ind->RefText(), key.first);
    }
    return 0;
}

// The record begins with the individual's number, which GetI32 reads at any alignment.
int CompareRecordWithKey(const void* record, const void* key, void*)
{
    return CompareEntry(GetI32(record), *static_cast<const SearchKey*>(key));
}

qint32 Search(WColSortIterator& iterator, const SearchKey& key)
{
    if (!key.collection)
        return 0;
    iterator.EnsureFilled();
    bool found = false;
    const qint32 r = iterator.FindNearest(CompareRecordWithKey, &key, found);
    const qint32 count = iterator.Count();
    if (r > 0 && CompareEntry(iterator.RecordAt(r), key) != 0) {
        // A key after every entry belongs after the last one, so the last
        // entry is the nearest before it.
        if (r == count && CompareEntry(iterator.RecordAt(r), key) < 0)
            return count;
        // No match: the landing point is taken as the first entry after the key, so 3 answers 2,
        // and 1 stays 1 because nothing comes before it.
        return r == 1 ? 1 : r - 1;
    }
    if (!found || r == 0)
        return r;
    // The search may land anywhere in a run of matches. If 5 to 7 all match and it landed on 7,
    // this walks back to 5.
    qint32 p = r;
    while (p > 1 && CompareEntry(iterator.RecordAt(p - 1), key) == 0)
        --p;
    return p;
}

} // namespace

qint32 FindBySurnameGiven(WColSortIterator& iterator, const QString& surname, const QString& given)
{
    return Search(iterator, {iterator.Collection(), Field::SurnameGiven, SearchForm(surname), SearchForm(given)});
}

qint32 FindByName(WColSortIterator& iterator, const QString& text)
{
    return Search(iterator, {iterator.Collection(), Field::Name, SearchForm(text), QString()});
}

qint32 FindByRef(WColSortIterator& iterator, const QString& text)
{
    return Search(iterator, {iterator.Collection(), Field::Ref, SearchForm(text), QString()});
}

// Compares numbers and not texts, so it works in any sort order; 0 means not in the list.
qint32 PositionOfIndividual(WColSortIterator& iterator, qint32 individual)
{
    const qint32 count = iterator.Count();
    for (qint32 i = 1; i <= count; ++i) {
        if (iterator.RecordAt(i) == individual)
            return i;
    }
    return 0;
}

} // namespace sx
