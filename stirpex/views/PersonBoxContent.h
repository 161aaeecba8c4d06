#pragma once

#include <QString>

class WABSCollection;

// What a person box shows: the name on line 1, birth and death on lines 2
// and 3, the LDS letters and the pop-up summary; individual 0 for an empty
// box.
struct PersonBoxContent {
    qint32 individual = 0;
    QString name;
    QString birthLine;
    QString deathLine;
    bool ldsBaptism = false;
    bool ldsEndowment = false;
    bool ldsSealedToParents = false;
    bool ldsSealedToSpouse = false;
    QString hint;
};

namespace sx {

// "date, place", either alone when the other is empty.
QString DatePlaceText(const QString& date, const QString& place);

// The Family view's boxes: christening and burial in "[" "]" in place of a
// missing birth or death with chrBurial; LDS letters with useLDS; the
// summary as hint with popUps.
PersonBoxContent FamilyBoxContent(
    WABSCollection* collection, qint32 individual, bool useLDS, bool chrBurial, bool popUps);
// The finders' boxes: birth and death only, the summary always as hint.
PersonBoxContent FinderBoxContent(WABSCollection* collection, qint32 individual);

} // namespace sx
