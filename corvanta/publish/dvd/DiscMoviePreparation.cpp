#include "DiscMoviePreparation.h"

#include "FileSystem.h"
#include "MovieReader.h"
#include "mdlKNVL.h"

#include <QFileInfo>

using VideoDvdFiles::JobResult;

namespace {
// Sound is copied in blocks of 2304 values (1152 stereo frames).
constexpr int kAudioBlockFrames = 1152;
} // namespace

QString DiscMoviePreparation::TargetPath(const QString& filesFolder, const QString& folderName, const QString& source,
    const QString& kind)
{
    QString files = filesFolder;
    if (!files.endsWith(QLatin1Char('/')))
        files += QLatin1Char('/');
    return files + folderName + QStringLiteral("/SlideShowMovies/") + QFileInfo(source).fileName()
        + QLatin1Char('.') + kind.toLower() + QStringLiteral(".mpg");
}

bool DiscMoviePreparation::FormatFor(const QString& kind, bool pal, cv::MovieFormat& format)
{
    if (kind == QLatin1String("dvd")) {
        format = cv::MovieFormat::For(cv::MovieKind::Dvd, 720, pal ? 576 : 480, !pal);
        format.videoKbps = 6000;
        format.audioKbps = 224;
        format.audioRate = 48000;
        format.ac3Audio = true;
    } else if (kind == QLatin1String("svcd")) {
        format = cv::MovieFormat::For(cv::MovieKind::SuperVideoCd, 480, pal ? 576 : 480, !pal);
        format.videoKbps = 2376;
        format.audioKbps = 192;
        format.audioRate = 44100;
    } else if (kind == QLatin1String("vcd")) {
        format = cv::MovieFormat::For(cv::MovieKind::VideoCd, 352, pal ? 288 : 240, !pal);
        format.videoKbps = 1150;
        format.audioKbps = 224;
        format.audioRate = 44100;
    } else {
        return false;
    }
    return true;
}

QString DiscMoviePreparation::InvalidKindText(const QString& kind)
{
    return QStringLiteral("Invalid movie type: ") + kind;
}

DiscMoviePreparation::DiscMoviePreparation() = default;
DiscMoviePreparation::~DiscMoviePreparation() = default;
void DiscMoviePreparation::SetReader(std::unique_ptr<cv::MovieReader> reader) { m_reader = std::move(reader); }
void DiscMoviePreparation::SetWriter(std::unique_ptr<cv::MovieWriter> writer) { m_writer = std::move(writer); }

JobResult DiscMoviePreparation::Fail(const QString& text, int number)
{
    m_error = text;
    m_errorNumber = number;
    return JobResult::Failed;
}

JobResult DiscMoviePreparation::Prepare(const QString& source, const QString& target, const QString& kind, bool pal,
    const QString& tempFolder, const VideoDvdFiles::JobCallbacks& callbacks)
{
    m_error.clear();
    m_errorNumber = 0;
    if (!m_reader)
        m_reader = cv::CreateFfmpegMovieReader();
    if (!m_writer)
        m_writer = cv::CreateFfmpegMovieWriter();

    // Step 1: the folders; an old working movie of Temp goes.
    const QString moviesFolder = QFileInfo(target).path();
    if (!cv::fs::IsFolder(moviesFolder) && !cv::fs::MakeFolders(moviesFolder).ok)
        return Fail(QStringLiteral("The folder could not be created: ") + moviesFolder, 76);
    if (!tempFolder.isEmpty()) {
        cv::fs::MakeFolders(tempFolder);
        mdlKNVL::DeleteFiles(tempFolder, QStringLiteral("prepareMovie.mpg"));
    }
    // Steps 2 to 4: the source and the kind's format.
    if (!m_reader->Open(source))
        return Fail(m_reader->LastError() + QStringLiteral(" ") + source, 53);
    cv::MovieFormat format;
    if (!FormatFor(kind, pal, format)) {
        m_reader->Close();
        return Fail(InvalidKindText(kind), 10);
    }
    // Step 5: the new movie goes beside the old one under a hidden name.
    const QString working = VideoDvdFiles::WorkingName(target);
    VideoDvdFiles::Discard(working);
    if (!m_writer->Create(working, format)) {
        m_reader->Close();
        VideoDvdFiles::Discard(working);
        return Fail(m_writer->LastError());
    }

    // Step 6: pictures at the disc's rate (source frames repeated or left
    // out), the sound kept level with them, silence once it has ended.
    const QSize frame(format.width, format.height);
    const double sourceRate = m_reader->FrameRate() > 0 ? m_reader->FrameRate() : 25.0;
    const qint64 videoLength = std::max<qint64>(1, m_reader->VideoLengthMs());
    const cv::SampleArray silence(88200, 0);
    bool audioDone = !m_reader->HasAudio();
    qint64 sourceFrames = 0;
    bool ok = true;
    bool cancelled = false;
    const auto fills = [&frame](QSize picture) {
        return !picture.isEmpty() && VideoDvdFiles::FittedRect(picture, frame) == QRect(QPoint(0, 0), frame);
    };
    // A source that fills the whole frame (4:3) goes from the decoder to the
    // encoder as YUV, scaled on the way: no 32-bit picture in between, and
    // none of the two colour conversions it costs on every frame.
    const bool yuv = m_reader->CanReadYuv() && m_writer->CanWriteYuv() && fills(m_reader->VideoSize());
    cv::YuvFrame yuvFrame;
    for (;;) {
        if (callbacks.progress)
            callbacks.progress(float(std::min<qint64>(100, m_reader->VideoPositionMs() * 100 / videoLength)));
        if (callbacks.cancelled && callbacks.cancelled()) {
            cancelled = true;
            break;
        }
        QImage fitted;
        if (yuv) {
            if (!m_reader->ReadFrameYuv(yuvFrame))
                break;
        } else {
            const QImage picture = m_reader->ReadFrame();
            if (picture.isNull())
                break;
            // A picture that fills the whole frame goes to the writer as it
            // is: its colour pass scales it.
            fitted = fills(picture.size()) ? picture : VideoDvdFiles::FitToFrame(picture, frame);
        }
        ++sourceFrames;
        const qint64 until = qint64(double(sourceFrames) * 1000.0 / sourceRate + 0.5);
        while (ok && m_writer->VideoTimeMs() < until)
            ok = yuv ? m_writer->WriteFrameYuv(yuvFrame) : m_writer->WriteFrame(fitted);
        while (ok && m_writer->AudioTimeMs() < m_writer->VideoTimeMs()) {
            if (audioDone) {
                ok = m_writer->WriteAudio(silence);
                break;
            }
            const cv::SampleArray block = m_reader->ReadSamples(kAudioBlockFrames);
            if (block.isEmpty())
                audioDone = true;
            else
                ok = m_writer->WriteAudio(block);
        }
        if (!ok)
            break;
    }
    // Step 7.
    m_reader->Close();
    const bool closed = m_writer->Close();
    if (cancelled) {
        VideoDvdFiles::Discard(working);
        return JobResult::Cancelled;
    }
    if (!ok || !closed || sourceFrames == 0) {
        const QString why = sourceFrames == 0 ? QStringLiteral("The movie has no pictures: ") + source
                                              : m_writer->LastError();
        VideoDvdFiles::Discard(working);
        return Fail(why);
    }
    // Step 8: the complete movie takes the old one's place.
    QString error;
    if (!VideoDvdFiles::ReplaceWith(working, target, &error))
        return Fail(error, 75);
    if (callbacks.progress)
        callbacks.progress(100);
    return JobResult::Done;
}
