#pragma once

#include <QString>

// One label/value pair of a file's header, for the general view.
struct HeaderRec {
    QString Label;
    QString Value;
    QString Extra; // kept empty by the GEDCOM reader
};
