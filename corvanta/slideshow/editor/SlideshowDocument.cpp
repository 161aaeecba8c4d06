/*
 * Holds an open slideshow as three row lists, for slides, music and options, and keeps the times
 * and totals in step with them. The Add methods that take a row reference add a row for -1 and
 * rewrite the numbered one otherwise: PlaceRow finds the place, the method fills the cells, and
 * FinishNewRow selects a new row, recounts and marks the document changed. An emptied row tag plus
 * thumbnailsWanted asks for a thumbnail. UpdateCounts reads the fade option, so the options must
 * be built before it; it ends in UpdateMaxTime, which makes the engine reload its settings and
 * emits displayChanged.
 */
#include "SlideshowDocument.h"

#include "ColorChooser.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "SlideshowNumbers.h"
#include "mdlAudio.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <algorithm>
#include "mdlRaredoFolders.h"

// Stands in the folderFilename cell in place of a stored name and is what marks a row as a text
// slide. It has no backslash, so IsStoredName turns it down and it never becomes a path.
const QString SlideshowDocument::kTextSlide = QStringLiteral("Text Slide");
// The same kind of marker for a music row; AddSilenceToList writes it as the row's title too.
const QString SlideshowDocument::kSilence = QStringLiteral("silence");
const QString SlideshowDocument::kNewSlideshowName = QStringLiteral("slideshow.cslid");

namespace {

const QString kValue = QStringLiteral("Value");

// One row of the options list. A null value leaves the Value cell unset, as for the headings and
// the "Transition (below)" line. The defaults here repeat those of ResetForOpen (5 seconds,
// transition 1, colours 0 and 16777215), so a change to one needs the same change in the other.
struct OptionRowDef {
    const char* key; // "" for a heading
    const char* caption;
    const char* value;
};

// The options in the order the Options tab shows them.
constexpr OptionRowDef kOptionRows[] = {
    {"", "Slide Defaults", nullptr},
    {"defaultDuration", "Time per Slide", "0:05"},
    {"displayTitles", "Display Titles", "No"},
    {"displayTitleFont", "Title Font", "Arial"},
    {"defaultTitleColor", "Title Color", "16777215"},
    {"defaultFaceLabels", "Display Face Labels", "No"},
    {"defaultTransitionText", "Transition (below)", nullptr},
    {"defaultTransition", "Transition", "1"},
    {"defaultBackColor", "Picture Background", "0"},
    {"", "General", nullptr},
    {"random", "Random Order", "No"},
    {"autorepeat", "Auto-repeat", "No"},
    {"", "Sound", nullptr},
    {"autoplaysounds", "Play Narrations (if available)", "Yes"},
    {"fadebackground", "Fade between songs (4 second overlap)", "Yes"},
    {"fadein", "Fade music in at slideshow start", "Yes"},
    {"fadeout", "Fade music out at slideshow end", "Yes"},
};

} // namespace

SlideshowDocument::SlideshowDocument(QObject* parent) : QObject(parent)
{
    organizer = &m_standInOrganizer;
    dialogs = &m_standInDialogs;
    engine = &m_standInEngine;
    // Kept as a replaceable function, so AddSoundToSlideshow can measure a sound without depending
    // on mdlAudio directly.
    soundLength = [](const QString& path) { return mdlAudio::GetSoundLength(path); };

    // The slide list's columns, by key, in the order the window sets them up.
    lstPictures.AddCol(QStringLiteral("Thumb"), QStringLiteral("Preview"), 104);
    lstPictures.AddCol(QStringLiteral("Title"), QStringLiteral("Title"), 100);
    lstPictures.AddCol(QStringLiteral("duration"), QString(), 40);
    lstPictures.AddCol(QStringLiteral("transition"), QStringLiteral("Transition into Slide"), 200);
    // Per-slide data, with the key doubling as the caption. A new per-slide value needs its key
    // here: SlideCell answers an empty string for a key that has no column.
    for (const char* key : {"transitionTime", "transitionRate", "transitionBounce", "durationseconds",
             "backgroundcolor", "displayTitle", "displayTitleFont", "displayTitleColor", "facelabels",
             "facelabelstring", "folderFilename", "Sort", "TextSlideData"}) {
        const QString k = QString::fromLatin1(key);
        lstPictures.AddCol(k, k, 80, false);
    }

    lstMusic.AddCol(QStringLiteral("icon"), QString(), 18);
    lstMusic.AddCol(QStringLiteral("Title"), QStringLiteral("Title"), 100);
    lstMusic.AddCol(QStringLiteral("folderFilename"), QStringLiteral("folderFilename"), 80, false);
    lstMusic.AddCol(QStringLiteral("Sort"), QStringLiteral("Sort"), 80, false);
    lstMusic.AddCol(QStringLiteral("duration"), QString(), 40);
    lstMusic.AddCol(QStringLiteral("durationmilliseconds"), QStringLiteral("durationmilliseconds"), 80, false);
    lstMusic.AddCol(QStringLiteral("AutoplaySound"), QString(), 30);

    // The order of these two counts: the option methods address Name as column 1 and Value as
    // column 2, by number.
    lstOptions.AddCol(QStringLiteral("Name"), QStringLiteral("Name"), 230);
    lstOptions.AddCol(kValue, QStringLiteral("Value"), 60);
    LoadlstOptions();
}

