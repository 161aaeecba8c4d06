#include "PageOpener.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "ErrorReportScope.h"
#include "FileSystem.h"
#include "FileSystemBurst.h"
#include "FileSystemSync.h"
#include "PageValues.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"
#include "ProjectState.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

namespace cv::menu {

namespace {

QString Folder(qint32 kind)
{
    return mdlRaredo::GetFolder(kind, CurrentProject);
}

QString WithSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

const QString kCacheFiles = QStringLiteral("*.cache.*");

// The readers of a page's sections and the layout of its buttons: what they
// report while a page is read means the page file is damaged.
bool IsPageReading(const cv::ErrorReport& report)
{
    static const QStringList procedures = {QStringLiteral("LoadForm"), QStringLiteral("LoadBackground"),
        QStringLiteral("LoadPic"), QStringLiteral("LoadShapeFromFile"), QStringLiteral("LoadText"),
        QStringLiteral("LoadButton"), QStringLiteral("LoadFillInfo"), QStringLiteral("LoadBorderInfo"),
        QStringLiteral("LoadRotateInfo"), QStringLiteral("LoadPositionInfo"), QStringLiteral("LoadSpecialEffectInfo"),
        QStringLiteral("LoadTextInfo"), QStringLiteral("PositionButtonStuff")};
    return procedures.contains(report.procedure);
}

[[noreturn]] void Raise(int number, const QString& description)
{
    throw cv::RaisedError(number, QStringLiteral("OpenPage"), description);
}

// Creates one folder under its parent when it is missing.
void MakeOneFolder(const QString& folder)
{
    if (mdlKNVL::FolderExists(folder))
        return;
    const cv::fs::Result r = cv::fs::MakeFolder(folder);
    if (!r.ok)
        Raise(r.errorNumber, r.message + QStringLiteral(": ") + folder);
}

void ShowLoadError(const QString& description)
{
    cv::ShowMessage(QStringLiteral("There were errors during the load (") + description + QLatin1Char(')'),
        cv::PromptIcon::Exclamation);
}

// The shortest decimal form of a number of seconds.
QString Seconds(qint64 ms)
{
    QString s = QString::number(double(ms) / 1000.0, 'f', 3);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace

PageOpener::PageOpener(MenuPage& page, PageHost& host) : m_page(page), m_host(host), m_readers(page, host) { }

QString PageOpener::MissingFontsMessage(const QString& missingFonts)
{
    QString list = QStringLiteral("    ") + QString(missingFonts).replace(QStringLiteral("~!~"), QStringLiteral("\r\n    "));
    if (!list.contains(QStringLiteral("\r\n")))
        return QStringLiteral("The font \"") + list.trimmed()
            + QStringLiteral("\" was used in this image but wasn't found in your computer.\r\n"
                             "(This could be a free font available on the Internet)");
    return QStringLiteral("The following fonts were used in this image but were not found in your computer.\r\n\r\n")
        + list + QStringLiteral("\r\n\r\n(These could be free fonts available on the Internet)");
}

QHash<QString, QString> PageOpener::CopyPageFolder(const QString& pageFolder)
{
    const QString working = MenuPage::WorkingFolder();
    const cv::fs::Listing listing = cv::fs::List(pageFolder, QStringLiteral("*"), cv::fs::ListFlag::Files);
    if (!listing.ok)
        Raise(listing.errorNumber, listing.message + QStringLiteral(": ") + pageFolder);
    QHash<QString, QString> caches;
    for (const cv::fs::Entry& e : listing.entries) {
        // A link could bring a file from anywhere into the page; plain files only.
        if (e.isLink || e.kind != cv::fs::Kind::File)
            continue;
        // The cache files are read where they are: the open removes them
        // from the working folder once the page is read, so a copy would
        // only be written to be deleted.
        if (cv::fs::MatchesPattern(e.name, kCacheFiles)) {
            caches.insert(e.name.toUpper(), WithSlash(listing.folder) + e.name);
            continue;
        }
        // The working folder is a scratch copy, made again at every open:
        // the page folder keeps the originals, so no copy waits for the disk.
        const cv::fs::Result r = cv::fs::CopyFileUnsynced(WithSlash(listing.folder) + e.name, working + e.name);
        if (!r.ok)
            Raise(r.errorNumber, r.message + QStringLiteral(": ") + e.name);
    }
    return caches;
}

void PageOpener::ReadPageFile(const QString& pageFolder, const QString& pageFile)
{
    MenuPage& p = m_page;
    p.LowestZ = 0;
    p.HighestZ = -1;
    // The working folder was just filled: its listing, kept current as files
    // are copied in and written, answers every object's look for its working
    // files instead of the folder being listed again for each.
    const cv::fs::LookupBurst burst;
    const QHash<QString, QString> cacheFiles = CopyPageFolder(pageFolder);
    p.NeedToLoadBackground = true;
    p.LoadingFrontPage = true;

    // A damaged page file is told once, by its name, after the page is
    // read; what its readers meet goes to the error log only.
    const cv::ErrorReportScope held(IsPageReading);
    const QString text = mdlFileFormat::LoadFile(pageFile);
    // An empty text from a file with bytes is one that could not be read,
    // which LoadFile has reported.
    const bool cut = mdlFileFormat::IsDamagedRecordText(text) && (!text.isEmpty() || cv::fs::Stat(pageFile).size == 0);
    const ParsedRecord file = mdlFileFormat::ParseRecord(text);
    const int n = int(std::min<qsizetype>(file.ObjectCount, std::numeric_limits<int>::max()));
    m_readers.SetCacheFiles(&cacheFiles);
    struct Detach {
        PageSectionReaders& readers;
        ~Detach() { readers.SetCacheFiles(nullptr); }
    } detach {m_readers};
    m_host.ShowWait(QStringLiteral("Loading Menu"), 0, n);
    for (int i = 0; i < n; ++i) {
        const QString name = file.ObjectNames[i].toUpper();
        const QString& body = file.ObjectBodies[i];
        auto wait = [&](const QString& objects, const QString& asPart) {
            m_host.ShowWait(PageSectionReaders::IsObjectPartOfButton(body) ? asPart : objects, i + 1, -100);
        };
        const QString buttons = QStringLiteral("Loading Buttons");
        if (name == QLatin1String("FORM")) {
            m_host.ShowWait(QStringLiteral("Loading Image"), i + 1, -100);
            m_readers.LoadForm(body);
        } else if (name == QLatin1String("BACKGROUND")) {
            m_host.ShowWait(QStringLiteral("Loading Background"), i + 1, -100);
            m_readers.LoadBackground(body);
        } else if (name == QLatin1String("PICTURE")) {
            wait(QStringLiteral("Loading Pictures"), buttons);
            m_readers.LoadPic(body);
        } else if (name == QLatin1String("TEXT OBJECT")) {
            wait(QStringLiteral("Loading Text"), buttons);
            m_readers.LoadText(body);
        } else if (name == QLatin1String("BUTTON")) {
            m_host.ShowWait(buttons, i + 1, -100);
            m_readers.LoadButton(body);
        } else if (name == QLatin1String("SHAPE")) {
            wait(QStringLiteral("Loading Shapes"), buttons);
            m_readers.LoadShapeFromFile(body);
        }
        m_host.RepaintCanvas();
    }
    m_host.HideWait();

    m_host.SetZOrders();
    m_host.EnableSaveButton(false, true);
    p.LoadingFrontPage = false;
    m_host.PopulateObjectList();
    mdlKNVL::DeleteFiles(MenuPage::WorkingFolder(), kCacheFiles);
    for (int i = 0; i < kObjectSlots; ++i) {
        if (p.IsLoaded(ItemButton, i))
            m_host.PositionButtonStuff(i, false);
    }
    if (cut || !held.Held().isEmpty())
        m_damagedPageFile = pageFile;
}

QString PageOpener::DamagedPageMessage(const QString& pageFile)
{
    return QStringLiteral("The menu page file \"") + cv::fs::ToNative(pageFile)
        + QStringLiteral("\" is damaged, so parts of the page could not be read; what could be read is shown.\r\n\r\n"
                         "The file has not been changed. If you have a copy of it from before, put it back before you "
                         "save this page.");
}

bool PageOpener::OpenPage(const QString& frontPagePathToLoad, bool onLoad)
{
    MenuPage& p = m_page;
    // The jump-start page is opened once: the flag is cleared at once, so
    // neither a nested open nor a later Image Designer open reads it again.
    const bool fromTemp = p.OpenPageFromTemp;
    p.OpenPageFromTemp = false;
    QString pageFolder = fromTemp ? Folder(mdlRaredo::TempFolderKind) : WithSlash(frontPagePathToLoad);
    const qint64 start = cv::CurrentClock().MonotonicMs();
    p.MissingFonts.clear();
    m_damagedPageFile.clear();
    bool result = true;

    switch (p.DesignerMode) {
    case ModePresentationMenu:
        if (pageFolder.isEmpty())
            pageFolder = Folder(mdlRaredo::FrontPageFolderKind);
        break;
    case ModeDvdMenu:
        if (pageFolder.isEmpty())
            pageFolder = Folder(mdlRaredo::DvdMenuFolderKind);
        break;
    case ModeDiscLabel:
        if (pageFolder.isEmpty())
            pageFolder = Folder(mdlRaredo::DiscLabelFolderKind);
        break;
    default:
        if (frontPagePathToLoad.isEmpty() && !fromTemp && !p.ImageDesignerFile.isEmpty()) {
            // Without its source an empty canvas would be saved over the
            // picture, so a missing folder or source cancels the open.
            auto cancel = [&p](const QString& description) {
                ShowLoadError(description);
                p.CancelDesignerOpen = true;
                return false;
            };
            if (p.ImageDesignerFolder.isEmpty() || !mdlKNVL::FolderExists(p.ImageDesignerFolder))
                return cancel(QStringLiteral("ImageDesignerFolder is blank or invalid"));
            p.ImageDesignerFolder = WithSlash(p.ImageDesignerFolder);
            const QString source = p.ImageDesignerFolder + QStringLiteral("ImageDesigner/") + p.ImageDesignerFile
                + QStringLiteral(".fim");
            if (!cv::fs::IsBareName(p.ImageDesignerFile) || !mdlKNVL::FileExists(source))
                return cancel(QStringLiteral("Couldn't find the ImageDesigner File."));
            if (m_host.ImportTemplate(source))
                pageFolder = Folder(mdlRaredo::TempFolderKind);
        }
        break;
    }

    try {
        m_readers.ClearFrontPage();
        m_host.SelectNothing();
        const QString working = MenuPage::WorkingFolder();
        mdlKNVL::DeleteFiles(working, QStringLiteral("*.*"));
        if (makeProjectPageFolder) {
            if (p.DesignerMode == ModePresentationMenu)
                MakeOneFolder(Folder(mdlRaredo::FrontPageFolderKind));
            else if (p.DesignerMode == ModeDvdMenu)
                MakeOneFolder(Folder(mdlRaredo::DvdMenuFolderKind));
            else if (p.DesignerMode == ModeDiscLabel)
                MakeOneFolder(Folder(mdlRaredo::DiscLabelFolderKind));
        }
        MakeOneFolder(working);

        QString pageFile;
        if (!pageFolder.isEmpty()) {
            if (mdlKNVL::FileExists(pageFolder + QStringLiteral("Image.knvl")))
                pageFile = pageFolder + QStringLiteral("Image.knvl");
            else if (mdlKNVL::FileExists(pageFolder + QStringLiteral("FrontPage.knvl")))
                pageFile = pageFolder + QStringLiteral("FrontPage.knvl");
        }

        if (!pageFile.isEmpty()) {
            ReadPageFile(pageFolder, pageFile);
        } else {
            // The getting-started path: a blank page or a copy-in command,
            // which opens its own page through a nested open.
            m_host.SetBusyPointer(false);
            const int choice = m_host.ShowGettingStarted();
            m_host.EnableSaveButton(true, true);
            p.BackgroundFill.fillType = FillFade;
            p.BackgroundFill.fadeFrom = 57 + 256 * 78 + 65536 * 81;
            p.BackgroundFill.fadeTo = 28 + 256 * 39 + 65536 * 41;
            p.BackgroundFill.fadeStyle = 4001;
            // Without a page: the designer closes when it was loading, else a blank page.
            auto noPage = [&]() -> std::optional<bool> {
                p.CancelDesignerOpen = true;
                if (onLoad)
                    return false;
                p.NeedToCreateBackground = true;
                return std::nullopt;
            };
            std::optional<bool> end;
            switch (choice) {
            case 0:
                m_host.CopyFrontPage();
                p.LoadingFrontPage = false;
                end = result;
                break;
            case 1:
                if (!m_host.CopyFromTemplateLibrary().isEmpty()) {
                    p.LoadingFrontPage = false;
                    end = result;
                } else {
                    end = noPage();
                }
                break;
            case 2:
                if (p.DesignerMode == ModeDvdMenu) {
                    m_host.SetSize(720, Preferences.VideoType == 0 ? 480 : 576);
                } else if (m_host.ShowPageSizeDialog()) {
                    p.CancelDesignerOpen = true;
                    return false;
                }
                m_host.SetBusyPointer(true);
                p.NeedToCreateBackground = true;
                break;
            case 3:
            case 4:
            case 5:
                m_host.CopyThisProjectsPage(choice == 3 ? ModePresentationMenu : choice == 4 ? ModeDvdMenu : ModeDiscLabel);
                p.LoadingFrontPage = false;
                end = result;
                break;
            case 6:
                if (m_host.RunJumpstart() != 0) {
                    p.LoadingFrontPage = false;
                    end = result;
                } else {
                    end = noPage();
                }
                break;
            default: // cancelled
                if (onLoad) {
                    p.CancelDesignerOpen = true;
                    return false;
                }
                return true;
            }
            if (end)
                return *end;
        }
    } catch (const cv::RaisedError& e) {
        ShowLoadError(e.description());
    } catch (const std::exception& e) {
        ShowLoadError(QString::fromUtf8(e.what()));
    }
    return FinalSteps(result, start, fromTemp);
}

bool PageOpener::FinalSteps(bool result, qint64 startMs, bool fromTemp)
{
    MenuPage& p = m_page;
    p.DontPaintMe = false;
    p.LoadingFrontPage = false;
    // Each step runs once; a failing one is reported and the next one runs.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const cv::RaisedError& e) {
            cv::ReportError(QStringLiteral("OpenPage"), int(e.number()), e.description());
        } catch (const std::exception& e) {
            cv::ReportError(QStringLiteral("OpenPage"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
        }
    };
    step([&] { m_host.StartPainting(); });
    step([&] { m_host.HideWait(); });
    step([&] {
        if (!m_damagedPageFile.isEmpty())
            cv::ShowMessage(DamagedPageMessage(m_damagedPageFile), cv::PromptIcon::Exclamation);
    });
    step([&] {
        if (!p.MissingFonts.isEmpty())
            cv::ShowMessage(MissingFontsMessage(p.MissingFonts), cv::PromptIcon::Information);
    });
    step([&] {
        if (m_host.CommandLine() == QLatin1String("OpenUpWide"))
            m_host.SetDesignerCaption(QStringLiteral("Loading time: ") + Seconds(cv::CurrentClock().MonotonicMs() - startMs)
                + QStringLiteral(" seconds"));
    });
    step([&] { m_host.SaveUndoPoint(); });
    step([&] {
        if (fromTemp)
            m_host.EnableSaveButton(true, true);
    });
    return result;
}

} // namespace cv::menu
