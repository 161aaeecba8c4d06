// The slideshow file: its writer and its readers, and the save that keeps
// the project item in step.
#include "SlideshowDocument.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "Module3.h"
#include "RaisedError.h"
#include "SlideshowNumbers.h"
#include "clsStringBuilder.h"
#include "mdlAudio.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoLookup.h"

#include <QCoreApplication>

#include <optional>

namespace {

constexpr int kTypeMismatch = 13;

// Only the exact text "No" reads as No; an empty or differently spelled value becomes Yes. A
// switch that should be off when missing therefore needs "No" as its fallback.
QString YesNo(const QString& stored)
{
    return stored == QLatin1String("No") ? QStringLiteral("No") : QStringLiteral("Yes");
}

// The switches of the Settings section, in writing order, with the value a
// missing one reads as.
struct Switch {
    const char* key;
    const char* missing;
};
constexpr Switch kSwitches[] = {
    {"random", "No"},
    {"autorepeat", "No"},
    {"autoplaysounds", "No"},
    {"fadebackground", "No"},
    {"fadein", "No"},
    {"fadeout", "No"},
};

// A moved picture or song is found again by its bare name.
QString Relinked(const QString& stored)
{
    const QString path = SlideshowDocument::StoredNamePath(stored);
    if (!path.isEmpty() && cv::fs::IsFile(path))
        return stored;
    // Every way out that finds nothing better returns the stored name, so an entry whose file is
    // gone still keeps its place and its name in the list.
    const QString found = mdlRaredo::FindFileInProject(mdlKNVL::GetFileNamePart(stored), mdlRaredo::kAnySize);
    if (found.isEmpty())
        return stored;
    // Stored names are written with backslashes, so the found path is converted before
    // IsStoredName judges it.
    QString relative = found;
    relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return SlideshowDocument::IsStoredName(relative) ? relative : stored;
}

// Shorthand for GetField with plain literals; a field that is missing reads as the fallback.
QString Field(const ParsedRecord& r, const char* name, const char* fallback)
{
    return mdlFileFormat::GetField(r, QString::fromLatin1(name), QString::fromLatin1(fallback));
}

} // namespace

// --- Writing -------------------------------------------------------------------

