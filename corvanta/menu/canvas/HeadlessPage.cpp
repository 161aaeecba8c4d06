#include "HeadlessPage.h"

#include "FileSystem.h"
#include "ImageControl.h"
#include "PageTemplates.h"
#include "mdlKNVL.h"

namespace cv::menu {

HeadlessPage::HeadlessPage(const QString& workingFolder) : m_workingFolder(workingFolder)
{
    if (!m_workingFolder.endsWith(QLatin1Char('/')))
        m_workingFolder += QLatin1Char('/');
    cv::fs::MakeFolders(m_workingFolder.chopped(1));
    MenuPage::SetWorkingFolderOverride(m_workingFolder);
    renderers.workingFolder = m_workingFolder;
    compositor.ShowGrid = false;
    compositor.ShowCDGuide = false;
}

HeadlessPage::~HeadlessPage()
{
    MenuPage::SetWorkingFolderOverride(QString());
}

bool HeadlessPage::Open(const QString& pageFolder, qint32 mode)
{
    page.DesignerMode = mode;
    page.ImageDesignerFile.clear();
    QString folder = pageFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!cv::fs::IsFile(folder + QStringLiteral("Image.knvl")) && !cv::fs::IsFile(folder + QStringLiteral("FrontPage.knvl")))
        return false;
    if (!opener.OpenPage(folder, false))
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
