/*
 * Fills the folder grid with rows for a project's folders and items and notes on the way what the
 * window needs to know. Load drives it: it takes in the quick-load pack, parses the folder list,
 * adds a row for a folder that hangs on the opened one and then that folder's items. Item lists
 * come from the pack or from the folder's own file, and their rows come ready or are parsed; both
 * ways end in AddItemRow. The pack's texts and rows outlive a load, while the outcome and the file
 * classes start afresh.
 */
#include "ProjectLoader.h"

#include "FileSystem.h"
#include "FolderGrid.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

const QString kFolderMark = QStringLiteral("FOLDER");
const QString kItemsName = QStringLiteral("ITEMS.KNVL");

// A face label of its own, not only the empty container.
bool HasFaceLabel(const QString& body)
{
    // The mark counts only when a line break follows it at once; with other text behind it, or at
    // the very end of the body, it does not.
    qsizetype from = 0;
    const QString mark = QStringLiteral("!~{Face Label");
    while ((from = body.indexOf(mark, from)) >= 0) {
        from += mark.size();
        if (from < body.size() && (body.at(from) == QLatin1Char('\r') || body.at(from) == QLatin1Char('\n')))
            return true;
    }
    return false;
}

// A packed item list's text: plain ASCII, as lists mostly are, reads the
// same in every encoding and needs no check of its UTF-8.
QString DecodeList(const QByteArray& bytes)
{
    const char* const p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Four words at a time: the packed lists are megabytes.
    quint64 high = 0;
    // A pass takes 32 bytes and the loop ends at the first block with a high bit; 70 plain bytes
    // make two passes and leave 6 for the byte loop below.
    for (; i + 32 <= n && !high; i += 32) {
        quint64 w[4];
        std::memcpy(w, p + i, sizeof w);
        // The mask keeps the top bit of each byte, which ASCII never sets, so one test covers all
        // 32.
        high = (w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL;
    }
    for (; i < n && !high; ++i)
        high = static_cast<unsigned char>(p[i]) & 0x80;
    return high ? cv::TextCodec::DecodeStored(bytes) : QString::fromLatin1(bytes);
}

} // namespace

ProjectLoader::ProjectLoader(FolderGrid& grid, QString projectPath, QString commandLine)
        : m_grid(grid), m_projectPath(std::move(projectPath)), m_commandLine(std::move(commandLine))
{
}

QString ProjectLoader::FilesPath() const
{
    return m_projectPath + QStringLiteral("Files/");
}

void ProjectLoader::PopulateQuickLoad()
{
    // The mark is set only after the pack is found, so a call that returns before that leaves the
    // next one free to look again.
    if (m_quickLoadRead)
        return;
    // A test run from the main program names the project on the command
    // line: it reads the live item lists, never the disc's pack.
    if (!m_commandLine.isEmpty() && m_commandLine != QLatin1String("OpenUpWide"))
        return;
    const QString pack = FilesPath() + QStringLiteral("masteritems.cvx");
    if (!mdlKNVL::FileExists(pack))
        return;
    m_quickLoadRead = true;
    const mdlFileFormat::PackReadResult read
        = mdlFileFormat::ReadPackFile(cv::fs::ResolvePath(pack), mdlFileFormat::PackNames::WithFolder);
    // Rows are only taken from a pack read to its end.
    QHash<qsizetype, PackedItemList> rows;
    // The rows entry has to be the last one, and Parse is told how many entries stand before it.
    // Without rows the lists still load and are parsed as text.
    if (read.ok && !read.entries.isEmpty()
        && read.entries.last().name.compare(PackedItemRows::kEntryName, Qt::CaseInsensitive) == 0)
        rows = PackedItemRows::Parse(read.entries.last().data, read.entries.size() - 1);
    for (qsizetype e = 0; e < read.entries.size(); ++e) {
        const mdlFileFormat::PackEntry& entry = read.entries[e];
        const qsizetype slash = entry.name.indexOf(QLatin1Char('\\'));
        // Takes names such as FILES00000001\ITEMS.KNVL; a name with no backslash, or with one at
        // its start, has no folder part.
        if (slash <= 0 || !cv::fs::IsFolderKey(entry.name.left(slash)))
            continue;
        const QString key = entry.name.toUpper();
        // Of entries with the same name in any case the first wins.
        if (m_quickLoadItems.contains(key))
            continue;
        const QString text = DecodeList(entry.data);
        m_quickLoadItems.insert(key, text);
        // Rows that do not fit the list as it decodes here are not used.
        const auto found = rows.find(e);
        // Rows hold positions in the decoded text, so the byte count and the character count must
        // both agree; otherwise mid() would cut out the wrong pieces.
        if (found != rows.end() && found->dataBytes == entry.data.size() && found->textLength == text.size()) {
            // Counted before the move below, which may leave the items empty.
            m_packedItemCount += found->items.size();
            m_quickLoadRows.insert(key, std::move(*found));
        }
    }
}