QString SlideshowDocument::SlideshowText() const
{
    using namespace mdlFileFormat;
    // The depth is shared by every writer: start from the left edge.
    ResetDepth();
    // Everything is collected in memory first and SaveSlideshow writes it in one go. Each
    // BeginObject needs its EndObject, because the two keep the shared depth in balance. A field
    // name or section name changed here has to change in the Load methods as well, since they find
    // the values by these names.
    clsStringBuilder sb;
    sb.Add(BeginObject(QStringLiteral("Settings")));
    sb.Add(FieldLine(QStringLiteral("title"), txtTitle));
    sb.Add(FieldLine(QStringLiteral("displayTitles"), OptionValue(QStringLiteral("displayTitles"))));
    sb.Add(FieldLine(QStringLiteral("defaultTransition"), SignedForm(SlideshowOfficialDefaultTransition)));
    sb.Add(FieldLine(
        QStringLiteral("defaultTransitionMilliseconds"), SignedForm(SlideshowOfficialDefaultTransitionMilliseconds)));
    sb.Add(FieldLine(QStringLiteral("defaultTransitionRate"), SignedForm(SlideshowOfficialDefaultTransitionRate)));
    sb.Add(FieldLine(QStringLiteral("defaultTransitionBounce"), SignedForm(SlideshowOfficialDefaultTransitionBounce)));
    sb.Add(FieldLine(QStringLiteral("defaultSlideDuration"), SignedForm(SlideshowOfficialDefaultDuration)));
    sb.Add(FieldLine(QStringLiteral("defaultBackground"), SignedForm(pctDefaultBackground)));
    sb.Add(FieldLine(QStringLiteral("defaultTitleColor"), SignedForm(pctDefaultTitleColor)));
    // The file calls this defaultTitleFont while the option row is displayTitleFont; LoadSettings
    // makes the same crossing in the other direction.
    sb.Add(FieldLine(
        QStringLiteral("defaultTitleFont"), OptionValue(QStringLiteral("displayTitleFont")), LineMode::OneLine));
    for (const Switch& s : kSwitches) {
        const QString key = QString::fromLatin1(s.key);
        sb.Add(FieldLine(key, OptionValue(key)));
    }
    sb.Add(EndObject(QStringLiteral("Settings")));

    // The column keys double as field names, except that the file's title and duration come from
    // the Title and durationseconds columns.
    auto cell = [this](int row, const char* key) { return lstPictures.CellText(row, QString::fromLatin1(key)); };
    sb.Add(BeginObject(QStringLiteral("Pictures")));
    for (int row = 1; row <= lstPictures.RowCount(); ++row) {
        // Slides of both kinds are written in row order within one section, and that order is the
        // only record of their sequence: the Sort column is not saved.
        if (IsTextSlide(row)) {
            sb.Add(BeginObject(QStringLiteral("Text Slide")));
            // The text slide's data is record text already: written as its body.
            sb.Add(BeginObject(QStringLiteral("Text Slide Data")));
            sb.Add(cell(row, "TextSlideData"));
            sb.Add(EndObject(QStringLiteral("Text Slide Data")));
            sb.Add(FieldLine(QStringLiteral("duration"), cell(row, "durationseconds")));
            for (const char* key : {"transition", "transitionTime", "transitionRate", "transitionBounce"})
                sb.Add(FieldLine(QString::fromLatin1(key), cell(row, key)));
            sb.Add(EndObject(QStringLiteral("Text Slide")));
            continue;
        }
        sb.Add(BeginObject(QStringLiteral("Picture")));
        sb.Add(FieldLine(QStringLiteral("folderFilename"), cell(row, "folderFilename"), LineMode::OneLine));
        sb.Add(FieldLine(QStringLiteral("title"), cell(row, "Title")));
        sb.Add(FieldLine(QStringLiteral("duration"), cell(row, "durationseconds")));
        for (const char* key : {"transition", "transitionTime", "transitionRate", "transitionBounce", "backgroundcolor",
                 "facelabels", "displayTitle", "displayTitleFont", "displayTitleColor"})
            sb.Add(FieldLine(QString::fromLatin1(key), cell(row, key)));
        sb.Add(EndObject(QStringLiteral("Picture")));
    }
    sb.Add(EndObject(QStringLiteral("Pictures")));

    sb.Add(BeginObject(QStringLiteral("Music")));
    // The list holds milliseconds and the file whole seconds. The division drops the fraction, so
    // 3999 is written as 3 and comes back from the file as 3 seconds.
    for (int row = 1; row <= lstMusic.RowCount(); ++row) {
        // Whole seconds in plain digits, whatever the user's number format.
        const QString seconds = QString::number(
            qint64(lstMusic.CellValue(row, QStringLiteral("durationmilliseconds")).toLongLong() / 1000));
        // A silence has neither file name nor title, just its length.
        if (IsSilence(row)) {
            sb.Add(BeginObject(QStringLiteral("Silence")));
            sb.Add(FieldLine(QStringLiteral("seconds"), seconds));
            sb.Add(EndObject(QStringLiteral("Silence")));
            continue;
        }
        sb.Add(BeginObject(QStringLiteral("Music File")));
        sb.Add(FieldLine(QStringLiteral("folderFilename"), lstMusic.CellText(row, QStringLiteral("folderFilename")),
            LineMode::OneLine));
        sb.Add(FieldLine(QStringLiteral("title"), lstMusic.CellText(row, QStringLiteral("Title"))));
        sb.Add(FieldLine(QStringLiteral("seconds"), seconds));
        sb.Add(EndObject(QStringLiteral("Music File")));
    }
    sb.Add(EndObject(QStringLiteral("Music")));
    return sb.GetContent();
}

// --- Reading -------------------------------------------------------------------

void SlideshowDocument::LoadSlideshow()
{
    // Tested again after processEvents, because the events handled there may close the window, and
    // then the lists must not be filled any more.
    if (windowClosing)
        return;
    const QString path = FilesFolder() + SlideshowFolder + QLatin1Char('/') + SlideshowFileName;
    // Both lists are emptied up front, so a file that lacks one of the sections leaves that list
    // empty instead of showing the previous slideshow's rows.
    lstPictures.ClearRows();
    lstMusic.ClearRows();
    QCoreApplication::processEvents();
    if (windowClosing)
        return;
    LoadSlideshowText(mdlFileFormat::LoadFile(path));
}

