#pragma once

#include "mdlSettings.h"

#include <QString>
#include <QStringList>

// The rules of the settings window, without the window: what its controls
// show for the preferences, how typed sizes are kept reasonable, what the
// spinner and the enabling do, what OK copies back, and when closing asks.
namespace SettingsRules {

// The categories in list order. The scanning category's name names the
// scanner interface we use; the older name still finds it.
const QStringList& Categories();
QString ScanningCategory();
// The list row (from 0) to show first for a caller's section name, letter
// case ignored; the first row for "" or an unknown name.
int CategoryIndex(const QString& showSection);

// Entries of the four lists.
const QStringList& VideoTypeEntries();
const QStringList& VideoDvdEntries();
const QStringList& AudioFormatEntries();
const QStringList& AutoUpdateEntries();
const QStringList& ProjectSizeOptions();

// The scanning sources as the device list shows them.
struct ScanList {
    bool optionsHidden = false; // "No ... Scanning device detected" shows instead
    QStringList entries; // "(no item selected)" first, then every source
    int selected = -1;
};
inline const QString kNoItemSelected = QStringLiteral("(no item selected)");
// Without scanning support the list stays empty; without a source it holds
// only "(no item selected)". The saved source is selected when it is one of
// the sources, else the default source (the first, where the interface has
// no default of its own), else "(no item selected)".
ScanList MakeScanList(bool available, const QStringList& sources, const QString& defaultSource,
    const QString& saved);

// What the controls hold; lists by the index of their entry, -1 for none.
struct Controls {
    bool chkOpenLastProject = false;
    bool chkShowTips = false;
    bool chkOpenDetailsWhenAdding = false;
    int cboVideoType = -1;
    int cboVideoDVD = -1;
    int cboAudioFormat = -1;
    bool chkFrontPageQuickLoad = false;
    bool chkAlternateCDGrabbing = false;
    bool chkAlternateAudioPlayer = false;
    bool chkAlternateVideoDVD = false;
    bool alternateVideoDVDShown = false;
    int optProjSize = 0;
    QString txtProjSizeOther;
    bool chkIncludeSlideshowMovies = false;
    int cboAutoUpdate = -1;
    QString txtFTPPass;
    bool chkUpdateLibraries = false;
    QString scanDeviceText; // the device list's text, "" when it is empty
    bool chkTwainShowOptions = false;
    bool chkTwainScanMultiple = false;
    QString txtMaxPicWidth;
    QString txtMaxPicHeight;
    bool chkMaxPicSize = false;
    bool chkWatermark = false;
    QString txtWatermark;
    qint32 watermarkColor = 0;
};

// The index of a stored list value, or -1 when it is not one of the list's.
int ListIndex(int stored, int count);
// The controls as the window opens on the preferences (the other size has
// had its rule applied). The device text comes from MakeScanList.
Controls ControlsFor(const PreferencesRecord& prefs, bool alternateVideoDVDShown);

// OK: a watermark text of blanks unticks the watermark; then every control
// goes into its preference. A list without a selection keeps the stored
// value; an absent check box keeps its value too.
void ApplyControls(Controls& controls, PreferencesRecord& prefs);

// The other size in megabytes: the whole number of its digits, 50 to 10000.
QString OtherSizeRule(const QString& text);
// The spinner runs 0 to 32000 from 16000; a step to a higher value takes 25
// away, to a lower or equal one adds 25 (the upper arrow lowers the value).
constexpr int kSpinnerMin = 0;
constexpr int kSpinnerMax = 32000;
constexpr int kSpinnerStart = 16000;
QString SpinnerStep(const QString& text, int previousValue, int newValue);

// A maximum picture width or height as it leaves its box: the whole number
// of its digits; reasonable from 10 to 3000 pixels.
struct PictureSize {
    QString text;
    bool reasonable = true;
};
PictureSize CheckPictureSize(const QString& text);
inline const QString kUnreasonableSize = QStringLiteral("Please keep the maximum size dimensions reasonable.");

bool WatermarkControlsEnabled(bool chkWatermark);
// The libraries box needs an update interval other than "Never".
bool UpdateLibrariesEnabled(int cboAutoUpdate);

// Closing asks "Save changed settings before exiting?" only for changes not
// yet confirmed.
bool AskBeforeClosing(bool changesMade, bool clickedOK);
inline const QString kSaveChangesQuestion = QStringLiteral("Save changed settings before exiting?");

} // namespace SettingsRules
