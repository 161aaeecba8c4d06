#pragma once

#include <QString>

// The user's preferences, read once at start and written back by the
// settings window; typed access to the main program's settings section.
struct PreferencesRecord {
    bool OpenLastProject = false;
    bool OpenDetails = false;
    bool AlternateGrab = false;
    bool AlternateDVDBurn = false;
    bool AlternateAudioPlayer = false;
    bool ShowTips = false;
    qint16 VideoType = 0;
    qint16 VideoDVD = 0;
    qint16 AudioRecordingFormat = 0;
    bool ImageQuickLoad = false;
    QString TwainName;
    bool TwainShowBox = false;
    bool TwainScanMultiple = false;
    qint16 ProjectSizeSelection = 0;
    qint16 ProjectSizeOther = 0;
    bool ProjectSizeIncludeMovies = false;
    bool PictureMaxSize = false;
    qint16 PictureMaxWidth = 0;
    qint16 PictureMaxHeight = 0;
    bool PictureWatermark = false;
    QString PictureWatermarkText;
    qint32 PictureWatermarkColor = 0;
    qint16 AutoUpdateHowOften = 0;
    bool AutoUpdateIncludeLibraries = false;
    QString FTPPass;
    // Derived, never stored.
    qint16 ProjectCapacityMB = 0;
};

inline PreferencesRecord Preferences;

namespace mdlSettings {

// The store's application and section: the application's title.
QString SettingsSection();

bool GetBoolSetting(const QString& key, bool defaultValue);
qint16 GetIntSetting(const QString& key, qint16 defaultValue);
qint32 GetLongSetting(const QString& key, qint32 defaultValue);
QString GetStringSetting(const QString& key, const QString& defaultValue);
void SaveBoolSetting(const QString& key, bool value);
void SaveIntSetting(const QString& key, qint16 value);
void SaveLongSetting(const QString& key, qint32 value);
void SaveStringSetting(const QString& key, const QString& value);

void LoadSettings();
void SaveSettings();
void SetProjectCapacity();

// The 25 stored keys, in the order they are read.
const QStringList& PreferenceKeys();

}  // namespace mdlSettings
