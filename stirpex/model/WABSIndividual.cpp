/*
 * Derives names, event texts, age and living status from the name and event objects a concrete
 * person supplies. The short getters fetch one object, copy a text or number out of it and free
 * it, and an absent object gives an empty text, 0 or false. The age runs through two steps:
 * AgeDifference picks the start and end dates, and AgeText formats the result. Program options
 * affect the display name and which dates may stand in for birth and death.
 */
#include "WABSIndividual.h"

#include "ModelTypes.h"
#include "WABSCitation.h"
#include "WABSLDSEvent.h"
#include "WABSName.h"
#include "WABSNote.h"
#include "WABSVitEvent.h"
#include "WABSWitness.h"
#include "WDate.h"
#include "WDateDiff.h"
#include "WOptions.h"

#include <QDate>

using namespace sx;

void WABSIndividual::ResetSummary() { }
void WABSIndividual::FreeExtras() { }
qint32 WABSIndividual::WitnessCount()
{
    return m_witnessCount;
}
std::unique_ptr<WABSWitness> WABSIndividual::Witness(qint32)
{
    return nullptr;
}

// A valid death or burial date settles the question. Otherwise the birth year, or failing that the
// christening year, must lie less than the given number of years back: with a limit of 110, a
// difference of 109 is living and 110 is not.
bool WABSIndividual::IsLiving(int years)
{
    if (EventHasDate(DeathEvent) || EventHasDate(BurialEvent))
        return false;
    int year = EventYear(BirthEvent);
    if (year == 0)
        year = EventYear(ChristeningEvent);
    // Without a usable year the person is not reported as living.
    if (year <= 0)
        return false;
    return QDate::currentDate().year() - year < years;
}

QString WABSIndividual::NameText(bool withPrefixSuffix)
{
    std::unique_ptr<WABSName> name = PrimaryName();
    return name ? name->FormattedName(withPrefixSuffix) : QString();
}

QString WABSIndividual::DisplayName()
{
    QString s = NameText(true);
    // The option adds a distinguishing mark after the name: 2 the record number, 3 the reference
    // text, other values the id. Record 12 under setting 2 ends in " (12)".
    if (WOptions::GetBool(WOpt::FNValueFlag)) {
        switch (WOptions::GetInt(WOpt::FNValue)) {
        case 2:
            s += QStringLiteral(" (") + QString::number(m_number) + QLatin1Char(')');
            break;
        case 3:
            s += QStringLiteral(" {") + RefText() + QLatin1Char('}');
            break;
        default:
            s += QStringLiteral(" [") + IdText() + QLatin1Char(']');
            break;
        }
    }
    return s;
}

QString WABSIndividual::Surname()
{
    std::unique_ptr<WABSName> name = PrimaryName();
    return name ? name->DisplaySurname() : QString();
}

QString WABSIndividual::GivenNames()
{
    std::unique_ptr<WABSName> name = PrimaryName();
    return name ? name->GivenNames() : QString();
}

QString WABSIndividual::EventDateText(int eventType, qint32 index)
{
    std::unique_ptr<WABSVitEvent> e = Event(eventType, index);
    return e ? e->DateText() : QString();
}

QString WABSIndividual::EventPlaceText(int eventType, qint32 index)
{
    std::unique_ptr<WABSVitEvent> e = Event(eventType, index);
    return e ? e->PlaceText() : QString();
}

QString WABSIndividual::EventText(int eventType, qint32 index)
{
    std::unique_ptr<WABSVitEvent> e = Event(eventType, index);
    // The comma appears whenever the event exists, even if its date or place is empty.
    return e ? e->DateText() + QStringLiteral(", ") + e->PlaceText() : QString();
}

bool WABSIndividual::EventHasDate(int eventType, qint32 index)
{
    std::unique_ptr<WABSVitEvent> e = Event(eventType, index);
    return e && e->HasValidDate();
}