SlideshowDocument::~SlideshowDocument() = default;

// --- Helpers -----------------------------------------------------------------

bool SlideshowDocument::IsTextSlide(int row) const
{
    return lstPictures.CellText(row, QStringLiteral("folderFilename")) == kTextSlide;
}

bool SlideshowDocument::IsSilence(int row) const
{
    return lstMusic.CellText(row, QStringLiteral("folderFilename")) == kSilence;
}

// Worked out from CurrentProject at each call, so the result follows a change of project.
QString SlideshowDocument::FilesFolder()
{
    return mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
}

// Splits at the first backslash: "FILES00000001\a.jpg" is cut at 13 into the folder key
// "FILES00000001" and the name "a.jpg". A further backslash stays in the second part, where
// IsBareName judges it. A name without one fails at once.
bool SlideshowDocument::IsStoredName(const QString& folderFilename)
{
    const qsizetype cut = folderFilename.indexOf(QLatin1Char('\\'));
    if (cut < 0)
        return false;
    return cv::fs::IsFolderKey(folderFilename.left(cut)) && cv::fs::IsBareName(folderFilename.mid(cut + 1));
}

// Checks the name before joining it, so text that is not a stored name gives an empty string and
// not a path outside the expected form. Callers must test for that empty result.
QString SlideshowDocument::StoredNamePath(const QString& folderFilename)
{
    if (!IsStoredName(folderFilename))
        return QString();
    return FilesFolder() + folderFilename;
}

QString SlideshowDocument::SignedForm(qint64 value)
{
    return value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value);
}

// Returns the lists, defaults and state flags to their starting values but leaves SlideshowFolder
// and SlideshowFileName alone, since they tell a following load which file to read.
void SlideshowDocument::ResetForOpen()
{
    lstPictures.ClearRows();
    lstMusic.ClearRows();
    txtTitle = QStringLiteral("(untitled)");
    pctDefaultBackground = 0;
    pctDefaultTitleColor = 16777215;
    SlideshowOfficialDefaultDuration = 5;
    SlideshowOfficialDefaultTransition = 1;
    SlideshowOfficialDefaultTransitionMilliseconds = 1500;
    SlideshowOfficialDefaultTransitionRate = 0;
    SlideshowOfficialDefaultTransitionBounce = 0;
    // Three parts of 0 to 255 packed into one number, a byte each: 37 + 13824 + 3866624 = 3880485.
    defaultTextSlideBackgroundColor = 37 + 54 * 256 + 59 * 65536;
    defaultTextSlideFontColor = 196 + 214 * 256 + 218 * 65536;
    defaultTextSlideShadow = true;
    defaultTextSlideLines = true;
    defaultTextSlideFont = QStringLiteral("Arial");
    defaultTextSlideFontSize = -1;
    defaultSilenceSeconds = 20;
    StuffChanged = false;
    movieInProgress = false;
    windowClosing = false;
    currentTab = 1;
    // The options must be rebuilt before the count, because UpdateCounts reads "fadebackground"
    // from them. The count then puts zero totals in the labels and tells the engine and the
    // window.
    LoadlstOptions();
    UpdateCounts();
}

