/*
 * Stands in for the page's host by logging each request as a line of text and doing only the
 * little work that page code depends on afterwards. Render requests put tiny bitmaps into the
 * page, deletion unloads objects from it, and SetSize updates its form size; the remaining
 * requests leave the page alone unless a test's hook changes it. Dialog requests log themselves
 * and then return an answer the test has set in a public member. Flags and item kinds are logged
 * as numbers, so expected lines in tests have to be written that way.
 */
#include "FakePageHost.h"

#include "ImageControl.h"

namespace cv::menu {

// Keeps a reference to the page, so the page has to outlive the host.
FakePageHost::FakePageHost(MenuPage& page) : m_page(page) { }

void FakePageHost::Record(const QString& call)
{
    calls << call;
}

// This is a plain text prefix, so "DrawShape 1" also picks up "DrawShape 12". The order of the
// calls is kept.
QStringList FakePageHost::CallsStartingWith(const QString& prefix) const
{
    QStringList out;
    for (const QString& c : calls) {
        if (c.startsWith(prefix))
            out << c;
    }
    return out;
}

// Either pointer may be null, for example when a kind of object lacks that control, and is then
// skipped. Calling it again for the same object replaces the bitmaps instead of adding to them.
void FakePageHost::GiveBitmaps(FrontPageItemType kind, int index)
{
    // Two pixels a side whatever the box says, so no page can ask for much memory.
    cv::ImageControl* layers = m_page.Layers(kind, index);
    cv::ImageControl* composed = m_page.Composed(kind, index);
    if (layers) {
        // Clearing first leaves the object with a single layer however often it is rendered.
        layers->DeleteLayers(0, layers->LayerCount());
        layers->CreateImage(2, 2, 32);
    }
    if (composed)
        composed->CreateImage(2, 2, 32);
}

// The file is really read, into the caller's control, so tests need an actual image on disk. Any
// non-zero status is reduced to -1, and the log line leaves out the file name.
int FakePageHost::ReadPictureInfo(const QString& file, cv::ImageControl& lead)
{
    Record(QStringLiteral("ReadPictureInfo"));
    return lead.ReadFileInfo(file) == 0 ? 0 : -1;
}

void FakePageHost::LoadPictureAtCorrectSize(int index)
{
    Record(QStringLiteral("LoadPictureAtCorrectSize %1").arg(index));
    GiveBitmaps(ItemPicture, index);
}

void FakePageHost::ApplyPictureEffects(int index)
{
    Record(QStringLiteral("ApplyPictureEffects %1").arg(index));
}

void FakePageHost::DrawShape(int index)
{
    Record(QStringLiteral("DrawShape %1").arg(index));
    GiveBitmaps(ItemShape, index);
}

// The order matters to tests: the call is logged, then the hook runs, then the bitmaps are made.
// If the hook throws, the log shows the call but the text gets no bitmaps and keeps its width.
void FakePageHost::LoadTextNew(int index)
{
    Record(QStringLiteral("LoadTextNew %1").arg(index));
    if (onLoadTextNew)
        onLoadTextNew(index);
    GiveBitmaps(ItemText, index);
    // The hook may have unloaded the text, so its entry is touched only after checking that it is
    // loaded. The width is turned into twips: 120 pixels become 1800.
    if (renderedTextWidth > 0 && m_page.IsLoaded(ItemText, index))
        m_page.imgText[index].width = renderedTextWidth * 15.0f;
}

void FakePageHost::CanvasResized()
{
    Record(QStringLiteral("CanvasResized"));
}

void FakePageHost::BackAreaChanged()
{
    Record(QStringLiteral("BackAreaChanged"));
}

// Deleting a button also unloads its text and, depending on its style, its picture or shape. These
// go straight to the page, so the log has one line for the button and none for its parts.
void FakePageHost::DeleteObject(FrontPageItemType kind, int index)
{
    Record(QStringLiteral("DeleteObject %1 %2").arg(int(kind)).arg(index));
    if (kind == ItemButton && m_page.IsLoaded(ItemButton, index)) {
        // This refers to the page's own entry, which is why the parts are unloaded through it
        // before the button itself goes.
        const ButtonInfo& b = m_page.FrontPageButtons[index];
        m_page.UnloadObject(ItemText, b.text);
        if (b.style == StyleImage)
            m_page.UnloadObject(ItemPicture, b.picture);
        if (b.style == StyleShape)
            m_page.UnloadObject(ItemShape, b.shape);
    }
    m_page.UnloadObject(kind, index);
}

void FakePageHost::PositionButtonStuff(int index, bool force)
{
    Record(QStringLiteral("PositionButtonStuff %1 %2").arg(index).arg(force ? 1 : 0));
}

// The form is larger than the canvas by the frame on both sides, hence twice kFormFramePixels, and
// is kept in twips. A width of 720 gives 10800 plus 30 for each frame pixel.
void FakePageHost::SetSize(int width, int height)
{
    Record(QStringLiteral("SetSize %1 %2").arg(width).arg(height));
    m_page.formWidth = (width + 2 * kFormFramePixels) * 15.0f;
    m_page.formHeight = (height + 2 * kFormFramePixels) * 15.0f;
}

void FakePageHost::SelectNothing()
{
    Record(QStringLiteral("SelectNothing"));
}

void FakePageHost::ShowDetailBar(FrontPageItemType kind, bool brandNewText)
{
    Record(QStringLiteral("ShowDetailBar %1 %2").arg(int(kind)).arg(brandNewText ? 1 : 0));
}

void FakePageHost::PopulateObjectList()
{
    Record(QStringLiteral("PopulateObjectList"));
}

void FakePageHost::SetZOrders()
{
    Record(QStringLiteral("SetZOrders"));
}

void FakePageHost::EnableSaveButton(bool enabled, bool undoPoint)
{
    Record(QStringLiteral("EnableSaveButton %1 %2").arg(enabled ? 1 : 0).arg(undoPoint ? 1 : 0));
}

void FakePageHost::SaveUndoPoint()
{
    Record(QStringLiteral("SaveUndoPoint"));
}

void FakePageHost::StartPainting()
{
    Record(QStringLiteral("StartPainting"));
}

void FakePageHost::ShowWait(const QString& message, int progressValue, int progressMax)
{
    Record(QStringLiteral("ShowWait %1 %2 %3").arg(message).arg(progressValue).arg(progressMax));
}

void FakePageHost::HideWait()
{
    Record(QStringLiteral("HideWait"));
}

void FakePageHost::RepaintCanvas()
{
    Record(QStringLiteral("RepaintCanvas"));
}

void FakePageHost::SetBusyPointer(bool busy)
{
    Record(QStringLiteral("SetBusyPointer %1").arg(busy ? 1 : 0));
}

void FakePageHost::SetDesignerCaption(const QString& caption)
{
    Record(QStringLiteral("SetDesignerCaption ") + caption);
}

// The one host call that is not logged: it is const, and Record changes the call list.
QString FakePageHost::CommandLine() const
{
    return commandLine;
}

int FakePageHost::ShowGettingStarted()
{
    Record(QStringLiteral("ShowGettingStarted"));
    return startChoice;
}

// True means the dialog was cancelled, so the default of false lets the page carry on.
bool FakePageHost::ShowPageSizeDialog()
{
    Record(QStringLiteral("ShowPageSizeDialog"));
    return sizeDialogCancelled;
}

void FakePageHost::CopyFrontPage()
{
    Record(QStringLiteral("CopyFrontPage"));
    if (onCopyFrontPage)
        onCopyFrontPage();
}

// The hook runs before the answer is read, so it can both put files in place and set
// templateChosen. RunJumpstart works the same way with jumpstartBuilt.
QString FakePageHost::CopyFromTemplateLibrary()
{
    Record(QStringLiteral("CopyFromTemplateLibrary"));
    if (onCopyFromTemplateLibrary)
        onCopyFromTemplateLibrary();
    return templateChosen;
}

void FakePageHost::CopyThisProjectsPage(int mode)
{
    Record(QStringLiteral("CopyThisProjectsPage %1").arg(mode));
    if (onCopyThisProjectsPage)
        onCopyThisProjectsPage(mode);
}

int FakePageHost::RunJumpstart()
{
    Record(QStringLiteral("RunJumpstart"));
    if (onRunJumpstart)
        onRunJumpstart();
    return jumpstartBuilt;
}

// Nothing is imported; the source is logged and the prepared result returned.
bool FakePageHost::ImportTemplate(const QString& source)
{
    Record(QStringLiteral("ImportTemplate ") + source);
    return importTemplateResult;
}

QString FakePageHost::NameLibraryTemplate()
{
    Record(QStringLiteral("NameLibraryTemplate"));
    return libraryTemplateName;
}

QString FakePageHost::ChooseAnotherProjectsPage()
{
    Record(QStringLiteral("ChooseAnotherProjectsPage"));
    return anotherProjectsPage;
}

void FakePageHost::SetSelectedItem(FrontPageItemType kind, int index, bool brandNewText)
{
    Record(QStringLiteral("SetSelectedItem %1 %2 %3").arg(int(kind)).arg(index).arg(brandNewText ? 1 : 0));
}

// Each call uses up one answer, so a test has to queue them in the order the prompts appear. The
// log joins prompt, title and default text with " | ".
QString FakePageHost::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    Record(QStringLiteral("InputBox ") + prompt + QStringLiteral(" | ") + title + QStringLiteral(" | ") + defaultText);
    return inputBoxAnswers.isEmpty() ? QString() : inputBoxAnswers.takeFirst();
}

void FakePageHost::PagePreviewsChanged()
{
    Record(QStringLiteral("PagePreviewsChanged"));
}

void FakePageHost::ItemFolderChanged(const QString& folder)
{
    Record(QStringLiteral("ItemFolderChanged ") + folder);
}

void FakePageHost::ShowPrepareDvdMenu()
{
    Record(QStringLiteral("ShowPrepareDvdMenu"));
}

} // namespace cv::menu
