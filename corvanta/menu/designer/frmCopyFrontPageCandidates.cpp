/*
 * Gathers the menu pages that can be copied, each with its picture already in memory, and supplies
 * the dialog's texts, messages and template paths. Templates carry their thumbnail inside the
 * file: it is checked, extracted to one temporary file and loaded from there. Pages of other
 * projects are found by looking for a picture file in their folders. A page whose picture can't be
 * loaded is left out of the list, so one bad file doesn't stop the rest. Folder paths are joined
 * to file names directly and so must end with a separator.
 */
#include "frmCopyFrontPageCandidates.h"

#include "FileSystem.h"
#include "ProjectState.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLookup.h"

#include <QFile>
#include <QImageReader>

namespace cv::menu {

namespace {

constexpr qint64 kSmallestTemplate = 100; // bytes; a file this short holds no thumbnail
// 50 bytes of fixed text, 10 decimal digits for the length of the picture, then 3 bytes that are
// read past but not examined.
constexpr qint64 kEntryHeaderLength = 63;

// A picture file read as the list takes it in; a null picture when it fails.
QImage LoadPicture(const QString& path)
{
    // An orientation stored in the picture is not applied; the pixels stay as they are in the
    // file.
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read();
}

// The names are in order of preference, and one call adds at most one entry.
void AddProjectPage(QList<CopyPageCandidate>& out, const QString& folder, const QStringList& thumbs, const QString& title)
{
    for (const QString& name : thumbs) {
        const QString path = folder + name;
        if (!cv::fs::IsFile(path))
            continue;
        // Only the first file that exists is tried; a picture that fails is skipped.
        QImage picture = LoadPicture(path);
        if (!picture.isNull())
            out.append({title, folder, path, std::move(picture)});
        return;
    }
}

} // namespace

CopyPageModeTexts TextsForCopyMode(int mode)
{
    // Any mode other than the two named gets the save texts, the only set whose last flag is true.
    switch (mode) {
    case CopyModeAnotherProject:
        return {QStringLiteral("Copy Menu from Existing Project"),
            QStringLiteral("Please select the desired Presentation Menu and click \"OK\"."), QStringLiteral("&OK"),
            QStringLiteral("no other available projects"), false};
    case CopyModeTemplateLibrary:
        return {QStringLiteral("Copy from Template"), QStringLiteral("Please select the desired template and click \"OK\"."),
            QStringLiteral("&OK"), QStringLiteral("no existing templates in library"), false};
    default:
        return {QStringLiteral("Save as Template"),
            QStringLiteral("Please enter a short description and click \"Save\".  (Or select a template to overwrite.)"),
            QStringLiteral("&Save"), QStringLiteral("no existing templates in library"), true};
    }
}

// Expects the device open at its start and the size of the whole file, since the length check
// counts from there. A file without the thumbnail header comes back as Skipped, which the caller
// passes over silently; once the header has matched, any defect is a Failed result with a text for
// the log.
TemplateThumbRead ReadTemplateThumb(QIODevice& file, qint64 size)
{
    TemplateThumbRead r;
    if (size <= kSmallestTemplate)
        return r;
    const QByteArray head = file.read(kEntryHeaderLength);
    if (head.size() < 50 || head.left(50) != QByteArray(kTemplateThumbHeader))
        return r;
    // Set ahead of the checks so that every early return below reports a failure; only the last
    // step changes it to Read.
    r.outcome = TemplateThumbRead::Outcome::Failed;
    if (head.size() < kEntryHeaderLength) {
        r.error = QStringLiteral("The thumbnail entry is cut short.");
        return r;
    }
    const QByteArray digits = head.mid(50, 10);
    qint64 length = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            r.error = QStringLiteral("The thumbnail's length is not a number.");
            return r;
        }
        // "0000012345" gives 12345. Ten digits stay below 10,000,000,000, which a qint64 holds
        // without overflow.
        length = length * 10 + (c - '0');
    }
    // A thumbnail of no bytes cannot be read as one: the template is damaged.
    if (length == 0) {
        r.error = QStringLiteral("The thumbnail is empty.");
        return r;
    }
    // The length must fit in what follows the entry's header.
    if (length > size - kEntryHeaderLength) {
        r.error = QStringLiteral("The thumbnail's length is past the end of the file.");
        return r;
    }
    r.jpeg = file.read(length);
    if (r.jpeg.size() != length) {
        // A partial picture is dropped, so the bytes are only ever present together with the Read
        // outcome.
        r.jpeg.clear();
        r.error = QStringLiteral("The thumbnail could not be read whole.");
        return r;
    }
    r.outcome = TemplateThumbRead::Outcome::Read;
    return r;
}