// --- Options -----------------------------------------------------------------

void SlideshowDocument::LoadlstOptions()
{
    lstOptions.ClearRows();
    for (const OptionRowDef& def : kOptionRows) {
        // Headings all share the empty key, so they cannot be looked up one by one, and
        // lstOptions_MouseUp uses that key to ignore clicks on them.
        const int row = lstOptions.AddRow(0, QString::fromLatin1(def.key));
        lstOptions.SetCellValue(row, 1, QString::fromLatin1(def.caption));
        if (def.value)
            lstOptions.SetCellValue(row, 2, QString::fromLatin1(def.value));
    }
    // The time row carries its seconds as a plain number in the tag beside the formatted text in
    // the cell. SetDefaultSlideSeconds keeps the two together.
    lstOptions.SetRowTag(lstOptions.RowIndex(QStringLiteral("defaultDuration")), QStringLiteral("5"));
}

QString SlideshowDocument::OptionValue(const QString& key) const
{
    // Rows count from 1, so index 0 means that the key has no row.
    const int row = lstOptions.RowIndex(key);
    return row == 0 ? QString() : lstOptions.CellValue(row, 2).toString();
}

// An unknown key is ignored. Neither StuffChanged nor the engine is touched, so a caller acting on
// a user's change has to see to both.
void SlideshowDocument::SetOptionValue(const QString& key, const QString& value)
{
    const int row = lstOptions.RowIndex(key);
    if (row != 0)
        lstOptions.SetCellValue(row, 2, value);
}

// Must name the same keys that have "Yes" or "No" as their default in kOptionRows; a new Yes/No
// option has to be added in both places.
bool SlideshowDocument::IsYesNoOption(const QString& key)
{
    static const QStringList keys {QStringLiteral("displayTitles"), QStringLiteral("defaultFaceLabels"),
        QStringLiteral("random"), QStringLiteral("autorepeat"), QStringLiteral("autoplaysounds"),
        QStringLiteral("fadebackground"), QStringLiteral("fadein"), QStringLiteral("fadeout")};
    return keys.contains(key);
}

// Sets the member that the timing code reads, the cell text and the row tag together. Slides that
// follow the default still show their old time until UpdateDefaultTimePerSlide runs, and the
// totals until UpdateCounts runs.
void SlideshowDocument::SetDefaultSlideSeconds(qint32 seconds)
{
    const int row = lstOptions.RowIndex(QStringLiteral("defaultDuration"));
    SlideshowOfficialDefaultDuration = qint16(seconds);
    if (row != 0) {
        lstOptions.SetCellValue(row, 2, mdlAudio::SecondsToTimeText(seconds));
        lstOptions.SetRowTag(row, QString::number(seconds));
    }
    StuffChanged = true;
}

// Rewrites only the time text of slides whose stored seconds are 0, the mark for "use the
// default". Slides with a time of their own keep it.
void SlideshowDocument::UpdateDefaultTimePerSlide()
{
    for (int row = 1; row <= lstPictures.RowCount(); ++row) {
        if (lstPictures.CellValue(row, QStringLiteral("durationseconds")).toInt() == 0)
            UpdatePictureDurationText(row);
    }
}

