#include "AudioInfo.h"

#include "AudioFile.h"

namespace cv {

bool AudioInfo::IsValidSoundFile(const QString& path)
{
    AudioFile file;
    const bool ok = file.OpenFile(path);
    m_lastError = file.LastErrorNum();
    return ok;
}

qint64 AudioInfo::LengthMs(const QString& path)
{
    AudioFile file;
    if (!file.OpenFile(path)) {
        m_lastError = file.LastErrorNum();
        return 0;
    }
    m_lastError = 0;
    return file.LengthMs();
}

} // namespace cv
