#pragma once

#include "IconBar.h"
#include "ViewerSoundPanel.h"
#include "frmPlaydeckMovie.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DarkButton;
class QLabel;
class QWidget;
class frmPlaydeckProject;

// The viewer's media part: the sound panel of a sound item, the narration
// and music buttons of the icon bar, "Open" and "Save As...", the movie
// buttons, and the movie window laid over the item area.
class ViewerMedia final : public QObject, public ViewerSoundHost, public MovieWindowHost {
    Q_OBJECT
public:
    explicit ViewerMedia(frmPlaydeckProject& viewer);
    ~ViewerMedia() override;

    ViewerSoundPanel& Sound() { return *m_sound; }
    IconBar& Icons() { return m_icons; }

    // Before another item shows: the sound item and the narration stop and
    // the movie window goes (the music it paused stays paused).
    void BeforeShowItem();
    // The item shown: its sound, its narration (played at once), its movie
    // buttons and whether it can be opened or saved.
    struct Shown {
        QString path;
        bool found = false;
        bool isSound = false;
        bool isVideo = false;
        bool isSlideshow = false;
        QString slideshowMovie;
        QString narration;
        bool canOpen = false;
    };
    void ItemShown(const Shown& item);
    // A folder was chosen: no item, nothing to open.
    void NoItem();
    // Places the panel and buttons after the window's layout.
    void Layout();
    // The viewer closes: the narration and the sound item stop, the movie
    // window goes.
    void Unload();

    bool LaunchMovie(const QString& fileName);
    void FitMovieWindowToItem() override;
    void MakeSureMovieIsOnTop();
    void UnloadMovieWindow();
    frmPlaydeckMovie* MovieWindow() const { return m_movie.data(); }
    bool MovieWindowOpen = false;

    void ClickedOpen();
    void ClickedSaveAs();
    // "Watch Slideshow": the shown slideshow item plays in slideshow mode.
    void ClickedWatchSlideshow();
    // The icon bar's pictures as its looks say.
    void PaintIcons();
    // The viewer enabled or disabled an icon.
    void IconEnabled(int index, bool enabled);
    // The music button after the menu page paused or resumed the music.
    void RefreshMusicIcon();

    // Controls.
    QWidget* pctSoundPlay;
    QLabel* imgAS_SoundPlay[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* lblASTime;
    QWidget* pctASStatus;
    QWidget* shpASStatus;
    QLabel* lblSetAsBackgroundMusic;
    QLabel* Label9; // over the music button while it flashes
    DarkButton* cmdOpen;
    DarkButton* cmdSaveAs;
    DarkButton* cmdWatchSlideshow;
    QLabel* pctWatchMovie;
    QLabel* lblMovieSystemPlayer;

    // ViewerSoundHost
    void SoundPanelChanged() override;
    void RefreshNarrationIcon() override;
    void ShowBackgroundMusicButton() override;
    bool InSlideshowMode() const override;

    // MovieWindowHost
    void MovieWindowLoaded(bool loaded) override;
    void ShowMouseCursor(bool show) override;
    void RaiseViewer() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPlaydeckProject& m_viewer;
    std::unique_ptr<ViewerSoundPanel> m_sound;
    IconBar m_icons;
    QPointer<frmPlaydeckMovie> m_movie;
    Shown m_item;
    bool m_hasItem = false;
    bool m_dying = false;
};
