/*
 * Stands in for the organizer and the dialogs in slideshow editor tests. Calls that add an item or
 * open a dialog are logged as text, and the dialogs answer from queues the test fills beforehand,
 * one answer per call from the front. An empty queue acts like a cancelled dialog.
 */
#include "FakeSlideshowPeers.h"

void FakeSlideshowOrganizer::AddItem(
    const QString& path, const QString& title, const QString& description, bool alreadyThere)
{
    // The new item is named by nextItemName, not by the path. With that name empty the call is
    // logged but no item appears, which lets a test play an add that failed.
    calls << QStringLiteral("AddItem ") + path;
    if (!nextItemName.isEmpty())
        items.push_back(Item {nextItemName, title, description});
}

QString FakeSlideshowOrganizer::ItemCell(int row, const QString& key) const
{
    // Rows count from 1. Column keys are matched by exact case, so Title is found and title gives
    // an empty string.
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
    lastNodes = nodes;
    if (folderAnswers.empty())
        return std::nullopt;
    auto a = folderAnswers.front();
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
    // An empty answer is used up like the others but returns false and leaves value untouched.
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
    return defaultSeconds ? defaultSeconds() : false;
}
