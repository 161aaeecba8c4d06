/*
 * Builds the name columns from an individual's primary name, choosing the form by attribute id. A
 * missing collection, individual or name gives an empty text.
 */
#include "WAttribName.h"

#include "TextHelpers.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSName.h"

WAttribName::WAttribName(WABSCollection* collection, int attributeId) : WAttrib(collection, attributeId, TextSort, 64)
{
}

QString WAttribName::ValueText(qint32 individual)
{
    std::unique_ptr<WABSIndividual> ind = m_collection ? m_collection->Individual(individual) : nullptr;
    std::unique_ptr<WABSName> name = ind ? ind->PrimaryName() : nullptr;
    if (!name)
        return {};
    switch (m_attributeId) {
    case 4:
        return name->DisplaySurname();
    case 5:
        return name->GivenNames();
    case 6:
        return name->FormattedName(true);
    case 7:
        return name->DisplaySurname() + QStringLiteral(", ") + name->GivenNames();
    case 46:
        return sx::SoundexCode(name->DisplaySurname());
    case 47:
        // Skipping empty sections matters with a leading space: " Mary Ann" still yields "Mary",
        // where a plain split would yield an empty text.
        return sx::SoundexCode(name->GivenNames().section(u' ', 0, 0, QString::SectionSkipEmpty));
    default:
        return {};
    }
}
