/*
 * Builds the in-memory show from a slideshow file or from record text. LaunchSlideshow empties the
 * lists, hands each known section of the record to its loader, shuffles the slides if the settings
 * ask for it and then sets the position and count. A section loader reports its own LoadError and
 * returns, so a fault in one section leaves the others to load. SlideList and SlideRows run side
 * by side: the same index means the same slide in both.
 */
#include "SlideshowLoading.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "FolderGrid.h"
#include "ShowRandom.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kErrShow = 20;
constexpr int kErrTypeMismatch = 13;
constexpr int kErrDuplicateKey = 457;

// Not a std::exception, so wherever loading errors are handled it needs a catch of its own.
struct LoadError {
    int number;
    QString description;
};

[[noreturn]] void Raise(int number, const QString& description)
{
    throw LoadError {number, description};
}

QString Field(const ParsedRecord& r, const char* name, const QString& fallback)
{
    return mdlFileFormat::GetField(r, QString::fromLatin1(name), fallback);
}

bool Flag(const ParsedRecord& r, const char* name, const char* fallback)
{
    // Only the exact text Yes counts; yes or True is false even where the fallback is Yes.
    return Field(r, name, QString::fromLatin1(fallback)) == QLatin1String("Yes");
}

// A number as the settings hold one: decimal text, blanks around allowed;
// anything else is a type mismatch.
double Number(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        Raise(kErrTypeMismatch, QStringLiteral("Type mismatch"));
    return v;
}

qint32 Colour(const QString& text)
{
    const double v = Number(text);
    // Tested before the conversion, as a double outside the range of qint32 has no defined result
    // there; 4294967295 raises the overflow.
    if (v < -2147483648.0 || v > 2147483647.0)
        Raise(cv::ErrOverflow, QStringLiteral("Overflow"));
    return qint32(std::nearbyint(v));
}

void Report(const char* procedure, const LoadError& e)
{
    cv::ReportError(QString::fromLatin1(procedure), e.number, e.description);
}

QString Key(int n)
{
    return QStringLiteral("Key") + QString::number(n);
}

} // namespace

QChar SlideshowShow::Kind(int index) const
{
    // Index 1 is the first slide; an index outside the list gives a null character instead of an
    // error.
    if (index < 1 || index > EntryCount() || SlideList[index - 1].isEmpty())
        return QChar();
    return SlideList[index - 1].at(0);
}

QString SlideshowShow::Body(int index) const
{
    if (index < 1 || index > EntryCount())
        return QString();
    return SlideList[index - 1].mid(1);
}

SlideshowShow::Launch SlideshowShow::LaunchSlideshow(
    const QString& path, const QString& recordText, const RowFinder& findRow)
{
    SlideList.clear();
    SlideRows.clear();
    MusicList.clear();
    MusicRows.clear();
    m_slideKeys.clear();
    m_musicKeys.clear();
    PlaySettings = SlideshowPlaySettings();
    try {
        ParsedRecord record;
        if (!path.isEmpty()) {
            // A path that is given but not found is an error; the record text does not step in for
            // it.
            if (!mdlKNVL::FileExists(path))
                Raise(kErrShow, path + QStringLiteral(" could not be found."));
            record = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(path));
        } else if (!recordText.isEmpty()) {
            record = mdlFileFormat::ParseRecord(recordText);
        } else {
            Raise(kErrShow, QStringLiteral("No slideshow information was found."));
        }
        if (record.ObjectCount == 0)
            Raise(kErrShow, QStringLiteral("No slideshow information was found."));
        for (qsizetype i = 0; i < record.ObjectCount; ++i) {
            const QString& name = record.ObjectNames[i];
            if (name == QLatin1String("Settings"))
                LoadSlideshowSettings(record.ObjectBodies[i]);
            else if (name == QLatin1String("Pictures"))
                LoadSlideshowPictures(record.ObjectBodies[i], findRow);
            else if (name == QLatin1String("Music"))
                LoadSlideshowMusic(record.ObjectBodies[i], findRow);
        }
        // Waits until the whole record is read, as the Settings section may come after the
        // pictures.
        if (PlaySettings.RandomOrder)
            RandomizePictures();
        CurrentSlide = 1;
        SlideCount = EntryCount();
        return SlideCount > 0 ? Launch::Started : Launch::NoImages;
    } catch (const LoadError& e) {
        // The section loaders catch their own LoadError, so what arrives here was raised in this
        // method.
        Report("LaunchSlideshow", e);
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("LaunchSlideshow"), e);
    }
    return Launch::Failed;
}

