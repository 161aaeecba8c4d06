#pragma once

#include <QString>

// The quick-help pop-ups that the main window shows once each: the welcome
// and one per view.
namespace sx {

struct QuickHelpEntry {
    int flagOption = 0; // the option that says it is still to be shown
    QString title;
    QString text; // paragraphs separated by an empty line
};

constexpr int QuickHelpEntryCount = 4;

// Entry 1 welcome, 2 General, 3 Individual, 4 Family; none outside 1..4.
QuickHelpEntry QuickHelpEntryAt(int entry);

} // namespace sx