void SlideshowDocument::LoadSlideshowText(const QString& text)
{
    // While the depth is above zero, the ReportSkipped calls at the end of LoadPictures and
    // LoadMusic do nothing. The entries skipped in both sections gather in m_skipped and reach the
    // user as one message.
    ++m_loadDepth;
    const ParsedRecord file = mdlFileFormat::ParseRecord(text);
    // Sections are taken in the order of the file, and an object with any other name is passed
    // over. A closing window ends the loop between sections.
    for (qsizetype i = 0; i < file.ObjectCount && !windowClosing; ++i) {
        const QString& name = file.ObjectNames[i];
        if (name == QLatin1String("Settings"))
            LoadSettings(file.ObjectBodies[i]);
        else if (name == QLatin1String("Pictures"))
            LoadPictures(file.ObjectBodies[i]);
        else if (name == QLatin1String("Music"))
            LoadMusic(file.ObjectBodies[i]);
    }
    // Has to come down before ReportSkipped, which would otherwise return without a word.
    --m_loadDepth;
    ReportSkipped();
    UpdateCounts();
}

void SlideshowDocument::ReportSkipped()
{
    // Speaks only when the outermost load is done and something was left out. LoadPictures or
    // LoadMusic called by itself has depth zero and so reports at its own end.
    if (m_loadDepth > 0 || m_skipped.isEmpty())
        return;
    const QString list = m_skipped.join(QStringLiteral("; "));
    // Emptied before the report goes out, so the same entries are not named again by a later load.
    m_skipped.clear();
    cv::ReportError(QStringLiteral("LoadSlideshow"), kTypeMismatch,
        QStringLiteral("Entries that could not be read were left out"), QStringLiteral("skipped: ") + list);
}

void SlideshowDocument::LoadSettings(const QString& allSettings)
{
    // All numbers are read before the first option row is touched. If one is bad, the throw skips
    // the rest of the block and the option rows stay as they were, while defaults already assigned
    // keep their new values.
    const ParsedRecord r = mdlFileFormat::ParseRecord(allSettings);
    try {
        auto number = [&](const char* name, const char* fallback, bool wide) {
            const QString v = Field(r, name, fallback);
            // The width chosen here has to match the cast at the call: wide goes with qint32, the
            // narrow form with qint16. A new setting must keep the two in step.
            const std::optional<qint64> n = wide ? slideshow::ToInt32(v) : slideshow::ToInt16(v);
            if (!n)
                throw cv::RaisedError(kTypeMismatch, QStringLiteral("LoadSettings"),
                    QStringLiteral("Type mismatch: ") + QString::fromLatin1(name));
            return *n;
        };
        SlideshowOfficialDefaultTransition = qint16(number("defaultTransition", "1", false));
        SlideshowOfficialDefaultTransitionMilliseconds = qint32(number("defaultTransitionMilliseconds", "1500", true));
        SlideshowOfficialDefaultTransitionRate = qint16(number("defaultTransitionRate", "0", false));
        SlideshowOfficialDefaultTransitionBounce = qint16(number("defaultTransitionBounce", "0", false));
        SlideshowOfficialDefaultDuration = qint16(number("defaultSlideDuration", "5", false));
        pctDefaultBackground = qint32(number("defaultBackground", "0", true));
        pctDefaultTitleColor = qint32(number("defaultTitleColor", "16777215", true));

        // The row shows the duration as time text, while its tag keeps the plain number of
        // seconds.
        const int durationRow = lstOptions.RowIndex(QStringLiteral("defaultDuration"));
        lstOptions.SetCellValue(durationRow, 2, mdlAudio::SecondsToTimeText(SlideshowOfficialDefaultDuration));
        lstOptions.SetRowTag(durationRow, QString::number(SlideshowOfficialDefaultDuration));
        SetOptionValue(QStringLiteral("defaultTransition"), QString::number(SlideshowOfficialDefaultTransition));
        SetOptionValue(QStringLiteral("defaultBackColor"), QString::number(pctDefaultBackground));
        SetOptionValue(QStringLiteral("defaultTitleColor"), QString::number(pctDefaultTitleColor));
        SetOptionValue(QStringLiteral("displayTitles"), YesNo(Field(r, "displayTitles", "Yes")));
        // Runs over the same table as SlideshowText, so a switch added to kSwitches is both saved
        // and loaded.
        for (const Switch& s : kSwitches)
            SetOptionValue(QString::fromLatin1(s.key), YesNo(Field(r, s.key, s.missing)));
        // The fallback is the window's own font, a QString, which is why GetField is called
        // directly instead of through Field.
        SetOptionValue(QStringLiteral("displayTitleFont"),
            mdlFileFormat::GetField(r, QStringLiteral("defaultTitleFont"), windowFontName));
    } catch (const cv::RaisedError& e) {
        // The error ends here and is not passed on, so LoadSlideshowText still goes on to the
        // pictures and the music.
        cv::ReportError(QStringLiteral("LoadSettings"), int(e.number()), e.description());
    }
    // Sent after a failed read too, as some defaults may have changed by then.
    Q_EMIT displayChanged();
}