const PackedItemList* ProjectLoader::PackedRows(const QString& folderName) const
{
    if (m_quickLoadRows.isEmpty() || !cv::fs::IsFolderKey(folderName))
        return nullptr;
    const auto found = m_quickLoadRows.constFind(folderName.toUpper() + QLatin1Char('\\') + kItemsName);
    return found == m_quickLoadRows.constEnd() ? nullptr : &*found;
}

QString ProjectLoader::GetItemsFile(const QString& folderName) const
{
    // Tested before the name becomes part of a path, so a name of another form is never looked for
    // on the disc.
    if (!cv::fs::IsFolderKey(folderName))
        return QString();
    // An entry found here wins even when its text is empty; the folder's file is then not read.
    const auto found = m_quickLoadItems.constFind(folderName.toUpper() + QLatin1Char('\\') + kItemsName);
    if (found != m_quickLoadItems.constEnd())
        return *found;
    const QString file = FilesPath() + folderName + QStringLiteral("/Items.knvl");
    if (!mdlKNVL::FileExists(file))
        return QString();
    return mdlFileFormat::LoadFile(cv::fs::ResolvePath(file));
}

void ProjectLoader::AddItemsToFolder(const QString& folderName, int indent, bool dontCount)
{
    const QString text = GetItemsFile(folderName);
    // Rows exist only under keys that also have a pack text, so text is the very string their
    // positions were checked against.
    if (const PackedItemList* packed = PackedRows(folderName)) {
        ++m_outcome.packedRowLists;
        if (packed->damaged)
            m_outcome.damagedItemLists.append(folderName + QStringLiteral("/Items.knvl"));
        for (const PackedItem& i : packed->items) {
            const QString fileName = text.mid(i.fileStart, i.fileLength);
            if (cv::fs::IsBareName(fileName))
                AddItemRow(folderName, fileName, text.mid(i.titleStart, i.titleLength),
                    text.mid(i.bodyStart, i.bodyLength), i.faceLabel, indent, dontCount);
        }
        return;
    }
    // A blank list is an empty folder, not a damaged one, so it leaves before the damage test.
    if (text.trimmed().isEmpty())
        return;
    if (mdlFileFormat::IsDamagedRecordText(text))
        m_outcome.damagedItemLists.append(folderName + QStringLiteral("/Items.knvl"));
    const ParsedRecord list = mdlFileFormat::ParseRecord(text);
    for (qsizetype i = 0; i < list.ObjectCount; ++i) {
        const QString& body = list.ObjectBodies[i];
        const ParsedRecord item = mdlFileFormat::ParseRecord(body);
        const QString fileName = mdlFileFormat::GetField(item, QStringLiteral("filename"), QString());
        if (!cv::fs::IsBareName(fileName))
            continue;
        // Once one label is noted, the bodies that follow are no longer searched.
        AddItemRow(folderName, fileName, mdlFileFormat::GetField(item, QStringLiteral("title"), QString()), body,
            !m_outcome.itemsHaveFaceLabels && HasFaceLabel(body), indent, dontCount);
    }
}

void ProjectLoader::AddItemRow(const QString& folderName, const QString& fileName, QString title, QString body,
    bool faceLabel, int indent, bool dontCount)
{
    FolderGridRow row;
    // Folder, backslash and file, such as FILES00000001\a.jpg: the same form in which a slide's
    // folderFilename names its row.
    row.key = folderName + QLatin1Char('\\') + fileName;
    row.main = std::move(title);
    row.data = std::move(body);
    row.parentFolder = folderName;
    row.filename = fileName;
    row.indent = indent;
    row.expander = QStringLiteral("blank");
    const int fileClass = FileClassOf(fileName);
    row.icon = FolderGrid::ImageKeyOfClass(fileClass);
    row.visible = indent != FolderGrid::kHiddenIndent;
    // The same file twice in one list keeps its first row.
    if (m_grid.AddRow(std::move(row)) == 0)
        return;
    // dontCount holds back this mark alone; the flags below are set for hidden rows too. A class
    // outside the array has no slot and is passed over.
    if (!dontCount && fileClass >= 0 && fileClass < int(m_outcome.fileClassesPresent.size()))
        m_outcome.fileClassesPresent[size_t(fileClass)] = true;
    if (fileClass != int(mdlKNVL::FileClass::Picture))
        m_outcome.needFolderList = true;
    if (faceLabel)
        m_outcome.itemsHaveFaceLabels = true;
    m_outcome.hasItems = true;
}

// Looks the extension up in a short list before asking GetFileClass. The comparison minds case, so
// JPG and jpg get an entry each, and names without a dot share the empty extension.
int ProjectLoader::FileClassOf(const QString& fileName)
{
    // The class is the extension's: the text after the last dot.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QStringView extension = dot < 0 ? QStringView() : QStringView(fileName).mid(dot + 1);
    for (const auto& [known, fileClass] : m_fileClasses)
        if (QStringView(known) == extension)
            return fileClass;
    const int fileClass = int(mdlKNVL::GetFileClass(fileName));
    // A project holds a few kinds of file; an odd one is asked each time.
    if (m_fileClasses.size() < 32)
        m_fileClasses.append({extension.toString(), fileClass});
    return fileClass;
}

