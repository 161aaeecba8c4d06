/*
 * Plays the part of a movie writer without encoding: Create leaves a short marker file and sets
 * created, which WriteFrame and WriteAudio need before they count anything and which Close clears
 * again.
 */
#include "FakeMovieWriter.h"

#include <QFile>

namespace cv {

bool FakeMovieWriter::Create(const QString& file, const MovieFormat& f)
{
    calls << QStringLiteral("Create");
    path = file;
    format = f;
    if (failCreate) {
        m_error = QStringLiteral("The movie file could not be created.");
        return false;
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        m_error = out.errorString();
        return false;
    }
    out.write("fake movie\n");
    created = true;
    return true;
}

bool FakeMovieWriter::WriteFrame(const QImage& frame)
{
    if (!created)
        return false;
    // frames holds those already accepted: with failAtFrame 3 two frames pass, then the third and
    // every later try fail uncounted.
    if (failAtFrame > 0 && frames + 1 >= failAtFrame) {
        m_error = QStringLiteral("The disk is full.");
        return false;
    }
    ++frames;
    frameSizes.push_back(frame.size());
    if (onFrame)
        onFrame(frames);
    return true;
}

bool FakeMovieWriter::WriteAudio(const SampleArray& s)
{
    if (!created)
        return false;
    // Two array items, left and right, make one counted frame.
    samples += s.size() / 2;
    return true;
}

bool FakeMovieWriter::Close()
{
    calls << QStringLiteral("Close");
    ++closeCount;
    created = false;
    return true;
}

} // namespace cv
