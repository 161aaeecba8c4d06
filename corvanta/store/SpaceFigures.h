#pragma once

#include <QColor>
#include <QString>

// The figures of the project-space display, from the project size in bytes
// and the capacity in megabytes (one megabyte is 1048576 bytes).
struct SpaceFigures {
    bool hasCapacity = false; // a capacity of 0 has no percentage
    qint64 used = 0; // whole megabytes plus one: an empty project uses 1
    qint64 percent = 0; // used / capacity in whole percent, plus one
    float paintPercent = 0; // the same unrounded, for the bar
    qint64 barValue = 0; // size in megabytes plus one, rounded half to even, held to the capacity and the bar
    QString toolTip;
    QString caption; // "57 %"; empty without a capacity
};

// A size below 0 counts as 0.
SpaceFigures ComputeSpaceFigures(double sizeBytes, qint64 capacityMB, qint64 barMaximum);

// The label's colours: below 90 % and from 90 %.
QColor SpaceNormalColor();
QColor SpaceWarningColor();
