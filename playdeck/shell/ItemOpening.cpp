/*
 * Opens a project item and, when no handler takes it, looks for a program that can read it.
 * OpenItemFile tries the file's type first and falls back to OfferReaders, which goes from the
 * reader table to a vendor's web page to a plain message. Genealogy viewers are started with the
 * item as their argument, while other readers are installers, started without it. The caller's
 * Opener decides how FTW files are treated.
 */
#include "ItemOpening.h"

#include "FileSystem.h"
#include "MenuLinks.h"
#include "Prompt.h"
#include "ReaderTable.h"
#include "mdlKNVL.h"
#include "mdlKNVLShell.h"

#include <QFileInfo>

namespace ItemOpening {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Falls back to the path as given, so the viewer gets a file name even when nothing on disk
// matches.
QString Resolved(const QString& path)
{
    const QString resolved = cv::fs::ResolvePath(path);
    return resolved.isEmpty() ? path : resolved;
}

// A reader that did not start says so instead of leaving the click
// unanswered; one the user chose not to run needs no word.
void ReportNotStarted(const QString& program, mdlKNVL::RunOutcome outcome)
{
    if (outcome == mdlKNVL::RunOutcome::NotStarted)
        cv::ShowMessage(NotStartedSentence(program), cv::PromptIcon::Exclamation);
}

} // namespace

QString NoSoftwareSentence(const QString& path)
{
    // Only the bare file name is searched for an extension, so a dot in a folder's name cannot be
    // mistaken for one.
    return QStringLiteral("It appears that you have no software installed that will read this \"")
        + mdlKNVL::GetExtension(QFileInfo(path).fileName()) + QStringLiteral("\" file.");
}

QString NotStartedSentence(const QString& program)
{
    return QLatin1Char('"') + QFileInfo(program).fileName()
        + QStringLiteral("\" could not be started. The reader program on this disc may be damaged, or it may not "
                         "run on this computer.");
}

mdlKNVL::RunOutcome RunGenealogyViewer(const QString& program, const QString& path)
{
    // The path reaches the viewer as one argument, blanks and quotes and all.
    return mdlKNVL::RunFileOutcome(program, {Resolved(path)});
}

// Also the entry for the menu page, whose OpenItem has checked that the file exists; there is no
// such check here.
void OpenItemFile(const QString& path, Opener opener)
{
    if (MenuLinks::OpenItemByType(path))
        return;
    OfferReaders(path, opener);
}

void OfferReaders(const QString& path, Opener opener)
{
    const QString ext = mdlKNVL::GetExtension(QFileInfo(path).fileName());
    const QString noSoftware = NoSoftwareSentence(path);
    const qint16 n = mdlPlaydeck2::FindReaderIndex(ext);
    // A row in the table settles the matter, since this branch always returns. The FTW and vendor
    // steps below are only for extensions without a row.
    if (n != -1) {
        const ReaderTableRow row = mdlPlaydeck2::ReaderTable[std::size_t(n)];
        const QString program = mdlPlaydeck2::ReaderProgramPath(row.FileName);
        // The genealogy viewer needs no installation, so it opens the file without a question.
        if (mdlPlaydeck2::IsGenealogyViewer(row)) {
            ReportNotStarted(program, RunGenealogyViewer(program, path));
            return;
        }
        const cv::PromptAnswer answer
            = cv::Ask(noSoftware + kCrLf + kCrLf + QStringLiteral("However, ") + row.ShortDescription
                    + QStringLiteral(" can read this file type and is available to be installed on your computer right "
                                     "now.  Would you like to install it?"),
                cv::PromptButtons::YesNo, cv::PromptIcon::Question, row.ShortDescription);
        if (answer == cv::PromptAnswer::Yes && !program.isEmpty())
            ReportNotStarted(program, mdlKNVL::RunFileOutcome(program));
        // After a No there is no further message, as the question already said that no software
        // was found.
        return;
    }
    const QString upper = ext.toUpper();
    // Only the project viewer tries this program. From the menu page an FTW file goes on to the
    // vendor question, and so to the web site.
    if (opener == Opener::ProjectViewer && upper == QLatin1String("FTW")) {
        const QString viewer = mdlPlaydeck2::ReaderProgramPath(QStringLiteral("stirpexlite.exe"));
        if (!viewer.isEmpty()) {
            ReportNotStarted(viewer, RunGenealogyViewer(viewer, path));
            return;
        }
    }
    struct Vendor {
        const char* extension;
        const char* name;
        const char* question;
    };
    static const Vendor vendors[] = {
        {"FTW", "Raredo Tree Maker",
            "It appears you don't have software to view Raredo Tree Maker files.\r\n\r\nWould you like to visit the "
            "Raredo Tree Maker software web site?"},
        {"FDB", "Brinmoor",
            "It appears you don't have software to view Brinmoor files.\r\n\r\nWould you like to visit the Brinmoor "
            "software web site?"},
        {"WRF", "Wrenfield",
            "Wrenfield is required to open the .WRF file included with this presentation.\r\n\r\nWould you like to "
            "visit the software web site?"},
    };
    // A break leads to the plain message after the loop, a return ends without it. A WRF file with
    // a page to offer gets its question and returns whatever the answer; a file that matches no
    // vendor runs through the loop and gets the message.
    for (const Vendor& vendor : vendors) {
        if (upper != QLatin1String(vendor.extension))
            continue;
        // The viewer offers no vendor page for Raredo Tree Maker files.
        if (opener == Opener::ProjectViewer && upper == QLatin1String("FTW"))
            break;
        const QString page = MenuLinks::WebAddressFor(MenuLinks::VendorPage(QLatin1String(vendor.name)));
        if (MenuLinks::VendorPage(QLatin1String(vendor.name)).isEmpty() || page.isEmpty())
            break; // no page to offer: the plain message
        if (cv::Ask(QLatin1String(vendor.question), cv::PromptButtons::YesNo, cv::PromptIcon::Question)
            == cv::PromptAnswer::Yes)
            mdlKNVL::RunFile(page);
        return;
    }
    cv::ShowMessage(noSoftware, cv::PromptIcon::Exclamation);
}

// Starts a reader that has already been chosen, so nothing is asked here. The reader's own file
// name tells whether it is a genealogy viewer and gets the item's path.
void RunOfferedReader(const QString& reader, const QString& itemPath)
{
    // An empty name or a missing file ends quietly, before anything could be reported as not
    // started.
    if (reader.isEmpty() || !cv::fs::IsFile(reader))
        return;
    ReportNotStarted(reader,
        mdlPlaydeck2::IsGenealogyViewerFile(QFileInfo(reader).fileName()) ? RunGenealogyViewer(reader, itemPath)
                                                                           : mdlKNVL::RunFileOutcome(reader));
}

} // namespace ItemOpening
