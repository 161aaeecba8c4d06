/*
 * Searches the viewer's loaded rows by words and by type. SetCriteria turns the typed text into
 * upper-case criteria, TypeList supplies the type names, and DoSearch passes both to TypeKeeps and
 * MatchesCriteria for each row. A match carries its row number, which MakeItemVisible can take to
 * open the folders above it. The type names are compared as plain text, so TypeList and TypeKeeps
 * must spell them alike.
 */
#include "PlayerSearch.h"

#include "FolderGrid.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

namespace PlayerSearch {

QStringList SetCriteria(const QString& text)
{
    QStringList criteria;
    const QStringList pieces = text.split(QLatin1Char('"'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Splitting at the quotes puts quoted text at the odd places: john "new york" 1950 gives
        // JOHN, NEW YORK and 1950.
        if (i % 2 == 1) {
            if (!pieces[i].trimmed().isEmpty())
                criteria.append(pieces[i].toUpper());
            continue;
        }
        for (const QString& word : pieces[i].split(QLatin1Char(' ')))
            if (!word.trimmed().isEmpty())
                criteria.append(word.trimmed().toUpper());
    }
    return criteria;
}

// Index 0 must stay "Any Type", the first entry TypeList makes, as it alone does not count as a
// choice.
bool CheckEnables(const QString& criteriaText, int typeIndex)
{
    QString text = criteriaText;
    text.replace(QLatin1Char('"'), QLatin1Char(' '));
    return !text.trimmed().isEmpty() || typeIndex > 0;
}

QString TryToGetObjectData(const QString& text)
{
    try {
        // Any exception from parsing is caught, so damaged record text is still searched, as it
        // stands.
        return mdlFileFormat::GetSearchableText(mdlFileFormat::ParseRecord(text));
    } catch (...) {
        return text;
    }
}

// Only the text is upper-cased here; the criteria must already be, as SetCriteria leaves them. A
// lower-case criterion would not be found.
bool MatchesCriteria(const QString& text, const QStringList& criteria)
{
    if (criteria.isEmpty())
        return true;
    QString upper = text.toUpper();
    // Both markers must be present before the text is treated as a record. The values are
    // upper-cased again, so the comparison does not depend on the case the parser hands back.
    if (upper.contains(QLatin1String("}&")) && upper.contains(QLatin1String("&{")))
        upper = TryToGetObjectData(upper).toUpper();
    for (const QString& criterion : criteria)
        if (!upper.contains(criterion))
            return false;
    return true;
}

QStringList TypeList(const std::array<bool, 21>& p)
{
    using FC = mdlKNVL::FileClass;
    auto has = [&](FC c) { return p[size_t(c)]; };
    QStringList list {QStringLiteral("Any Type")};
    if (has(FC::Picture))
        list << QStringLiteral("Pictures");
    // Two file classes share this one entry, and likewise for sounds; TypeKeeps accepts the same
    // pairs.
    if (has(FC::Document) || has(FC::TextDocument))
        list << QStringLiteral("Documents");
    if (has(FC::OtherSound) || has(FC::NativeSound))
        list << QStringLiteral("Sounds");
    if (has(FC::Video))
        list << QStringLiteral("Videos");
    if (has(FC::Slideshow))
        list << QStringLiteral("Slideshows");
    if (has(FC::GenealogyFile))
        list << QStringLiteral("Genealogy");
    if (has(FC::Other))
        list << QStringLiteral("Other");
    list << QStringLiteral("Folders");
    return list;
}

bool TypeKeeps(const QString& type, const QString& fileName)
{
    using FC = mdlKNVL::FileClass;
    if (type == QLatin1String("Any Type"))
        return true;
    if (type == QLatin1String("Folders"))
        return fileName == QLatin1String("FOLDER");
    const FC c = mdlKNVL::GetFileClass(fileName);
    if (type == QLatin1String("Pictures"))
        return c == FC::Picture;
    if (type == QLatin1String("Documents"))
        return c == FC::TextDocument || c == FC::Document;
    if (type == QLatin1String("Sounds"))
        return c == FC::NativeSound || c == FC::OtherSound;
    if (type == QLatin1String("Videos"))
        return c == FC::Video;
    if (type == QLatin1String("Slideshows"))
        return c == FC::Slideshow;
    if (type == QLatin1String("Genealogy"))
        return c == FC::GenealogyFile;
    if (type == QLatin1String("Other"))
        return c == FC::Other;
    return false;
}

QList<Match> DoSearch(const FolderGrid& grid, const QStringList& criteria, const QString& type,
    const std::function<bool(const QString&)>& atFolder, const std::function<void(const Match&)>& onMatch)
{
    QList<Match> matches;
    // Rows count from 1. The number is taken once before the walk, so the callbacks must not
    // remove rows from the grid.
    const qint32 count = grid.RowCount();
    for (qint32 row = 1; row <= count; ++row) {
        const FolderGridRow& r = grid.Row(row);
        const bool folder = r.IsFolder();
        // Stopping here leaves this folder untested, but the matches found so far are still
        // returned.
        if (folder && atFolder && !atFolder(r.main))
            break;
        const QString fileName = folder ? QStringLiteral("FOLDER") : r.filename;
        if (!TypeKeeps(type, fileName))
            continue;
        // All criteria must occur in the title or all in the data: ANN in the title and 1950 only
        // in the data is no match.
        if (!MatchesCriteria(r.main, criteria) && !MatchesCriteria(r.data, criteria))
            continue;
        Match m {folder ? QStringLiteral("folderOpen") : r.icon, r.main, row};
        if (onMatch)
            onMatch(m);
        matches.append(std::move(m));
    }
    return matches;
}

QString ResultText(qint32 count)
{
    if (count == 1)
        return QStringLiteral(
            "1 match found.  Click on the item to bring it up in the project organizer, or enter a new search.");
    if (count > 1)
        return QString::number(count)
            + QStringLiteral(
                " matches found.  Click on the items to bring them up in the file organizer, or enter a new search.");
    return QStringLiteral("No matches found.  Enter a new search or close the window.");
}

// Walks upwards and opens a row only when its indent is smaller than any met so far, which picks
// out the ancestors. From the last of rows with indents 0, 1, 1, 2 it opens the third and the
// first; the second is a neighbour of the third and is passed over.
void MakeItemVisible(FolderGrid& grid, qint32 row)
{
    if (!grid.IsRow(row))
        return;
    int smallest = grid.Row(row).indent;
    for (qint32 above = row - 1; above >= 1; --above) {
        const int indent = grid.Row(above).indent;
        // A hidden row's indent is a marker, not a depth, so it must not take part in the
        // comparison.
        if (indent == FolderGrid::kHiddenIndent || indent >= smallest)
            continue;
        smallest = indent;
        grid.ShowFolderExpanded(above, true);
        grid.ExpandFolder(above);
    }
}

} // namespace PlayerSearch
