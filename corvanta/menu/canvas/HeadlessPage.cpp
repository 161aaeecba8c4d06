/*
 * Composes a page folder into a picture with no designer window. Constructing a HeadlessPage
 * points the page and the renderers at a private working folder. Open then reads the page through
 * the opener and paints it through the compositor, and Picture hands out the bitmap of that paint.
 * While a page loads, PageHost calls for pictures, shapes and texts come back here and go on to
 * the renderers. ComposePageFolder runs the whole sequence for callers that need just the picture.
 */
#include "HeadlessPage.h"

#include "FileSystem.h"
#include "ImageControl.h"
#include "PageTemplates.h"
#include "Prompt.h"

namespace cv::menu {

namespace {

// Answers every box with its default button and keeps its text.
class KeepingPrompt final : public cv::Prompt {
public:
    // Remembers the prompt in force before replacing it, so the destructor can put it back on
    // every way out of the scope. The list is held by reference and must outlive this object.
    explicit KeepingPrompt(QStringList& texts) : m_texts(texts), m_previous(&cv::CurrentPrompt()) { cv::SetPrompt(this); }
    ~KeepingPrompt() override { cv::SetPrompt(m_previous); }
    KeepingPrompt(const KeepingPrompt&) = delete;
    KeepingPrompt& operator=(const KeepingPrompt&) = delete;
    cv::PromptAnswer Ask(const cv::PromptRequest& request) override
    {
        m_texts.append(request.text);
        return cv::DefaultAnswer(request);
    }

private:
    QStringList& m_texts;
    cv::Prompt* m_previous;
};

} // namespace

HeadlessPage::HeadlessPage(const QString& workingFolder) : m_workingFolder(workingFolder)
{
    if (!m_workingFolder.endsWith(QLatin1Char('/')))
        m_workingFolder += QLatin1Char('/');
    // The slash is certain to be there by now, so chopped(1) removes just that: "work" became
    // "work/" and the folder made is "work".
    cv::fs::MakeFolders(m_workingFolder.chopped(1));
    MenuPage::SetWorkingFolderOverride(m_workingFolder);
    renderers.workingFolder = m_workingFolder;
    opener.makeProjectPageFolder = false;
    compositor.ShowGrid = false;
    compositor.ShowCDGuide = false;
}

HeadlessPage::~HeadlessPage()
{
    MenuPage::SetWorkingFolderOverride(QString());
}

bool HeadlessPage::Open(const QString& pageFolder, qint32 mode)
{
    // Menus read as Image Designer pages do (the same reading), which leaves
    // the current project's page folders alone; a disc label reads as one,
    // since it drops buttons.
    page.DesignerMode = mode == ModeDiscLabel ? ModeDiscLabel : ModeImageDesigner;
    page.ImageDesignerFile.clear();
    QString folder = pageFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!cv::fs::IsFile(folder + QStringLiteral("Image.knvl")) && !cv::fs::IsFile(folder + QStringLiteral("FrontPage.knvl")))
        return false;
    // Stays in force until Open returns, so boxes raised while painting are collected too. A
    // further Open adds to messages without clearing it.
    KeepingPrompt quiet(messages);
    page.CopyingPage = true;
    const bool opened = opener.OpenPage(folder, false);
    page.CopyingPage = false;
    // The reading mode ends here, before painting and before a failed open returns, so the page
    // carries the requested mode either way.
    page.DesignerMode = mode;
    if (!opened)
        return false;
    compositor.StartPainting();
    return compositor.leadPaint.HasImage();
}

QImage HeadlessPage::Picture() const
{
    return compositor.leadPaint.ImageAsPicture();
}

int HeadlessPage::ReadPictureInfo(const QString& file, cv::ImageControl& lead)
{
    return renderers.ReadPictureInfo(file, lead);
}

void HeadlessPage::LoadPictureAtCorrectSize(int index)
{
    renderers.LoadPictureAtCorrectSize(index);
}

void HeadlessPage::ApplyPictureEffects(int index)
{
    renderers.ApplyPictureEffects(index);
}

void HeadlessPage::DrawShape(int index)
{
    renderers.DrawShape(index);
}

void HeadlessPage::LoadTextNew(int index)
{
    renderers.LoadTextNew(index);
}

void HeadlessPage::DeleteObject(FrontPageItemType kind, int index)
{
    // A button's text and its picture or shape are objects of their own, found through the
    // button's record, so they are unloaded before the button itself.
    if (kind == ItemButton && page.IsLoaded(ItemButton, index)) {
        const ButtonInfo& b = page.FrontPageButtons[index];
        page.UnloadObject(ItemText, b.text);
        if (b.style == StyleImage)
            page.UnloadObject(ItemPicture, b.picture);
        if (b.style == StyleShape)
            page.UnloadObject(ItemShape, b.shape);
    }
    page.UnloadObject(kind, index);
}

void HeadlessPage::SetSize(int width, int height)
{
    page.formWidth = float((width + 2 * kFormFramePixels) * 15);
    page.formHeight = float((height + 2 * kFormFramePixels) * 15);
    page.NeedToCreateBackground = true;
}

bool HeadlessPage::ImportTemplate(const QString& source)
{
    return PageTemplates(page, *this, compositor).ImportTemplate(source);
}

QImage ComposePageFolder(const QString& pageFolder, const QString& workingFolder, qint32 mode)
{
    HeadlessPage headless(workingFolder);
    if (!headless.Open(pageFolder, mode))
        return QImage();
    return headless.Picture();
}

} // namespace cv::menu
