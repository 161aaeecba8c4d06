/*
 * Turns one person's spouse families into two parallel lists, display lines and the individual
 * numbers behind them. BuildRelativesList walks the families in stored order and adds the spouse
 * first, then the children, whose lines come from ChildRelativeLine.
 */
#include "RelativesList.h"

#include "ModelTypes.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSMarriage.h"

namespace sx {

namespace {
const QString kNoName = QStringLiteral("<No Given Name>");

QString SpouseLine(WABSCollection* collection, qint32 spouse)
{
    return spouse == 0 ? kNoName : collection->DisplayNameOf(spouse);
}
} // namespace

QString ChildRelativeLine(WABSCollection* collection, qint32 child)
{
    // Number 0 is never looked up; it gets the same placeholder as a child the collection doesn't
    // find.
    std::unique_ptr<WABSIndividual> ind = child != 0 ? collection->Individual(child) : nullptr;
    if (!ind)
        return kNoName;
    QString line = collection->HasChildren(child) ? QStringLiteral("< ") : QStringLiteral("   ");
    const int year = ind->EventYear(BirthEvent);
    // Year 0 means no known birth year, so blanks take its place.
    line += year != 0 ? QString::number(year) + QLatin1Char(' ') : QString(8, u' ');
    return line + ind->DisplayName();
}

RelativesList BuildRelativesList(WABSCollection* collection, qint32 individual, bool sortChildren)
{
    RelativesList list;
    std::unique_ptr<WABSIndividual> ind = collection && individual != 0 ? collection->Individual(individual) : nullptr;
    if (!ind)
        return list;
    for (qint32 i = 1; i <= ind->SpouseRaredoCount(); ++i) {
        std::unique_ptr<WABSMarriage> fam = collection->Raredo(ind->SpouseRaredo(i));
        // A family that can't be loaded adds no line at all, not even one for the spouse.
        if (!fam)
            continue;
        const qint32 spouse = fam->OtherSpouse(individual);
        list.numbers << spouse;
        list.lines << QStringLiteral("Spouse: ") + SpouseLine(collection, spouse);
        if (sortChildren)
            fam->SortChildren();
        for (qint32 c = 1; c <= fam->ChildCount(); ++c) {
            const qint32 child = fam->Child(c);
            // Skipped before either list grows, so that numbers and lines keep the same length and
            // index.
            if (child <= 0)
                continue;
            list.numbers << child;
            list.lines << QStringLiteral("   ") + ChildRelativeLine(collection, child);
        }
    }
    return list;
}

} // namespace sx
