/*
 * Moves a page between the working folder and a single pack file. Saving first rewrites the page
 * file, which also rebuilds the list of stale names, then packs a fresh thumbnail and the working
 * files not on that list. Importing reads the whole pack before it empties the temporary folder,
 * then writes the entries there one by one.
 */
#include "PageTemplates.h"

#include "FileSystem.h"
#include "ImageControl.h"
#include "PageWriter.h"
#include "ProjectState.h"
#include "mdlFileFormat.h"
#include <cmath>
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "AtomicFile.h"
#include "Prompt.h"

#include <QSize>

namespace cv::menu {

namespace {

QString TempFolder()
{
    return mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
}

// Names stand between separators in the list, so the search includes both: a file called 1.jpg is
// not taken for shape1.jpg.
bool Stale(const MenuPage& page, const QString& name)
{
    return page.StaleFiles.contains(QStringLiteral("~!~") + name + QStringLiteral("~!~"), Qt::CaseInsensitive);
}

int RoundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

PageTemplates::PageTemplates(MenuPage& page, PageHost& host, PagePainter& painter)
    : m_page(page), m_host(host), m_painter(painter)
{
}

// Only shrinks, fitting the width first and then checking the new height. 720 x 576 becomes 180 x
// 144, then 180 / 144 * 135 = 168.75 gives 169 x 135. Sizes pass through 16 bits, so inputs must
// not exceed 32767.
QSize PageTemplates::ThumbnailSize(int width, int height)
{
    qint16 w = qint16(width), h = qint16(height);
    if (w > 180) {
        h = qint16(RoundHalfEven(double(h) / w * 180));
        w = 180;
    }
    if (h > 135) {
        w = qint16(RoundHalfEven(double(w) / h * 135));
        h = 135;
    }
    return QSize(w, h);
}

bool PageTemplates::SaveFrontPageThumbnail(const QString& theFile)
{
    cv::ImageControl work;
    work.SetImageHandle(m_painter.PageBitmap().ImageHandle());
    if (!work.HasImage())
        return false;
    const QSize s = ThumbnailSize(work.ImageWidth(), work.ImageHeight());
    if (s != QSize(work.ImageWidth(), work.ImageHeight()) && work.ResizeImage(s.width(), s.height(), cv::ImgResizeResample) != 0)
        return false;
    return work.SaveImageFile(theFile, cv::ImgFormatJpeg, 24, 2) == 0;
}

bool PageTemplates::SaveToTemplate(const QString& s)
{
    const QString working = MenuPage::WorkingFolder();
    PageWriter(m_page).SaveFrontPageKNVL(working + QStringLiteral("Image.knvl"), false);
    mdlRaredo::MakeFolderPath(mdlRaredo::TempFolderKind, CurrentProject);
    const QString thumb = TempFolder() + QStringLiteral("FrontPageThumb.jpg");
    // The old thumbnail goes first because the file's existence afterwards decides whether one is
    // packed; after a failed save none is, rather than an outdated one.
    if (cv::fs::IsFile(thumb))
        cv::fs::RemoveFile(thumb);
    SaveFrontPageThumbnail(thumb);
    QStringList files;
    if (cv::fs::IsFile(thumb))
        files << thumb;
    const cv::fs::Listing listing = cv::fs::List(working, QStringLiteral("*"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.isLink || e.kind != cv::fs::Kind::File || e.name == QLatin1String("FrontPageThumb.jpg") || Stale(m_page, e.name))
            continue;
        files << working + e.name;
    }
    m_host.ShowWait(QStringLiteral("Saving Template"), -100, -100);
    const bool ok = mdlFileFormat::PackFiles(files.join(QStringLiteral("~!~")), s, false);
    if (!ok)
        cv::ShowMessage(QStringLiteral("Error saving as template..."), cv::PromptIcon::Exclamation);
    m_host.HideWait();
    return ok;
}

bool PageTemplates::ImportTemplate(const QString& theTemplate)
{
    m_host.ShowWait(QStringLiteral("Importing Template"), -100, -100);
    const mdlFileFormat::PackReadResult pack = mdlFileFormat::ReadPackFile(theTemplate, mdlFileFormat::PackNames::Bare);
    // A file that yields no entry is no template: the temporary folder (and
    // so the page) stays as it was.
    if (!pack.ok || pack.entries.isEmpty()) {
        m_host.HideWait();
        return false;
    }
    mdlRaredo::MakeFolderPath(mdlRaredo::TempFolderKind, CurrentProject);
    const QString temp = TempFolder();
    mdlKNVL::DeleteFiles(temp, QStringLiteral("*.*"));
    bool ok = true;
    for (const mdlFileFormat::PackEntry& e : pack.entries) {
        // A name with a folder part could land outside the temporary folder, so unpacking stops
        // here with false; entries already written stay.
        if (!cv::fs::IsBareName(e.name)) {
            ok = false;
            break;
        }
        // In both branches the write runs before ok is consulted, so one failed entry makes the
        // result false but later ones are still written.
        if (e.data.isEmpty()) {
            ok = mdlFileFormat::SaveFile(temp + e.name, QString()) && ok;
        } else {
            const cv::WriteResult w = cv::ReplaceFileContents(temp + e.name, e.data);
            ok = w.ok && ok;
        }
    }
    m_host.HideWait();
    return ok;
}

} // namespace cv::menu
