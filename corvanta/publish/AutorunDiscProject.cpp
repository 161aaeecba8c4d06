/*
 * Turns the collected file lists into folder and file calls on the burner, and names the blank
 * disc a size calls for. CreateAutorunProject takes the files in list order: it drops the parts
 * left out, has DiscPathMapper give the place on the disc, has CaseClashes::Places check the name,
 * creates missing folders and adds the file, asking the burner for an error after each call. A
 * refusal is thrown as Raised and caught in the same function, which turns it into the error
 * fields and the log.
 */
#include "AutorunDiscProject.h"

#include "CaseClashes.h"
#include "DiscBurner.h"
#include "DiscPathMapper.h"
#include "mdlFileFormat.h"

#include <QFileInfo>
#include <QSet>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

struct Raised {
    qint32 number;
    QString description;
};

} // namespace

QString BlankDiscRequired(double bytesNeeded)
{
    // Decimal bytes with strict limits: 649,999,999 needs a CD only, exactly 650,000,000 gives
    // "Blank CD or DVD", and 750,000,000 gives "Blank DVD".
    if (bytesNeeded < 650000000.0)
        return QStringLiteral("Blank CD (DVD not necessary)");
    if (bytesNeeded < 750000000.0)
        return QStringLiteral("Blank CD or DVD");
    return QStringLiteral("Blank DVD");
}

