/*
 * Holds the decisions of the settings window as plain functions on values. ControlsFor turns the
 * preferences into a Controls value when the window opens, and ApplyControls writes that value
 * back on OK; the remaining functions serve single boxes and lists in between. Lists travel as row
 * numbers, so the order of the entries here is also the meaning of the stored preferences. Typed
 * numbers are read by their digits and clamped before they are stored.
 */
#include "SettingsRules.h"

#include "mdlKNVL.h"

#include <algorithm>

namespace SettingsRules {

const QStringList& Categories()
{
    // ScanningCategory and CategoryIndex rely on the scanning entry being at position 3; moving it
    // means changing both.
    static const QStringList names {QStringLiteral("General"), QStringLiteral("Project Size"),
        QStringLiteral("Auto Update"), QStringLiteral("Scanning (SANE)"), QStringLiteral("Max Picture Size"),
        QStringLiteral("File Readers")};
    return names;
}

QString ScanningCategory()
{
    return Categories()[3];
}

int CategoryIndex(const QString& showSection)
{
    if (showSection.isEmpty())
        return 0;
    // Callers written for the older scanner interface still find the panel.
    if (showSection.compare(QStringLiteral("Scanning (TWAIN)"), Qt::CaseInsensitive) == 0)
        return 3;
    const QStringList& names = Categories();
    // Letter case does not matter: "file readers" gives 5.
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(showSection, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

const QStringList& VideoTypeEntries()
{
    // The row number is what gets stored, so 1 means PAL. Reordering the entries or inserting one
    // before the end would change what saved preferences mean; the same holds for the other lists.
    static const QStringList e {QStringLiteral("NTSC (North America)"), QStringLiteral("PAL")};
    return e;
}

const QStringList& VideoDvdEntries()
{
    static const QStringList e {QStringLiteral("Auto-select"), QStringLiteral("UDF"), QStringLiteral("UDF/ISO")};
    return e;
}

const QStringList& AudioFormatEntries()
{
    static const QStringList e {QStringLiteral("OGG"), QStringLiteral("WAV")};
    return e;
}

const QStringList& AutoUpdateEntries()
{
    static const QStringList e {
        QStringLiteral("Never"), QStringLiteral("Hourly"), QStringLiteral("Daily"), QStringLiteral("Weekly")};
    return e;
}

const QStringList& ProjectSizeOptions()
{
    static const QStringList e {
        QStringLiteral("CD-ROM  (650 MB)"), QStringLiteral("DVD-ROM (4,700 MB)"), QStringLiteral("Other")};
    return e;
}

ScanList MakeScanList(bool available, const QStringList& sources, const QString& defaultSource, const QString& saved)
{
    ScanList list;
    // Returns with no entries and selected still -1, unlike the case of no sources, which has one
    // entry and selects row 0.
    if (!available) {
        list.optionsHidden = true;
        return list;
    }
    list.entries.append(kNoItemSelected);
    list.entries.append(sources);
    const int savedAt = int(sources.indexOf(saved));
    const int defaultAt = int(sources.indexOf(defaultSource));
    // Row 0 is the "(no item selected)" entry, so each source sits one row below its index. With
    // sources A and B and B saved, savedAt is 1 and row 2 is selected.
    list.selected = savedAt >= 0 ? savedAt + 1 : defaultAt >= 0 ? defaultAt + 1 : 0;
    list.optionsHidden = sources.isEmpty();
    return list;
}

int ListIndex(int stored, int count)
{
    // With the four update entries, 3 stays 3, while 4 and -1 both give -1.
    return stored >= 0 && stored < count ? stored : -1;
}

Controls ControlsFor(const PreferencesRecord& p, bool alternateVideoDVDShown)
{
    Controls c;
    c.chkOpenLastProject = p.OpenLastProject;
    c.chkOpenDetailsWhenAdding = p.OpenDetails;
    c.chkIncludeSlideshowMovies = p.ProjectSizeIncludeMovies;
    c.chkAlternateCDGrabbing = p.AlternateGrab;
    c.chkAlternateVideoDVD = p.AlternateDVDBurn;
    // Carried along so that ApplyControls can tell an absent check box from an unticked one.
    c.alternateVideoDVDShown = alternateVideoDVDShown;
    c.chkAlternateAudioPlayer = p.AlternateAudioPlayer;
    c.chkShowTips = p.ShowTips;
    c.chkFrontPageQuickLoad = p.ImageQuickLoad;
    c.chkTwainShowOptions = p.TwainShowBox;
    c.chkTwainScanMultiple = p.TwainScanMultiple;
    c.chkUpdateLibraries = p.AutoUpdateIncludeLibraries;
    c.cboAutoUpdate = ListIndex(p.AutoUpdateHowOften, int(AutoUpdateEntries().size()));
    c.cboVideoType = ListIndex(p.VideoType, int(VideoTypeEntries().size()));
    c.cboVideoDVD = ListIndex(p.VideoDVD, int(VideoDvdEntries().size()));
    c.cboAudioFormat = ListIndex(p.AudioRecordingFormat, int(AudioFormatEntries().size()));
    c.txtFTPPass = p.FTPPass;
    // Option buttons have no "none" here: a stored value outside 0 to 2 shows the first option,
    // and OK then stores 0.
    c.optProjSize = p.ProjectSizeSelection >= 0 && p.ProjectSizeSelection <= 2 ? p.ProjectSizeSelection : 0;
    // A stored 0 shows as 50, the lowest size the rule allows.
    c.txtProjSizeOther = OtherSizeRule(QString::number(p.ProjectSizeOther));
    c.chkMaxPicSize = p.PictureMaxSize;
    c.txtMaxPicWidth = QString::number(p.PictureMaxWidth);
    c.txtMaxPicHeight = QString::number(p.PictureMaxHeight);
    c.chkWatermark = p.PictureWatermark;
    c.txtWatermark = p.PictureWatermarkText;
    c.watermarkColor = p.PictureWatermarkColor;
    return c;
}

namespace {
void TakeIndex(int index, qint16& field)
{
    // -1 means no row was selected, so an unknown stored value survives OK unless the user picks a
    // row.
    if (index >= 0)
        field = qint16(index);
}

qint16 Whole16(const QString& text)
{
    // The clamp must come before the narrowing: 40000 is held at 32767, where a bare cast to 16
    // bits would give -25536.
    return qint16(std::clamp<qint32>(mdlKNVL::IntFromDigits(text), 0, 32767));
}
} // namespace

void ApplyControls(Controls& c, PreferencesRecord& p)
{
    // Must run before the watermark preferences are copied below. It changes the caller's controls
    // as well, not just the stored value.
    if (c.txtWatermark.trimmed().isEmpty())
        c.chkWatermark = false;
    p.OpenLastProject = c.chkOpenLastProject;
    p.ShowTips = c.chkShowTips;
    p.OpenDetails = c.chkOpenDetailsWhenAdding;
    TakeIndex(c.cboVideoType, p.VideoType);
    TakeIndex(c.cboVideoDVD, p.VideoDVD);
    TakeIndex(c.cboAudioFormat, p.AudioRecordingFormat);
    p.ImageQuickLoad = c.chkFrontPageQuickLoad;
    p.AlternateGrab = c.chkAlternateCDGrabbing;
    p.AlternateAudioPlayer = c.chkAlternateAudioPlayer;
    if (c.alternateVideoDVDShown)
        p.AlternateDVDBurn = c.chkAlternateVideoDVD;
    p.ProjectSizeSelection = qint16(c.optProjSize == 0 ? 0 : c.optProjSize == 1 ? 1 : 2);
    // The rule again: a size typed and confirmed with Enter never left its box.
    p.ProjectSizeOther = Whole16(OtherSizeRule(c.txtProjSizeOther));
    p.ProjectSizeIncludeMovies = c.chkIncludeSlideshowMovies;
    TakeIndex(c.cboAutoUpdate, p.AutoUpdateHowOften);
    p.FTPPass = c.txtFTPPass;
    p.AutoUpdateIncludeLibraries = c.chkUpdateLibraries;
    // ControlsFor leaves this text empty, so the caller has to put in the device list's text
    // before OK, or the saved source name is lost.
    p.TwainName = c.scanDeviceText;
    p.TwainShowBox = c.chkTwainShowOptions;
    p.TwainScanMultiple = c.chkTwainScanMultiple;
    p.PictureMaxWidth = Whole16(c.txtMaxPicWidth);
    p.PictureMaxHeight = Whole16(c.txtMaxPicHeight);
    p.PictureMaxSize = c.chkMaxPicSize;
    p.PictureWatermark = c.chkWatermark;
    p.PictureWatermarkText = c.txtWatermark;
    p.PictureWatermarkColor = c.watermarkColor;
}

QString OtherSizeRule(const QString& text)
{
    // So "20" becomes "50" and "20000" becomes "10000".
    const qint32 mb = std::clamp<qint32>(mdlKNVL::IntFromDigits(text), 50, 10000);
    return QString::number(mb);
}

QString SpinnerStep(const QString& text, int previousValue, int newValue)
{
    // Clamped before the step, so adding 25 cannot overflow.
    const qint32 mb = std::clamp<qint32>(mdlKNVL::IntFromDigits(text), 0, 1000000);
    // From "700", a spinner move from 16000 to 16001 gives "675" and the move back gives "700". At
    // "50" a step down stays at "50", because the rule is applied last.
    return OtherSizeRule(QString::number(newValue > previousValue ? mb - 25 : mb + 25));
}

PictureSize CheckPictureSize(const QString& text)
{
    const qint32 px = mdlKNVL::IntFromDigits(text);
    // The cleaned number is returned even when it is unreasonable: "5" gives "5" with False. Both
    // limits count as reasonable, so 3000 passes and 3001 does not.
    return {QString::number(px), px >= 10 && px <= 3000};
}

bool WatermarkControlsEnabled(bool chkWatermark)
{
    return chkWatermark;
}

bool UpdateLibrariesEnabled(int cboAutoUpdate)
{
    // Row 0 is "Never" and -1 is no selection; both disable the box.
    return cboAutoUpdate > 0;
}

bool AskBeforeClosing(bool changesMade, bool clickedOK)
{
    return changesMade && !clickedOK;
}

} // namespace SettingsRules
