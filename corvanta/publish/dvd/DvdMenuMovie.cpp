/*
 * Makes a DVD menu as three files in one folder: a movie that repeats the page picture with
 * optional music, a text list of the buttons, and a transparent picture that marks them. Make
 * works out once where the page lies in the TV frame, and the page, the button rectangles and the
 * highlight all follow that placement so that they line up. It writes pictures and sound by turns
 * into a working file, adds the other two working files, and only then swaps them in. The writer
 * and the error text are kept in the object between calls.
 */
#include "DvdMenuMovie.h"

#include "AudioFile.h"
#include "AudioTransform.h"
#include "FileSystem.h"
#include "MovieWriter.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QSet>

#include <cmath>

using VideoDvdFiles::JobResult;

const QColor DvdMenuMovie::kHighlightColour(255, 220, 0);

QString DvdMenuMovie::GenerateButtonInfo(const QList<cv::menu::DvdMenuButton>& buttons)
{
    // The nesting depth is held in mdlFileFormat and not here, so it is reset before the first
    // object is begun.
    mdlFileFormat::ResetDepth();
    QString text;
    for (const cv::menu::DvdMenuButton& b : buttons) {
        text += mdlFileFormat::BeginObject(QStringLiteral("Button"));
        text += mdlFileFormat::FieldLine(QStringLiteral("filename"), VideoDvdFiles::ButtonMovieName(b.movieKey),
            mdlFileFormat::LineMode::OneLine);
        text += mdlFileFormat::FieldLine(QStringLiteral("left"), QString::number(b.box.left()));
        text += mdlFileFormat::FieldLine(QStringLiteral("top"), QString::number(b.box.top()));
        text += mdlFileFormat::FieldLine(QStringLiteral("width"), QString::number(b.box.width()));
        text += mdlFileFormat::FieldLine(QStringLiteral("height"), QString::number(b.box.height()));
        text += mdlFileFormat::FieldLine(QStringLiteral("dvd movie number"), QString::number(b.number));
        text += mdlFileFormat::EndObject(QStringLiteral("Button"));
    }
    return text;
}

// Gives the volume, 0 to 100, at the end of the next music block. From 0 it climbs 7, 14 and so on
// to 98 and then 100, which is 15 blocks or 1.5 seconds at a tenth of a second each. Once the
// sound has passed the point 3 seconds before the end, it falls by 7 a block to 2 and then 0, and
// stays there.
int DvdMenuMovie::NextVolume(int volume, qint64 audioPositionMs)
{
    if (audioPositionMs > kMovieMs - 3000)
        return std::max(0, volume - 7);
    if (volume < 100)
        return std::min(100, volume + 7);
    return volume;
}

// Paints the highlight colour wherever the button map's grey value equals the index of a listed
// button, and leaves the rest transparent. Grey 255 is never painted, even if a button has that
// index. An empty placed rectangle stands for the whole frame.
QImage DvdMenuMovie::HighlightPicture(
    const QImage& buttonMap, const QList<cv::menu::DvdMenuButton>& buttons, QSize frame, QRect placed)
{
    QImage out(frame, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    if (placed.isEmpty())
        placed = QRect(QPoint(0, 0), frame);
    // Clipping keeps the row and column offsets below inside the output picture, which is written
    // through raw pointers.
    placed &= QRect(QPoint(0, 0), frame);
    if (buttonMap.isNull() || placed.isEmpty())
        return out;
    const QImage grey = buttonMap.convertToFormat(QImage::Format_Grayscale8);
    // Nearest pixels: a button's grey never blends into its neighbour's.
    const QImage map = grey.size() == placed.size() ? grey : grey.scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QSet<int> greys;
    for (const cv::menu::DvdMenuButton& b : buttons)
        greys.insert(b.index);
    const QRgb colour = kHighlightColour.rgba();
    for (int y = 0; y < placed.height(); ++y) {
        const uchar* in = map.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(placed.top() + y)) + placed.left();
        for (int x = 0; x < placed.width(); ++x)
            if (in[x] != 255 && greys.contains(in[x]))
                line[x] = colour;
    }
    return out;
}