namespace {

// One entry of the Pictures section, read whole before any row is made.
struct PictureEntry {
    // When set, only body is used to make the row and the remaining fields keep their initial
    // values.
    bool text = false;
    QString body; // a text slide's whole body
    QString folderFilename, title, facelabels, displayTitle, displayTitleFont;
    qint64 duration = 0, transition = 0, transitionTime = 0, transitionRate = 0, transitionBounce = 0;
    qint64 backgroundcolor = 0, displayTitleColor = 0;
};

// Names the first field of an entry that holds no number, or "".
class EntryReader {
public:
    // Only a reference to the record is kept, so the record has to outlive the reader; the callers
    // declare it just before.
    explicit EntryReader(const ParsedRecord& r) : m_r(r) { }
    // Never throws: a bad value is noted in m_bad and read as 0, so a caller can read all its
    // fields in a row and test Bad once at the end. That test must come before the values are
    // used, because the 0 looks like any other number.
    qint64 Number(const char* name, const char* fallback, bool wide)
    {
        const QString v = Field(m_r, name, fallback);
        const std::optional<qint64> n = wide ? slideshow::ToInt32(v) : slideshow::ToInt16(v);
        // Only the first bad field is kept, with its text: a duration of abc is noted as duration
        // "abc".
        if (!n && m_bad.isEmpty())
            m_bad = QString::fromLatin1(name) + QStringLiteral(" \"") + v + QLatin1Char('"');
        return n.value_or(0);
    }
    const QString& Bad() const { return m_bad; }

private:
    const ParsedRecord& m_r;
    QString m_bad;
};

} // namespace