QList<CopyPageCandidate> TemplateCandidates()
{
    QList<CopyPageCandidate> out;
    const QString folder = mdlRaredo::GetFolder(mdlRaredo::TemplatesFolderKind, CurrentProject);
    const QString temp = mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*.fim"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& entry : listing.entries) {
        const QString path = folder + entry.name;
        // Comes before the size and header checks, so it also applies to files that are then left
        // out of the list.
        if (entry.readOnly)
            mdlKNVL::ClearReadOnly(path);
        QFile file(path);
        const qint64 size = file.size();
        if (size <= kSmallestTemplate)
            continue;
        TemplateThumbRead read;
        if (!file.open(QIODevice::ReadOnly)) {
            read.outcome = TemplateThumbRead::Outcome::Failed;
            read.error = file.errorString();
        } else {
            read = ReadTemplateThumb(file, size);
            file.close();
        }
        if (read.outcome == TemplateThumbRead::Outcome::Skipped)
            continue;
        const QString thumbPath = temp + QStringLiteral("FrontPageThumb.jpg");
        if (read.outcome == TemplateThumbRead::Outcome::Read) {
            mdlRaredo::MakeFolderPath(mdlRaredo::TempFolderKind, CurrentProject);
            QFile::remove(thumbPath);
            // The file object ends with this block, which flushes and closes it; LoadPicture below
            // therefore finds the complete picture on disk.
            QFile thumb(thumbPath);
            if (!thumb.open(QIODevice::WriteOnly) || thumb.write(read.jpeg) != read.jpeg.size()) {
                read.outcome = TemplateThumbRead::Outcome::Failed;
                read.error = thumb.errorString();
            }
        }
        // Catches a template that can't be opened, a damaged entry and a thumbnail that can't be
        // written alike: the failure is logged and the loop goes on with the next template.
        if (read.outcome == TemplateThumbRead::Outcome::Failed) {
            mdlRaredo::LogError(
                0, read.error, QStringLiteral("LoadSingleTemplate"), QStringLiteral("Couldn't load ") + path, false);
            continue;
        }
        // The one thumbnail file is overwritten by the next template: the
        // picture is taken in now.
        QImage picture = LoadPicture(thumbPath);
        if (picture.isNull())
            continue;
        // All templates share this thumbnail path, and after the loop the file holds the last one
        // written, so only the image in the entry belongs to its template. The second value is the
        // template file itself, where project pages have their folder.
        out.append({mdlKNVL::StripExtension(entry.name), path, thumbPath, std::move(picture)});
    }
    return out;
}

QList<CopyPageCandidate> ProjectPageCandidates()
{
    QList<CopyPageCandidate> out;
    mdlRaredo::MemoryListControl projects;
    mdlRaredo::FillProjectCombo(projects);
    const QString thumb = QStringLiteral("FrontPageThumb.jpg");
    for (int i = 0; i < projects.ListCount(); ++i) {
        const qint32 number = projects.ItemData(i);
        // The open project is not offered as a source for itself.
        if (number == ProjectState.ProjectNumber)
            continue;
        const QString title = projects.ItemText(i);
        // Three separate calls, so one project can appear up to three times under the same title.
        // Only this folder has a second choice, the bitmap, used when the thumbnail file doesn't
        // exist.
        AddProjectPage(out, mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, number),
            {thumb, QStringLiteral("FrontPage.bmp")}, title);
        AddProjectPage(out, mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, number), {thumb}, title);
        AddProjectPage(out, mdlRaredo::GetFolder(mdlRaredo::DiscLabelFolderKind, number), {thumb}, title);
    }
    return out;
}

// An empty result means the page can be copied as it is. The tag must be a folder, as in the
// entries from ProjectPageCandidates; a template's tag is a file path.
QString ConversionMessageFor(const CopyPageCandidate& candidate)
{
    if (cv::fs::IsFile(candidate.tag + QStringLiteral("Image.knvl")))
        return QString();
    return QStringLiteral("The Presentation Menu (\"Front Page\") for project \"") + candidate.text
        + QStringLiteral("\" needs to be converted from an older version.\r\n\r\n"
                         "Opening that project's Presentation Menu will automatically update it.");
}

QString CleanTemplateTitle(const QString& typed) { return mdlKNVL::MakeSafeName(typed); }

// Takes a title that has already been through CleanTemplateTitle, as nothing is cleaned here. The
// extension must match the pattern TemplateCandidates lists, or a saved template would not show up
// there.
QString TemplatePathFor(const QString& cleanTitle)
{
    return mdlRaredo::GetFolder(mdlRaredo::TemplatesFolderKind, CurrentProject) + cleanTitle + QStringLiteral(".fim");
}

QString OverwriteQuestionFor(const QString& cleanTitle)
{
    return QStringLiteral("Template \"") + cleanTitle + QStringLiteral("\" already exists.\r\n\r\nOverwrite?");
}

} // namespace cv::menu