// The burner is used as handed over, with no call here that starts or clears its project. On
// failure ok stays false and bytesNeeded holds what was added up to then.
AutorunProjectResult CreateAutorunProject(cv::DiscBurner& burner, const AutorunProjectInput& in)
{
    AutorunProjectResult result;
    result.log = QStringLiteral("CreateAutorunProject -- ") + in.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + kCrLf + kCrLf;
    const QString logPath = in.logFolder + QStringLiteral("CreateAutorunProject_log.txt");
    const auto progress = [&](float percent, bool repaint) {
        if (in.progress)
            in.progress(percent, repaint);
    };
    try {
        const qsizetype n = in.files.size();
        if (in.folders.size() != n)
            throw Raised{1, QStringLiteral("CDROMFiles.Count <> CDROMFolders.Count")};
        // Sizes the collection read already spare a look at every file.
        const bool sized = in.sizes.size() == n;
        const QString readersUpper = in.readersFolder.toUpper();
        const DiscPathMapper mapper(in.projectFolder, in.localDataFolder);
        QSet<QString> created; // disc folders made so far
        // Names that differ only in capitals cannot stand side by side on
        // the disc: each is kept off it and all are told before the disc
        // is made.
        CaseClashes::Places places;
        places.Reserve(n);
        QList<CaseClashes::Clash> clashes;
        // The collection lists a folder's files together: what depends on
        // the folder alone is worked out once for them, and what depends on
        // its place on the disc once for each place.
        QString sourceFolder;
        QString canonical;
        bool folderLeftOut = false;
        bool mapsByName = false;
        DiscPathMapper::Target folderTarget;
        QString placeFolder; // the disc folder, "/"-separated ("" the root, else ending with "/")
        QString placeDest; // the same as the burner takes it ("\", "\Files\FILES00000001")
        bool havePlace = false;
        // Makes discFolder the current place, creating what is missing from the root down. For
        // "Files/FILES00000001/" it calls CreateDir("Files", "\") and then
        // CreateDir("FILES00000001", "\Files\"), and leaves placeDest as "\Files\FILES00000001".
        const auto placeOf = [&](const QString& discFolder) {
            if (havePlace && discFolder == placeFolder)
                return;
            // placeFolder starts out empty, which is also the root's name, so without this flag a
            // first file in the root would be taken as placed already and placeDest would stay
            // empty.
            havePlace = true;
            placeFolder = discFolder;
            placeDest = QLatin1Char('\\') + QString(discFolder).replace(QLatin1Char('/'), QLatin1Char('\\'));
            QString path;
            for (const QString& c : placeDest.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
                const QString parent = path + QLatin1Char('\\');
                path += QLatin1Char('\\') + c;
                if (created.contains(path))
                    continue;
                created.insert(path);
                if (in.loggingMode)
                    result.log += QStringLiteral("burner.CreateDir ") + Quoted(c) + QStringLiteral(", ")
                        + Quoted(parent) + kCrLf;
                burner.CreateDir(c, parent);
                if (const int code = burner.GetLastError(); code != 0)
                    throw Raised{1, QStringLiteral("Burner error creating folder: ") + QString::number(code) + kCrLf
                                        + QStringLiteral("Folder:") + c + kCrLf + QStringLiteral("Destination: ")
                                        + parent};
            }
            if (placeDest.size() > 1 && placeDest.endsWith(QLatin1Char('\\')))
                placeDest.chop(1);
        };
        for (qsizetype i = 1; i <= n; ++i) {
            const QString& folder = in.folders[i - 1];
            const QString& file = in.files[i - 1];
            progress(float(double(i) * 100.0 / double(n)), i % 20 == 0);
            if (i == 1 || folder != sourceFolder) {
                sourceFolder = folder;
                canonical = DiscPathMapper::Canonical(folder);
                const QString folderUpper = folder.toUpper();
                // The empty test matters, since contains() is true for an empty string and would
                // leave out every folder.
                folderLeftOut = (!in.includeMovies && folderUpper.contains(QLatin1String("/SLIDESHOWMOVIES/")))
                    || (!in.includeReaders && !readersUpper.isEmpty() && folderUpper.contains(readersUpper));
                // Where the place depends on the file's name, the mapping is done per file further
                // down; otherwise one target serves the whole folder.
                mapsByName = mapper.MapsByName(canonical);
                if (!mapsByName)
                    folderTarget = mapper.MapCanonical(canonical, QString());
            }
            // Comes before the target is checked, so a left-out file with no place on the disc is
            // no error.
            if (folderLeftOut || mapper.IsLeftOutCanonical(canonical, file))
                continue;

            // The saved-folder copy and the disc share one layout.
            const DiscPathMapper::Target target = mapsByName ? mapper.MapCanonical(canonical, file) : folderTarget;
            const QString full = folder + file;
            if (!target.ok)
                throw Raised{1, QStringLiteral("The file is not part of the project: ") + full};
            // ELEVATE.VBS goes to the root from wherever it lies, ELEVATE.CMD only from
            // "PrjFiles/".
            const bool elevate = file.compare(QLatin1String("ELEVATE.VBS"), Qt::CaseInsensitive) == 0
                || (file.compare(QLatin1String("ELEVATE.CMD"), Qt::CaseInsensitive) == 0
                    && target.folder.compare(QLatin1String("PRJFILES/"), Qt::CaseInsensitive) == 0);
            const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
            const QString& discFolder = elevate ? QString() : target.folder;
            // Checked before placeOf, so that a folder whose spelling clashes is not created for
            // the sake of this file.
            if (places.Add(discFolder + name, clashes))
                continue;
            placeOf(discFolder);
            const QString& dest = placeDest;
            // Logged ahead of the call, so after a burner error the last call listed is the one
            // refused.
            if (in.loggingMode)
                result.log += QStringLiteral("burner.AddFile ") + Quoted(full) + QStringLiteral(", ") + Quoted(dest)
                    + QStringLiteral(", ") + Quoted(name) + QStringLiteral(", 0, 0") + kCrLf;
            const qint64 size = sized ? in.sizes[i - 1] : -1;
            burner.AddFile(full, dest, name, 0, 0, size);
            const int code = burner.GetLastError();
            if (code == 0)
                result.bytesNeeded += double(sized ? size : QFileInfo(full).size());
            else
                throw Raised{1, QStringLiteral("Burner error adding file: ") + QString::number(code) + kCrLf
                                    + QStringLiteral("File:") + full + kCrLf + QStringLiteral("Destination: ") + dest};
        }
        // Thrown only after the whole list has been gone through, so that one message names all
        // the pairs.
        if (!clashes.isEmpty())
            throw Raised{1, CaseClashes::Message(clashes)};
        progress(0, true);
        result.ok = true;
        if (in.loggingMode && mdlFileFormat::SaveFile(logPath, result.log))
            result.logPath = logPath;
    } catch (const Raised& e) {
        result.errorNumber = e.number;
        result.errorDescription = e.description;
        result.log += QStringLiteral("ERROR: ") + QString::number(e.number) + QStringLiteral(" - ") + e.description;
        // Saved whether or not loggingMode is set; logPath stays empty when the save fails.
        if (mdlFileFormat::SaveFile(logPath, result.log))
            result.logPath = logPath;
    }
    return result;
}
