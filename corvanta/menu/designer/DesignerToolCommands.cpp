/*
 * Deletes objects at two levels. DeleteSelectedItem decides which objects a Delete command covers
 * and leaves the removal, and the refresh of the window, to the host. RemoveObjectFromPage takes
 * one object off the page itself and, for a picture, notes its working files in the page's
 * StaleFiles.
 */
#include "DesignerToolCommands.h"

#include "Prompt.h"

namespace cv::menu {

void DeleteSelectedItem(MenuPage& page, std::optional<ObjectRef> selected, FrontPageItemType kindSelected,
    DesignerCommandsHost& host)
{
    if (!selected) {
        cv::ShowMessage(QStringLiteral("Nothing selected to delete."));
    } else {
        const int n = selected->index;
        // The kind comes from kindSelected and only the index from selected, so the caller must
        // pass two values that describe the same object.
        switch (kindSelected) {
        case ItemText:
            host.DeleteObject(ItemText, n);
            page.LastSelectedText = -50;
            break;
        case ItemPicture:
            host.DeleteObject(ItemPicture, n);
            break;
        case ItemShape:
            host.DeleteObject(ItemShape, n);
            break;
        case ItemButton: {
            // Taken as a copy, so the part indexes hold while the deletions below change the page.
            const ButtonInfo b = page.FrontPageButtons[size_t(n)];
            if (b.text >= 0)
                host.DeleteObject(ItemText, b.text);
            if (b.shape >= 0)
                host.DeleteObject(ItemShape, b.shape);
            if (b.picture >= 0)
                host.DeleteObject(ItemPicture, b.picture);
            host.DeleteObject(ItemButton, n);
            // The next new button must not copy the look of one that is gone.
            page.LastSelectedButton = -50;
            break;
        }
        default:
            break;
        }
    }
    // These steps run in every case, also after the message that nothing was selected.
    host.SelectNothing();
    host.ShowDetailBar(ItemBackground, false);
    host.EnableSaveButton(true, true);
    host.StartPainting();
}

void RemoveObjectFromPage(MenuPage& page, FrontPageItemType kind, int index)
{
    if (index < 0 || index >= kObjectSlots || !page.IsLoaded(kind, index))
        return;
    // Every name ends up with a separator on both sides, as in
    // "~!~picture3.jpg~!~picture3.alpha.jpg~!~". A search for a name with its separators therefore
    // cannot take picture1.jpg for picture11.jpg.
    auto stale = [&page](const QString& name) {
        if (page.StaleFiles.isEmpty())
            page.StaleFiles = QStringLiteral("~!~");
        page.StaleFiles += name + QStringLiteral("~!~");
    };
    if (kind == ItemPicture) {
        const QString n = QString::number(index);
        stale(QStringLiteral("picture") + n + QStringLiteral(".jpg"));
        stale(QStringLiteral("picture") + n + QStringLiteral(".alpha.jpg"));
        stale(QStringLiteral("picture") + n + QStringLiteral(".edge.jpg"));
    }
    page.UnloadObject(kind, index);
}

} // namespace cv::menu
