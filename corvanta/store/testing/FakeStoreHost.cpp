/*
 * Turns the calls made to the window into text lines, kept in calls in the order they came, so a
 * test can check both what was asked and in which sequence. A line begins with the method's name,
 * followed by its arguments: flags as true or false, enums as numbers, points as x,y. Some calls
 * also keep their value in a field, and ShowUnexpectedReport and DoEvents run a hook if one is
 * set.
 */
#include "FakeStoreHost.h"

namespace {
QString B(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

void FakeStoreHost::ShowWait(const QString& message, int value, int maximum)
{
    calls << QStringLiteral("ShowWait %1 %2 %3").arg(message).arg(value).arg(maximum);
}
void FakeStoreHost::HideWait() { calls << QStringLiteral("HideWait"); }
void FakeStoreHost::ShowNoFolders(bool shown, const QString& text)
{
    // The blank before the text is written even when the text is empty, so hiding the panel with
    // no text records "ShowNoFolders false " with a blank at its end.
    calls << QStringLiteral("ShowNoFolders ") + B(shown) + QLatin1Char(' ') + text;
}
void FakeStoreHost::SetItemsTitle(const QString& caption) { calls << QStringLiteral("SetItemsTitle ") + caption; }
void FakeStoreHost::SetAddItemEnabled(bool enabled) { calls << QStringLiteral("SetAddItemEnabled ") + B(enabled); }
void FakeStoreHost::SetItemTaskEnabled(int id, bool enabled)
{
    calls << QStringLiteral("SetItemTaskEnabled %1 ").arg(id) + B(enabled);
}
void FakeStoreHost::ShowPreviewNone() { calls << QStringLiteral("ShowPreviewNone"); }
void FakeStoreHost::ShowNoItems(bool shown) { calls << QStringLiteral("ShowNoItems ") + B(shown); }
void FakeStoreHost::SetItemCount(const QString& text) { calls << QStringLiteral("SetItemCount ") + text; }
void FakeStoreHost::ShowUnexpectedLabel(bool shown) { calls << QStringLiteral("ShowUnexpectedLabel ") + B(shown); }
void FakeStoreHost::ShowUnexpectedReport()
{
    // Recorded before the hook runs, so calls the hook causes come after this line.
    calls << QStringLiteral("ShowUnexpectedReport");
    if (onReport)
        onReport();
}
void FakeStoreHost::CheckListEnables() { calls << QStringLiteral("CheckListEnables"); }
void FakeStoreHost::CheckFolderEnables() { calls << QStringLiteral("CheckFolderEnables"); }
void FakeStoreHost::SetMenuVisibilities() { calls << QStringLiteral("SetMenuVisibilities"); }
void FakeStoreHost::StopSound() { calls << QStringLiteral("StopSound"); }
void FakeStoreHost::ApplyMaxSize(int row) { calls << QStringLiteral("ApplyMaxSize %1").arg(row); }
void FakeStoreHost::BringRowIntoView(int row) { calls << QStringLiteral("BringRowIntoView %1").arg(row); }
void FakeStoreHost::FocusTree() { calls << QStringLiteral("FocusTree"); }
void FakeStoreHost::StartLabelEdit(const QString& key) { calls << QStringLiteral("StartLabelEdit ") + key; }
void FakeStoreHost::ScrollToNode(const QString& key) { calls << QStringLiteral("ScrollToNode ") + key; }
void FakeStoreHost::ShowFolderMenu(const QPoint& at)
{
    calls << QStringLiteral("ShowFolderMenu %1,%2").arg(at.x()).arg(at.y());
}
void FakeStoreHost::ShowSpace(const SpaceView& view)
{
    // The line holds only the caption and the red mark, as in "ShowSpace 95 % red"; the tool tip,
    // bar and colour must be checked in spaces.
    spaces << view;
    calls << QStringLiteral("ShowSpace ") + view.caption + (view.red ? QStringLiteral(" red") : QString());
}
void FakeStoreHost::ShowRefreshMenu(const QPoint& at)
{
    calls << QStringLiteral("ShowRefreshMenu %1,%2").arg(at.x()).arg(at.y());
}
void FakeStoreHost::ShowArrow(Arrow arrow, int state)
{
    // Arrows are numbered from 0 in the order of the enum: "ShowArrow 4 2" is ItemUp in its hover
    // state.
    calls << QStringLiteral("ShowArrow %1 %2").arg(static_cast<int>(arrow)).arg(state);
}
void FakeStoreHost::ShowFTMPluginInstructions() { calls << QStringLiteral("ShowFTMPluginInstructions"); }

StoreHost::MoveCopyChoice FakeStoreHost::ShowMoveCopyMenu(const QPoint& at)
{
    calls << QStringLiteral("ShowMoveCopyMenu %1,%2").arg(at.x()).arg(at.y());
    // The answer is whatever the test has put in moveCopyChoice, and it stays the same for later
    // calls.
    return moveCopyChoice;
}
void FakeStoreHost::SetDragRowIcon(bool canDrop) { calls << QStringLiteral("SetDragRowIcon ") + B(canDrop); }
void FakeStoreHost::SetGridColours(GridColours colours)
{
    // The field holds just the latest colours, so a test can see whether Normal was restored at
    // the end; the lines keep the whole sequence.
    gridColours = colours;
    calls << QStringLiteral("SetGridColours %1").arg(static_cast<int>(colours));
}
void FakeStoreHost::SetTreeHideSelection(bool hide)
{
    treeHidesSelection = hide;
    calls << QStringLiteral("SetTreeHideSelection ") + B(hide);
}
void FakeStoreHost::DoEvents()
{
    // No events are processed and nothing sleeps here. A retry loop under test moves on only
    // through the hook, which can change the state the loop waits for.
    calls << QStringLiteral("DoEvents");
    if (onDoEvents)
        onDoEvents();
}
void FakeStoreHost::ShowThumb(const QString& fileName) { calls << QStringLiteral("ShowThumb ") + fileName; }
void FakeStoreHost::CurCellChange(int row, int col) { calls << QStringLiteral("CurCellChange %1 %2").arg(row).arg(col); }

QStringList FakeStoreHost::CallsStartingWith(const QString& start) const
{
    // A plain, case-sensitive prefix test that keeps the order of the calls. "ShowNo" finds both
    // ShowNoFolders and ShowNoItems, so give the full name to get one method.
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith(start))
            out << c;
    return out;
}
