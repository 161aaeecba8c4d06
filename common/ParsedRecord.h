#pragma once

#include <QStringList>

// The parsed top level of one record text: fields and direct sub-objects in
// file order, duplicates kept. Sub-objects stay unparsed until asked for.
struct ParsedRecord {
    QStringList FieldNames;
    QStringList FieldValues;
    qsizetype FieldCount = 0;
    QStringList ObjectNames;
    QStringList ObjectBodies;  // each body line as it stood, each followed by CR LF
    qsizetype ObjectCount = 0;
};
