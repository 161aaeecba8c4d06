/*
 * Fills the data for a person box from the collection, for the Family view and for the finders.
 * Both functions start from an empty box and return it unchanged when there is no collection, the
 * number is not positive or the person cannot be loaded, so individual stays 0 and marks the box
 * as empty.
 */
#include "PersonBoxContent.h"

#include "ModelTypes.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"

namespace sx {

namespace {
QString EventLine(WABSIndividual& ind, int kind)
{
    return DatePlaceText(ind.EventDateText(kind), ind.EventPlaceText(kind));
}
} // namespace

QString DatePlaceText(const QString& date, const QString& place)
{
    if (date.isEmpty())
        return place;
    if (place.isEmpty())
        return date;
    return date + QStringLiteral(", ") + place;
}

PersonBoxContent FamilyBoxContent(
    WABSCollection* collection, qint32 individual, bool useLDS, bool chrBurial, bool popUps)
{
    PersonBoxContent box;
    std::unique_ptr<WABSIndividual> ind = collection && individual > 0 ? collection->Individual(individual) : nullptr;
    if (!ind)
        return box;
    box.individual = individual;
    if (useLDS) {
        box.ldsBaptism = ind->HasLDSEvent(LdsBaptismEvent);
        box.ldsEndowment = ind->HasLDSEvent(LdsEndowmentEvent);
        box.ldsSealedToParents = ind->HasLDSEvent(LdsSealedToParentsEvent);
        box.ldsSealedToSpouse = collection->HasSealingToSpouse(individual, 0);
    }
    box.name = ind->DisplayName();
    // The fallback is used only when the event has neither date nor place. A christening in "1820"
    // at "York" then shows as "[1820, York]"; a birth with just a place keeps its own line.
    auto line = [&](int kind, int fallback) {
        QString text = EventLine(*ind, kind);
        if (text.isEmpty() && chrBurial) {
            const QString other = EventLine(*ind, fallback);
            // Without this test a person lacking both events would show "[]".
            if (!other.isEmpty())
                text = QLatin1Char('[') + other + QLatin1Char(']');
        }
        return text;
    };
    box.birthLine = line(BirthEvent, ChristeningEvent);
    box.deathLine = line(DeathEvent, BurialEvent);
    if (popUps)
        box.hint = collection->PersonSummary(individual);
    return box;
}

PersonBoxContent FinderBoxContent(WABSCollection* collection, qint32 individual)
{
    PersonBoxContent box;
    std::unique_ptr<WABSIndividual> ind = collection && individual > 0 ? collection->Individual(individual) : nullptr;
    if (!ind)
        return box;
    box.individual = individual;
    box.name = ind->DisplayName();
    // No christening or burial stands in here, so a missing event leaves its line empty.
    box.birthLine = EventLine(*ind, BirthEvent);
    box.deathLine = EventLine(*ind, DeathEvent);
    box.hint = collection->PersonSummary(individual);
    return box;
}

} // namespace sx