void SlideshowDocument::lstOptions_MouseUp(int row, int col)
{
    try {
        if (row < 1 || row > lstOptions.RowCount())
            return;
        const QString key = lstOptions.RowKey(row);
        // Tested before the column check below, so that this row answers a click in either column.
        if (key == QLatin1String("defaultTransition")) {
            SlideshowTransition value {SlideshowOfficialDefaultTransition,
                SlideshowOfficialDefaultTransitionMilliseconds, SlideshowOfficialDefaultTransitionRate,
                SlideshowOfficialDefaultTransitionBounce};
            // A separate copy, because the chooser may change value while it still needs the
            // settings it was opened with.
            const SlideshowTransition shown = value;
            if (dialogs->ChooseTransition(value, shown, false)) {
                SlideshowOfficialDefaultTransition = value.number;
                SlideshowOfficialDefaultTransitionMilliseconds = value.milliseconds;
                SlideshowOfficialDefaultTransitionRate = value.rate;
                SlideshowOfficialDefaultTransitionBounce = value.bounce;
                lstOptions.SetCellValue(row, 2, QString::number(value.number));
            }
            StuffChanged = true;
            Q_EMIT picturesRedrawNeeded();
            engine->ssLoadSettings();
            return;
        }
        if (col != 2 || key.isEmpty())
            return;
        if (key == QLatin1String("defaultDuration")) {
            dialogs->ChooseDefaultSeconds();
            // The rows' time texts and the totals both depend on the default, so both are
            // refreshed once the dialog returns.
            UpdateDefaultTimePerSlide();
            UpdateCounts();
            StuffChanged = true;
        } else if (key == QLatin1String("defaultBackColor")) {
            // GetColor changes the holder itself and returns it, so the cell and
            // pctDefaultBackground end up with the same number. After a cancel both keep the old
            // colour.
            lstOptions.SetCellValue(row, 2, QString::number(GetColor(pctDefaultBackground)));
            Q_EMIT picturesRedrawNeeded();
            StuffChanged = true;
        } else if (key == QLatin1String("defaultTitleColor")) {
            lstOptions.SetCellValue(row, 2, QString::number(GetColor(pctDefaultTitleColor)));
            Q_EMIT picturesRedrawNeeded();
            StuffChanged = true;
        } else if (key == QLatin1String("displayTitleFont")) {
            const QString before = lstOptions.CellValue(row, 2).toString();
            const std::optional<QString> font = dialogs->ChooseFont(before);
            // The font is stored in the file: a new one must not be lost on closing.
            if (font && *font != before) {
                lstOptions.SetCellValue(row, 2, *font);
                StuffChanged = true;
            }
        }
        Q_EMIT displayChanged();
    } catch (...) {
        // The grid stays as it was at that moment.
    }
}

void SlideshowDocument::lstOptions_AfterCommitEdit(int row, const QString& value)
{
    if (row < 1 || row > lstOptions.RowCount())
        return;
    lstOptions.SetCellValue(row, 2, value);
    // Fading takes 4 seconds off the music total for each overlap, so this is the one Yes/No
    // option that changes the totals.
    if (lstOptions.RowKey(row) == QLatin1String("fadebackground"))
        UpdateCounts();
    engine->ssLoadSettings();
    StuffChanged = true;
}

bool SlideshowDocument::lstOptions_RequestEdit(int row, int col) const
{
    try {
        if (col != 2)
            return false;
        // The time per slide is typed in its own dialog, opened by lstOptions_MouseUp, and so gets
        // no editing in the cell.
        return lstOptions.RowKey(row) != QLatin1String("defaultDuration");
    } catch (...) {
        return false;
    }
}

// Works on the caller's variable: a choice overwrites it, a cancel leaves it, and an exception
// puts the earlier value back, so the returned colour and the holder agree in each case.
qint32 SlideshowDocument::GetColor(qint32& holder)
{
    const qint32 before = holder;
    try {
        const std::optional<qint32> chosen = cv::CurrentColorChooser().ChooseColor(nullptr, holder);
        if (chosen)
            holder = *chosen;
        return holder;
    } catch (...) {
        holder = before;
        return before;
    }
}

// --- Rows ----------------------------------------------------------------------

SlideshowDocument::Placed SlideshowDocument::PlaceRow(SlideshowList& list, qint32& row)
{
    const int sortCol = list.ColIndex(QStringLiteral("Sort"));
    Placed placed = Placed::Rewritten;
    if (row == -1) {
        const int r = list.CurRow();
        if (r > 0 && r < list.RowCount()) {
            // Makes room in the numbering before the insert. With 5 rows and row 2 current, rows
            // 3, 4 and 5 get Sort 4, 5 and 6, and the new row 3 takes the free 3.
            for (int i = r + 1; i <= list.RowCount(); ++i)
                list.SetCellValue(i, sortCol, list.CellValue(i, sortCol).toInt() + 1);
            row = list.AddRow(r + 1);
            placed = Placed::Inserted;
        } else {
            row = list.AddRow();
            placed = Placed::Appended;
        }
    }
    list.SetCellValue(row, sortCol, row);
    if (placed == Placed::Inserted)
        list.Sort(sortCol); // keeps the rows in place, Sort equal to the row number again
    return placed;
}

