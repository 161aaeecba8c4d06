/*
 * Renders the open slideshow into a working movie file. ssCreateMovie clears the old file, picks
 * an encoder for an AVI, opens the writer and then asks the engine for one frame after another
 * until the show ends, the caller cancels or a write fails. Pictures and sound reach the writer
 * through WriterSink, which also tells the engine how much audio and video time has been written.
 * The writer is opened before the engine is prepared, and the sink is detached before the writer
 * is closed.
 */
#include "MovieMaker.h"

#include "ErrorReport.h"
#include "Module3.h"
#include "Prompt.h"
#include "ShowEngine.h"
#include "ShowSinks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

// The engine's movie sink over the writer: the first failure is kept and
// ends the frame loop.
class WriterSink final : public ShowMovieSink {
public:
    explicit WriterSink(cv::MovieWriter& writer)
        : m_writer(writer)
    {
    }
    // After a failure nothing more is passed on, so no later write in the same engine step can
    // replace the writer's error text before ssCreateMovie reports it.
    void WriteFrame(const QImage& frame) override
    {
        if (!failed && !m_writer.WriteFrame(frame))
            failed = true;
    }
    void WriteAudio(const cv::SampleArray& samples) override
    {
        if (!failed && !m_writer.WriteAudio(samples))
            failed = true;
    }
    qint64 AudioTimeMs() const override { return m_writer.AudioTimeMs(); }
    qint64 VideoTimeMs() const override { return m_writer.VideoTimeMs(); }
    bool failed = false;

private:
    cv::MovieWriter& m_writer;
};

// Unset means the program's own arguments. A list that was set but is empty still counts as set,
// and then no message boxes appear.
std::optional<QStringList> g_commandLine;

bool MovieMessages()
{
    const QStringList arguments = g_commandLine ? *g_commandLine : QCoreApplication::arguments();
    // The match ignores case and looks inside the joined line, so "/MovieMessages" works at any
    // position.
    return arguments.join(QLatin1Char(' ')).toUpper().contains(QLatin1String("/MOVIEMESSAGES"));
}

void MovieMessage(int n)
{
    if (MovieMessages())
        cv::ShowMessage(QStringLiteral("Movie Message %1").arg(n), cv::PromptIcon::Information);
}

// The step tells where ssCreateMovie stopped: 8 for the folder or old file, 15 or 23 for opening
// an MPEG or AVI, 34 for a frame, 36 for closing.
void Report(int step, const QString& what, int number = cv::ErrDeviceIO)
{
    cv::ReportError(QStringLiteral("ssCreateMovie"), number, what, QStringLiteral("errStep: ") + QString::number(step));
}

} // namespace

QSize MovieFiles::FrameSize(int format, bool ntsc)
{
    switch (format) {
    case 0:
        return ntsc ? QSize(352, 240) : QSize(352, 288);
    case 1:
        return ntsc ? QSize(480, 480) : QSize(480, 576);
    case 3:
        return QSize(1000, 700);
    // Format 2 and any unlisted number count as DVD, here as in SizeWord and FormatFor; the three
    // must agree. Format 3 has one size for both video types.
    default:
        return ntsc ? QSize(720, 480) : QSize(720, 576);
    }
}

QString MovieFiles::SizeWord(int format)
{
    switch (format) {
    case 0:
        return QStringLiteral("VCD");
    case 1:
        return QStringLiteral("SVCD");
    case 3:
        return QStringLiteral("CUSTOM");
    default:
        return QStringLiteral("DVD");
    }
}

cv::MovieFormat MovieFiles::FormatFor(const MovieJob& job)
{
    const QSize size = FrameSize(job.format, job.ntsc);
    cv::MovieKind kind = cv::MovieKind::Avi;
    // An AVI ignores the disc kind but keeps the size option: format 0 with NTSC gives an AVI of
    // 352 x 240.
    if (!job.avi) {
        kind = job.format == 0 ? cv::MovieKind::VideoCd
            : job.format == 1  ? cv::MovieKind::SuperVideoCd
            : job.format == 3  ? cv::MovieKind::LargeMpeg
                               : cv::MovieKind::Dvd;
    }
    return cv::MovieFormat::For(kind, size.width(), size.height(), job.ntsc);
}

QString MovieFiles::WorkingFile(const QString& extension)
{
    return Module3::GetDataFolder(1) + QStringLiteral("temp/SlideshowMovie.") + extension;
}

void MovieFiles::SetCommandLine(const QStringList& arguments)
{
    g_commandLine = arguments;
}

QString MovieFiles::CodecListFile()
{
    return Module3::GetDataFolder(1) + QStringLiteral("CodecsFound.txt");
}

