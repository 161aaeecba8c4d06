/*
 * Imports the media listed in a record file into new numbered folders of a project. Run resets the
 * state, calls Import and turns a thrown failure into an error line for the view. Import goes in a
 * fixed order: it indexes the media by lower-case id, makes the root folder, copies the data file,
 * makes a folder per person with media, collects unused files under "Media" and then makes the
 * thumbnails. The index m_media and the use counts in m_uses connect these passes, and
 * ImportThisFile fills m_pictures for the last one. SetStatus is the point where a cancel takes
 * effect.
 */
#include "GenericImportRun.h"

#include "AppInfo.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImportRecords.h"
#include "Module3.h"
#include "Prompt.h"
#include "mdlFileFormat.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolderNumber.h"
#include "mdlRaredoThumbnails.h"

#include <exception>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A failure that ends the import, with its classic number.
struct ImportFailure {
    int number = 0;
    QString description;
};

// These numbers reach the user at the end of the error line, as in "Cancelled by user (error 50)".
constexpr int kCancelled = 50;
constexpr int kFolderFailed = 600;
constexpr int kDuplicateId = 457;

QString Field(const ParsedRecord& record, const QString& name)
{
    // A missing field reads as an empty string, so callers test with isEmpty() and treat missing
    // and empty alike.
    return mdlFileFormat::GetField(record, name, QString());
}

// The body of each named top-level section; a section given twice counts
// from its later occurrence.
QHash<QString, QString> Sections(const ParsedRecord& file)
{
    // Names are stored in capitals, so lookups must use capitals too. A section that is not in the
    // file is looked up as an empty string.
    QHash<QString, QString> sections;
    for (qsizetype i = 0; i < file.ObjectNames.size(); ++i)
        sections.insert(file.ObjectNames[i].toUpper(), file.ObjectBodies[i]);
    return sections;
}

// A file name from outside names one file: no wildcard ever widens it.
bool FileThere(const QString& path)
{
    return !path.isEmpty() && cv::fs::IsFile(path);
}