// Makes the new row current, so the next added row lands right after it and a series of additions
// keeps its order. Without this, each would go in before the one added just earlier.
void SlideshowDocument::FinishNewRow(SlideshowList& list, qint32 row)
{
    list.SetCurCell(row, 1);
    UpdateCounts();
    StuffChanged = true;
}

void SlideshowDocument::AddPictureToSlideshow(const QString& folderFilename, const QString& title, qint16 seconds,
    qint16 transition, qint16 transitionTime, qint16 transitionRate, qint32 backgroundcolor, const QString& facelabels,
    qint32& row, qint16 transitionBounce, const QString& displayTitle, qint32 displayTitleColor,
    const QString& displayTitleFont)
{
    try {
        // Must be read before PlaceRow, which replaces the -1 with the real row number.
        const bool isNew = row == -1;
        // Both -1 and 0 mean that the slide has no time of its own; storing 0 makes it follow the
        // default.
        if (seconds == -1)
            seconds = 0;
        PlaceRow(lstPictures, row);
        lstPictures.SetCellValue(row, QStringLiteral("folderFilename"), folderFilename);
        // The title alone: a row number in the cell would be saved and grow at each load.
        lstPictures.SetCellValue(row, QStringLiteral("Title"), mdlKNVL::LineBreaksToSpaces(title));
        lstPictures.SetCellValue(row, QStringLiteral("durationseconds"), int(seconds));
        lstPictures.SetCellValue(row, QStringLiteral("backgroundcolor"), backgroundcolor);
        UpdatePictureDurationText(row);
        // An empty tag tells the thumbnail loader that the row still needs its picture, so a
        // rewritten row gets a new one as well.
        lstPictures.SetRowTag(row, QString());
        lstPictures.SetCellValue(row, QStringLiteral("transition"), int(transition));
        lstPictures.SetCellValue(row, QStringLiteral("transitionTime"), int(transitionTime));
        lstPictures.SetCellValue(row, QStringLiteral("transitionRate"), int(transitionRate));
        lstPictures.SetCellValue(row, QStringLiteral("transitionBounce"), int(transitionBounce));
        lstPictures.SetCellValue(row, QStringLiteral("facelabels"),
            facelabels == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
        lstPictures.SetCellValue(row, QStringLiteral("displayTitle"), displayTitle);
        lstPictures.SetCellValue(row, QStringLiteral("displayTitleFont"), displayTitleFont);
        lstPictures.SetCellValue(row, QStringLiteral("displayTitleColor"), displayTitleColor);
        // A rewritten row skips this, so the current row, the totals and StuffChanged stay as they
        // were and are left to the caller.
        if (isNew)
            FinishNewRow(lstPictures, row);
        Q_EMIT thumbnailsWanted();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("AddPictureToSlideshow"), 5, QString::fromUtf8(e.what()));
    }
}

