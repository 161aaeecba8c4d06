#pragma once

#include "AnchorHost.h"
#include "FolderGrid.h"
#include "MouseCursorHider.h"
#include "ProjectLoader.h"
#include "ViewerLayout.h"
#include "ViewerPreferences.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class DarkButton;
class FolderTreeView;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class PictureDisplay;
class ResizeBorder;
class ThumbStripView;
class ViewerMedia;
class WindowGlyph;
class frmSearch;
namespace cv {
class RichTextBox;
class Timer;
} // namespace cv

// The project viewer: a borderless window with its own title bar, the folder
// list beside the item area, and the buttons under them. It opens on the
// start request the menu page set (the whole project, one folder, a search)
// and loads the project right after its first paint.
class frmPlaydeckProject final : public QWidget, public cv::AnchorHost {
    Q_OBJECT
public:
    explicit frmPlaydeckProject(QWidget* parent = nullptr);
    ~frmPlaydeckProject() override;

    // The load handler: prepares the window and starts the loading timer.
    void Form_Load();
    // Stops what plays and closes the search window; never fails.
    void Form_Unload();
    // Unloads the window (it is deleted once its events are done); the
    // handler runs when it closes.
    void Unload();
    std::function<void()> OnUnload;
    // Whether the menu page's background music plays (its button shows).
    std::function<bool()> BackgroundMusicOn;
    // Runs once the loading has finished (the slideshow the menu page asked for).
    std::function<void()> AfterLoading;
    bool Unloaded() const { return m_unloaded; }

    // The one-shot loading, run by the loading timer after the first paint.
    void tmrStartLoading_Timer();
    void Form_Resize();

    // Non-zero shows the pointer, zero hides it; hides never pile up.
    void ShowMouseCursor(int show);
    bool MouseCursorHidden() const { return m_cursor.MouseCursorHidden(); }
    // Fires once 2 s after it is armed and hides the pointer.
    cv::Timer& tmrHideMouseCursor() { return *m_tmrHideMouseCursor; }

    void SetIconEnabled(int index, bool enabled);
    void SetMusicIcon(bool playing);
    // Shows the search window, loading it when it is not loaded.
    void ShowSearch();
    frmSearch* SearchWindow() const;

    // A row of the grid was chosen: a folder shows its contents, an item is
    // shown in the item area.
    void grid_CurCellChange(int row);
    void ShowFolderExpanded(int row, bool expanded);
    void ExpandFolder(int row, bool redraw);
    // Brings a row up: opens the folders above it, scrolls to it and makes
    // it the current row.
    void BringUpRow(int row);
    void pctFolderExpand_Click();
    // The folder-list toggle's normal picture again after a hover.
    void Unhighlight_pctFolderExpand();
    void lblMaximize_Click();
    void Label2_Click();
    void Label16_Click();

    // Shows the item of the row by its kind: a picture fitted in the item
    // area with its labels and details, a text document in the text viewer,
    // anything else in the information box.
    void ShowItem(int row);
    // The zoom and face-label buttons of the icon bar.
    void imgZoom_Click();
    void imgFaceLabelsButton_Click();
    // The details panel of pictures and texts on or off.
    void SetDetailsShown(bool shown);
    bool DetailsShown = false;
    bool ItemIsPicture = false;
    bool ItemIsText = false;
    PictureDisplay& Picture() { return *m_pictureDisplay; }
    ThumbStripView& Thumbs() { return *m_thumbStrip; }
    // Sounds, narration, movies, Open and Save As.
    ViewerMedia& Media() { return *m_media; }

    FolderGrid& Grid() { return m_grid; }
    const ProjectLoadOutcome& LoadOutcome() const { return m_outcome; }
    ViewerGeometry& Geometry() { return m_geometry; }
    cv::Timer& tmrStartLoading() { return *m_tmrStartLoading; }
    const ResizeBorder& SizableBorder() const { return *m_resizeBorder; }

