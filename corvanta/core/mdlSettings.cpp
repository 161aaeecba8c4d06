/*
 * Moves the user's preferences between the settings store and the global Preferences record. The
 * typed getters and savers turn each value into text and back, and LoadSettings and SaveSettings
 * run through the whole record with them. The update password takes its own path through the
 * store's secret functions. Write failures go through Unwritten, which reports a single setting at
 * once but gathers the keys during SaveSettings for one report at its end. Both whole-record
 * functions finish by working out the project capacity, which is derived and not stored.
 */
#include "mdlSettings.h"

#include "AppInfo.h"
#include "ErrorReport.h"
#include "InstallConfig.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace mdlSettings {

namespace {
const QString kFtpPass = QStringLiteral("FTP Pass");

// Reads one key, with no value when there is none. A caller that must tell a failed read from a
// missing key passes ok.
std::optional<QString> Read(const QString& key, bool* ok = nullptr)
{
    return cv::Settings().read(SettingsSection(), SettingsSection(), key, ok);
}

// While the preferences are saved as a whole, the keys that could not be
// written are gathered here and the save reports once (a full disk fails
// every key alike); a single setting reports on its own.
int g_wholeSave = 0;
// Emptied when a whole save begins and again after its report, so keys of one save do not show up
// in the next.
QStringList g_unwritten;

void Unwritten(const QString& key)
{
    // Above 0 only while the WholeSave object in SaveSettings lives.
    if (g_wholeSave > 0)
        g_unwritten << key;
    else
        cv::ReportError(QStringLiteral("SaveSetting"), cv::ErrPathFileAccess,
                        QStringLiteral("The settings could not be written"), key, false);
}

void Write(const QString& key, const QString& value)
{
    // The savers return nothing, so a failed write is made known only through Unwritten.
    if (!cv::Settings().write(SettingsSection(), SettingsSection(), key, value))
        Unwritten(key);
}

// A whole number as the store's readers take it: a fraction rounds half to
// even; anything else, or a value out of range, is no number.
template<typename Int>
std::optional<Int> ParseWhole(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // "2.5" gives 2 and "3.5" gives 4. The range is tested after rounding and before the cast,
    // since casting a double that does not fit is undefined: for qint16 "32767.4" passes as 32767,
    // while "32767.5" becomes 32768 and is refused.
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(r);
}

// The update password: protected in the store; a value left unprotected by
// an older store is moved into protection.
QString LoadFtpPassword()
{
    const QString section = SettingsSection();
    // A plain value is looked for first and wins over a protected one; the installation's default
    // is used only when neither is found.
    if (const auto plain = Read(kFtpPass)) {
        cv::Settings().writeSecret(section, section, kFtpPass, *plain);
        cv::Settings().removeKey(section, section, kFtpPass);
        return *plain;
    }
    if (const auto secret = cv::Settings().readSecret(section, section, kFtpPass))
        return *secret;
    return cv::InstallConfig::DefaultFtpPassword();
}
}  // namespace

// Serves as both the application and the section name in the store, so another title would make
// the program look for its preferences in another place.
QString SettingsSection() { return App::Title(); }