// Reads two levels of one record: the transition values come from the outer one, while the text
// and duration come from the "Text Slide Data" object inside it. The inner body is also stored
// unparsed in TextSlideData, from which the slide can be rendered.
void SlideshowDocument::AddTextSlideToSlideshow(const QString& data, qint32& row)
{
    try {
        const bool isNew = row == -1;
        // Parsed before a row is placed, so an exception here leaves the list unchanged.
        const ParsedRecord outer = mdlFileFormat::ParseRecord(data);
        PlaceRow(lstPictures, row);
        lstPictures.SetCellValue(row, QStringLiteral("folderFilename"), kTextSlide);
        ParsedRecord inner;
        QString body;
        // The first matching object wins. When there is none, body and inner stay empty, and the
        // row gets an empty title and a duration of 3.
        for (qsizetype i = 0; i < outer.ObjectCount; ++i) {
            if (outer.ObjectNames[i] == QLatin1String("Text Slide Data")) {
                body = outer.ObjectBodies[i];
                inner = mdlFileFormat::ParseRecord(body);
                break;
            }
        }
        lstPictures.SetCellValue(row, QStringLiteral("TextSlideData"), body);
        lstPictures.SetCellValue(row, QStringLiteral("Title"),
            mdlKNVL::LineBreaksToSpaces(mdlFileFormat::GetField(inner, QStringLiteral("text"), QString())));
        // Falls back twice: GetField supplies the default for a missing field, and value_or
        // supplies it again for text that does not convert to a 16-bit number.
        auto number = [](const ParsedRecord& r, const char* name, const char* fallback) {
            return int(
                slideshow::ToInt16(mdlFileFormat::GetField(r, QString::fromLatin1(name), QString::fromLatin1(fallback)))
                    .value_or(QString::fromLatin1(fallback).toInt()));
        };
        lstPictures.SetCellValue(row, QStringLiteral("durationseconds"), number(inner, "duration", "3"));
        lstPictures.SetCellValue(row, QStringLiteral("transition"), number(outer, "transition", "1"));
        lstPictures.SetCellValue(row, QStringLiteral("transitionTime"), number(outer, "transitionTime", "1500"));
        lstPictures.SetCellValue(row, QStringLiteral("transitionRate"), number(outer, "transitionRate", "0"));
        lstPictures.SetCellValue(row, QStringLiteral("transitionBounce"), number(outer, "transitionBounce", "0"));
        lstPictures.SetCellValue(row, QStringLiteral("backgroundcolor"), 0);
        UpdatePictureDurationText(row);
        lstPictures.SetRowTag(row, QString());
        if (isNew)
            FinishNewRow(lstPictures, row);
        Q_EMIT thumbnailsWanted();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("AddTextSlideToSlideshow"), 5, QString::fromUtf8(e.what()));
    }
}

// With seconds at -1 the length is measured from the file; any other value is taken as given, and
// the file is not opened here.
void SlideshowDocument::AddSoundToSlideshow(
    const QString& folderFilename, const QString& title, qint32& row, qint32 seconds)
{
    try {
        const bool isNew = row == -1;
        PlaceRow(lstMusic, row);
        lstMusic.SetCellValue(row, QStringLiteral("folderFilename"), folderFilename);
        lstMusic.SetCellValue(row, QStringLiteral("Title"), mdlKNVL::LineBreaksToSpaces(title));
        qint64 ms = 0;
        if (seconds == -1) {
            // A name that is not a stored one gives an empty path; the length is then 0 and
            // soundLength is not called.
            const QString path = StoredNamePath(folderFilename);
            // Whole seconds, rounded as every time text of a sound rounds;
            // a sound shorter than half a second still plays for one.
            const qint64 length = path.isEmpty() ? 0 : soundLength(path);
            ms = length > 0 ? std::max<qint64>(1, mdlAudio::WholeSeconds(length)) * 1000 : 0;
        } else {
            ms = qint64(seconds) * 1000;
        }
        // Keeps the value within qint32 before the casts below. 3000000 seconds would be
        // 3000000000 ms and is held at 2147483647; a negative length becomes 0.
        ms = qBound<qint64>(0, ms, 2147483647LL);
        lstMusic.SetCellValue(row, QStringLiteral("durationmilliseconds"), qint32(ms));
        lstMusic.SetCellValue(row, QStringLiteral("duration"), mdlAudio::MillisecondsToTimeText(qint32(ms), false));
        lstMusic.SetCellValue(row, QStringLiteral("AutoplaySound"), QStringLiteral("play"));
        if (isNew)
            FinishNewRow(lstMusic, row);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("AddSoundToSlideshow"), 5, QString::fromUtf8(e.what()));
    }
}

