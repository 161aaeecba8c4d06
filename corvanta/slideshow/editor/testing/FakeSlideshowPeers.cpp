/*
 * Replaces the organizer and the dialogs in tests. Dialog calls and organizer commands are logged
 * as text in the order they arrive. Folder, transition and font dialogs take prepared answers from
 * the front of a queue and cancel once it is empty. Items live in memory, but the folder nodes are
 * read from the project's folder record file, so folders written there by the code under test show
 * up after a reload.
 */
#include "FakeSlideshowPeers.h"

#include "SlideshowDocument.h"
#include "mdlFileFormat.h"

void FakeSlideshowOrganizer::AddItem(
    const QString& path, const QString& title, const QString& description, bool alreadyThere)
{
    calls << QStringLiteral("AddItem ") + path;
    // Without a prepared name the call is only logged. The name is not cleared here, so a second
    // call adds another item under it unless the test sets a new one.
    if (!nextItemName.isEmpty())
        items.push_back(Item {nextItemName, title, description});
}

QString FakeSlideshowOrganizer::ItemCell(int row, const QString& key) const
{
    // A bad row gives an empty text instead of an error. Keys are compared with case, so "Title"
    // is found and "title" is not.
    if (row < 1 || row > ItemCount())
        return QString();
    const Item& i = items[size_t(row - 1)];
    if (key == QLatin1String("filename"))
        return i.filename;
    if (key == QLatin1String("Title"))
        return i.title;
    if (key == QLatin1String("description"))
        return i.description;
    return QString();
}

void FakeSlideshowOrganizer::SetItemCell(int row, const QString& key, const QString& value)
{
    if (row < 1 || row > ItemCount())
        return;
    Item& i = items[size_t(row - 1)];
    if (key == QLatin1String("filename"))
        i.filename = value;
    else if (key == QLatin1String("Title"))
        i.title = value;
    else if (key == QLatin1String("description"))
        i.description = value;
}

std::optional<QString> FakeSlideshowDialogs::ChooseFolder(
    const std::vector<SlideshowFolderNode>& nodes, const QString& preselected)
{
    calls << QStringLiteral("ChooseFolder ") + preselected;
    // Kept so that a test can check which folders were offered.
    lastNodes = nodes;
    if (folderAnswers.empty())
        return std::nullopt;
    auto a = folderAnswers.front();
    // Each call uses up one answer, so a test must queue them in the order of the calls.
    folderAnswers.pop_front();
    return a;
}

bool FakeSlideshowDialogs::ChooseTransition(SlideshowTransition& value, const SlideshowTransition&, bool forSlide)
{
    calls << (forSlide ? QStringLiteral("ChooseTransition slide") : QStringLiteral("ChooseTransition default"));
    if (transitionAnswers.empty())
        return false;
    auto a = transitionAnswers.front();
    transitionAnswers.pop_front();
    // An empty entry in the queue plays a Cancel: it is used up, value stays untouched and later
    // answers remain for later calls.
    if (!a)
        return false;
    value = *a;
    return true;
}

std::optional<QString> FakeSlideshowDialogs::ChooseFont(const QString& current)
{
    calls << QStringLiteral("ChooseFont ") + current;
    if (fontAnswers.empty())
        return std::nullopt;
    auto a = fontAnswers.front();
    fontAnswers.pop_front();
    return a;
}

bool FakeSlideshowDialogs::ChooseDefaultSeconds()
{
    calls << QStringLiteral("ChooseDefaultSeconds");
    // The callback can do what the real dialog does before it returns true, which is to write the
    // seconds into the document. Without one the dialog counts as cancelled.
    return defaultSeconds ? defaultSeconds() : false;
}

void FakeSlideshowOrganizer::LoadFolders()
{
    calls << QStringLiteral("LoadFolders");
    // Cleared first, so that loading again does not list each folder twice.
    nodes.clear();
    mdlFileFormat::ForEachObjectInFile(SlideshowDocument::FilesFolder() + QStringLiteral("Folders.knvl"),
        [this](const QString& name, QStringView body) {
            if (name != QLatin1String("Folder"))
                return;
            const ParsedRecord r = mdlFileFormat::ParseRecord(body);
            SlideshowFolderNode n;
            n.key = mdlFileFormat::GetField(r, QStringLiteral("name"), QString());
            n.text = mdlFileFormat::GetField(r, QStringLiteral("title"), QString());
            const QString parent = mdlFileFormat::GetField(r, QStringLiteral("parent"), QString());
            // The file names "(root)" as the parent of a top-level folder, while a node marks that
            // with an empty parent key.
            n.parentKey = parent == QLatin1String("(root)") ? QString() : parent;
            nodes.push_back(n);
        });
}

void FakeSlideshowOrganizer::ShowItemDetails(int row)
{
    calls << QStringLiteral("ShowItemDetails %1").arg(row);
    // The callback lets a test act as the details window, for example by changing the item;
    // without one the call is only logged.
    if (details)
        details(row);
}