// Moves button rectangles from page pixels to frame pixels. With an 800x600 page placed over a
// whole 720x480 frame, a box at 100,150 that is 200 wide lands at 90,120 and is 180 wide. Without
// a page size, or when the page covers its place one to one, the buttons come back unchanged.
QList<cv::menu::DvdMenuButton> DvdMenuMovie::PlacedButtons(
    const QList<cv::menu::DvdMenuButton>& buttons, QSize page, QRect placed)
{
    if (page.isEmpty() || placed.isEmpty() || placed == QRect(QPoint(0, 0), page))
        return buttons;
    const auto x = [&](int v) { return placed.left() + int(std::lround(double(v) * placed.width() / page.width())); };
    const auto y = [&](int v) { return placed.top() + int(std::lround(double(v) * placed.height() / page.height())); };
    QList<cv::menu::DvdMenuButton> out = buttons;
    for (cv::menu::DvdMenuButton& b : out) {
        const QRect box = b.box;
        const int left = x(box.left()), top = y(box.top());
        // Both edges are scaled and the width is taken from their difference, so boxes that touch
        // on the page still touch after rounding. Scaling the widths by themselves could open gaps
        // or overlaps of a pixel.
        b.box = QRect(left, top, x(box.left() + box.width()) - left, y(box.top() + box.height()) - top);
    }
    return out;
}

DvdMenuMovie::DvdMenuMovie() = default;
DvdMenuMovie::~DvdMenuMovie() = default;
void DvdMenuMovie::SetWriter(std::unique_ptr<cv::MovieWriter> writer) { m_writer = std::move(writer); }

JobResult DvdMenuMovie::Fail(const QString& text)
{
    m_error = text;
    return JobResult::Failed;
}

