/*
 * Brings a sound file into the slideshow's music. A sound the project already holds is only
 * referenced; another is copied into the music folder, which is created when needed, then recorded
 * there and added to the slideshow. Files are written before the organizer is told to reload. A
 * failure at any step is thrown to one handler, which reports it; steps already finished on disk
 * are not undone.
 */
#include "SlideshowDocument.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolderNumber.h"
#include "mdlRaredoLookup.h"

#include <stdexcept>

const QString SlideshowDocument::kSlideshowMusicFolder = QStringLiteral("Slideshow Music");

namespace {

// Turns a failed file result into the exception that AddLibrarySound catches and reports, as
// "message: path".
[[noreturn]] void Fail(const cv::fs::Result& r)
{
    throw std::runtime_error(QString(r.message + QStringLiteral(": ") + r.path).toStdString());
}

// Appends an empty line and the record text to a record file; the old file
// stays whole until the longer one is complete.
void AppendRecord(const QString& path, const QString& record)
{
    QByteArray bytes;
    // A file that does not exist counts as empty, so the first record creates it. A failed read
    // must stop here, or the write below would replace the old records with the new one alone.
    if (cv::fs::IsFile(path)) {
        const cv::fs::Result read = cv::fs::ReadWholeFile(path, bytes);
        if (!read.ok)
            Fail(read);
    }
    bytes += QByteArrayLiteral("\r\n");
    bytes += record.toUtf8();
    bytes += QByteArrayLiteral("\r\n");
    const cv::fs::Result written = cv::fs::WriteWholeFile(path, bytes);
    if (!written.ok)
        Fail(written);
}

// The organizer's rule for a name that is taken: "name(1).ext", "name(2).ext"...
QString FreeName(const QString& folder, const QString& name)
{
    // Splits at the last dot: "a.b.wav" gives "a.b" and ".wav", and a name without a dot is all
    // base.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    if (cv::fs::Stat(folder + name).kind == cv::fs::Kind::Missing)
        return name;
    for (int n = 1;; ++n) {
        const QString suffix = QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
        // The star makes a number count as taken whatever the extension: if "tune.wav" and
        // "tune(1).mp3" exist, a new "tune.wav" is stored as "tune(2).wav".
        if (cv::fs::List(folder, base + suffix + QLatin1Char('*'), cv::fs::ListFlag::Files).entries.isEmpty())
            return base + suffix + extension;
    }
}

} // namespace

bool SlideshowDocument::AddLibrarySound(const QString& selectedSoundFile)
{
    if (selectedSoundFile.isEmpty() || !mdlKNVL::FileExists(selectedSoundFile))
        return false;
    try {
        const QString name = mdlKNVL::GetFileNamePart(selectedSoundFile);
        const QString title = mdlKNVL::StripExtension(name);
        const cv::fs::Info info = cv::fs::Stat(selectedSoundFile);
        // The search goes by name and size. The size is capped before it is narrowed to 32 bits,
        // so a 3 GB file is looked up as 2147483647 instead of wrapping to a negative number.
        const QString found = mdlRaredo::FindFileInProject(name, qint32(qMin<qint64>(info.size, 2147483647)));
        qint32 row = -1;
        if (!found.isEmpty()) {
            // The project has the sound already: a row for its own file.
            QString reference = found;
            // References handed to the slideshow use backslashes, the same form as the one built
            // for a fresh copy below.
            reference.replace(QLatin1Char('/'), QLatin1Char('\\'));
            AddSoundToSlideshow(reference, title, row, -1);
            return true;
        }
        const QString files = FilesFolder();
        QString folder = organizer->FindFolderByTitle(kSlideshowMusicFolder);
        if (!cv::fs::IsFolderKey(folder)) {
            const mdlRaredo::FolderNumber number = mdlRaredo::NextFolderNumber(files);
            if (!number.ok)
                throw std::runtime_error(number.description.toStdString());
            folder = mdlRaredo::FolderKey(number.number);
            // The folder is made before it is recorded, so a failure here leaves no record of a
            // folder that does not exist.
            const cv::fs::Result made = cv::fs::MakeFolder(files + folder);
            if (!made.ok)
                Fail(made);
            AppendRecord(files + QStringLiteral("Folders.knvl"),
                mdlFileFormat::FolderRecordText(folder, kSlideshowMusicFolder, QStringLiteral("(root)"), false, false));
            // The new folder's record must be in the file before the organizer reads its folders
            // again.
            organizer->LoadFolders();
        }
        const QString target = files + folder + QLatin1Char('/');
        // Another file of this name stays as it is: the copy takes a free name.
        const QString stored = FreeName(target, name);
        const cv::fs::Result copied = cv::fs::CopyFile(selectedSoundFile, target + stored);
        if (!copied.ok)
            Fail(copied);
        // The depth is shared by everything that uses the formatter, so it is set to 0 while this
        // stand-alone record is built and then put back.
        const int depth = mdlFileFormat::RecordDepth;
        mdlFileFormat::RecordDepth = 0;
        QString record = mdlFileFormat::BeginObject(QStringLiteral("File"));
        record += mdlFileFormat::FieldLine(QStringLiteral("filename"), stored);
        record += mdlFileFormat::FieldLine(QStringLiteral("title"), title);
        record += mdlFileFormat::FieldLine(QStringLiteral("original filename"), selectedSoundFile);
        record += mdlFileFormat::EndObject(QStringLiteral("File"));
        mdlFileFormat::RecordDepth = depth;
        // Recorded only after the copy succeeded, so a failed copy leaves no item without its
        // file.
        AppendRecord(target + QStringLiteral("Items.knvl"), record);
        AddSoundToSlideshow(folder + QLatin1Char('\\') + stored, title, row, -1);
        organizer->LoadItems();
        return true;
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("mnuSoundLibrary_Click"), 5, QString::fromUtf8(e.what()),
            QStringLiteral("You may want to add the sound to your project first and then bring it into your "
                           "slideshow."));
        return false;
    }
}
