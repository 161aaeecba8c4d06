/*
 * Holds the finders' arithmetic, mode tables and searches as plain functions without state. A
 * stored option becomes a mode, the mode names the column its iterator is sorted by, SearchBoxText
 * writes a row's text and SearchRow turns typed text back into a row. Rows and individuals count
 * from 1, and 0 means that nothing was found or is to be done.
 */
#include "FinderSearch.h"

#include "NameSearch.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WColSortIterator.h"

#include <algorithm>

namespace sx {

qint32 QuickFindPageStep(qint32 individualCount)
{
    return std::max(individualCount / 100, 1);
}

qint32 QuickFindStep(const QString& numberText, qint32 step, qint32 individualCount, bool add)
{
    // With an empty box, a step up selects individual 1, or nothing when there are no individuals.
    if (numberText.isEmpty())
        return add ? std::min<qint32>(1, individualCount) : 0;
    const qint64 value = numberText.toLongLong();
    // Computed in 64 bits, so a large number is clamped and does not wrap. With 100 individuals,
    // 95 + 10 gives 100, while 5 - 10 falls below 1 and gives 0.
    const qint64 next = std::min<qint64>(add ? value + step : value - step, individualCount);
    return next > 0 ? static_cast<qint32>(next) : 0;
}

FindMode FindModeFromOption(int value)
{
    // Option numbers are not the enum's values (Custom is 5 here but 2 in FindMode), so a cast
    // cannot replace this table or its inverse below.
    switch (value) {
    case 1:
        return FindMode::Index;
    case 2:
        return FindMode::Rin;
    case 4:
        return FindMode::Given;
    case 5:
        return FindMode::Custom;
    default:
        return FindMode::Surname;
    }
}

int OptionFromFindMode(FindMode mode)
{
    switch (mode) {
    case FindMode::Index:
        return 1;
    case FindMode::Rin:
        return 2;
    case FindMode::Surname:
        return 3;
    case FindMode::Given:
        return 4;
    case FindMode::Custom:
        return 5;
    }
    return 3;
}

int SortColumnOfMode(FindMode mode)
{
    switch (mode) {
    case FindMode::Rin:
        return 2;
    case FindMode::Custom:
        return 48;
    case FindMode::Surname:
        return 7;
    case FindMode::Given:
        return 6;
    case FindMode::Index:
        break;
    }
    return 0;
}

QString SearchBoxText(WABSCollection* collection, FindMode mode, qint32 row, qint32 individual)
{
    // The index mode needs no record, so it answers even without a collection.
    if (mode == FindMode::Index)
        return QString::number(row);
    std::unique_ptr<WABSIndividual> ind = collection && individual > 0 ? collection->Individual(individual) : nullptr;
    if (!ind)
        return {};
    switch (mode) {
    case FindMode::Rin:
        return ind->IdText();
    case FindMode::Custom:
        return ind->RefText();
    case FindMode::Surname:
        return ind->Surname() + QStringLiteral(", ") + ind->GivenNames();
    case FindMode::Given:
        return ind->GivenNames() + QLatin1Char(' ') + ind->Surname();
    case FindMode::Index:
        break;
    }
    return {};
}

qint32 SearchRow(WABSCollection* collection, WColSortIterator* iterator, FindMode mode, const QString& text)
{
    if (!collection || !iterator || text.isEmpty())
        return 0;
    switch (mode) {
    case FindMode::Index: {
        bool ok = false;
        const qint64 n = text.trimmed().toLongLong(&ok);
        if (!ok || n <= 0)
            return 0;
        // A number past the end goes to the last row: 999 among 500 positions gives 500.
        return static_cast<qint32>(std::min<qint64>(n, collection->PositionCount()));
    }
    case FindMode::Rin: {
        // The user types the id without its "I", so "12" looks up "I12". The individual found is
        // then turned into its row in the iterator.
        const qint32 individual = collection->FindIndividualById(QLatin1Char('I') + text.trimmed());
        return individual > 0 ? PositionOfIndividual(*iterator, individual) : 0;
    }
    case FindMode::Custom:
        return FindByRef(*iterator, text);
    case FindMode::Surname: {
        // Splits the form that SearchBoxText writes: "Hartley, Thomas" gives surname and given
        // names, and text without a comma is all surname.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const QString surname = (comma < 0 ? text : text.left(comma)).trimmed();
        const QString given = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
        return FindBySurnameGiven(*iterator, surname, given);
    }
    case FindMode::Given:
        return FindByName(*iterator, text);
    }
    return 0;
}

} // namespace sx
