#pragma once

#include "DvdJob.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The Video DVD imager: takes its job from the job file, builds the menu's
// subpicture (the button highlight) into the menu movie with spumux and the
// DVD-Video file set with dvdauthor, which writes the titles meanwhile: a
// title for each section's movie that returns to the menu, and the menu
// looping as the disc's title menu. The calls come in the
// order the authoring makes them; the build blocks its caller but keeps the
// caller's window messages flowing and reports its steps on the caller's
// thread.
namespace cv::dvd {

class DvdImager {
public:
    // stepPercent 0-100 within the step; step from 1; stepCount.
    using StepHandler = std::function<void(float stepPercent, int step, int stepCount)>;

    DvdImager();
    ~DvdImager();
    DvdImager(const DvdImager&) = delete;
    DvdImager& operator=(const DvdImager&) = delete;

    // Forgets an earlier job.
    void NewJob();
    // Readies the imager: finds the two programs.
    void Prepare();
    // The job from the job file; false when it cannot be read.
    bool LoadJob(const QString& jobFile);
    // The file set goes to folder + "DVD/VIDEO_TS" and "DVD/AUDIO_TS".
    void SetOutputFolder(const QString& folder);
    void SetMenuMovie(const QString& path);
    // Builds the file set; true on success. The highlight picture is
    // "ButtonHighlight.png" beside the menu movie; without it each button's
    // outline is highlighted.
    bool Build();
    // Whether dvdauthor may read the menu through a pipe while spumux makes
    // it (on by default; where the output folder cannot hold a pipe it reads
    // the finished file either way).
    void SetMenuThroughPipe(bool on) { m_menuThroughPipe = on; }
    // After the build: removes the working files.
    void FinishBuild();
    // Ends the job; during a build it stops the running program.
    void Stop();

    void OnStep(StepHandler handler) { m_onStep = std::move(handler); }
    const DvdJob& Job() const { return m_job; }
    // What went wrong last.
    QString LastError() const { return m_error; }
    // The last build failed because a section's movie is missing.
    bool MovieMissing() const { return m_movieMissing; }
    // The last build was stopped.
    bool Stopped() const;
    // Frame height of the menu movie (480 NTSC, 576 PAL), read from its first
    // sequence header; 0 when none is found.
    static int MenuFrameHeight(const QString& menuMovie);
    // The two scripts, for the output folder.
    QString SubpictureScript(const QString& highlightPicture, int frameHeight) const;
    QString AuthorScript(const QString& menuWithButtons, int frameHeight) const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    DvdJob m_job;
    QString m_output;
    QString m_menu;
    QString m_error;
    StepHandler m_onStep;
    bool m_movieMissing = false;
    bool m_menuThroughPipe = true;
};

} // namespace cv::dvd
