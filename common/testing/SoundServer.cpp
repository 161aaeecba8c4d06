/*
 * Every sound job here is a child process run to its end through one blocking helper, except the
 * recorder, which stays alive between the constructor and Stop of its object. A recording goes
 * straight from the recorder's standard output into a raw file, whose path Stop hands back. Stop
 * has to come before measuring that file, since only then is it no longer growing. The measurement
 * reads its numbers out of sox's text report, and Within compares them with the expected ones.
 */
#include "SoundServer.h"

#include "TestEnvironment.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

namespace cv::testing {

namespace {

// A sound in the recording starts where 5 ms stay above 0.3 % of full scale.
const QStringList kTrimSilence = {"silence", "1", "0.005", "0.3%", "reverse", "silence", "1", "0.005", "0.3%",
    "reverse"};
// Raw samples carry no header, so these must match the rate, channels and sample format given to
// parec.
const QStringList kRawFormat = {"-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2"};

QString Run(const QString& program, const QStringList& arguments, bool* ok, bool errorOutput = false)
{
    QProcess p;
    p.start(program, arguments);
    const bool done = p.waitForStarted(60000) && p.waitForFinished(120000);
    const bool fine = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = fine;
    return QString::fromLocal8Bit(errorOutput ? p.readAllStandardError() : p.readAllStandardOutput());
}

double StatsValue(const QString& report, const QString& name)
{
    // Takes the first number after the name; in a stereo report that is the overall column, ahead
    // of those for each channel.
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral("\\s+(-?[0-9.]+|-inf)"));
    const QRegularExpressionMatch m = line.match(report);
    if (!m.hasMatch())
        return std::nan("");
    return m.captured(1) == QLatin1String("-inf") ? -INFINITY : m.captured(1).toDouble();
}

} // namespace

bool MakeTone(const QString& path, double seconds, double hertz, double amplitude, int rate, int channels)
{
    bool ok = false;
    Run(QStringLiteral("sox"),
        {"-n", "-r", QString::number(rate), "-c", QString::number(channels), "-b", "16", path, "synth",
            QString::number(seconds), "sine", QString::number(hertz), "vol", QString::number(amplitude)},
        &ok);
    return ok && QFileInfo(path).size() > 44;
}

QString Pactl(const QStringList& arguments, bool* ok)
{
    return Run(QStringLiteral("pactl"), arguments, ok);
}

SinkRecording::SinkRecording()
    : m_recorder(std::make_unique<QProcess>())
    , m_path(MakeTempDir(QStringLiteral("sink")) + QStringLiteral("/monitor.raw"))
{
    m_recorder->setStandardOutputFile(m_path);
    m_recorder->start(QStringLiteral("parec"),
        {"--device=@DEFAULT_MONITOR@", "--rate=44100", "--channels=2", "--format=s16le", "--latency-msec=20"});
    if (!m_recorder->waitForStarted(60000))
        return;
    // The null sink's monitor runs all the time: samples (of silence) come
    // as soon as the recorder is connected.
    const QDeadlineTimer limit(120000);
    while (!limit.hasExpired() && m_recorder->state() == QProcess::Running) {
        // At 44100 frames of 4 bytes a second, 4096 bytes are about 23 ms of sound.
        if (QFileInfo(m_path).size() > 4096) {
            m_started = true;
            break;
        }
        QThread::msleep(10);
    }
}

SinkRecording::~SinkRecording()
{
    Stop();
}

QString SinkRecording::Stop()
{
    // A second call, such as the destructor's after an explicit Stop, finds the process ended and
    // just returns the path.
    if (m_recorder->state() != QProcess::NotRunning) {
        m_recorder->terminate();
        if (!m_recorder->waitForFinished(60000)) {
            m_recorder->kill();
            m_recorder->waitForFinished(60000);
        }
    }
    return m_path;
}

bool Within(const ToneMeasure& heard, double seconds, double rms, double share)
{
    // With 2 seconds expected and a share of 0.02, lengths from 1.96 to 2.04 pass.
    return heard.ok && std::abs(heard.seconds - seconds) <= seconds * share && std::abs(heard.rms - rms) <= rms * share;
}

ToneMeasure MeasureTone(const QString& path, bool raw)
{
    ToneMeasure measure;
    QStringList arguments = raw ? kRawFormat : QStringList();
    arguments << path << "-n";
    // The silence effect trims only the beginning, so the sound is reversed to trim its end and
    // then turned back; stats comes last to measure what remains.
    arguments << kTrimSilence << "stats";
    bool ok = false;
    measure.report = Run(QStringLiteral("sox"), arguments, &ok, true);
    const double seconds = StatsValue(measure.report, QStringLiteral("Length s"));
    const double rmsDb = StatsValue(measure.report, QStringLiteral("RMS lev dB"));
    const double peakDb = StatsValue(measure.report, QStringLiteral("Pk lev dB"));
    // Pure silence reports levels of -inf and a missing line gives NaN, so both end as not ok.
    measure.ok = ok && std::isfinite(seconds) && std::isfinite(rmsDb) && std::isfinite(peakDb) && seconds > 0;
    if (measure.ok) {
        measure.seconds = seconds;
        // Decibels to a share of full scale: -6.02 dB gives about 0.5.
        measure.rms = std::pow(10.0, rmsDb / 20.0);
        measure.peak = std::pow(10.0, peakDb / 20.0);
    }
    return measure;
}

} // namespace cv::testing