void SlideshowShow::LoadSlideshowSettings(const QString& body)
{
    // Fields are set one by one, so a bad value ends the reading there: with a defaultBackground
    // of "red", the duration and title settings are kept and the flags after it stay at their
    // defaults.
    try {
        const ParsedRecord r = mdlFileFormat::ParseRecord(body);
        SlideshowPlaySettings& s = PlaySettings;
        s.DefaultSlideSeconds = float(Number(Field(r, "defaultSlideDuration", QStringLiteral("4"))));
        s.DisplayTitles = Flag(r, "displayTitles", "No");
        const QString titleColour = Field(r, "defaultTitleColor", QStringLiteral("16777215"));
        // An empty title colour keeps the default instead of raising a mismatch.
        if (!titleColour.isEmpty())
            s.DefaultTitleColor = Colour(titleColour);
        s.DefaultBackground = Colour(Field(r, "defaultBackground", QStringLiteral("0")));
        s.RandomOrder = Flag(r, "random", "No");
        s.AutoRepeat = Flag(r, "autorepeat", "No");
        s.AutoPlaySounds = Flag(r, "autoplaysounds", "Yes");
        s.FadeBackgroundMusic = Flag(r, "fadebackground", "Yes");
        s.FadeInMusic = Flag(r, "fadein", "Yes");
    } catch (const LoadError& e) {
        Report("LoadSlideshowSettings", e);
    }
}

void SlideshowShow::LoadSlideshowPictures(const QString& body, const RowFinder& findRow)
{
    try {
        const ParsedRecord r = mdlFileFormat::ParseRecord(body);
        for (qsizetype i = 0; i < r.ObjectCount; ++i) {
            const QString& name = r.ObjectNames[i];
            const QString& slide = r.ObjectBodies[i];
            const int row = findRow ? findRow(slide) : -1;
            // A picture without a row in the grid is dropped, while other kinds stay whatever
            // their row. Without a findRow no picture is kept.
            if (name == QLatin1String("Picture") && row == -1)
                continue;
            // The key is the object's place in the section, dropped pictures included, so within
            // one launch keys can clash only when a second Pictures section is read. The clash
            // ends that section; slides already listed stay.
            const QString key = Key(int(i) + 1);
            if (m_slideKeys.contains(key))
                Raise(kErrDuplicateKey,
                    QStringLiteral("This key is already associated with an element of this collection"));
            m_slideKeys.insert(key);
            SlideList.append((name.isEmpty() ? QString() : QString(name.at(0))) + slide);
            SlideRows.append(name == QLatin1String("Text Slide") ? -1 : row);
        }
    } catch (const LoadError& e) {
        Report("LoadSlideshowPictures", e);
    }
}

void SlideshowShow::LoadSlideshowMusic(const QString& body, const RowFinder& findRow)
{
    try {
        const ParsedRecord r = mdlFileFormat::ParseRecord(body);
        for (qsizetype i = 0; i < r.ObjectCount; ++i) {
            const QString key = Key(int(i) + 1);
            if (m_musicKeys.contains(key))
                Raise(kErrDuplicateKey,
                    QStringLiteral("This key is already associated with an element of this collection"));
            m_musicKeys.insert(key);
            MusicList.append(r.ObjectBodies[i]);
            // Unlike a picture, a track without a row stays in the list, with -1.
            MusicRows.append(findRow ? findRow(r.ObjectBodies[i]) : -1);
        }
        CurrentMusic = 0;
    } catch (const LoadError& e) {
        Report("LoadSlideshowMusic", e);
    }
}

void SlideshowShow::RandomizePictures()
{
    QStringList list;
    QList<qint32> rows;
    while (!SlideList.isEmpty()) {
        const qsizetype count = SlideList.size();
        // With 5 slides left, a draw of 0.62 gives 3.1 and takes index 3, the fourth entry. The
        // test below keeps a draw of 1 inside the list.
        qsizetype n = qsizetype(ShowRandom::Uniform() * double(count)); // 0-based: Int(r x count + 1) - 1
        if (n >= count)
            n = count - 1;
        list.append(SlideList.takeAt(n));
        rows.append(SlideRows.takeAt(n));
    }
    SlideList = list;
    SlideRows = rows;
    m_slideKeys.clear(); // the shuffled entries have no keys
}

QString SlideItemKey(const QString& body)
{
    if (body.isEmpty())
        return QString();
    const QString key
        = mdlFileFormat::GetField(mdlFileFormat::ParseRecord(body), QStringLiteral("folderFilename"), QString());
    const qsizetype slash = key.indexOf(QLatin1Char('\\'));
    // The missing backslash is tested first, since left(-1) would give the whole key.
    if (slash < 0 || !cv::fs::IsFolderKey(key.left(slash)) || !cv::fs::IsBareName(key.mid(slash + 1)))
        return QString();
    return key;
}

int FindSlideRow(const FolderGrid& grid, const QString& body)
{
    // A body whose key lacks the form is answered here, without asking the grid.
    const QString key = SlideItemKey(body);
    return key.isEmpty() ? -1 : grid.ParentIndex(key);
}