// A result of 0 stands for no event or no date; IsLiving and the person summary rely on it.
int WABSIndividual::EventYear(int eventType, qint32 index)
{
    std::unique_ptr<WABSVitEvent> e = Event(eventType, index);
    const WDate* d = e ? e->Date() : nullptr;
    return d ? d->Year() : 0;
}

bool WABSIndividual::HasLDSEvent(int eventType)
{
    return LDSEvent(eventType) != nullptr;
}

QString WABSIndividual::LifeSpanText(bool useDisplayName)
{
    return (useDisplayName ? DisplayName() : NameText(false)) + QStringLiteral(", (b. ") + EventDateText(BirthEvent)
        + QStringLiteral(", ") + EventPlaceText(BirthEvent) + QStringLiteral("), (d. ") + EventDateText(DeathEvent)
        + QStringLiteral(", ") + EventPlaceText(DeathEvent) + QLatin1Char(')');
}

// Returns null when no age can be worked out. The two output values are meant to be read only with
// a result: estimated says that a christening or burial date stood in, suffix that the age runs up
// to today.
std::unique_ptr<WDateDiff> WABSIndividual::AgeDifference(bool& estimated, QString& suffix)
{
    estimated = false;
    suffix.clear();
    const bool useChristening = WOptions::GetBool(WOpt::AgeCalcCB);
    // The pointer returned belongs to the event. That is why the events are kept in locals of the
    // whole method, to outlive the Compute call.
    auto dateOf = [](const std::unique_ptr<WABSVitEvent>& e) -> const WDate* {
        const WDate* d = e ? e->Date() : nullptr;
        return d && d->IsValid() ? d : nullptr;
    };
    std::unique_ptr<WABSVitEvent> birth = Event(BirthEvent, 1);
    std::unique_ptr<WABSVitEvent> christening;
    const WDate* start = dateOf(birth);
    // Christening replaces only a missing or invalid birth date, and only when the option allows
    // it. The same option governs burial in place of death.
    if (!start && useChristening) {
        christening = Event(ChristeningEvent, 1);
        start = dateOf(christening);
        estimated = start != nullptr;
    }
    if (!start)
        return nullptr;
    std::unique_ptr<WABSVitEvent> death = Event(DeathEvent, 1);
    std::unique_ptr<WABSVitEvent> burial;
    std::unique_ptr<WDate> today;
    const WDate* end = dateOf(death);
    if (!end && useChristening) {
        burial = Event(BurialEvent, 1);
        end = dateOf(burial);
        if (end)
            estimated = true;
    }
    // With no usable end date the age is counted to the current day, and the "?" shows that the
    // end is open.
    if (!end) {
        today = std::make_unique<WDate>(QStringLiteral("TODAY"));
        end = today.get();
        suffix = QStringLiteral("?");
    }
    auto diff = std::make_unique<WDateDiff>();
    // A date that could not be read gives no age rather than an age of 0.
    if (!diff->Compute(start, end))
        return nullptr;
    return diff;
}

QString WABSIndividual::AgeText()
{
    bool estimated = false;
    QString suffix;
    std::unique_ptr<WDateDiff> diff = AgeDifference(estimated, suffix);
    // An age above 110 is left blank, 110 itself is shown. This hides the age of someone born in
    // 1850 with no end date, who would otherwise be counted up to today.
    if (!diff || diff->Years() > 110)
        return {};
    QString s = diff->Text() + suffix;
    // Brackets enclose the suffix too, so an estimated age that is still open reads "[...?]".
    if (estimated)
        s = QLatin1Char('[') + s + QLatin1Char(']');
    return s;
}

QString WABSIndividual::CitationsText()
{
    return sx::NumberedCitations(CitationCount(), [this](qint32 i) { return Citation(i); });
}

QString WABSIndividual::NotesText()
{
    std::unique_ptr<WABSNote> note = Notes();
    return note ? note->JoinedText(QStringLiteral("\r\n")) : QString();
}

QString WABSIndividual::ChangedDateText()
{
    const WDate* d = ChangedDate();
    return d ? d->DisplayText() : QString();
}