void SlideshowDocument::LoadPictures(const QString& allPictures)
{
    // Works in two passes: first each entry is parsed and checked, then the list is cleared and
    // filled from the good ones. One bad entry thus costs only itself and leaves no half-filled
    // row behind.
    const ParsedRecord all = mdlFileFormat::ParseRecord(allPictures);
    std::vector<PictureEntry> entries;
    for (qsizetype i = 0; i < all.ObjectCount && !windowClosing; ++i) {
        const ParsedRecord r = mdlFileFormat::ParseRecord(all.ObjectBodies[i]);
        EntryReader read(r);
        PictureEntry e;
        QString what;
        // Any object that is not named Text Slide is treated as a picture.
        if (all.ObjectNames[i] == QLatin1String("Text Slide")) {
            e.text = true;
            e.body = all.ObjectBodies[i];
            // These results are dropped on purpose: the calls only find out whether the fields
            // hold numbers, as the slide is later built from its whole body.
            read.Number("transition", "1", false);
            read.Number("transitionTime", "1500", false);
            read.Number("transitionRate", "0", false);
            read.Number("transitionBounce", "0", false);
            // Only the first Text Slide Data object is checked; the loop stops there.
            for (qsizetype j = 0; j < r.ObjectCount; ++j) {
                if (r.ObjectNames[j] == QLatin1String("Text Slide Data")) {
                    const ParsedRecord data = mdlFileFormat::ParseRecord(r.ObjectBodies[j]);
                    EntryReader d(data);
                    // This is the duration inside the slide's data, not the one written beside it,
                    // and it gets a reader of its own because it belongs to the nested record.
                    d.Number("duration", "3", false);
                    if (!d.Bad().isEmpty() && read.Bad().isEmpty())
                        what = d.Bad();
                    break;
                }
            }
            // If both levels have a bad field, the slide's own is named rather than the one in its
            // data.
            what = read.Bad().isEmpty() ? what : read.Bad();
            if (!what.isEmpty()) {
                // The number counts entries in the file, skipped ones included. If entry 2 is left
                // out, entry 3 becomes row 2 but is still called 3 in a message.
                m_skipped << QStringLiteral("text slide %1 (%2)").arg(i + 1).arg(what);
                continue;
            }
        } else {
            // Relinking comes before the number checks, so a skipped picture is named in the
            // message by the path it was found at.
            e.folderFilename = Relinked(Field(r, "folderFilename", ""));
            e.title = Field(r, "title", "");
            e.duration = read.Number("duration", "5", false);
            e.transition = read.Number("transition", "-1", false);
            e.transitionTime = read.Number("transitionTime", "1500", false);
            e.transitionRate = read.Number("transitionRate", "0", false);
            e.transitionBounce = read.Number("transitionBounce", "0", false);
            e.backgroundcolor = read.Number("backgroundcolor", "0", true);
            e.facelabels = Field(r, "facelabels", "-1");
            e.displayTitle = Field(r, "displayTitle", "-1");
            e.displayTitleFont = Field(r, "displayTitleFont", "Arial");
            e.displayTitleColor = read.Number("displayTitleColor", "16777215", true);
            if (!read.Bad().isEmpty()) {
                // The name and the bad field go into one arg call, so that a file name containing
                // something like %3 is not itself taken for a placeholder.
                m_skipped << QStringLiteral("picture %1 \"%2\" (%3)").arg(i + 1).arg(e.folderFilename, read.Bad());
                continue;
            }
        }
        entries.push_back(std::move(e));
    }
    lstPictures.ClearRows(); // a section read twice replaces the rows of the first
    // The rows are made in one step, and each entry is then put into the row with its number,
    // counted from 1.
    lstPictures.SetRowCount(int(entries.size()));
    for (size_t i = 0; i < entries.size() && !windowClosing; ++i) {
        const PictureEntry& e = entries[i];
        // A fresh variable for every entry: the Add methods take the row by reference, so the loop
        // counter is kept out of their reach.
        qint32 row = qint32(i) + 1;
        if (e.text)
            AddTextSlideToSlideshow(e.body, row);
        else
            AddPictureToSlideshow(e.folderFilename, e.title, qint16(e.duration), qint16(e.transition),
                qint16(e.transitionTime), qint16(e.transitionRate), qint32(e.backgroundcolor), e.facelabels, row,
                qint16(e.transitionBounce), e.displayTitle, qint32(e.displayTitleColor), e.displayTitleFont);
    }
    // Silent when called from LoadSlideshowText, which reports for all sections together.
    ReportSkipped();
}

void SlideshowDocument::LoadMusic(const QString& allMusic)
{
    struct MusicEntry {
        bool silence = false;
        QString folderFilename, title;
        qint64 seconds = 0;
    };
    // Goes in two passes as LoadPictures does, so the old rows stay until the whole section has
    // been read.
    const ParsedRecord all = mdlFileFormat::ParseRecord(allMusic);
    std::vector<MusicEntry> entries;
    for (qsizetype i = 0; i < all.ObjectCount && !windowClosing; ++i) {
        const ParsedRecord r = mdlFileFormat::ParseRecord(all.ObjectBodies[i]);
        EntryReader read(r);
        MusicEntry e;
        // Any other object name is read as a music file.
        if (all.ObjectNames[i] == QLatin1String("Silence")) {
            e.silence = true;
            // A silence always has its seconds: one without them is no silence.
            e.seconds = read.Number("seconds", "", true);
            if (!read.Bad().isEmpty()) {
                m_skipped << QStringLiteral("silence %1 (%2)").arg(i + 1).arg(read.Bad());
                continue;
            }
        } else {
            e.folderFilename = Relinked(Field(r, "folderFilename", ""));
            e.title = Field(r, "title", "");
            // Unlike a silence, a song without seconds is accepted and passes -1 on to
            // AddSoundToSlideshow.
            e.seconds = read.Number("seconds", "-1", true);
            if (!read.Bad().isEmpty()) {
                m_skipped << QStringLiteral("music %1 \"%2\" (%3)").arg(i + 1).arg(e.folderFilename, read.Bad());
                continue;
            }
        }
        entries.push_back(std::move(e));
    }
    // As with the pictures, a second Music section replaces the rows of the first.
    lstMusic.ClearRows();
    lstMusic.SetRowCount(int(entries.size()));
    for (size_t i = 0; i < entries.size() && !windowClosing; ++i) {
        qint32 row = qint32(i) + 1;
        if (entries[i].silence)
            AddSilenceToList(qint32(entries[i].seconds), row);
        else
            AddSoundToSlideshow(entries[i].folderFilename, entries[i].title, row, qint32(entries[i].seconds));
    }
    ReportSkipped();
}