    // Shared window state.
    QString CurrentFolder;
    QString CurrentFolderPath;
    QString ItemFileName;
    // The folder of the item shown or shown last ("" before any): the
    // custom slideshow's current folder.
    QString CurrentItemFolderPath;
    qint32 ShownItemRow = -5;
    bool SlideshowMode = false;
    bool SlideshowButtonShown = false;
    bool SplitterDragging = false;
    float SplitterGrabX = 0;
    bool FormBarDragging = false;
    QPoint FormBarGrabPx;
    float FolderListRatio = 0.25f;
    QString CustomSlideshowText;
    ViewerPreferences Preferences;

    // Controls.
    QWidget* pctFormBar;
    QLabel* lblTitle;
    QWidget* pctWindowControls;
    WindowGlyph* lblMinimize;
    WindowGlyph* lblMaximize;
    WindowGlyph* lblClose;
    QFrame* Shape1;
    FolderTreeView* grid;
    QWidget* pctSizeFolders;
    QLabel* pctFolderExpand;
    QWidget* pctItem;
    QFrame* pctRegularItemInfo;
    QLabel* imgItemType;
    QLabel* lblType;
    QLabel* lblObjectTitleItem;
    QLabel* lblObjectTitle;
    QLabel* lblClickItems;
    QWidget* pctItemOptions;
    QWidget* pctIcons;
    QLabel* imgIcon[4];
    QWidget* pctThumbsOutside;
    QWidget* pctDetails;
    QWidget* pctImageInfo;
    QWidget* pctPicture;
    QWidget* pctLoading;
    QWidget* pctLoadingProgress;
    QWidget* shpLoadingProgress;
    QWidget* pctZoomSlide;
    DarkButton* pctSlideshow;
    QWidget* pctSlideshowControls;
    DarkButton* Picture1;
    DarkButton* Picture6;
    DarkButton* pctBackgroundMusic;
    // The movie's length (or its size when the length cannot be read), the
    // prepared movie of a slideshow.
    QLabel* lblMovieLength;
    QLabel* lblMovie;
    QLabel* lblSlideshowMovie;
    QString SlideshowMovie;
    // Whether the item can be opened or saved: not a missing file, not a
    // slideshow without its prepared movie.
    bool CanOpen = false;
    QLabel* pctItemThumb;
    QFrame* shpThumbOutline;
    QWidget* pctReader;
    QLabel* lblReaderText;
    QLabel* lblDate;
    cv::RichTextBox* rtfCaption;
    QLabel* lblImageFilename;
    QLabel* lblFileSize;
    QLabel* lblFileDate;
    QLabel* lblPictureWidth;
    QLabel* lblPictureHeight;
    cv::RichTextBox* rtfText;
    DarkButton* cmdShowDetails;
    QMenu* mnuOptions;
    QAction* mnuSearch;
    QAction* mnuFadePictures;
    QAction* mnuPlayNarrations;
    QAction* mnuWhiteBorder;

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    float TwipsW() const;
    float TwipsH() const;
    void ApplyGeometry();
    // Widens a caption's label about its centre until the caption fits.
    static void FitCaption(QLabel* label);
    void Place(QWidget* w, const TwipRect& r);
    void SetToggleImage(const QString& name);
    void WhitenGlyphs();
    void PlaceIconBar();
    void PlaceDetails();
    void ShowOtherItem(int row);
    void ShowLoadProgress(int i, int count);
    // Runs a handler; what it raises goes to the error reporter, never further.
    void Trap(const char* procedure, const std::function<void()>& handler);

    FolderGrid m_grid;
    ProjectLoadOutcome m_outcome;
    ViewerGeometry m_geometry;
    std::unique_ptr<cv::Timer> m_tmrStartLoading;
    std::unique_ptr<cv::Timer> m_tmrHideMouseCursor;
    MouseCursorHider m_cursor;
    QPointer<frmSearch> m_search;
    ResizeBorder* m_resizeBorder = nullptr;
    PictureDisplay* m_pictureDisplay = nullptr;
    ThumbStripView* m_thumbStrip = nullptr;
    ViewerMedia* m_media = nullptr;
    int m_iconState[4] = {0, 0, 0, 0};
    bool m_unloaded = false;
    bool m_laidOut = false;
};