void SlideshowDocument::AddSilenceToList(qint32 seconds, qint32& row)
{
    try {
        const bool isNew = row == -1;
        // Remembers the length as the default for the next silence, held to what a qint16 can
        // store.
        defaultSilenceSeconds = qint16(qBound(0, seconds, 32767));
        PlaceRow(lstMusic, row);
        lstMusic.SetCellValue(row, QStringLiteral("folderFilename"), kSilence);
        lstMusic.SetCellValue(row, QStringLiteral("Title"), kSilence);
        // Bounded before multiplying, as the product is a 32-bit int: 2147483 * 1000 = 2147483000
        // still fits below 2147483647, but one second more would overflow.
        lstMusic.SetCellValue(row, QStringLiteral("durationmilliseconds"), qint32(qBound(0, seconds, 2147483) * 1000));
        lstMusic.SetCellValue(row, QStringLiteral("duration"), mdlAudio::SecondsToTimeText(seconds));
        lstMusic.SetCellValue(row, QStringLiteral("AutoplaySound"), QString());
        const qint32 grey = 150 + 150 * 256 + 150 * 65536;
        lstMusic.SetCellForeColor(row, lstMusic.ColIndex(QStringLiteral("Title")), grey);
        lstMusic.SetCellForeColor(row, lstMusic.ColIndex(QStringLiteral("duration")), grey);
        if (isNew)
            FinishNewRow(lstMusic, row);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("AddSilence"), 5, QString::fromUtf8(e.what()));
    }
}

// The quick way to append many items: it always adds at the end and neither moves the current row
// nor recounts, so the totals are stale until UpdateCounts runs. Duration cells stay unset; an
// unset durationseconds reads as 0, which gives a picture the default time.
void SlideshowDocument::AddItemToSlideshowFast(const QString& folderFilename, qint32 itemType)
{
    try {
        SlideshowList& list = itemType != 0 ? lstMusic : lstPictures;
        const int row = list.AddRow();
        list.SetCellValue(row, QStringLiteral("folderFilename"), folderFilename);
        list.SetCellValue(row, QStringLiteral("Sort"), row);
        if (itemType != 0)
            list.SetCellValue(row, QStringLiteral("Title"), QString());
        // The picture's thumbnail follows through the thumbnail loader.
        StuffChanged = true;
        if (itemType == 0)
            Q_EMIT thumbnailsWanted();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("AddItemToSlideshowFast"), 5, QString::fromUtf8(e.what()));
    }
}

void SlideshowDocument::UpdatePictureDurationText(int row)
{
    const int seconds = lstPictures.CellValue(row, QStringLiteral("durationseconds")).toInt();
    // The cell shows the time the slide will really take, while durationseconds keeps the 0 that
    // ties it to the default.
    lstPictures.SetCellValue(row, QStringLiteral("duration"),
        mdlAudio::SecondsToTimeText(seconds == 0 ? SlideshowOfficialDefaultDuration : seconds));
}

// Recomputes both totals from the rows and never adjusts the old ones, so it can be called after
// any change. Callers that change several rows need it just once, at the end.
void SlideshowDocument::UpdateCounts()
{
    const bool fading = OptionValue(QStringLiteral("fadebackground")) == QLatin1String("Yes");
    const int ms = lstMusic.HasCol(QStringLiteral("durationmilliseconds"))
        ? lstMusic.ColIndex(QStringLiteral("durationmilliseconds"))
        : 0;
    qint64 total = 0;
    const int music = lstMusic.RowCount();
    for (int i = 1; i <= music; ++i) {
        const double length = lstMusic.CellValue(i, ms).toDouble();
        // An overlap needs two neighbouring sounds, neither of them silence and both longer than
        // 10 seconds; exactly 10000 ms does not count. Songs of 180 and 200 seconds give -4 + 180
        // = 176, then 376. The last row has no successor and loses nothing.
        if (fading && i < music && !IsSilence(i) && !IsSilence(i + 1) && length > 10000
            && lstMusic.CellValue(i + 1, ms).toDouble() > 10000)
            total -= 4;
        // Rounded after each row, not once at the end, so fractions do not add up: two lengths of
        // 2500 ms give 2, then 4.5 rounded to 4.
        total = slideshow::RoundHalfEven(double(total) + length / 1000.0);
    }
    musicTotalSeconds = qint32(total);

    qint64 slides = 0;
    for (int i = 1; i <= lstPictures.RowCount(); ++i) {
        const qint64 seconds
            = slideshow::RoundHalfEven(lstPictures.CellValue(i, QStringLiteral("durationseconds")).toDouble());
        // Same rule as UpdatePictureDurationText: a slide without its own time counts with the
        // default.
        slides += seconds > 0 ? seconds : SlideshowOfficialDefaultDuration;
    }
    slideTotalSeconds = qint32(slides);

    lblPictureCount = QString::number(lstPictures.RowCount());
    lblPictureTime = mdlAudio::SecondsToTimeText(slideTotalSeconds);
    lblMusicCount = QString::number(music);
    lblMusicTime = mdlAudio::SecondsToTimeText(musicTotalSeconds);
    UpdateMaxTime();
}

