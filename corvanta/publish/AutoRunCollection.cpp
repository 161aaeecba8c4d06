/*
 * Gathers the files of a disc, ISO file or published folder together with the bytes its optional
 * parts take. Load first puts the item lists and the audio player marker file in order, then fills
 * the three parallel lists through mdlKNVL, splits the sizes into movies and player parts, and
 * lets AddReaders append the programs that the collected extensions call for. Adjusted works from
 * those totals alone. AddReaders depends on m_extensions and m_bytes, so the tree walks have to
 * come before it.
 */
#include "AutoRunCollection.h"

#include "FileSystem.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoDiscStaging.h"

namespace {

// An empty folder stays empty instead of turning into the root "/"; the test also has to come
// first because back() may not be called on an empty string.
QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !cv::fs::IsSeparator(folder.back()))
        folder += QLatin1Char('/');
    return folder;
}

// The folder in capitals with "/" made "\", as the figures compare it.
QString Upper(const QString& folder)
{
    QString u = folder.toUpper();
    return u.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

void AutoRunCollection::Load(
    const Folders& folders, bool alternateAudioPlayer, const std::function<void(qsizetype, qsizetype)>& progress)
{
    CDROMFolders.clear();
    CDROMFiles.clear();
    CDROMSizes.clear();
    SpaceNeeded = SpaceNeededJustForMovies = SpaceNeededJustForAutorun = SpaceNeededJustForReaders = 0;
    ReadersDescriptions.clear();

    const QString project = WithSlash(folders.project);
    const QString local = WithSlash(folders.localData);
    const QString filesFolder = project + QStringLiteral("Files/");

    // The player opens every FILES folder by its item list.
    const cv::fs::Listing itemFolders = cv::fs::List(filesFolder, QStringLiteral("FILES*"), cv::fs::ListFlag::Folders);
    // Done before the project is walked, so that the new empty lists are collected with the rest.
    // Linked folders are left as they are.
    for (const cv::fs::Entry& e : itemFolders.entries) {
        const QString list = filesFolder + e.name + QStringLiteral("/Items.knvl");
        if (!e.isLink && !cv::fs::IsFile(list))
            mdlFileFormat::SaveFile(list, QString());
    }

    const QString alternate = local + QStringLiteral("prjFiles/AlternateAudioPlayer.txt");
    if (alternateAudioPlayer) {
        mdlKNVL::MakeAllFolders(local + QStringLiteral("prjFiles/"));
        mdlFileFormat::SaveFile(alternate, QStringLiteral("true"));
    } else if (cv::fs::IsFile(alternate)) {
        // Without this, a marker written by an earlier Load would be collected although the
        // alternate player is no longer chosen.
        mdlKNVL::DeleteSingleFile(alternate, false);
    }

    // These totals live in mdlKNVL and run on over the three walks, so they are reset here and
    // read only after the last one.
    mdlKNVL::CollectedBytes = 0;
    mdlKNVL::CollectedExtensions.clear();
    QString projectNoSlash = project;
    projectNoSlash.chop(1);
    mdlKNVL::BuildFileCollection(projectNoSlash, CDROMFolders, CDROMFiles, true, true, &CDROMSizes);
    mdlKNVL::BuildFileCollection(local + QStringLiteral("prjFiles"), CDROMFolders, CDROMFiles, true, false, &CDROMSizes);
    // The start files written for this disc, which go to its root.
    const qsizetype startFrom = CDROMFiles.size();
    QString start = mdlRaredo::DiscStartFolder(local);
    start.chop(1);
    mdlKNVL::BuildFileCollection(start, CDROMFolders, CDROMFiles, false, false, &CDROMSizes);
    const qsizetype startTo = CDROMFiles.size();
    m_bytes = mdlKNVL::CollectedBytes;
    m_extensions = mdlKNVL::CollectedExtensions;

    const qsizetype n = CDROMFiles.size();
    // A folder's files come together: what it counts for is found once.
    bool movies = false;
    bool player = false;
    for (qsizetype i = 0; i < n; ++i) {
        // Reported on multiples of ten only: 25 files give calls at 10 and 20 and none at 25.
        if (progress && (i + 1) % 10 == 0)
            progress(i + 1, n);
        if (i == 0 || CDROMFolders[i] != CDROMFolders[i - 1]) {
            const QString folder = Upper(CDROMFolders[i]);
            movies = folder.endsWith(QLatin1String("\\SLIDESHOWMOVIES\\"));
            player = folder.contains(QLatin1String("\\PRJFILES"));
        }
        const double size = double(CDROMSizes[i]);
        // Each file counts for one part at most, movies first, which lets Adjusted subtract the
        // parts without taking a file off twice. Project files that fit neither are in the total
        // alone.
        if (movies)
            SpaceNeededJustForMovies += size;
        else if (player || (i >= startFrom && i < startTo))
            SpaceNeededJustForAutorun += size;
    }

    // The readers are appended after the measuring loop, so they never count for the player.
    // AddReaders raises m_bytes only, which is why SpaceNeeded is copied afterwards.
    AddReaders(local + QStringLiteral("Readers/"));
    SpaceNeeded = m_bytes;
}

void AutoRunCollection::AddReaders(const QString& readersFolder)
{
    const QString readers = WithSlash(readersFolder);
    SpaceNeededJustForReaders = 0;
    ReadersDescriptions.clear();
    const QString listPath = readers + QStringLiteral("readers.knvl");
    if (!cv::fs::IsFile(listPath))
        return;
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(listPath));
    for (qsizetype i = 0; i < list.ObjectCount; ++i) {
        if (list.ObjectNames[i].toUpper() != QLatin1String("READER"))
            continue;
        const ParsedRecord reader = mdlFileFormat::ParseRecord(list.ObjectBodies[i]);
        bool wanted = false;
        const QStringList extensions = mdlFileFormat::GetField(reader, QStringLiteral("extensions"), QString())
                                           .split(QLatin1Char(','));
        for (const QString& item : extensions) {
            const QString ext = item.trimmed().toUpper();
            // The bars on both sides make the match whole: " doc" becomes "|DOC|", which is not
            // found in "|DOCX|".
            if (!ext.isEmpty() && m_extensions.contains(QLatin1Char('|') + ext + QLatin1Char('|')))
                wanted = true;
        }
        if (!wanted)
            continue;
        // An empty or non-numeric use, or a program name that is not a bare
        // name, leaves this reader out; the others are still taken.
        bool numeric = false;
        const double use = mdlFileFormat::GetField(reader, QStringLiteral("use"), QString()).trimmed().toDouble(&numeric);
        const QString fileName = mdlFileFormat::GetField(reader, QStringLiteral("filename"), QString());
        if (!numeric || use != 1 || !cv::fs::IsBareName(fileName))
            continue;
        const cv::fs::Info program = cv::fs::Stat(readers + fileName);
        if (program.kind != cv::fs::Kind::File)
            continue;
        SpaceNeededJustForReaders += double(program.size);
        CDROMFolders << readers;
        CDROMFiles << program.path.mid(program.path.lastIndexOf(QLatin1Char('/')) + 1);
        CDROMSizes << program.size;
        if (!ReadersDescriptions.isEmpty())
            ReadersDescriptions += QStringLiteral(", ");
        ReadersDescriptions += mdlFileFormat::GetField(reader, QStringLiteral("short description"), QString());
    }
    // The list file is added once, and only when the programs taken have bytes; with no reader
    // taken, neither it nor its size is counted.
    if (SpaceNeededJustForReaders > 0) {
        const qint64 listSize = cv::fs::Stat(listPath).size;
        SpaceNeededJustForReaders += double(listSize);
        CDROMFolders << readers;
        CDROMFiles << QStringLiteral("readers.knvl");
        CDROMSizes << listSize;
    }
    m_bytes += SpaceNeededJustForReaders;
}

double AutoRunCollection::Adjusted(bool includeMovies, bool includeReaders, bool includeAutorun) const
{
    // With 700 MB in all, 300 of movies and 40 of readers, leaving out both gives 360.
    double result = SpaceNeeded;
    if (!includeMovies)
        result -= SpaceNeededJustForMovies;
    if (!includeReaders)
        result -= SpaceNeededJustForReaders;
    if (!includeAutorun)
        result -= SpaceNeededJustForAutorun;
    return result;
}