// Returns Done only after all three files are in place. A cancel is noticed only while the movie
// is being written, and leaves the error text empty.
JobResult DvdMenuMovie::Make(const cv::menu::DvdMenuHandOff& handOff, const QString& movieFolder, bool pal,
    const QString& tempFolder, const VideoDvdFiles::JobCallbacks& callbacks)
{
    m_error.clear();
    if (!m_writer)
        m_writer = cv::CreateFfmpegMovieWriter();
    // The page is drawn in square pixels and a TV shows the frame at 4:3, as
    // the slideshow movies are: the page goes into the frame in its own shape
    // (black bars where the two differ), and its buttons' rectangles and
    // highlight with it.
    const QSize frameSize(720, pal ? 576 : 480);
    // A null page has no height to divide by, so it takes the whole frame, and FitToFrame then
    // gives a black picture.
    const QRect placed = handOff.page.isNull() ? QRect(QPoint(0, 0), frameSize)
                                               : VideoDvdFiles::FittedRect(handOff.page.size(), frameSize);
    const QList<cv::menu::DvdMenuButton> buttons = PlacedButtons(handOff.buttons, handOff.page.size(), placed);
    // Steps 1 and 2.
    const QString buttonInfo = GenerateButtonInfo(buttons);
    QString folder = movieFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!cv::fs::IsFolder(folder) && !cv::fs::MakeFolders(folder).ok)
        return Fail(QStringLiteral("The folder could not be created: ") + folder);
    // Step 3: no movie is made in Temp any more; an old one goes.
    if (!tempFolder.isEmpty())
        mdlKNVL::DeleteFiles(tempFolder, QStringLiteral("DVDMenu.mpg"));

    // Step 4: the page, once, as the frame of every picture.
    const QImage frame = VideoDvdFiles::FitToFrame(handOff.page, frameSize);

    // Steps 5 to 7.
    cv::MovieFormat format = cv::MovieFormat::For(cv::MovieKind::Dvd, 720, frameSize.height(), !pal);
    format.videoKbps = 6000;
    format.audioKbps = 224;
    format.audioRate = 48000;
    format.ac3Audio = true;
    cv::AudioFile music;
    bool musicPresent = false;
    if (!handOff.backgroundMusic.isEmpty() && cv::fs::IsFile(handOff.backgroundMusic)) {
        music.SetDeliveryFormat(44100, 2);
        // Music that can't be opened is no error: the menu is made with silence instead.
        musicPresent = music.OpenFile(handOff.backgroundMusic);
    }
    const QString movie = folder + QStringLiteral("DVDMenu.mpg");
    const QString workingMovie = VideoDvdFiles::WorkingName(movie);
    VideoDvdFiles::Discard(workingMovie);
    if (!m_writer->Create(workingMovie, format)) {
        VideoDvdFiles::Discard(workingMovie);
        return Fail(m_writer->LastError());
    }

    // Step 8.
    const cv::SampleArray silence(88200, 0);
    const int chunk = 44100 / 10; // a tenth of a second
    int volume = 0;
    bool ok = true;
    // Each pass writes one picture, then at most one block of sound, and only if the sound is
    // behind. With pictures of 40 ms, a 100 ms music block goes in after the first picture, none
    // after the second (80 ms), and the next after the third (120 ms).
    while (ok && m_writer->VideoTimeMs() < kMovieMs) {
        if (callbacks.progress)
            callbacks.progress(float(m_writer->VideoTimeMs() * 100 / kMovieMs));
        if (callbacks.cancelled && callbacks.cancelled()) {
            // The writer is closed before its file is removed, so that it no longer holds the file
            // open.
            m_writer->Close();
            music.CloseFile();
            VideoDvdFiles::Discard(workingMovie);
            return JobResult::Cancelled;
        }
        ok = m_writer->WriteFrame(frame);
        if (!ok || m_writer->AudioTimeMs() >= m_writer->VideoTimeMs())
            continue;
        if (musicPresent) {
            const cv::SampleArray block = music.readFile(chunk);
            if (block.isEmpty()) {
                // The music has ended and isn't started again; this same pass goes on to write
                // silence.
                musicPresent = false;
            } else {
                const int next = NextVolume(volume, m_writer->AudioTimeMs());
                // At steady full volume the block goes through untouched. Otherwise its volume
                // runs from the last block's end value to the new one, so there is no jump between
                // blocks.
                ok = m_writer->WriteAudio(next == 100 && volume == 100
                        ? block
                        : cv::AudioTransform::ChangeVolume(block, volume, next, 2));
                volume = next;
                continue;
            }
        }
        ok = m_writer->WriteAudio(silence);
    }
    // Step 9.
    const bool closed = m_writer->Close();
    music.CloseFile();
    if (!ok || !closed) {
        VideoDvdFiles::Discard(workingMovie);
        return Fail(m_writer->LastError());
    }

    // The button list and the highlight are written beside it, also under
    // working names, so that nothing replaces the old files before all
    // three are complete.
    const QString list = folder + QStringLiteral("ButtonInfo.knvl");
    const QString highlight = folder + QStringLiteral("ButtonHighlight.png");
    const QString workingList = VideoDvdFiles::WorkingName(list);
    const QString workingHighlight = VideoDvdFiles::WorkingName(highlight);
    // The buttons as handed over will do here, since only their indexes are read; the position
    // comes from the placed rectangle.
    const QImage picture = HighlightPicture(handOff.buttonMap, handOff.buttons, frameSize, placed);
    const bool wroteList = cv::fs::WriteWholeFile(workingList, (buttonInfo + QStringLiteral("\r\n")).toUtf8()).ok;
    // The format is named because the working name ends in ".part", from which Qt could not tell
    // it.
    const bool wroteHighlight = picture.save(workingHighlight, "PNG");
    if (!wroteList || !wroteHighlight) {
        VideoDvdFiles::Discard(workingMovie);
        VideoDvdFiles::Discard(workingList);
        VideoDvdFiles::Discard(workingHighlight);
        return Fail(QStringLiteral("The DVD menu's files could not be written in ") + folder);
    }
    // Steps 10 to 12: read-only old files are freed first.
    for (const QString& old : {movie, list, highlight})
        if (cv::fs::IsFile(old))
            mdlKNVL::ClearReadOnly(old);
    QString error;
    // The first failure stops the chain. ReplaceWith removes its own working file when it fails,
    // so only the later two are left to discard, and discarding one that has already been moved
    // does nothing.
    if (!VideoDvdFiles::ReplaceWith(workingMovie, movie, &error)
        || !VideoDvdFiles::ReplaceWith(workingList, list, &error)
        || !VideoDvdFiles::ReplaceWith(workingHighlight, highlight, &error)) {
        VideoDvdFiles::Discard(workingList);
        VideoDvdFiles::Discard(workingHighlight);
        return Fail(error);
    }
    // The loop's own reports stay below 100, so this value is sent only once the files are in
    // place.
    if (callbacks.progress)
        callbacks.progress(100);
    return JobResult::Done;
}
