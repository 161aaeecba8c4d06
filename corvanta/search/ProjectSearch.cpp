/*
 * Turns typed criteria into upper-case terms and runs them over a project's folders, handing the
 * matches to the caller row by row. Run takes the folders in the given order, tests the titles
 * itself and leaves the items to SearchItems, which reads the folder's Items.knvl and tests each
 * record's kind before its text. No search state is kept here: the terms, the chosen kind and the
 * receiver of the rows come in as arguments, so a caller can change the kind or stop while a
 * search is under way.
 */
#include "ProjectSearch.h"

#include "ErrorReport.h"
#include "FileSystemBurst.h"
#include "RichText.h"
#include "mdlFileFormat.h"
#include "mdlRaredoItemTypeName.h"

#include <exception>

namespace ProjectSearch {

namespace {
// Blanks only: a tab is part of a word.
QString TrimBlanks(const QString& s)
{
    // Both loops stop at a == b, so a text of three blanks leaves a at 3 and gives an empty
    // string.
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

QString OneLine(QString text)
{
    // A CR LF pair becomes a single blank; a CR or LF standing alone stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

} // namespace

const QStringList& TypeNames()
{
    // A name's position is its ItemType value ("Folders" is 6 in both), so the two orders must
    // change together.
    static const QStringList names{QStringLiteral("Any Type"),   QStringLiteral("Pictures"), QStringLiteral("Documents"),
                                   QStringLiteral("Sounds"),     QStringLiteral("Videos"),   QStringLiteral("Slideshows"),
                                   QStringLiteral("Folders"),    QStringLiteral("Other")};
    return names;
}

QStringList SetCriteria(const QString& criteria)
{
    QStringList terms;
    const QStringList parts = criteria.split(QLatin1Char('"'));
    // Splitting at the quotes leaves the words in even parts and the phrases in odd ones: john
    // "family reunion" 1945 has its phrase in part 1. A leading quote gives an empty part 0, so
    // the rule still holds.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0) {
            for (const QString& word : parts[i].split(QLatin1Char(' ')))
                if (!TrimBlanks(word).isEmpty())
                    terms << word.toUpper();
        } else if (!TrimBlanks(parts[i]).isEmpty()) {
            // The trim only decides whether the phrase is blank; its own blanks stay and must be
            // found in the text too.
            terms << parts[i].toUpper();
        }
    }
    return terms;
}

bool MatchesCriteria(const QString& text, const QStringList& terms)
{
    if (terms.isEmpty())
        return true;
    const QString upper = text.toUpper();
    for (const QString& term : terms)
        if (!upper.contains(term))
            return false;
    return true;
}

bool SearchEnabled(const QString& criteria, ItemType type)
{
    if (type != ItemType::Any)
        return true;
    QString text = criteria;
    // Quotes count as blanks here. Without this check, kind Any with nothing typed would list the
    // whole project, because an empty term list matches everything.
    text.replace(QLatin1Char('"'), QLatin1Char(' '));
    return !TrimBlanks(text).isEmpty();
}

bool PassesType(ItemType type, mdlKNVL::FileClass c)
{
    using FC = mdlKNVL::FileClass;
    switch (type) {
    case ItemType::Any:
        return true;
    case ItemType::Pictures:
        return c == FC::Picture;
    case ItemType::Documents:
        return c == FC::TextDocument || c == FC::Document;
    case ItemType::Sounds:
        return c == FC::NativeSound || c == FC::OtherSound;
    case ItemType::Videos:
        return c == FC::Video;
    case ItemType::Slideshows:
        return c == FC::Slideshow;
    case ItemType::Other:
        return c == FC::Other || c == FC::GenealogyFile;
    case ItemType::Folders:
        // Run skips the item lists for this kind; this case answers direct callers of SearchItems
        // and a kind that changes while a list is being read.
        return false;
    }
    // Reached only by a value outside the enum, since each kind has its case above.
    return false;
}

QString ResultMessage(qint32 count)
{
    if (count == 1)
        return QStringLiteral("1 match found.  Click on the item to bring it up in the project organizer, or enter a "
                              "new search.");
    if (count == 0)
        return QStringLiteral("No matches found.  Enter a new search or close the window.");
    return QString::number(count)
        + QStringLiteral(" matches found.  Click on the items to bring them up in the Project Builder, or enter a new "
                         "search.");
}

qint32 SearchItems(const QString& filesFolder, const QString& key, const QStringList& terms, const Callbacks& c)
{
    // Declared outside the try, so rows handed over before a failure still count in the result.
    qint32 added = 0;
    try {
        // Each row's type looks for side files in the item folder: one
        // listing answers them all.
        const cv::fs::LookupBurst burst;
        // The key is appended directly, so filesFolder must end with "/".
        const QString folder = filesFolder + key + QLatin1Char('/');
        const QString listPath = folder + QStringLiteral("Items.knvl");
        if (!mdlKNVL::FileExists(listPath))
            return 0;
        mdlFileFormat::ForEachObjectInFile(listPath, [&](const QString&, QStringView body) {
            const ParsedRecord item = mdlFileFormat::ParseRecord(body);
            const QString fileName = mdlFileFormat::GetField(item, QStringLiteral("filename"), QString());
            const ItemType type = c.type ? c.type() : ItemType::Any;
            // The kind needs only the file name, so it is tested before the record's text is
            // gathered. The return leaves the lambda, not the search: the next record follows.
            if (!PassesType(type, mdlKNVL::GetFileClass(fileName)))
                return;
            if (!MatchesCriteria(mdlFileFormat::GetSearchableText(item), terms))
                return;
            Row row;
            row.folder = key;
            row.filename = fileName;
            row.icon = mdlRaredo::ItemTypeName(folder + fileName);
            row.title = mdlFileFormat::GetField(item, QStringLiteral("title"), QString());
            // Only matches are turned into plain text.
            row.description = OneLine(
                cv::RichText::PlainText(mdlFileFormat::GetField(item, QStringLiteral("description"), QString())));
            if (c.add)
                c.add(row);
            ++added;
        });
    } catch (const std::exception& e) {
        // The rest of this folder is skipped; the search goes on.
        cv::ReportException(QStringLiteral("SearchItems"), e);
    }
    return added;
}

qint32 Run(const QString& filesFolder, const QList<Folder>& folders, const QStringList& terms, const Callbacks& c)
{
    qint32 count = 0;
    for (const Folder& folder : folders) {
        // Without a beforeFolder callback the search runs to the end. A stop here keeps the count
        // of the rows already added.
        if (c.beforeFolder && !c.beforeFolder(folder))
            break;
        ItemType type = c.type ? c.type() : ItemType::Any;
        if ((type == ItemType::Folders || type == ItemType::Any) && MatchesCriteria(folder.title, terms)) {
            Row row;
            row.folder = folder.key;
            row.icon = QStringLiteral("Folder");
            row.title = folder.title;
            if (c.add)
                c.add(row);
            ++count;
        }
        // Read again because c.add may have run since the first reading; if the kind is now
        // Folders, the item list stays unread.
        type = c.type ? c.type() : ItemType::Any;
        if (type != ItemType::Folders)
            count += SearchItems(filesFolder, folder.key, terms, c);
    }
    return count;
}

} // namespace ProjectSearch