bool GetBoolSetting(const QString& key, bool defaultValue)
{
    // The default is turned into text and compared like a stored value. Any stored text other than
    // "TRUE" in some capitals, such as "1" or "yes", reads as false even when the default is true.
    const QString text = Read(key).value_or(defaultValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    return text.toUpper() == QLatin1String("TRUE");
}

qint16 GetIntSetting(const QString& key, qint16 defaultValue)
{
    const auto text = Read(key);
    if (!text)
        return defaultValue;
    // A text that is no number or does not fit falls back to the default just as a missing key
    // does: "40000" gives defaultValue here but 40000 in GetLongSetting.
    return ParseWhole<qint16>(*text).value_or(defaultValue);
}

qint32 GetLongSetting(const QString& key, qint32 defaultValue)
{
    const auto text = Read(key);
    if (!text)
        return defaultValue;
    return ParseWhole<qint32>(*text).value_or(defaultValue);
}

QString GetStringSetting(const QString& key, const QString& defaultValue)
{
    bool ok = true;
    const auto text = Read(key, &ok);
    // A failed read is reported and gives an empty text, not the default; the default stands only
    // for a missing key. The other getters make no such difference.
    if (!ok) {
        cv::ReportError(QStringLiteral("GetStringSetting"), cv::ErrPathFileAccess,
                        QStringLiteral("The settings could not be read"), QString(), false);
        return QString();
    }
    return text.value_or(defaultValue);
}

void SaveBoolSetting(const QString& key, bool value)
{
    // The two words must stay as GetBoolSetting compares them.
    Write(key, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}
// QString::number writes plain digits without group separators, which ParseWhole reads back
// unchanged in any language.
void SaveIntSetting(const QString& key, qint16 value) { Write(key, QString::number(value)); }
void SaveLongSetting(const QString& key, qint32 value) { Write(key, QString::number(value)); }
void SaveStringSetting(const QString& key, const QString& value) { Write(key, value); }

const QStringList& PreferenceKeys()
{
    // The same names stand as literals in LoadSettings and SaveSettings, so a new or renamed
    // preference must be changed in all three places. The password is listed too, although it is
    // stored as a secret. The list is built once, and the returned reference stays valid until the
    // program ends.
    static const QStringList keys = {
        "Open Last Project",     "Open Details",          "Alternate Grab",
        "Alternate DVD Burn",    "Alternate Audio Player", "Show Tips",
        "Video Type",            "Video DVD",             "Audio Recording Format",
        "Image Quick Load",      "Twain Name",            "Twain Show Box",
        "Twain Scan Multiple",   "Project Size Selection", "Project Size Other",
        "Project Size Include Movies", "Picture Max Size", "Picture Max Width",
        "Picture Max Height",    "Picture Watermark",     "Picture Watermark Text",
        "Picture Watermark Color", "Auto Update How Often", "Auto Update Include Libraries",
        "FTP Pass"};
    return keys;
}

void LoadSettings()
{
    // A reference, so each line changes the global record at once. The second argument of each
    // call is the value a new installation starts with.
    PreferencesRecord& p = Preferences;
    p.OpenLastProject = GetBoolSetting("Open Last Project", false);
    p.OpenDetails = GetBoolSetting("Open Details", false);
    p.AlternateGrab = GetBoolSetting("Alternate Grab", false);
    p.AlternateDVDBurn = GetBoolSetting("Alternate DVD Burn", false);
    p.AlternateAudioPlayer = GetBoolSetting("Alternate Audio Player", false);
    p.ShowTips = GetBoolSetting("Show Tips", true);
    p.VideoType = GetIntSetting("Video Type", 0);
    p.VideoDVD = GetIntSetting("Video DVD", 0);
    p.AudioRecordingFormat = GetIntSetting("Audio Recording Format", 0);
    p.ImageQuickLoad = GetBoolSetting("Image Quick Load", true);
    p.TwainName = GetStringSetting("Twain Name", QString());
    p.TwainShowBox = GetBoolSetting("Twain Show Box", true);
    p.TwainScanMultiple = GetBoolSetting("Twain Scan Multiple", false);
    p.ProjectSizeSelection = GetIntSetting("Project Size Selection", 0);
    p.ProjectSizeOther = GetIntSetting("Project Size Other", 650);
    p.ProjectSizeIncludeMovies = GetBoolSetting("Project Size Include Movies", false);
    p.PictureMaxSize = GetBoolSetting("Picture Max Size", false);
    p.PictureMaxWidth = GetIntSetting("Picture Max Width", 800);
    p.PictureMaxHeight = GetIntSetting("Picture Max Height", 800);
    p.PictureWatermark = GetBoolSetting("Picture Watermark", false);
    p.PictureWatermarkText = GetStringSetting("Picture Watermark Text", QStringLiteral("Sample"));
    // 16777215 is 0xFFFFFF, far above the 32767 a qint16 can hold, so this setting needs the
    // 32-bit getter and saver.
    p.PictureWatermarkColor = GetLongSetting("Picture Watermark Color", 16777215);
    p.AutoUpdateHowOften = GetIntSetting("Auto Update How Often", 2);
    p.AutoUpdateIncludeLibraries = GetBoolSetting("Auto Update Include Libraries", true);
    p.FTPPass = LoadFtpPassword();
    // Must come last, because it works from the ProjectSizeSelection and ProjectSizeOther just
    // read.
    SetProjectCapacity();
}

namespace {
// The marker among the player's run-time files that tells the alternate
// audio player is wanted.
void KeepAlternateAudioMarker(bool wanted)
{
    // The file follows the preference both ways: written when wanted, deleted when not, so that no
    // marker is left behind after the user switches back.
    const QString folder = Module3::GetDataFolder(2) + QStringLiteral("PrjFiles/");
    if (wanted) {
        mdlFileFormat::SaveFile(folder + QStringLiteral("AlternateAudioPlayer.txt"), QStringLiteral("true"));
        return;
    }
    mdlKNVL::DeleteFiles(folder, QStringLiteral("AlternateAudioPlayer.txt"));
}
}  // namespace

void SaveSettings()
{
    // Declared before the first write so that its life spans the whole save. Its destructor makes
    // the report, and so runs on every way out of the function, an exception included.
    struct WholeSave {
        WholeSave()
        {
            ++g_wholeSave;
            g_unwritten.clear();
        }
        ~WholeSave()
        {
            // Only the outermost save reports, and only when a key failed. If all 25 fail, the
            // user sees one message with the count 25, and "Open Last Project", the first key,
            // goes along as the detail.
            if (--g_wholeSave > 0 || g_unwritten.isEmpty())
                return;
            const int count = int(g_unwritten.size());
            cv::ReportError(QStringLiteral("SaveSettings"), cv::ErrPathFileAccess,
                QStringLiteral("The settings could not be saved (%1 of them were not written).").arg(count),
                g_unwritten.first(), false);
            g_unwritten.clear();
        }
    } whole;
    const PreferencesRecord& p = Preferences;
    SaveBoolSetting("Open Last Project", p.OpenLastProject);
    SaveBoolSetting("Open Details", p.OpenDetails);
    SaveBoolSetting("Alternate Grab", p.AlternateGrab);
    SaveBoolSetting("Alternate DVD Burn", p.AlternateDVDBurn);
    SaveBoolSetting("Alternate Audio Player", p.AlternateAudioPlayer);
    KeepAlternateAudioMarker(p.AlternateAudioPlayer);
    SaveBoolSetting("Show Tips", p.ShowTips);
    SaveIntSetting("Video Type", p.VideoType);
    SaveIntSetting("Video DVD", p.VideoDVD);
    SaveIntSetting("Audio Recording Format", p.AudioRecordingFormat);
    SaveBoolSetting("Image Quick Load", p.ImageQuickLoad);
    SaveStringSetting("Twain Name", p.TwainName);
    SaveBoolSetting("Twain Show Box", p.TwainShowBox);
    SaveBoolSetting("Twain Scan Multiple", p.TwainScanMultiple);
    SaveIntSetting("Project Size Selection", p.ProjectSizeSelection);
    SaveIntSetting("Project Size Other", p.ProjectSizeOther);
    SaveBoolSetting("Project Size Include Movies", p.ProjectSizeIncludeMovies);
    SaveBoolSetting("Picture Max Size", p.PictureMaxSize);
    SaveIntSetting("Picture Max Width", p.PictureMaxWidth);
    SaveIntSetting("Picture Max Height", p.PictureMaxHeight);
    SaveBoolSetting("Picture Watermark", p.PictureWatermark);
    SaveStringSetting("Picture Watermark Text", p.PictureWatermarkText);
    SaveLongSetting("Picture Watermark Color", p.PictureWatermarkColor);
    SaveIntSetting("Auto Update How Often", p.AutoUpdateHowOften);
    SaveBoolSetting("Auto Update Include Libraries", p.AutoUpdateIncludeLibraries);
    // The secret does not pass through Write, so its failure must be handed to Unwritten here to
    // be counted with the others.
    if (!cv::Settings().writeSecret(SettingsSection(), SettingsSection(), kFtpPass, p.FTPPass))
        Unwritten(kFtpPass);
    // Runs whether or not the writes succeeded, since the record in memory already holds the new
    // choice.
    SetProjectCapacity();
}

void SetProjectCapacity()
{
    // Must run again whenever ProjectSizeSelection or ProjectSizeOther changes, or
    // ProjectCapacityMB keeps its old value.
    switch (Preferences.ProjectSizeSelection) {
    case 0:
        Preferences.ProjectCapacityMB = 650;
        break;
    case 1:
        Preferences.ProjectCapacityMB = 4700;
        break;
    case 2:
        Preferences.ProjectCapacityMB = Preferences.ProjectSizeOther;
        break;
    // The selection is not limited when it is read, so a stored 7 arrives here and leaves the
    // capacity as it was.
    default:
        break;
    }
}

}  // namespace mdlSettings