bool mdlImageFile::SelectMPEG4Codec(const cv::MovieWriter& writer, QString& chosen)
{
    const QStringList names = writer.VideoEncoders();
    // The order of this list decides, not the writer's: if both names are offered, "mpeg4" wins
    // wherever it stands.
    for (const QString& preferred : {QStringLiteral("mpeg4"), QStringLiteral("libxvid")}) {
        if (names.contains(preferred)) {
            chosen = preferred;
            return true;
        }
    }
    if (!names.isEmpty()) {
        chosen = names.first();
        return true;
    }
    // What the writer offered, for support.
    QDir().mkpath(Module3::GetDataFolder(1));
    QSaveFile list(MovieFiles::CodecListFile());
    if (list.open(QIODevice::WriteOnly)) {
        for (const QString& name : names)
            list.write((name + QStringLiteral("\r\n")).toUtf8());
        list.commit();
    }
    cv::ShowMessage(QStringLiteral("Cannot create the high-quality slideshow movie at this time.\r\n\r\n"
                                   "The MPEG-4 video encoder of FFmpeg is missing. Install the Debian packages "
                                   "\"libavcodec59\" (or a newer libavcodec) and \"ffmpeg\", then make the movie again."),
        cv::PromptIcon::Exclamation);
    return false;
}

MovieOutcome mdlImageFile::ssCreateMovie(ShowEngine& engine, cv::MovieWriter& writer, const MovieJob& job)
{
    // Calling an empty std::function throws, so a job without a button callback is checked for
    // here. Each return after enable(false) has to call enable(true), or the button stays
    // disabled.
    const auto enable = [&job](bool on) {
        if (job.enableCreate)
            job.enableCreate(on);
    };
    const bool avi = job.avi;
    const QString path = MovieFiles::WorkingFile(avi ? QStringLiteral("avi") : QStringLiteral("mpg"));
    engine.ssFrameCount = 0;
    enable(false);

    // [8] The temp folder, without an older working file.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        Report(8, QStringLiteral("The folder of the working movie cannot be made: ") + QFileInfo(path).absolutePath(),
            cv::ErrPathNotFound);
        enable(true);
        return MovieOutcome::Failed;
    }
    if (QFile::exists(path)) {
        // On some systems a read-only file cannot be deleted, so the owner's write permission is
        // added first.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        if (!QFile::remove(path)) {
            Report(8, QStringLiteral("The older working movie cannot be deleted: ") + path, cv::ErrPathFileAccess);
            enable(true);
            return MovieOutcome::Failed;
        }
    }

    cv::MovieFormat format = MovieFiles::FormatFor(job);
    if (avi) {
        // [16] The AVI's encoder.
        QString encoder;
        if (!SelectMPEG4Codec(writer, encoder)) {
            enable(true);
            return MovieOutcome::Failed;
        }
        format.aviVideoEncoder = encoder;
    }
    // [15] / [23] The working file.
    if (!writer.Create(path, format)) {
        // The error text is read before Close() can change it, and the file is removed only after
        // the writer has let go of it.
        Report(avi ? 23 : 15, writer.LastError());
        writer.Close();
        QFile::remove(path);
        enable(true);
        return MovieOutcome::Failed;
    }

    // [26] The preview shows the frames; the engine writes to the writer.
    if (job.preview)
        engine.SetDisplay(job.preview);
    WriterSink sink(writer);
    engine.SetMovieSink(&sink);
    // Slides are composed in square pixels at the size the frame is seen at
    // (4:3 for the disc formats) and the writer scales them to the frame, so
    // pictures keep their shape on the TV.
    const QSize canvas = format.DisplaySize();
    engine.ssPrepareMovie(canvas.width(), canvas.height(), format.rateNum, format.rateDen);

    MovieOutcome outcome = MovieOutcome::Done;
    for (;;) {
        if (job.cancelled && job.cancelled()) {
            outcome = MovieOutcome::Cancelled;
            break;
        }
        const bool more = engine.ssMovieFrame();
        // Checked before `more`: if the very last frame fails to write, the engine may report the
        // end as well, and the movie would otherwise pass as Done.
        if (sink.failed) {
            outcome = MovieOutcome::Failed;
            Report(34, writer.LastError(), cv::ErrDiskFull);
            break;
        }
        if (!more)
            break;
    }
    // The sink is a local, so the engine must not keep a pointer to it after this function
    // returns.
    engine.SetMovieSink(nullptr);

    // [35] Closing, on every path.
    MovieMessage(1);
    const bool closed = writer.Close();
    // Closing can fail while the last data is written out. Only a movie that was Done so far turns
    // into Failed here, so an earlier failure is not reported twice and a cancelled movie stays
    // Cancelled.
    if (!closed && outcome == MovieOutcome::Done) {
        Report(36, writer.LastError(), cv::ErrDiskFull);
        outcome = MovieOutcome::Failed;
    }
    MovieMessage(2);
    if (outcome != MovieOutcome::Done)
        QFile::remove(path);
    enable(true);
    MovieMessage(3);
    return outcome;
}
