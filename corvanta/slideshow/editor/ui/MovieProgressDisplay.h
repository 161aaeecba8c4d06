#pragma once

#include "ShowSinks.h"

class frmSlideShow;

// The slideshow engine's display while a movie is made: the frames go into
// the progress panel's preview box, the share made into its bar, the times,
// the status and the frame count into its labels.
class MovieProgressDisplay final : public ShowDisplay {
public:
    explicit MovieProgressDisplay(frmSlideShow& window) : m_w(window) { }

    QSize DisplaySize() const override;
    void ShowPicture(const QImage& picture) override;
    void ClearPicture() override;
    void SetPromptVisible(bool) override { }
    void SetTimeText(const QString&) override { }
    void PaintProgress(double) override { }
    void SetPlayMode(const QString&) override { }
    void ClearVisualisation() override { }
    void FollowSlide(int) override { }
    void FollowMusic(int) override { }
    void PaintMovieProgress(double percent) override;
    void SetMovieTimes(const QString& current, const QString& total) override;
    void SetMovieStatus(const QString& status) override;
    void SetFrames(const QString& frames) override;

private:
    frmSlideShow& m_w;
};
