/*
 * Supplies the fixed texts of the welcome pop-up and of the help for the three tabs.
 * QuickHelpEntryAt picks an entry by its number and lists the paragraphs, which Paragraphs joins
 * into one string. Each result also carries the option that belongs to the entry; the option is
 * neither read nor changed here, so keeping track of what was shown is left to the caller.
 */
#include "QuickHelpEntries.h"

#include "WOptions.h"

#include <QStringList>

namespace sx {

namespace {
// Separators go only between the parts, so a text neither starts nor ends with an empty line: the
// two parts of entry 4 get one separator, the six of entry 2 get five. The first CR LF ends the
// paragraph's last line, the second makes the empty one.
QString Paragraphs(const QStringList& parts)
{
    return parts.join(QStringLiteral("\r\n\r\n"));
}
} // namespace

// Builds the entry anew on each call and returns it by value. QuickHelpEntryCount is a separate
// constant in the header, so a case added here needs that count raised with it.
QuickHelpEntry QuickHelpEntryAt(int entry)
{
    switch (entry) {
    case 1:
        // The braces fill flagOption, title and text in the order in which the struct declares
        // them. Within one QStringLiteral the adjacent pieces are joined without a blank, so a
        // piece that breaks between words has to end in its own space.
        return {WOpt::IH1, QStringLiteral("Welcome to Stirpex Lite"),
            Paragraphs({
                QStringLiteral("Welcome to Stirpex Lite, the free viewer for genealogy files.  Open a GEDCOM, PAF, "
                               "The Master Genealogist, Raredo Tree Maker or Brinmoor file and browse it person by "
                               "person on the General, Individual and Family tabs."),
                QStringLiteral("Stirpex, the full edition, adds pedigree and descendant charts, lists, highlighting, "
                               "sources, Internet searches, reports and self-viewing files.  The Stirpex Features tab "
                               "shows what it offers."),
                QStringLiteral("TMG users: Stirpex Lite and The Master Genealogist cannot view the same TMG database "
                               "at the same time.  Close the database in TMG before you open it here."),
                QStringLiteral("Brinmoor users: reading Brinmoor files needs the Access database drivers; without "
                               "them Brinmoor files cannot be opened."),
            })};
    case 2:
        return {WOpt::IH2, QStringLiteral("General Tab"),
            Paragraphs({
                QStringLiteral("General Tab displays general information, submitter and file details about the "
                               "genealogy file.  Each Genealogy file type contains different information."),
                QStringLiteral("GEDCOM: Displays header information from the GEDCOM file."),
                QStringLiteral("TMG: Displays summary information of database files."),
                QStringLiteral("PAF: Displays file details."),
                QStringLiteral("Brinmoor: Displays file version."),
                QStringLiteral("FTW: Displays file details."),
            })};
    case 3:
        return {WOpt::IH3, QStringLiteral("Individual Tab"),
            Paragraphs({
                QStringLiteral("The Individual Tab displays detailed information about the Active Individual.  The "
                               "top section details events and family information such as birth, death, user "
                               "events, parents, marriages and children."),
                QStringLiteral("The first column labeled \"N\" in the table indicates if a note is assigned to the "
                               "event or information displayed.  The text in the note is displayed in the bottom "
                               "left of the tab."),
                QStringLiteral("The second column labeled \"S\" in the table indicates if a source is assigned to "
                               "the event or information displayed. The source is displayed in the bottom right of "
                               "the tab."),
                QStringLiteral("Double clicking with the left mouse button on any name will move to that "
                               "individual."),
            })};
    case 4:
        return {WOpt::IH4, QStringLiteral("Family Tab"),
            Paragraphs({
                QStringLiteral("The Family Tab displays the family information of the Active Individual.  The "
                               "Active Individual is displayed in the top left section of the tab.  To the right "
                               "are the parents and Spouse(s) below.  Children are sorted by birth date."),
                QStringLiteral("Double clicking with the left mouse button on any name will move to that "
                               "individual."),
            })};
    default:
        // An unknown number gives the struct's defaults, recognisable by the empty title and text.
        return {};
    }
}

} // namespace sx
