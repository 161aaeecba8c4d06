#pragma once

#include <QString>

#include <functional>

namespace cv::dvd {
class DvdImager;
}

// Video DVD authoring: the job file "dvd.ini" from the button list, then
// the imager builds the DVD-Video file set into the DVD work folder's
// "DVD/VIDEO_TS" and "DVD/AUDIO_TS". The stamp "DVDBurned.stamp" names the
// project whose file set is there; it is removed before the work folder is
// emptied and written again only after a build that succeeded, so a failed
// or cancelled build is authored again next time.
class VideoDvdAuthoring {
public:
    struct Folders {
        QString movie; // the menu folder's "Movie" folder: DVDMenu.mpg, ButtonInfo.knvl
        QString files; // the project's Files folder
        QString temp; // where dvd.ini is written
        QString work; // the DVD work folder
        QString data; // the per-user data folder, for the stamp
        QString project; // the project folder, named in the stamp
    };

    // The text of "dvd.ini" (without the end that saving adds) from the
    // button list's text. frameHeight 480 (NTSC) or 576 (PAL).
    static QString IniText(const QString& buttonInfo, const QString& menuMovie, const QString& filesFolder,
        int frameHeight);
    // The bar's percentage after a step report; a step count of 0 keeps it.
    static float StepPercent(float current, float stepPercent, int step, int stepCount);
    static QString StepText(int step);

    enum class Outcome {
        Ready, // DVDFilesReady
        Cancelled,
        BuildFailed, // "Couldn't create the menu images."
        MovieMissing, // a button's movie is gone
        WorkFolderFailed, // emptying the work folder or the stamp failed
        OtherError, // reported with the step number
    };

    struct Callbacks {
        // Percentage and text of the bar, as the imager reports them.
        std::function<void(float percent, const QString& text)> progress;
    };

    explicit VideoDvdAuthoring(cv::dvd::DvdImager& imager);
    // The whole authoring, steps 1 to 16; cancel by Cancel().
    Outcome Run(const Folders& folders, bool pal, const Callbacks& callbacks);
    void Cancel();
    bool CancelPressed() const { return m_cancelPressed; }
    // The step that failed and what happened, for the error report.
    int FailedStep() const { return m_step; }
    QString ErrorText() const { return m_error; }

private:
    cv::dvd::DvdImager& m_imager;
    bool m_cancelPressed = false;
    int m_step = 0;
    QString m_error;
};
