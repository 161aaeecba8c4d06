/*
 * Turns an item's record text into the values the viewer shows, and looks on disk for the files
 * that go with the item. Describe works from the text alone, while the Find functions and
 * ItemThumbnailPath read folders and answer with an empty string when nothing fits. The two
 * searches for a movie and a narration share FindFileAfterName and differ only in subfolder and
 * suffix. OfferReader instead looks up the file's extension in a table of reader programs.
 */
#include "ItemDisplay.h"

#include "FileSystem.h"
#include "FolderGrid.h"
#include "ReaderTable.h"
#include "RichText.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace ItemDisplay {

namespace {

QString Shown(const QString& plain)
{
    return plain.trimmed();
}

} // namespace

Item Describe(const QString& recordText, bool* damagedColour)
{
    Item item;
    const ParsedRecord record = mdlFileFormat::ParseRecord(recordText);
    item.fileName = mdlFileFormat::GetField(record, QStringLiteral("filename"), QString());
    item.kindKey = FolderGrid::FileTypeImageKey(item.fileName);
    const mdlKNVL::FileClass fileClass = mdlKNVL::GetFileClass(item.fileName);
    item.isPicture = item.kindKey == QLatin1String("picture");
    // Both tests are needed: the icon key alone also covers sound files that are not in the native
    // format.
    item.isSound = item.kindKey == QLatin1String("sound") && fileClass == mdlKNVL::FileClass::NativeSound;
    item.isVideo = item.kindKey == QLatin1String("video");
    item.isSlideshow = item.kindKey == QLatin1String("slideshow");
    const QString tail = item.fileName.right(4).toUpper();
    item.maybeText = item.fileName.size() > 3 && (tail == QLatin1String(".RTF") || tail == QLatin1String(".TXT"));

    item.title = mdlFileFormat::GetField(record, QStringLiteral("title"), QString());
    item.titleCaption = QStringLiteral("   ") + item.title + QStringLiteral("   ");
    item.description = mdlFileFormat::GetField(record, QStringLiteral("description"), QString());
    // The description may be rich text, so it is judged by its plain text; otherwise the markup of
    // an empty one would count as content.
    const QString plain = Shown(cv::RichText::PlainText(item.description));
    // A description reading "(none)" in any capitals counts as empty, and slideshows and videos
    // show no caption whatever their description holds.
    item.captionVisible
        = !plain.isEmpty() && plain.toUpper() != QLatin1String("(NONE)") && !item.isSlideshow && !item.isVideo;
    item.date = mdlFileFormat::GetField(record, QStringLiteral("date"), QString());
    item.dateVisible = item.date.toUpper() != QLatin1String("(NONE)") && !item.date.trimmed().isEmpty();
    item.itemThumbnail = mdlFileFormat::GetField(record, QStringLiteral("item thumbnail"), QString());

    bool damaged = false;
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        if (record.ObjectNames[i] != QLatin1String("Face Labels"))
            continue;
        cv::facelabels::FaceLabelRecord labels = cv::facelabels::ParseFaceLabels(record.ObjectBodies[i]);
        // One bad colour in any face label object marks the whole item as damaged, but its labels
        // are still taken over.
        damaged = damaged || !labels.backColorValid || !labels.fontColorValid;
        item.faceLabels.style = labels.style;
        // An object without labels sets the style yet leaves labels from an earlier object in
        // place.
        if (labels.objectCount >= 1)
            item.faceLabels.labels = labels.labels;
        item.hasFaceLabelsRecord = true;
    }
    if (damagedColour)
        *damagedColour = damaged;
    return item;
}

