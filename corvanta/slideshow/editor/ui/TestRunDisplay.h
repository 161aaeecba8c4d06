#pragma once

#include "ShowSinks.h"

class frmSlideShow;
class SlideshowList;
class SlideshowListView;

// The slideshow engine's display on the editor's Test Run tab: frames go
// into the display box, the time into the time display, the show's share
// into the progress bar, the play mode to the window's buttons and locks,
// and the lists follow the slide and the song that play.
class TestRunDisplay final : public ShowDisplay {
public:
    explicit TestRunDisplay(frmSlideShow& window) : m_w(window) { }

    QSize DisplaySize() const override;
    void ShowPicture(const QImage& picture) override;
    void ClearPicture() override;
    void SetPromptVisible(bool visible) override;
    void SetTimeText(const QString& text) override;
    void PaintProgress(double percent) override;
    void SetPlayMode(const QString& mode) override;
    void ClearVisualisation() override;
    void FollowSlide(int row) override;
    void FollowMusic(int row) override;
    // The Movie tab has its own display while a movie is made.
    void PaintMovieProgress(double) override { }
    void SetMovieTimes(const QString&, const QString&) override { }
    void SetMovieStatus(const QString&) override { }
    void SetFrames(const QString&) override { }

private:
    static void Follow(SlideshowList& list, SlideshowListView* view, int row);
    frmSlideShow& m_w;
};
