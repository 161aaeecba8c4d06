/*
 * Turns raw GEDCOM tags into the model's event numbers, with one lookup for events and another for
 * LDS ordinances. The event lookup also gives a display name, the ordinance lookup a number alone.
 * Both compare the tag bytes exactly, so a tag in lower case matches nothing.
 */
#include "GedEventTags.h"

#include "ModelTypes.h"

namespace sx {

int GedEventType(QByteArrayView tag, QString& typeName)
{
    // Cleared first because the vital tags return without touching it; a caller that reuses one
    // string would otherwise keep the name of the tag before.
    typeName.clear();
    if (tag == "BIRT")
        return BirthEvent;
    if (tag == "DEAT")
        return DeathEvent;
    if (tag == "CHR")
        return ChristeningEvent;
    if (tag == "BURI")
        return BurialEvent;
    if (tag == "BAPM") {
        typeName = QStringLiteral("Baptism");
        return BaptismEvent;
    }
    static const struct {
        const char* tag;
        const char* name;
    } kOthers[] = {
        {"EVEN", "Event"},
        {"SSN", "SSN"},
        {"DIV", "Divorce"},
        {"ENGA", "Engagement"},
        {"CHRA", "Adult Christening"},
        {"PROB", "Probate"},
        {"MARB", "Marriage Banns"},
        {"MARC", "Marriage Contract"},
        {"EDUC", "Education"},
        {"GRAD", "Graduation"},
        {"CONF", "Confirmation"},
        {"EMIG", "Emigration"},
        {"NCHI", "Children Count"},
        {"RELI", "Religion"},
        {"IMMI", "Immigration"},
        {"NATI", "Nationality"},
        {"RETI", "Retirement"},
        {"WILL", "Will"},
        {"CONL", "Confirmation LDS"},
        {"TITL", "Nobility Title"},
        {"ANUL", "Annulment"},
        {"CREM", "Cremation"},
        {"FCOM", "First Communion"},
        {"ORDN", "Ordinance"},
        {"ASSO", "Associates"},
        {"ADOP", "Adoption"},
        {"PROP", "Property"},
        {"DSCR", "Phyical Description"},
        {"BLES", "Blessing"},
        {"CENS", "Census"},
        {"MARS", "Marriage Settlement"},
        {"CAST", "Caste"},
        {"OCCU", "Occupation"},
        {"NATU", "Naturalization"},
        {"RESI", "Residence"},
    };
    // A tag missing from the table still returns OtherEvent, so only the empty name tells it from
    // a known one: OCCU gives "Occupation", an unlisted tag gives nothing.
    for (const auto& e : kOthers) {
        if (tag == QByteArrayView(e.tag)) {
            typeName = QLatin1String(e.name);
            break;
        }
    }
    return OtherEvent;
}

int GedLdsType(QByteArrayView tag)
{
    // Both tags share one number, so the result does not tell which of them was read.
    if (tag == "BAPL" || tag == "CONS")
        return LdsBaptismEvent;
    if (tag == "ENDL")
        return LdsEndowmentEvent;
    if (tag == "SLGC")
        return LdsSealedToParentsEvent;
    return 0;
}

} // namespace sx
