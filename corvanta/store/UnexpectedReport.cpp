/*
 * Builds the rows and the title of the report on what loading added or dropped. Changes to folders
 * take precedence: if there are any, the item lists are not used at all. Found entries come first,
 * then missing ones, each group under its own heading.
 */
#include "UnexpectedReport.h"

namespace {
// The blank row pushed first sets the heading apart from what stands above it, so the report also
// begins with a blank row.
void AddHeading(std::vector<UnexpectedReportRow>& rows, const QString& text)
{
    rows.push_back({});
    UnexpectedReportRow h;
    h.kind = UnexpectedReportRow::Kind::Heading;
    h.text = text;
    h.indent = 25;
    h.height = 25;
    h.bold = true;
    h.fontSizeDelta = 2;
    rows.push_back(h);
}

void AddEntry(std::vector<UnexpectedReportRow>& rows, const QString& text)
{
    UnexpectedReportRow e;
    e.kind = UnexpectedReportRow::Kind::Entry;
    e.text = text;
    e.indent = 50;
    rows.push_back(e);
}
} // namespace

UnexpectedReport BuildUnexpectedReport(const UnexpectedReportInput& in)
{
    UnexpectedReport report;
    report.folderReport = !in.foldersFound.isEmpty() || !in.foldersMissing.isEmpty();
    const QString word = report.folderReport ? QStringLiteral("folder") : QStringLiteral("item");
    const QStringList& found = report.folderReport ? in.foldersFound : in.itemsFound;
    const QStringList& missing = report.folderReport ? in.foldersMissing : in.itemsMissing;
    // Tells whether the index was there before loading; without one, the found entries are
    // described as the content of a new index.
    const bool existed = report.folderReport ? in.folderIndexFound : in.indexFound;

    const bool manyFound = found.size() > 1;
    if (!found.isEmpty()) {
        if (existed)
            AddHeading(report.rows,
                QStringLiteral("The following unexpected ") + word
                    + (manyFound ? QStringLiteral("s were") : QStringLiteral(" was")) + QStringLiteral(" found and ")
                    + (manyFound ? QStringLiteral("were") : QStringLiteral("was")) + QStringLiteral(" added to your list."));
        else
            AddHeading(report.rows,
                QStringLiteral("Index file not found.  A new one was generated with the following ") + word
                    + (manyFound ? QStringLiteral("s.") : QStringLiteral(".")));
        for (const QString& entry : found)
            AddEntry(report.rows, entry);
    }
    if (!missing.isEmpty()) {
        // These three blank rows and the heading's own one put four between the groups.
        if (!found.isEmpty())
            report.rows.insert(report.rows.end(), 3, UnexpectedReportRow {});
        AddHeading(report.rows,
            missing.size() < 2
                ? QStringLiteral("The following ") + word + QStringLiteral(" could not be found and was removed from your list.")
                : QStringLiteral("The following ") + word
                    + QStringLiteral("s could not be found and were removed from your list."));
        for (const QString& entry : missing) {
            // The entry a.jpg~!~Beach is shown as "Beach"   (a.jpg). The marker is three
            // characters long, hence the step of 3. An entry without it is taken as a bare name
            // and shown with an empty title.
            const qsizetype at = entry.indexOf(QStringLiteral("~!~"));
            const QString name = at < 0 ? entry : entry.left(at);
            const QString title = at < 0 ? QString() : entry.mid(at + 3);
            AddEntry(report.rows, QLatin1Char('"') + title + QStringLiteral("\"   (") + name + QLatin1Char(')'));
        }
    }
    return report;
}

QString UnexpectedReportTitle(const QString* selectedFolderTitle)
{
    // A null pointer means no folder is selected, which differs from a folder whose title is
    // empty.
    if (!selectedFolderTitle)
        return QStringLiteral("Unexpected things found while loading folders");
    return QStringLiteral("Unexpected things found while loading folder \"") + *selectedFolderTitle + QLatin1Char('"');
}
