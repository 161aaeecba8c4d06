#pragma once

#include <QString>

// One citation of a Raredo Tree Maker citation list: its note and detail
// texts and the record number of the source cited.
struct FtwCitationItem {
    QString NoteText;
    QString DetailText;
    qint32 SourceRecord = 0;
};
