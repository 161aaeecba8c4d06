/*
 * Runs command line tools on a movie file and turns what they print into values a test can
 * compare. RunTool joins the tool's two output channels; Probe parses that text as JSON and
 * DecodeErrors hands it on as messages. DecodeSound and DecodeGreyFrames start a process of their
 * own and take standard output alone, so that a message cannot land among samples or pixels. Every
 * call blocks until the tool ends or a wait of two minutes fails.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Reads a written movie back with ffprobe and the other disc tools.
namespace cv::testing {

// A value that ffprobe does not report stays empty or 0, such as the size of a sound stream.
struct ProbedStream {
    QString codec;
    int width = 0;
    int height = 0;
    QString rate; // "30000/1001"
    int sampleRate = 0;
    int channels = 0;
    QString aspect; // display aspect, "4:3"
    QString sampleAspect; // the pixels' shape, "8:9"
};

// ok turns true once ffprobe has exited with 0; until then the other fields keep their defaults.
// The duration is in seconds.
struct ProbedMovie {
    bool ok = false;
    QString format;
    double duration = 0;
    ProbedStream video, audio;
    bool hasVideo = false, hasAudio = false;
};

// Returns the tool's exit code, or -1 when it does not start, crashes or takes too long. out is
// filled on a nonzero exit code too, so a test can show the tool's message, but stays untouched
// when the wait fails. The env entries are NAME=value and are added to the inherited environment.
inline int RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr,
    const QStringList& env = {}, const QString& folder = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!env.isEmpty()) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Cuts at the first equals sign and keeps later ones in the value: A=b=c sets A to b=c.
        for (const QString& kv : env)
            e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(e);
    }
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (out)
        *out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Lowering ffprobe's messages to errors matters here: its banner would be merged into the output
// and spoil the JSON. Of several streams of one type the last one is kept.
inline ProbedMovie Probe(const QString& path)
{
    ProbedMovie m;
    QByteArray out;
    if (RunTool(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_format"),
                QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"), path},
            &out)
        != 0)
        return m;
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    m.ok = true;
    m.format = root[QStringLiteral("format")].toObject()[QStringLiteral("format_name")].toString();
    m.duration = root[QStringLiteral("format")].toObject()[QStringLiteral("duration")].toString().toDouble();
    for (const QJsonValue& v : root[QStringLiteral("streams")].toArray()) {
        const QJsonObject s = v.toObject();
        ProbedStream p;
        p.codec = s[QStringLiteral("codec_name")].toString();
        p.width = s[QStringLiteral("width")].toInt();
        p.height = s[QStringLiteral("height")].toInt();
        p.rate = s[QStringLiteral("r_frame_rate")].toString();
        p.sampleRate = s[QStringLiteral("sample_rate")].toString().toInt();
        p.channels = s[QStringLiteral("channels")].toInt();
        p.aspect = s[QStringLiteral("display_aspect_ratio")].toString();
        p.sampleAspect = s[QStringLiteral("sample_aspect_ratio")].toString();
        if (s[QStringLiteral("codec_type")].toString() == QLatin1String("video")) {
            m.video = p;
            m.hasVideo = true;
        } else if (s[QStringLiteral("codec_type")].toString() == QLatin1String("audio")) {
            m.audio = p;
            m.hasAudio = true;
        }
    }
    return m;
}

// The movie's sound decoded to 44100 Hz mono 16-bit samples.
inline QByteArray DecodeSound(const QString& path)
{
    // One second of the result is 44100 samples of two bytes, 88200 bytes.
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-vn"),
            QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("44100"),
            QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    if (!p.waitForFinished(120000))
        return {};
    return p.readAllStandardOutput();
}

// What "ffmpeg -v error" says while it decodes the whole movie: empty for a
// clean stream.
inline QString DecodeErrors(const QString& path)
{
    QByteArray said;
    const int rc = RunTool(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-f"),
            QStringLiteral("null"), QStringLiteral("-")},
        &said);
    // The prefix keeps the result from being empty when ffmpeg fails without a word.
    return rc == 0 ? QString::fromUtf8(said).trimmed() : QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(said);
}

// The movie's frames decoded by ffmpeg as 8-bit grey, width x height bytes each.
inline QByteArray DecodeGreyFrames(const QString& path)
{
    // The frames follow each other without headers: at 352x240, frame 2 counted from 0 starts at
    // byte 168960.
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-an"),
            QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("gray"),
            QStringLiteral("-")});
    if (!p.waitForFinished(120000))
        return {};
    return p.readAllStandardOutput();
}

} // namespace cv::testing
