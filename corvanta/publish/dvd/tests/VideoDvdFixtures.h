#pragma once

#include "MovieProbe.h"

#include <QDir>
#include <QFile>
#include <QString>

// Movies for the Video DVD tests, made by ffmpeg.
namespace VideoDvdFixtures {

// A 640 x 480 AVI of videoSeconds whose sound (a 440 Hz tone) ends after
// audioSeconds.
inline bool MakeAvi(const QString& path, double videoSeconds, double audioSeconds)
{
    QDir().mkpath(QFileInfo(path).path());
    return cv::testing::RunTool(QStringLiteral("ffmpeg"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=640x480:rate=25:duration=%1").arg(videoSeconds),
                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(audioSeconds),
                   QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"),
                   path})
        == 0;
}

// A tone of the given length as a WAV file.
inline bool MakeTone(const QString& path, double seconds)
{
    return cv::testing::RunTool(QStringLiteral("ffmpeg"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=%1").arg(seconds),
                   QStringLiteral("-ac"), QStringLiteral("2"), path})
        == 0;
}

// One value of ffprobe about a stream ("v:0", "a:0") of the file.
inline QString StreamValue(const QString& path, const QString& stream, const QString& entry)
{
    QByteArray out;
    cv::testing::RunTool(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), stream,
            QStringLiteral("-show_entries"), QStringLiteral("stream=") + entry, QStringLiteral("-of"),
            QStringLiteral("default=nw=1:nk=1"), path},
        &out);
    return QString::fromUtf8(out).trimmed();
}

// Seconds of decoded sound (44100 Hz mono samples).
inline double DecodedSeconds(const QString& path) { return cv::testing::DecodeSound(path).size() / 2 / 44100.0; }

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace VideoDvdFixtures