// --- Saving --------------------------------------------------------------------

bool SlideshowDocument::SaveSlideshow()
{
    // Returns true only when the file is written and the project item is updated. On every other
    // way out StuffChanged is left as it was, so unsaved changes still count as unsaved.
    try {
        // The text is fixed before the folder is asked for, so the file holds the slideshow as it
        // stood when the save began.
        const QString text = SlideshowText();
        // Remembered now, because SlideshowFileName is filled in further down and the steps at the
        // end still need to know. The same goes for the tab, which is noted before the new item is
        // announced.
        const bool isNew = SlideshowFileName.isEmpty();
        const bool movieTab = currentTab == 4;
        if (isNew) {
            // Without a usable choice SlideshowFolder stays as it is, and the check that follows
            // decides whether it will do.
            const std::optional<QString> chosen = dialogs->ChooseFolder(organizer->FolderNodes(), SlideshowFolder);
            if (chosen && cv::fs::IsFolderKey(*chosen))
                SlideshowFolder = *chosen;
        }
        // Covers an existing slideshow as well, before any file is written.
        if (!cv::fs::IsFolderKey(SlideshowFolder))
            throw cv::RaisedError(
                76, QStringLiteral("SaveSlideshow"), QStringLiteral("No project folder to save the slideshow in"));
        organizer->SelectFolder(SlideshowFolder);
        if (!isNew) {
            // A failed write was reported by the writer; the slideshow stays unsaved.
            if (!mdlFileFormat::SaveFile(FilesFolder() + SlideshowFolder + QLatin1Char('/') + SlideshowFileName, text))
                return false;
        } else {
            // A new slideshow is first written under a fixed name in the data folder and then
            // handed to the organizer, whose item list supplies the name it is stored under.
            const QString scratch = Module3::GetDataFolder(1) + kNewSlideshowName;
            if (!mdlFileFormat::SaveFile(scratch, text))
                return false;
            // The count shows whether the item really arrived. With 7 items before and 8 after,
            // the name is read from row 8; with 7 still, added stays empty and the save fails.
            const int before = organizer->ItemCount();
            organizer->AddItem(scratch, QString(), QString(), false);
            const int count = organizer->ItemCount();
            const QString added = count > before ? organizer->ItemCell(count, QStringLiteral("filename")) : QString();
            if (added.isEmpty())
                throw cv::RaisedError(75, QStringLiteral("SaveSlideshow"),
                    QStringLiteral("The slideshow could not be added to the project folder"));
            // From here on the slideshow has a file, so the next save takes the branch that
            // overwrites it.
            SlideshowFileName = added;
        }
        for (int row = 1; row <= organizer->ItemCount(); ++row) {
            // Compared without regard to case, so a name that differs only in capitals is still
            // the same item.
            if (organizer->ItemCell(row, QStringLiteral("filename")).compare(SlideshowFileName, Qt::CaseInsensitive)
                == 0) {
                organizer->SetItemCell(row, QStringLiteral("Title"), txtTitle);
                // Text slides are rows of lstPictures too and are counted here: 10 pictures and 2
                // text slides give "12 pictures".
                organizer->SetItemCell(row, QStringLiteral("description"),
                    QString::number(lstPictures.RowCount()) + QStringLiteral(" pictures"));
            }
        }
        // Comes after the cells are set, so that the new title and description are part of what is
        // stored.
        organizer->SaveItems();
        if (isNew)
            Q_EMIT slideshowItemMade();
        // Asked for only after slideshowItemMade, so that the movie tab has the last word once the
        // new item is in place.
        if (isNew && movieTab)
            Q_EMIT setTabRequested(4);
        // Cleared last, since an exception in any earlier step must leave the slideshow marked as
        // changed.
        StuffChanged = false;
        return true;
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("SaveSlideshow"), int(e.number()), e.description());
    } catch (const std::exception& e) {
        // Other standard exceptions end here as well, so for these too the caller just gets false
        // and the user a report.
        cv::ReportError(QStringLiteral("SaveSlideshow"), 5, QString::fromUtf8(e.what()));
    }
    return false;
}
