#pragma once

#include "DiscMovieFiles.h"
#include "MovieWriter.h"

#include <QString>

#include <memory>

namespace cv {
class MovieReader;
}

// Turns a video item into a disc movie: a Video DVD ("dvd"), Super Video CD
// ("svcd") or Video CD ("vcd") MPEG movie in the item folder's
// "SlideShowMovies", named by the item's file name, the kind and ".mpg".
// Every frame is fitted to the kind's frame with black bars, the sound is
// taken to the disc's rate, and silence follows a sound that ends before the
// pictures. The new movie replaces an older one only when it is complete.
class DiscMoviePreparation {
public:
    // The target: filesFolder + folderName + "/SlideShowMovies/" + the
    // source's file name + "." + kind + ".mpg".
    static QString TargetPath(const QString& filesFolder, const QString& folderName, const QString& source,
        const QString& kind);
    // The writer's settings of a kind (exactly "dvd", "svcd" or "vcd"); false
    // for any other.
    static bool FormatFor(const QString& kind, bool pal, cv::MovieFormat& format);
    // "Invalid movie type: " and the kind.
    static QString InvalidKindText(const QString& kind);

    DiscMoviePreparation();
    ~DiscMoviePreparation();
    // Tests give their own reader and writer.
    void SetReader(std::unique_ptr<cv::MovieReader> reader);
    void SetWriter(std::unique_ptr<cv::MovieWriter> writer);

    // tempFolder: the per-user Temp folder, whose old "prepareMovie.mpg" is
    // removed first.
    VideoDvdFiles::JobResult Prepare(const QString& source, const QString& target, const QString& kind, bool pal,
        const QString& tempFolder, const VideoDvdFiles::JobCallbacks& callbacks);
    // What failed, for the error report, and its number (10 for a kind that
    // is not known).
    QString ErrorText() const { return m_error; }
    int ErrorNumber() const { return m_errorNumber; }

private:
    VideoDvdFiles::JobResult Fail(const QString& text, int number = 5);
    std::unique_ptr<cv::MovieReader> m_reader;
    std::unique_ptr<cv::MovieWriter> m_writer;
    QString m_error;
    int m_errorNumber = 0;
};
