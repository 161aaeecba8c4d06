#pragma once

#include <QString>

// The picture editor's rules that need no window: the file title shown for a
// picture without one, what the details boxes show at opening, which
// narration is converted before the window shows, and the caption limit.
namespace mdlPicEdit {

// The marker of an argument that was not given.
inline const QString kNothing = QStringLiteral("(NOTHING)");

// The name without its folders ("\" or "/") and its last extension:
// "C:\Pictures\Grandma 1950.jpg" gives "Grandma 1950", "a.b.jpg" "a.b",
// "README" "README" and ".jpg" "".
QString FileTitleFromPath(const QString& path);

struct DetailsFill {
    QString title;
    QString caption; // rich or plain text for the caption box
    QString date;
};
// The marker (exact case) becomes the file title for the title and "(none)"
// for the caption and the date; anything else is shown as given.
DetailsFill FillDetails(const QString& fileName, const QString& title, const QString& caption, const QString& date);

enum class NarrationConversion { None, ToWav, ToOgg };
// For the first file matching the narration pattern and the setting "Audio
// Recording Format" (0 Ogg Vorbis, any other value WAV), by the name's last
// three letters in any case: under WAV everything but WAV is converted;
// under Ogg Vorbis everything but OGG and WAV.
NarrationConversion NarrationConversionFor(const QString& matchedName, int audioRecordingFormat);

// The longest caption (rich text, markup counted) that OK accepts.
constexpr qsizetype kMaxCaptionLength = 20000;
inline const QString kCaptionTooLarge =
    QStringLiteral("Your description is too large!  Either make it smaller or make a separate document.");
inline bool CaptionTooLong(const QString& rtf)
{
    return rtf.size() > kMaxCaptionLength;
}

// The change test of Cancel and the close box: every comparison exact.
struct SessionTexts {
    QString title;
    QString caption;
    QString date;
    QString faces;
    bool operator==(const SessionTexts&) const = default;
};
inline bool SessionChanged(const SessionTexts& baseline, const SessionTexts& now, bool pictureChanged)
{
    return pictureChanged || !(baseline == now);
}

} // namespace mdlPicEdit