QString FileNamePart(const QString& path)
{
    // Both separators count on any system, since the import file may come from another one.
    // Without a separator the index is -1 and the whole name comes back.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QString WithoutExtension(const QString& name)
{
    // A dot in first place does not start an extension: ".profile" stays whole, while "a.b.jpg"
    // becomes "a.b".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString Extension(const QString& name)
{
    // Must split at the same dot as WithoutExtension, so that the two parts fit together again.
    // ".profile" has no extension here.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace

// Without a view the calls go to m_noView, so no other method has to test for null. A view that is
// passed in is kept as a pointer and must outlive the run.
GenericImportRun::GenericImportRun(QString importFilename, QString projectFolder, View* view)
        : m_importFilename(std::move(importFilename)), m_projectFolder(std::move(projectFolder)),
          m_view(view ? view : &m_noView)
{
    // The record writers take the project folder without its closing separator.
    while (m_projectFolder.size() > 1 && cv::fs::IsSeparator(m_projectFolder.back()))
        m_projectFolder.chop(1);
    createThumbnail = [](const QString& path) { mdlRaredo::CreateThumbnail(nullptr, path, QString(), true, -50, -50); };
}

void GenericImportRun::AddLog(const QString& text)
{
    m_log += text + kCrLf;
    // Counts calls, not line breaks in the text; ShowError uses the count to decide whether there
    // are details to offer.
    ++m_logLines;
}

void GenericImportRun::SetStatus(const QString& text)
{
    m_view->StatusChanged(text);
    // The flag is tested after the view was told, so a cancel set during StatusChanged stops the
    // import at this same call. Work between two status calls is not interrupted.
    if (m_cancel)
        throw ImportFailure {kCancelled, QStringLiteral("Cancelled by user")};
}

void GenericImportRun::ShowError(const QString& text)
{
    m_done = true;
    // The error is logged before the count is read, so it counts as a line itself. Details are
    // offered from two lines on, that is, when the log holds more than this one text.
    AddLog(text);
    m_errorDetails = m_logLines >= 2;
    m_errorText = text;
    m_view->ErrorShown(m_errorDetails ? text + QStringLiteral("   Click here to view details") : text, m_errorDetails);
}

QString GenericImportRun::WriteLogFile() const
{
    const QString path = Module3::GetDataFolder(1) + QStringLiteral("CVImport_error.txt");
    cv::fs::MakeFolders(Module3::GetDataFolder(1));
    // A read-only file from an earlier run could resist removal, so the mark is cleared first. The
    // caller learns of a failed write from the empty path.
    cv::fs::SetReadOnly(path, false);
    cv::fs::RemoveFile(path);
    return cv::fs::WriteWholeFile(path, m_log.toUtf8()).ok ? path : QString();
}

QString GenericImportRun::MediaFileWithAbsolutePath(const QString& fileName) const
{
    // A path that works as given wins over the media directory. Otherwise "D:\old\a.jpg" with the
    // media directory "/media" is tried as "/media/a.jpg". If that fails too, the name comes back
    // unchanged, so the log shows what the import file said.
    if (FileThere(fileName) || m_mediaDirectory.isEmpty())
        return fileName;
    QString folder = m_mediaDirectory;
    if (!cv::fs::IsSeparator(folder.back()))
        folder += folder.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    // The added separator follows the style of the directory: a backslash if it already holds one,
    // else "/".
    const QString inMediaDirectory = folder + FileNamePart(fileName);
    return FileThere(inMediaDirectory) ? inMediaDirectory : fileName;
}

QString GenericImportRun::FolderDirectory(const QString& folder) const
{
    return cv::importers::FilesFolder(m_projectFolder) + QLatin1Char('/') + folder;
}

// Takes the same steps as the procedure in mdlImportsError but throws instead of showing a box,
// because the import cannot go on without the folder. The Files folder must exist already.
QString GenericImportRun::CreateNewFolder(const QString& parent, const QString& title, bool)
{
    // Just builds the failure; the throw stands at the step that failed. The number is the same
    // for all of them, so the reason is found in the text.
    const auto fail = [&title](const QString& why) {
        return ImportFailure {
            kFolderFailed, QStringLiteral("Error creating new folder '") + title + QStringLiteral("': ") + why};
    };
    const QString files = cv::importers::FilesFolder(m_projectFolder);
    if (files.isEmpty() || !cv::fs::IsFolder(files))
        throw fail(cv::fs::ErrorDescription(cv::ErrPathNotFound));
    const mdlRaredo::FolderNumber next = mdlRaredo::NextFolderNumber(files);
    if (!next.ok)
        throw fail(next.description);
    const QString name = mdlRaredo::FolderKey(next.number);
    // Directory first, record second: a record must not name a folder that could not be made.
    const cv::fs::Result made = cv::fs::MakeFolders(files + QLatin1Char('/') + name);
    if (!made.ok)
        throw fail(made.message);
    const QString list = cv::importers::FolderListPath(m_projectFolder);
    mdlKNVL::ClearReadOnly(list);
    const cv::importers::AppendResult written
        = cv::importers::AppendRecordText(list, mdlImportsError::FolderRecordText(name, title, parent));
    if (!written.ok)
        throw fail(written.message);
    return name;
}

void GenericImportRun::ImportThisFile(const QString& mediaFileText, const QString& folder)
{
    const ParsedRecord media = mdlFileFormat::ParseRecord(mediaFileText);
    const QString source = MediaFileWithAbsolutePath(Field(media, QStringLiteral("filename")));
    // The file may have gone since the callers looked for it; then there is nothing to copy and no
    // record to write.
    if (!FileThere(source))
        return;
    const QString ownName = FileNamePart(source);
    QString extension = Extension(ownName).toLower();
    if (extension.isEmpty())
        extension = QStringLiteral("dat");
    QString base = mdlKNVL::MakeSafeName(WithoutExtension(ownName));
    // Cleaning can leave nothing of a name, and a copy called just ".jpg" would have no stem.
    if (base.isEmpty())
        base = QStringLiteral("Scrapbook Item");
    const QString directory = FolderDirectory(folder);
    QString copyName = base + QLatin1Char('.') + extension;
    // Anything of that name counts as taken, a folder too, so the copy does not land on an
    // existing entry. If "photo.jpg" and "photo 1.jpg" are there, the copy becomes "photo 2.jpg".
    for (int n = 1; cv::fs::Stat(directory + QLatin1Char('/') + copyName).kind != cv::fs::Kind::Missing; ++n)
        copyName = base + QLatin1Char(' ') + QString::number(n) + QLatin1Char('.') + extension;

    const cv::fs::Result copied = cv::fs::CopyFile(source, directory + QLatin1Char('/') + copyName);
    // Starts with the outcome of the copy, so a failed copy and a failed record share the error
    // branch below. The record is written after the copy and so never names a file that did not
    // arrive.
    cv::importers::AppendResult written {copied.ok, copied.errorNumber, copied.message};
    if (copied.ok) {
        QString title = Field(media, QStringLiteral("caption"));
        if (title.isEmpty())
            title = WithoutExtension(ownName);
        QList<cv::importers::RecordField> fields {
            {QStringLiteral("filename"), copyName},
            {QStringLiteral("title"), title},
            {QStringLiteral("original filename"), source},
        };
        const QString description = Field(media, QStringLiteral("description"));
        // MultiLine keeps the line breaks of a description; the one-line mode of the other fields
        // would drop them.
        if (!description.isEmpty())
            fields.append({QStringLiteral("description"), description, mdlFileFormat::LineMode::MultiLine});
        const QString date = Field(media, QStringLiteral("date"));
        if (!date.isEmpty())
            fields.append({QStringLiteral("date"), date});
        written = cv::importers::AppendRecordText(
            cv::importers::ItemListPath(directory), cv::importers::RecordText(QStringLiteral("File"), fields));
    }
    if (!written.ok) {
        // One file that cannot be taken does not end the import.
        cv::ShowMessage(QStringLiteral("Error %1: %2").arg(written.errorNumber).arg(written.message),
            cv::PromptIcon::None, App::Title());
        return;
    }
    // Noted once copy and record are both written, so the thumbnail pass meets just the pictures
    // that were really taken.
    if (mdlKNVL::GetFileClass(source) == mdlKNVL::FileClass::Picture)
        m_pictures << directory + QLatin1Char('/') + copyName;
}

void GenericImportRun::CopyDataFile(const ParsedRecord& general)
{
    const QString dataFile = Field(general, QStringLiteral("Data Filename"));
    // The loop is there for Retry; the other ways through it end in a break or a throw. The test
    // runs again on each retry, so a file that has vanished meanwhile ends the attempt quietly.
    // Without a data file the body is never entered.
    while (FileThere(dataFile)) {
        m_copyingDataFile = true;
        // The root folder was made just before and is still empty, so the name has to be storable
        // but needs no search for a free one.
        const QString name = cv::importers::CleanFileName(FileNamePart(dataFile));
        const QString directory = FolderDirectory(m_rootFolder);
        const cv::fs::Result copied = cv::fs::CopyFile(dataFile, directory + QLatin1Char('/') + name);
        // A refused copy is the one failure the user can clear up, by closing the file. Other
        // errors end the import.
        if (!copied.ok && copied.errorNumber == cv::ErrPermissionDenied) {
            const cv::PromptAnswer answer = cv::Ask(QStringLiteral("The data file (") + dataFile
                    + QStringLiteral(") can't be copied into your project (it's most likely open at this time.)\r\n\r\n"
                                     "If you select \"Cancel\", it will move on to the rest of the import."),
                cv::PromptButtons::RetryCancel, cv::PromptIcon::None, App::Title());
            if (answer == cv::PromptAnswer::Retry)
                continue;
            break;
        }
        if (!copied.ok)
            throw ImportFailure {copied.errorNumber, copied.message};
        QString title = Field(general, QStringLiteral("Data Filename Title"));
        if (title.isEmpty())
            title = WithoutExtension(FileNamePart(dataFile));
        const cv::importers::AppendResult written
            = cv::importers::AppendRecordText(cv::importers::ItemListPath(directory),
                cv::importers::RecordText(
                    QStringLiteral("File"), {{QStringLiteral("filename"), name}, {QStringLiteral("title"), title}}));
        if (!written.ok)
            throw ImportFailure {written.errorNumber, written.message};
        // Set after both copy and record succeeded, so it stays empty when the user gives up. The
        // form is "FILES00000001\family.fdb", relative to the Files folder.
        m_dataFileRelative = m_rootFolder + QLatin1Char('\\') + name;
        break;
    }
    m_copyingDataFile = false;
}

void GenericImportRun::Run()
{
    m_cancel = false;
    m_dataFileRelative.clear();
    m_jumpstartData.clear();
    m_rootCreated = false;
    m_copyingDataFile = false;
    m_pictures.clear();
    m_done = false;
    m_errorText.clear();
    try {
        Import();
    } catch (const ImportFailure& f) {
        ShowError(f.description + QStringLiteral(" (error ") + QString::number(f.number) + QLatin1Char(')'));
        // Once the root folder exists the project has changed, even if the import stopped
        // half-way, so the reload file is still written. Before that there is nothing to reload.
        if (m_rootCreated)
            cv::importers::WriteReloadFile(m_projectFolder, QStringLiteral("Generic Import"));
        m_jumpstartData.clear();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()) + QStringLiteral(" (error 5)"));
        if (m_rootCreated)
            cv::importers::WriteReloadFile(m_projectFolder, QStringLiteral("Generic Import"));
        m_jumpstartData.clear();
    }
}

void GenericImportRun::Import()
{
    SetStatus(QStringLiteral("Starting up"));
    if (!FileThere(m_importFilename)) {
        // Reported without a throw: the project is untouched here, and neither the reload file nor
        // the view's progress area is needed.
        ShowError(QStringLiteral("File not found: ") + m_importFilename);
        return;
    }
    m_log.clear();
    m_logLines = 0;
    m_notFound = 0;
    m_media.clear();
    m_uses.clear();
    m_mediaFolder.clear();
    m_view->ProgressAreaShown();
    m_view->StatusLabel(QStringLiteral("Analyzing import file..."));
    SetStatus(QStringLiteral("Loading file"));
    const QHash<QString, QString> sections
        = Sections(mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(m_importFilename)));
    const ParsedRecord general = mdlFileFormat::ParseRecord(sections.value(QStringLiteral("GENERAL")));
    const ParsedRecord people = mdlFileFormat::ParseRecord(sections.value(QStringLiteral("PEOPLE")));
    const ParsedRecord mediaSection = mdlFileFormat::ParseRecord(sections.value(QStringLiteral("MEDIA")));

    const QString program = Field(general, QStringLiteral("WhichProgram"));
    m_view->ProgramNameShown(program);
    m_mediaDirectory = Field(general, QStringLiteral("Media Directory"));
    m_view->ProgressChanged(15);
    SetStatus(QStringLiteral("Reading media data"));

    // The media files that can be found, by id; an id must be unique.
    QStringList order; // ids in file order, lower case, of the files found
    // Also remembers ids whose file was not found, so a repeated id is noticed even when its first
    // entry never got into m_media.
    QHash<QString, bool> seen;
    for (qsizetype i = 0; i < mediaSection.ObjectNames.size(); ++i) {
        if (mediaSection.ObjectNames[i].compare(QLatin1String("MEDIAFILE"), Qt::CaseInsensitive) != 0)
            continue;
        const ParsedRecord media = mdlFileFormat::ParseRecord(mediaSection.ObjectBodies[i]);
        const QString id = Field(media, QStringLiteral("id"));
        if (id.isEmpty())
            continue;
        const QString key = id.toLower();
        if (seen.contains(key))
            throw ImportFailure {kDuplicateId, QStringLiteral("The media id \"%1\" is listed twice").arg(id)};
        seen.insert(key, true);
        const QString resolved = MediaFileWithAbsolutePath(Field(media, QStringLiteral("filename")));
        if (FileThere(resolved)) {
            m_media.insert(key, mediaSection.ObjectBodies[i]);
            m_uses.insert(key, 0);
            // A QHash has no fixed order; this list lets the "Media" folder be filled in the order
            // of the import file.
            order << key;
        } else {
            AddLog(resolved + QStringLiteral(" not found"));
            ++m_notFound;
        }
    }

    m_view->ProgressChanged(25);
    SetStatus(QStringLiteral("Copying data file"));
    // trimmed() removes the leading blank when no program is named, so the title is then plain
    // "Import".
    m_rootFolder
        = CreateNewFolder(QStringLiteral("(root)"), QString(program + QStringLiteral(" Import")).trimmed(), true);
    // Set right after the folder is made, so that a failure in any later step still writes the
    // reload file.
    m_rootCreated = true;
    CopyDataFile(general);

    m_view->ProgressChanged(45);
    SetStatus(QStringLiteral("Reading people data"));
    const auto resolvedOf = [this](const QString& key) {
        return MediaFileWithAbsolutePath(
            Field(mdlFileFormat::ParseRecord(m_media.value(key)), QStringLiteral("filename")));
    };
    for (qsizetype p = 0; p < people.ObjectBodies.size(); ++p) {
        const ParsedRecord person = mdlFileFormat::ParseRecord(people.ObjectBodies[p]);
        // RaredoName goes before FamilyName when both are given. A person with neither a family
        // nor a given name is skipped.
        QString family = Field(person, QStringLiteral("RaredoName"));
        if (family.isEmpty())
            family = Field(person, QStringLiteral("FamilyName"));
        const QString given = Field(person, QStringLiteral("GivenName"));
        if (family.isEmpty() && given.isEmpty())
            continue;
        SetStatus(QStringLiteral("Reading people data"));
        const QStringList ids = Field(person, QStringLiteral("Media")).split(QLatin1Char('~'));
        // The first pass over the ids just finds out whether anything can be imported for this
        // person, so that nobody gets an empty folder. Copying and counting wait for the second
        // pass.
        bool wanted = false;
        for (const QString& id : ids) {
            const QString key = id.toLower();
            // Unknown ids, including the empty one that split() gives for an empty field, are
            // passed over. Counts 0 to 4 let a file through, so it is imported for people at most
            // five times.
            if (!m_media.contains(key) || m_uses.value(key) >= 5)
                continue;
            const QString resolved = resolvedOf(key);
            if (FileThere(resolved))
                wanted = true;
            else
                AddLog(resolved + QStringLiteral(" not found"));
        }
        if (!wanted)
            continue;
        // The comma appears when both names are there: "Smith, John", but "Smith" or "John" alone.
        QString title = family;
        if (!family.isEmpty() && !given.isEmpty())
            title += QStringLiteral(", ");
        title += given;
        const QString folder = CreateNewFolder(m_rootFolder, title, true);
        for (const QString& id : ids) {
            const QString key = id.toLower();
            if (!m_media.contains(key) || m_uses.value(key) >= 5)
                continue;
            // Counted before the copy is tried, so a file that fails here is not tried again in
            // the "Media" pass.
            m_uses[key] += 1;
            ImportThisFile(m_media.value(key), folder);
        }
    }

    m_view->ProgressChanged(65);
    for (const QString& key : order) {
        if (m_uses.value(key) != 0 || !FileThere(resolvedOf(key)))
            continue;
        // Made when the first unused file turns up, so an import in which people use all the files
        // gets no "Media" folder.
        if (m_mediaFolder.isEmpty())
            m_mediaFolder = CreateNewFolder(m_rootFolder, QStringLiteral("Media"), true);
        ImportThisFile(m_media.value(key), m_mediaFolder);
    }

    m_view->ProgressChanged(85);
    // Thumbnails wait until the copies and records are done, so a cancel at this stage costs no
    // imported file. The list no longer grows, which keeps "1 of 3" correct.
    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        SetStatus(QStringLiteral("Creating thumbnail %1 of %2").arg(i + 1).arg(m_pictures.size()));
        // An empty function turns thumbnails off, while the progress is still shown.
        if (createThumbnail)
            createThumbnail(m_pictures[i]);
    }

    m_view->ProgressChanged(100);
    m_view->StatusLabel(QStringLiteral("Finished"));
    // Set before the view is told, so a view that asks during Finished already sees a finished
    // run.
    m_done = true;
    m_view->Finished();
    cv::importers::WriteReloadFile(m_projectFolder, QStringLiteral("Generic Import"));
    if (m_notFound > 0) {
        // An empty line parts the list of missing files from the total. With the line of at least
        // one missing file the log is then long enough for ShowError to offer details.
        AddLog(QString());
        ShowError(QString::number(m_notFound) + (m_notFound > 1 ? QStringLiteral(" files") : QStringLiteral(" file"))
            + QStringLiteral(" not found"));
    }
    // FieldLine indents by this global depth, and these lines must start without a tab. The old
    // depth is put back for whoever writes next.
    const int savedDepth = mdlFileFormat::RecordDepth;
    mdlFileFormat::RecordDepth = 0;
    m_jumpstartData = mdlFileFormat::FieldLine(QStringLiteral("JumpstartDescription"), program)
        + mdlFileFormat::FieldLine(QStringLiteral("DataFile"), m_dataFileRelative)
        + mdlFileFormat::FieldLine(QStringLiteral("ScrapbookFolder"), m_rootFolder)
        + mdlFileFormat::FieldLine(
            QStringLiteral("Get Software URL"), Field(general, QStringLiteral("Get Software URL")));
    mdlFileFormat::RecordDepth = savedDepth;
}
