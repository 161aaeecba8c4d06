/*
 * Turns the calls of an editor under test into lines of text that a test can compare. Flags become
 * 1 or 0 and enums their numbers, with the arguments in the order of the call. A few methods also
 * change state that is read back later: the blink flag, the rotation text, and the shape codes
 * that are used up one by one. Saving into an undo step moves a real file when the test has set
 * both folders.
 */
#include "FakeCanvasHost.h"

#include <QDir>
#include <QFile>

namespace cv::menu {

// The match is on plain text from the start of the line, so "PositionButtonStuff 1" also finds
// index 10. The order of the calls is kept.
QStringList FakeCanvasHost::CallsStartingWith(const QString& prefix) const
{
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith(prefix))
            out << c;
    return out;
}

void FakeCanvasHost::ShowDetailBar(FrontPageItemType kind, bool brandNewText)
{
    Record(QStringLiteral("ShowDetailBar %1 %2").arg(int(kind)).arg(brandNewText ? 1 : 0));
}

void FakeCanvasHost::SetDesignerCaption(const QString& caption)
{
    Record(QStringLiteral("SetDesignerCaption ") + caption);
}

void FakeCanvasHost::PopupSelectedObjectMenu(float x, float y)
{
    Record(QStringLiteral("PopupSelectedObjectMenu %1 %2").arg(double(x)).arg(double(y)));
}

void FakeCanvasHost::StartLockBlink()
{
    Record(QStringLiteral("StartLockBlink"));
    lockBlinking = true;
}

void FakeCanvasHost::PositionButtonStuff(int index, bool force)
{
    Record(QStringLiteral("PositionButtonStuff %1 %2").arg(index).arg(force ? 1 : 0));
}

void FakeCanvasHost::ShowRotatePanel(FrontPageItemType kind)
{
    Record(QStringLiteral("ShowRotatePanel %1").arg(int(kind)));
}

// Leaves no line in calls; the latest text and side are held until ApplyRotationPanel writes them
// out, as "ApplyRotationPanel 20.0 Right".
void FakeCanvasHost::ShowRotation(const QString& angleText, bool left)
{
    rotationText = angleText;
    rotationLeft = left;
}

void FakeCanvasHost::ApplyRotationPanel()
{
    Record(QStringLiteral("ApplyRotationPanel ") + rotationText + (rotationLeft ? QStringLiteral(" Left") : QStringLiteral(" Right")));
}

void FakeCanvasHost::AddPicture(const QString& file)
{
    Record(QStringLiteral("AddPicture ") + file);
}

void FakeCanvasHost::ShowSwatchColor(int swatch, qint32 color)
{
    Record(QStringLiteral("ShowSwatchColor %1 %2").arg(swatch).arg(color));
}

void FakeCanvasHost::SelectColor(int swatch)
{
    Record(QStringLiteral("SelectColor %1").arg(swatch));
}

void FakeCanvasHost::DeleteSelectedObject()
{
    Record(QStringLiteral("DeleteSelectedObject"));
}

void FakeCanvasHost::OpenWorkingFolder()
{
    Record(QStringLiteral("OpenWorkingFolder"));
}

void FakeCanvasHost::ShowPageSize(int width, int height)
{
    Record(QStringLiteral("ShowPageSize %1 %2").arg(width).arg(height));
}

void FakeCanvasHost::SetSize(int width, int height)
{
    Record(QStringLiteral("SetSize %1 %2").arg(width).arg(height));
}

int FakeCanvasHost::ChooseShapeCode()
{
    Record(QStringLiteral("ChooseShapeCode"));
    return shapeCodes.isEmpty() ? -1 : shapeCodes.takeFirst();
}

QString FakeCanvasHost::ChooseLibraryPicture(const QString& category)
{
    Record(QStringLiteral("ChooseLibraryPicture ") + category);
    return libraryChoice;
}

void FakeCanvasHost::SaveInUndoStep(const QString& fileName)
{
    Record(QStringLiteral("SaveInUndoStep ") + fileName);
    if (onSaveInUndoStep) {
        onSaveInUndoStep(fileName);
        return;
    }
    // Folder and name are simply joined, so both folders must end in a slash.
    if (workingFolder.isEmpty() || undoFolder.isEmpty() || !QFile::exists(workingFolder + fileName))
        return;
    QDir().mkpath(undoFolder);
    // QFile::rename does not overwrite, so an earlier file of that name has to go first.
    QFile::remove(undoFolder + fileName);
    QFile::rename(workingFolder + fileName, undoFolder + fileName);
}

void FakeCanvasHost::ShowRotateCategory(bool ofText)
{
    Record(QStringLiteral("ShowRotateCategory %1").arg(ofText ? 1 : 0));
}

} // namespace cv::menu
