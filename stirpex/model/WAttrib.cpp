/*
 * Holds what the columns of a list share: collection, attribute id, sort kind and width, besides a
 * fixed table of titles. A subclass must supply ValueText() and can override the integer, real and
 * date getters, which otherwise answer 0 or an empty text. The title lookups are static and need
 * no column object.
 */
#include "WAttrib.h"

namespace {
struct Titles {
    const char* shortTitle;
    const char* longTitle;
};
// The position decides the id: the titles of id n stand at n - 1, so id 12 finds "Chr Date" and
// "Christening Date" at index 11. An entry put in the middle would shift the titles of all later
// ids. A new one belongs at the end, together with a higher LastAttributeId; raising that constant
// alone still compiles but leaves null titles.
constexpr Titles kTitles[WAttrib::LastAttributeId] = {
    {"Index", "Index"},
    {"RIN", "RIN"},
    {"AFN", "AFN"},
    {"Surname", "Surname"},
    {"Given", "Given"},
    {"Full Name", "Full Name"},
    {"Surname, Given", "Surname, Given"},
    {"Note", "Note"},
    {"Sex", "Sex"},
    {"Birth Date", "Birth Date"},
    {"Birth Place", "Birth Place"},
    {"Chr Date", "Christening Date"},
    {"Chr Place", "Christening Place"},
    {"Death Date", "Death Date"},
    {"Death Place", "Death Place"},
    {"Burial Date", "Burial Date"},
    {"Burial Place", "Burial Place"},
    {"Father/Mother(M)/Spouse(S)", "Father/Mother(M)/Spouse(S)"},
    {"Age", "Age"},
    {"Mar. Age", "Married Age"},
    {"Has Note", "Has a Note"},
    {"Has Source", "Has a Source"},
    {"Has Events", "Has Events"},
    {"#Mars", "Number of Marriages"},
    {"#Pars", "Number of Parents"},
    {"#Chds", "Number of Children"},
    {"#Anc", "Number of Ancestors"},
    {"#Des", "Number of Descendants"},
    {"LDS", "LDS Information"},
    {"LDS B", "LDS Baptism"},
    {"LDS B Temple", "LDS Baptism Temple"},
    {"LDS E", "LDS Endowment"},
    {"LDS E Temple", "LDS Endowment Temple"},
    {"LDS SP", "LDS Sealed to Parents"},
    {"LDS SP Temple", "LDS Sealed to Parents Temple"},
    {"LDS SS", "LDS Sealed to Spouse"},
    {"LDS SS Temple", "LDS Sealed to Spouse Temple"},
    {"Relationship", "Relationship"},
    {"Common Ancestor", "Common Ancestor"},
    {"Alive", "Alive"},
    {"Mar Place", "Marriage Place"},
    {"Mar Date", "Marriage Date"},
    {"Father", "Father"},
    {"Mother", "Mother"},
    {"Spouse", "Spouse"},
    {"Sur Sdx", "Surname Soundex"},
    {"Name Sdx", "Given Name Soundex"},
    {"User ID", "User ID"},
    {"Father (Last, First)", "Father (Last, First)"},
    {"Mother (Last, First)", "Mother (Last, First)"},
    {"Spouse (Last, First)", "Spouse (Last, First)"},
    {"Common Ancestor (L, F)", "Common Ancestor (Last, First)"},
    {"Father/Mother(M)/Spouse(S) (L, F)", "Father/Mother(M)/Spouse(S) (Last, First)"},
    {"Create Date", "Create Date"},
    {"Modify Date", "Modify Date"},
    {"Spouse/Father(F)/Mother(M) (F, L)", "Spouse/Father(F)/Mother(M) (First, Last)"},
    {"Spouse/Father(F)/Mother(M) (L, F)", "Spouse/Father(F)/Mother(M) (Last, First)"},
    {"Island #", "Island Number"},
    {"F. Age", "Father's age at birth"},
    {"M. Age", "Mother's age at birth"},
    {"A Gens", "Largest Ancestor Generation"},
    {"D Gens", "Largest Descendant Generation"},
    {"Avg A Gens", "Average Ancestor Generations"},
    {"Avg D Gens", "Average Descendant Generations"},
    {"Birth/[C] Date", "Birth/[Christening] Date"},
    {"Birth/[C] Place", "Birth/[Christening] Place"},
    {"Death/[B] Date", "Death/[Burial] Date"},
    {"Death/[B] Place", "Death/[Burial] Place"},
};
} // namespace

// The collection is kept as a plain pointer and not deleted here, so it must stay alive while the
// column uses it.
WAttrib::WAttrib(WABSCollection* collection, int attributeId, int sortKind, int width)
        : m_collection(collection), m_attributeId(attributeId), m_sortKind(sortKind), m_width(width)
{
}

void WAttrib::Init(WABSCollection* collection)
{
    // Only the collection is exchanged; id, sort kind and width stay as constructed.
    m_collection = collection;
}
// The default ignores the individual and gives everyone the same 0, so a column meant to sort by
// whole numbers has to override it.
qint32 WAttrib::IntValue(qint32)
{
    return 0;
}
double WAttrib::FloatValue(qint32)
{
    return 0;
}
QString WAttrib::DateText(qint32)
{
    return {};
}

QString WAttrib::ShortTitle(int attributeId)
{
    // The check must precede the table access, since id 0 would read index -1 and id 69 one entry
    // past the end.
    if (attributeId < 1 || attributeId > LastAttributeId)
        return {};
    return QString::fromUtf8(kTitles[attributeId - 1].shortTitle);
}

// Many attributes have the same text in both forms; id 20 differs, with "Married Age" here and
// "Mar. Age" as its short title.
QString WAttrib::LongTitle(int attributeId)
{
    if (attributeId < 1 || attributeId > LastAttributeId)
        return {};
    return QString::fromUtf8(kTitles[attributeId - 1].longTitle);
}
