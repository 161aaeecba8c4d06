#pragma once

#include <QRgb>
#include <QString>

// One row of the Individual view's event table.
struct IndInfoRec {
    qint32 Link = 0; // the individual a double-click goes to; 0 = none
    QString Type;
    QString Date;
    QString SortDate; // the date the chronological order uses
    QString Information;
    QString Age;
    QRgb Background = 0xFFFFFFFF; // of the information cell
    QRgb TextColour = 0xFF000000;
    QString Sources;
    QString Notes;
};