QString FindFileAfterName(const QString& folder, const QString& prefix, const QString& suffix)
{
    // An empty prefix would make the search start with a lone "." and match names that begin with
    // a dot.
    if (prefix.isEmpty())
        return QString();
    // Hidden and system files are listed too, and sorting by name decides which of several matches
    // counts as the first.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const QString start = prefix + QLatin1Char('.');
    for (const QString& name : names) {
        // The length test keeps the suffix from overlapping the dot after the prefix. For "a.jpg"
        // and ".avi" a name needs at least 6 + 4 = 10 characters, so "a.jpg.avi" with 9 is passed
        // over and "a.jpg.1.avi" matches.
        if (!name.startsWith(start, Qt::CaseInsensitive) || name.size() < start.size() + suffix.size())
            continue;
        if (suffix.isEmpty())
            return name;
        // The suffix may end in "?": any one character there.
        const QString end = name.right(suffix.size());
        bool match = true;
        for (int i = 0; i < suffix.size() && match; ++i)
            match = suffix[i] == QLatin1Char('?') || end[i].toUpper() == suffix[i].toUpper();
        if (match)
            return name;
    }
    return QString();
}

QString FindSlideshowMovie(const QString& folderPath, const QString& fileName)
{
    const QString movies = folderPath + QStringLiteral("SlideShowMovies/");
    // An .avi wins over any .mp? file, because the second search runs only when the first finds
    // nothing.
    QString found = FindFileAfterName(movies, fileName, QStringLiteral(".avi"));
    if (found.isEmpty())
        found = FindFileAfterName(movies, fileName, QStringLiteral(".mp?"));
    return found.isEmpty() ? QString() : movies + found;
}

QString FindNarration(const QString& folderPath, const QString& fileName)
{
    const QString sounds = folderPath + QStringLiteral("Sounds/");
    const QString found = FindFileAfterName(sounds, fileName);
    return found.isEmpty() ? QString() : sounds + found;
}

ReaderOffer OfferReader(const QString& fileName)
{
    ReaderOffer offer;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return offer;
    // The extension is passed without its dot. Rows of the table count from 1, so a result outside
    // 1 to kReaderRows means no reader and must not index the table.
    const qint16 row = mdlPlaydeck2::FindReaderIndex(fileName.mid(dot + 1));
    if (row < 1 || row > mdlPlaydeck2::kReaderRows)
        return offer;
    const ReaderTableRow& reader = mdlPlaydeck2::ReaderTable[row];
    offer.found = true;
    offer.text = QLatin1Char('"') + reader.ShortDescription
        + QStringLiteral("\" is available on this disc and can read this type of file.  Click here to install now.");
    offer.program = mdlPlaydeck2::ReadersFolder + reader.FileName;
    // For the genealogy viewer, found, text and program are filled in all the same; only shown
    // stays false, so callers must test shown before making the offer.
    offer.shown = !mdlPlaydeck2::IsGenealogyViewer(reader);
    return offer;
}

QString ItemThumbnailPath(const QString& filesFolder, const QString& itemThumbnail)
{
    if (itemThumbnail.trimmed().isEmpty())
        return QString();
    const int slash = itemThumbnail.indexOf(QLatin1Char('\\'));
    // Without a backslash the whole field serves as both folder and file name. "FAMILY\a.jpg"
    // gives "FAMILY/THUMBS/a.jpg.KNVL_LargeThumb.jpg" under filesFolder.
    const QString folder = (slash < 0 ? itemThumbnail : itemThumbnail.left(slash)).trimmed();
    const QString file = (slash < 0 ? itemThumbnail : itemThumbnail.mid(slash + 1)).trimmed();
    // The field comes from the record and goes into a path, so both parts must pass these checks
    // before they are joined.
    if (!cv::fs::IsFolderKey(folder) || !cv::fs::IsBareName(file))
        return QString();
    const QString path
        = filesFolder + folder + QStringLiteral("/THUMBS/") + file + QStringLiteral(".KNVL_LargeThumb.jpg");
    return QFileInfo(path).isFile() ? path : QString();
}

QString PixelsText(int pixels)
{
    // A fixed English locale keeps the comma as group separator whatever the system's settings:
    // 12345 gives "12,345 pixels".
    return QLocale(QLocale::English).toString(pixels) + QStringLiteral(" pixels");
}

} // namespace ItemDisplay
