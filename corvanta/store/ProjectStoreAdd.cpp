#include "ProjectStore.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "FileSystemBurst.h"
#include "FileSystemSync.h"
#include "Module3.h"
#include "ProjectState.h"
#include "ProcessLauncher.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLookup.h"
#include "mdlSettings.h"

#include <QFile>

// Every file that enters a folder comes through AddItem: a safe unique name,
// the copy, the hand-off of family files to their importers, the embedded
// description, the row and the saved list.

namespace {
constexpr int kXPacketBytes = 20000;
const QString kCrLf = QStringLiteral("\r\n");

struct Stop {};

int ErrorNumberOf(const std::exception& e)
{
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        return static_cast<int>(raised->number());
    return cv::ErrInvalidProcedureCall;
}

QString ErrorTextOf(const std::exception& e)
{
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        return raised->description();
    return QString::fromUtf8(e.what());
}

// The folder of a path as the disk spells it, ending with "/".
QString ResolvedFolderOf(const QString& path)
{
    QString folder = cv::fs::ResolvePath(mdlKNVL::GetFolderPart(path));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString ProjectStore::ProgramFolder() const
{
    return ProgramFolderPath.isEmpty() ? mdlRaredo::GetFolder(mdlRaredo::ProgramFolderKind, -50) : ProgramFolderPath;
}

QString ProjectStore::ProjectFolder() const
{
    QString f = FolderPath;
    while (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    return mdlKNVL::GetFolderPart(f);
}

bool ProjectStore::LaunchImporter(const QString& program, const QString& handOffText, int message,
    const QString& failureText, bool& stop)
{
    // The question, then the hand-off file and the program; the caller goes on
    // with an ordinary item unless the importer took the file.
    stop = false;
    if (!StoreDisplayMessageHook()(message))
        return false;
    mdlFileFormat::SaveFile(Module3::GetDataFolder(1) + program + QStringLiteral(".knvl"), handOffText);
    cv::ProcessRequest request;
    request.program = ProgramFolder() + program;
    if (cv::CurrentProcessLauncher().StartDetached(request)) {
        m_host.HideWait();
        stop = true;
        return true;
    }
    cv::ShowMessage(failureText, cv::PromptIcon::Exclamation);
    return false;
}

void ProjectStore::AddItem(const QString& theFileNamePath, const QString& theTitle, const QString& theDesc,
    bool alreadyThere)
{
    int step = 1;
    try {
        const QString namePart = mdlKNVL::GetFileNamePart(theFileNamePath);
        if (namePart.size() > 10 && namePart.startsWith(QLatin1String("Track")) && namePart.endsWith(QLatin1String(".cda"))) {
            cv::ShowMessage(
                QStringLiteral("To add audio CD tracks to your project, use the \"Grab from CD\" option."),
                cv::PromptIcon::Exclamation);
            return;
        }
        step = 2;
        const QString folder = FolderPath + CurrentFolderPath + QLatin1Char('/');
        // An item only ever lands in one of this project's FILES folders, and a
        // found file is only ever a bare name inside it.
        if (!cv::fs::IsFolderKey(CurrentFolderPath) || (alreadyThere && !cv::fs::IsBareName(theFileNamePath)))
            return;
        const QString sourcePath = alreadyThere ? folder + namePart : theFileNamePath;
        const cv::fs::Info source = cv::fs::Stat(sourcePath);
        if (!alreadyThere)
            SpaceAvailable(static_cast<double>(source.size));

        step = 3;
        const qsizetype dot = namePart.lastIndexOf(QLatin1Char('.'));
        const QString base = dot < 0 ? namePart : namePart.left(dot);
        const QString extension = dot < 0 ? QString() : namePart.mid(dot);
        const QString title = theTitle.isEmpty() ? base : theTitle;
        if (!alreadyThere)
            m_host.ShowWait(QStringLiteral("Adding ") + title + QStringLiteral("..."), -100, -100);

        step = 4;
        QString destination = folder + mdlKNVL::MakeSafeName(namePart);
        QString cleanBase = mdlKNVL::MakeSafeName(base);
        const QString cleanExtension = mdlKNVL::MakeSafeName(extension);
        // A name that cleans away to nothing, or to a dot name that every
        // listing hides, takes the base "file".
        const QString cleanName = mdlKNVL::MakeSafeName(namePart);
        const bool renamed = cleanBase.isEmpty() || cleanBase.startsWith(QLatin1Char('.')) || cleanName.isEmpty()
            || cleanName.startsWith(QLatin1Char('.'));
        if (renamed) {
            cleanBase = QStringLiteral("file");
            destination = folder + cleanBase + cleanExtension;
        }
        if (!alreadyThere || base != mdlKNVL::MakeSafeName(base) || renamed) {
            const QString suffix = FreeSuffix(folder, cleanBase);
            if (!suffix.isEmpty())
                destination = folder + cleanBase + suffix + cleanExtension;
        }

        step = 5;
        const QString kind = mdlKNVL::GetExtension(namePart).toUpper();
        const QString program = ProgramFolder();
        const QString handOff = mdlFileFormat::FieldLine(QStringLiteral("ProjectFolder"), ProjectFolder(),
                                    mdlFileFormat::LineMode::OneLine)
            + mdlFileFormat::FieldLine(QStringLiteral("theFile"), sourcePath, mdlFileFormat::LineMode::OneLine);
        bool stop = false;
        if (kind == QLatin1String("FTW") && mdlKNVL::FileExists(program + QStringLiteral("Pull Raredo Tree Maker"))) {
            LaunchImporter(QStringLiteral("Pull Raredo Tree Maker"), handOff, 10,
                QStringLiteral("There was a problem extracting the images."), stop);
        } else if (kind == QLatin1String("FTM")) {
            if (StoreDisplayMessageHook()(6)) {
                m_host.ShowFTMPluginInstructions();
                m_host.HideWait();
                stop = true;
            }
        } else if (kind == QLatin1String("WRF") && mdlKNVL::FileExists(program + QStringLiteral("Pull Wrenfield"))) {
            LaunchImporter(QStringLiteral("Pull Wrenfield"), handOff, 9,
                QStringLiteral("There was a problem extracting the images."), stop);
        } else if (kind == QLatin1String("FDB")) {
            step = 6;
            if (mdlKNVL::FileExists(program + QStringLiteral("Pull Brinmoor")))
                LaunchImporter(QStringLiteral("Pull Brinmoor"), handOff, 8,
                    QStringLiteral("There was a problem importing the data."), stop);
        }
        if (stop)
            return;

        step = 6;
        const bool picture = mdlKNVL::GetFileClass(theFileNamePath) == mdlKNVL::FileClass::Picture;
        QString description = theDesc.isEmpty() ? QStringLiteral("(none)") : theDesc;
        QString date;
        if (picture) {
            date = QStringLiteral("(none)");
            if (description == QLatin1String("(none)"))
                description = TryToGetXPacketInfo(sourcePath);
        }
        step = 7;
        QString itemTitle = title;
        step = 8;
        if (mdlKNVL::GetFileClass(theFileNamePath) == mdlKNVL::FileClass::Slideshow) {
            const QString editorTitle = m_host.SlideshowEditorTitle();
            if (!editorTitle.isEmpty())
                itemTitle = editorTitle;
        }
        if (!alreadyThere) {
            if (!mdlRaredo::CopyFileWithRetry(theFileNamePath, destination)) {
                m_host.HideWait();
                return;
            }
            if (m_batch && m_batch->folder == folder)
                m_batch->names.insert(mdlKNVL::GetFileNamePart(destination).toCaseFolded());
            if (m_batch) {
                ProjectState.ProjectSizeBytes += static_cast<double>(source.size);
                SetCDBar(false);
                m_batch->sizeChanged = true;
            } else {
                CDAdd(static_cast<double>(source.size));
            }
        }

        step = 9;
        if (alreadyThere) {
            mdlKNVL::ClearReadOnly(folder + namePart);
            if (destination != folder + namePart) {
                const cv::fs::Result moved = cv::fs::Rename(folder + namePart, destination);
                if (!moved.ok)
                    throw cv::RaisedError(moved.errorNumber, QStringLiteral("AddItem"), moved.message);
            }
        }

        step = 10;
        // The program's own scratch files (scans, screen captures, new
        // documents) are replaced by the next one: no original to update from.
        const bool scratch = !alreadyThere && ResolvedFolderOf(theFileNamePath) == ResolvedFolderOf(Module3::GetDataFolder(1) + QStringLiteral("x"));
        const QString original = scratch ? QString() : theFileNamePath;
        step = 11;
        using mdlFileFormat::FieldLine;
        QString record = FieldLine(QStringLiteral("filename"), mdlKNVL::GetFileNamePart(destination))
            + FieldLine(QStringLiteral("title"), itemTitle) + FieldLine(QStringLiteral("description"), description)
            + FieldLine(QStringLiteral("date"), date);
        if (!alreadyThere)
            record += FieldLine(QStringLiteral("original filename"), original);
        const int row = AddItemToList(record, folder);
        if (row == 0) {
            m_host.HideWait();
            return;
        }
        if (m_batch) {
            // Only the new row needs its height; the commands are refreshed
            // once the batch is in.
            lstFiles.SetRowHeight(row, ShowThumbnails && lstFiles.RowTag(row) != -1 ? ItemList::ThumbnailRowHeight
                                                                                    : ItemList::DefaultRowHeight);
            m_batch->lastRow = row;
        } else {
            chkThumbnails_Click();
        }
        step = 12;
        CheckIfNoItems();
        step = 13;
        SelectNoItems();
        if (!m_batch)
            m_host.CheckListEnables();
        step = 14;
        if (lstFiles.RowCount() >= row) {
            lstFiles.SetCurrentCell(row, ItemList::colIcon);
            step = 116;
            m_host.BringRowIntoView(row);
            step = 117;
            if (picture && Preferences.PictureMaxSize)
                m_host.ApplyMaxSize(row);
            step = 118;
        }
        step = 15;
        m_host.HideWait();
        if (!alreadyThere && !m_batch) {
            SaveItems();
            if (Preferences.OpenDetails && cmdDetails_Click)
                cmdDetails_Click();
        }
        step = 16;
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("AddItem"), ErrorNumberOf(e), ErrorTextOf(e),
            QStringLiteral("Tracking: ") + QString::number(step), false);
        m_host.HideWait();
    }
}

void ProjectStore::AddItems(const QStringList& theFileNamePaths)
{
    // Each details window wants its item saved before it opens: one by one.
    if (Preferences.OpenDetails || m_batch) {
        for (const QString& path : theFileNamePaths)
            AddItem(path, QString(), QString(), false);
        return;
    }
    const QString folder = FolderPath + CurrentFolderPath + QLatin1Char('/');
    {
        // The folder and its THUMBS are listed once: each new file and
        // thumbnail joins the listing this burst holds.
        const cv::fs::LookupBurst burst;
        struct EndBatch {
            std::optional<AddBatch>& batch;
            ~EndBatch() { batch.reset(); }
        };
        // Moved in rather than made in place: clang cannot default-construct a
        // nested struct with member initializers through an optional member of
        // the class that nests it.
        m_batch.emplace(AddBatch {});
        const EndBatch end{m_batch};
        m_batch->folder = folder;
        if (cv::fs::IsFolderKey(CurrentFolderPath))
            for (const cv::fs::Entry& e : cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files).entries)
                m_batch->names.insert(e.name.toCaseFolded());
        {
            const cv::fs::DeferNewFileSync deferSync;
            for (const QString& path : theFileNamePaths)
                AddItem(path, QString(), QString(), false);
        }
        if (m_batch->lastRow == 0 && !m_batch->sizeChanged)
            return;
        try {
            // The copies and their thumbnails are on the disk before the list
            // names them.
            const cv::fs::Result synced = cv::fs::SyncVolume(folder);
            if (!synced.ok)
                cv::ReportError(QStringLiteral("AddItems"), synced.errorNumber, synced.message, folder, false);
            if (m_batch->sizeChanged)
                CDAdd(0);
            m_host.CheckListEnables();
            if (m_batch->lastRow != 0)
                SaveItems();
        } catch (const std::exception& e) {
            cv::ReportError(QStringLiteral("AddItems"), ErrorNumberOf(e), ErrorTextOf(e), QString(), false);
        }
    }
}

QString ProjectStore::FreeSuffix(const QString& folder, const QString& cleanBase)
{
    // A stem is taken by a file of that name or one that goes on with a dot:
    // an item's satellites are found as its name followed by ".*", so no two
    // names may differ only after a dot of the shorter one. A file that only
    // begins with the stem ("family notes.txt" beside "family") leaves it free.
    auto takes = [](const QString& name, const QString& bare) {
        return name.compare(bare, Qt::CaseInsensitive) == 0
            || (name.size() > bare.size() && name.startsWith(bare, Qt::CaseInsensitive) && name[bare.size()] == QLatin1Char('.'));
    };
    auto taken = [&](const QString& stem) {
        QString bare = stem;
        while (bare.endsWith(QLatin1Char('.')))
            bare.chop(1);
        if (!m_batch || m_batch->folder != folder) {
            for (const cv::fs::Entry& e : cv::fs::List(folder, bare + QLatin1Char('*'), cv::fs::ListFlag::Files).entries)
                if (takes(e.name, bare))
                    return true;
            return false;
        }
        const QString key = bare.toCaseFolded();
        for (auto at = m_batch->names.lower_bound(key); at != m_batch->names.end() && at->startsWith(key); ++at)
            if (takes(*at, key))
                return true;
        return false;
    };
    QString suffix;
    for (int n = 1; taken(cleanBase + suffix); ++n)
        suffix = QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    return suffix;
}

QString ProjectStore::TryToGetXPacketInfo(const QString& theFile)
{
    QFile file(cv::fs::ResolvePath(theFile));
    if (cv::fs::Stat(theFile).kind != cv::fs::Kind::File || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray head = file.read(kXPacketBytes);
    file.close();
    // Control bytes go; the rest is read as the UTF-8 that XMP is written in,
    // so a description such as "Großmutter" stays whole.
    QByteArray kept;
    kept.reserve(head.size());
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u != 127)
            kept += c;
    }
    const QString text = QString::fromUtf8(kept);
    const QString open = QStringLiteral("<dc:description>");
    const QString close = QStringLiteral("</dc:description>");
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return QStringLiteral("(none)");
    const qsizetype end = text.indexOf(close, start + 1);
    if (end < 0)
        return QStringLiteral("(none)");
    QString d = text.mid(start, end - start);
    for (const char* tag : {"<dc:description>", "</dc:description>", "<rdf:Alt>", "</rdf:Alt>",
             "<rdf:li xml:lang=\"x-default\">", "</rdf:li>"})
        d.remove(QLatin1String(tag));
    qsizetype a = 0;
    qsizetype b = d.size();
    while (a < b && d[a] == QLatin1Char(' '))
        ++a;
    while (b > a && d[b - 1] == QLatin1Char(' '))
        --b;
    return d.mid(a, b - a);
}

void ProjectStore::pullFolder(const QString& ImportTo, const QString& ImportFrom)
{
    Q_UNUSED(ImportTo) // the importer always adds at the top
    const QString text = mdlFileFormat::FieldLine(QStringLiteral("FromFolder"), ImportFrom, mdlFileFormat::LineMode::OneLine)
        + mdlFileFormat::FieldLine(QStringLiteral("ProjectFolder"), ProjectFolder(), mdlFileFormat::LineMode::OneLine);
    mdlFileFormat::SaveFile(Module3::GetDataFolder(1) + QStringLiteral("Pull Folder.knvl"), text);
    cv::ProcessRequest request;
    request.program = ProgramFolder() + QStringLiteral("Pull Folder");
    cv::CurrentProcessLauncher().StartDetached(request);
}
