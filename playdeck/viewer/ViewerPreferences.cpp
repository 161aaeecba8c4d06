/*
 * Reads the three viewing switches from the settings store into a plain struct, one lookup for
 * each, asked afresh on every Read.
 */
#include "ViewerPreferences.h"

#include "SettingsStore.h"

namespace {

bool ReadPreference(const char* key)
{
    const std::optional<QString> value = cv::Settings().read(
        QStringLiteral("Corvanta Presentation Viewer"), QStringLiteral("Preferences"), QString::fromLatin1(key));
    if (!value)
        return true;
    bool ok = false;
    const double number = value->trimmed().toDouble(&ok);
    // "0" and "0.0" switch a preference off; "-1", "0.5" and "yes" leave it on.
    return !ok || number != 0;
}

} // namespace

ViewerPreferences ViewerPreferences::Read()
{
    ViewerPreferences p;
    p.fadePictures = ReadPreference("FadePictures");
    p.playNarrations = ReadPreference("PlayNarrations");
    p.whiteBorder = ReadPreference("WhiteBorder");
    return p;
}