ProjectLoadOutcome ProjectLoader::Load(const QString& folderToOpen, const std::function<void(int, int)>& progress)
{
    m_outcome = ProjectLoadOutcome();
    // The sound kinds may have changed since the last loading.
    m_fileClasses.clear();
    // Declared outside the try so that the handlers can tell how far the loading came.
    int step = 0;
    try {
        step = 1;
        PopulateQuickLoad();
        const QString foldersFile = FilesPath() + QStringLiteral("folders.knvl");
        if (!mdlKNVL::FileExists(foldersFile))
            return m_outcome;
        const QString foldersText = mdlFileFormat::LoadFile(cv::fs::ResolvePath(foldersFile));
        // An empty list is a project without folders; a damaged one shows
        // the folders whose records are whole, as a damaged item list does.
        m_outcome.foldersFileFound = true;
        m_outcome.folderListDamaged
            = !foldersText.trimmed().isEmpty() && mdlFileFormat::IsDamagedRecordText(foldersText);

        step = 2;
        const ParsedRecord folders = mdlFileFormat::ParseRecord(foldersText);
        // The packed rows tell beforehand how many rows come.
        if (m_packedItemCount > 0)
            m_grid.Reserve(int(std::min<qsizetype>(
                m_grid.RowCount() + folders.ObjectCount + m_packedItemCount, std::numeric_limits<int>::max())));
        // The root has no item list of its own; for a folder, its own items come first, at indent
        // 0.
        const bool rootMode = folderToOpen == QLatin1String("(root)");
        if (!rootMode)
            AddItemsToFolder(folderToOpen, 0, false);

        for (qsizetype i = 0; i < folders.ObjectCount; ++i) {
            step = 3;
            if (progress)
                progress(int(i + 1), int(folders.ObjectCount));
            if (folders.ObjectNames[i].compare(QLatin1String("Folder"), Qt::CaseInsensitive) != 0)
                continue;
            const ParsedRecord folder = mdlFileFormat::ParseRecord(folders.ObjectBodies[i]);
            const QString name = mdlFileFormat::GetField(folder, QStringLiteral("name"), QString());
            if (!cv::fs::IsFolderKey(name))
                continue;
            const QString parent = mdlFileFormat::GetField(folder, QStringLiteral("parent"), QString());

            step = 4;
            // Looks for a parent that already has a row. This makes the order of the list matter:
            // below the first level, a folder joins the tree only when its parent stands before
            // it.
            const int parentRow = m_grid.ParentIndex(QStringLiteral("FOLDER_") + parent);
            const bool belongs = parent == folderToOpen || parentRow > 0;
            // A parent at twice kLevelIndent is at level 2 and gives its child level 3; without a
            // parent row the level is 0.
            const int level = parentRow > 0 ? m_grid.Row(parentRow).indent / FolderGrid::kLevelIndent + 1 : 0;
            if (belongs) {
                step = 5;
                FolderGridRow row;
                row.key = QStringLiteral("FOLDER_") + name;
                row.main = mdlFileFormat::GetField(folder, QStringLiteral("title"), QString());
                row.data = kFolderMark;
                // A folder row carries its own name here, an item row the name of the folder it is
                // in.
                row.parentFolder = name;
                row.indent = level * FolderGrid::kLevelIndent;
                row.heightPx = FolderGrid::kFolderRowHeight;
                step = 6;
                row.expander = QStringLiteral("plus");
                row.icon = QStringLiteral("folderClosed");
                if (m_grid.AddRow(std::move(row)) == 0)
                    continue; // a folder listed twice keeps its first place
                m_outcome.needFolderList = true;
                AddItemsToFolder(name, (level + 1) * FolderGrid::kLevelIndent, false);
            } else if (name != folderToOpen) {
                // The opened folder is left out, as its items were added before the loop. Other
                // folders outside the tree add their items hidden and uncounted.
                step = 7;
                AddItemsToFolder(name, FolderGrid::kHiddenIndent, true);
            }
        }
        step = 8;
        m_grid.FixAllVisibleStuff();
        // Built from the counted classes, so pictures in hidden rows alone do not set it.
        m_outcome.hasPictures = m_outcome.fileClassesPresent[size_t(mdlKNVL::FileClass::Picture)];
    } catch (const std::exception& e) {
        // Rows already added stay in the grid, and the outcome keeps what was noted up to the
        // failure.
        m_outcome.failedStep = step;
        m_outcome.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        m_outcome.failedStep = step;
        m_outcome.error = QStringLiteral("unknown error");
    }
    return m_outcome;
}

int ProjectLoader::FindIndexInGrid(const FolderGrid& grid, const QString& recordText)
{
    if (recordText.isEmpty())
        return -1;
    const QString key
        = mdlFileFormat::GetField(mdlFileFormat::ParseRecord(recordText), QStringLiteral("folderFilename"), QString());
    if (key.isEmpty())
        return -1;
    return grid.ParentIndex(key);
}