// The longest time shown is that of the slides, whatever the music lasts. Being the last step of
// UpdateCounts, it passes each recount on to the engine and the window.
void SlideshowDocument::UpdateMaxTime()
{
    lblMaxTime = lblPictureTime;
    engine->ssLoadSettings();
    Q_EMIT displayChanged();
}

// Spreads the music's whole seconds over the slides, giving each one its own time. From then on
// the slides no longer follow the default, because none of them is left at 0.
void SlideshowDocument::lblForcePictureTimes_Click()
{
    if (movieInProgress) {
        cv::ShowMessage(QStringLiteral("Can't modify slideshow while creating movie."), cv::PromptIcon::Exclamation);
        return;
    }
    if (musicTotalSeconds == 0) {
        cv::ShowMessage(
            QStringLiteral("You must add some music before using this option."), cv::PromptIcon::Exclamation);
        return;
    }
    const int count = lstPictures.RowCount();
    // Without slides there is nothing to stretch (and nothing to divide by).
    if (count == 0)
        return;
    // Each slide needs at least one second. With less, base could be 0, which would mean the
    // default time and not a short one.
    if (musicTotalSeconds < count) {
        cv::ShowMessage(QStringLiteral("There are too many pictures to try to fit them in with the music that "
                                       "you've chosen.  Add more songs or remove some pictures before using this "
                                       "option."),
            cv::PromptIcon::Exclamation);
        return;
    }
    const float per = float(musicTotalSeconds) / float(count);
    if (cv::Ask(QStringLiteral("Pictures will play for ") + QString::number(per, 'f', 1)
                + QStringLiteral(" seconds each.  Continue?"),
            cv::PromptButtons::YesNo, cv::PromptIcon::Question)
        != cv::PromptAnswer::Yes)
        return;
    // Cells hold whole seconds, so the fraction is carried from row to row and paid out as an
    // extra second. For 10 seconds over 4 slides, per is 2.5 and the rows get 2, 3, 2, 3, which
    // adds up to 10 again.
    const int base = int(per);
    const float frac = per - float(base);
    float carry = 0;
    for (int row = 1; row <= count; ++row) {
        carry += frac;
        // At exactly 0.5 the slide still gets the shorter time. Taking 1 off after a longer slide
        // can leave carry below zero, which makes the following slides wait for their extra
        // second.
        if (carry <= 0.5f) {
            lstPictures.SetCellValue(row, QStringLiteral("durationseconds"), base);
        } else {
            lstPictures.SetCellValue(row, QStringLiteral("durationseconds"), base + 1);
            carry -= 1;
        }
        UpdatePictureDurationText(row);
    }
    UpdateCounts();
    StuffChanged = true;
}

// --- SlideshowSource -----------------------------------------------------------

QString SlideshowDocument::SlideCell(int row, const QString& key) const
{
    // Readers of the SlideshowSource interface may ask for a row or key that does not exist; they
    // get an empty string and the list is not touched.
    if (row < 1 || row > lstPictures.RowCount() || !lstPictures.HasCol(key))
        return QString();
    return lstPictures.CellText(row, key);
}

QString SlideshowDocument::MusicCell(int row, const QString& key) const
{
    // The same guard for the music list, whose columns differ: a key such as "transition" exists
    // for slides only and gives an empty string here.
    if (row < 1 || row > lstMusic.RowCount() || !lstMusic.HasCol(key))
        return QString();
    return lstMusic.CellText(row, key);
}
