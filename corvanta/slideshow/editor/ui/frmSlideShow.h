#pragma once

#include "AnchorHost.h"
#include "SlideshowDocument.h"
#include "SlideshowEditorPeer.h"
#include "SlideThumbnailLoader.h"
#include "ToolbarPictureButton.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QWidget;
class SlideshowListView;
class QStyleOptionViewItem;
class QPainter;
class QRadioButton;
class QMimeData;
class ShowAudioOutput;
class ShowEngine;
class TestRunDisplay;
class MovieProgressDisplay;
class SlideshowSoundHost;
class AudioLevelDisplay;

namespace cv {
class AudioPlayer;
class AudioFile;
class MovieWriter;
class PictureBox;
}

// "Slideshow Creator": the slideshow editor. The organizer opens it
// modeless on a new or an existing slideshow; the document lives in the
// window's lists, options and title until Save or OK writes it back. The
// tabs "Test Run", "Autoplay Sound" and "Movie" are filled by their own
// panels later; the Options tab holds the options list.
class frmSlideShow final : public QDialog,
                           public cv::AnchorHost,
                           public cv::PictureToolbarHost,
                           public SlideshowEditorPeer {
    Q_OBJECT
public:
    explicit frmSlideShow(QWidget* parent = nullptr);
    ~frmSlideShow() override;

    SlideshowDocument doc;
    // The slide list's thumbnails.
    SlideThumbnailLoader thumbs {doc};

    // The windows around the editor; stand-ins until they are set.
    void SetOrganizer(SlideshowOrganizer* organizer);
    void SetDialogs(SlideshowDialogs* dialogs);
    void SetEngine(SlideshowEngine* engine);
    // Drives the program's slideshow engine: the Test Run tab becomes its
    // display and `output` its sound device (nullptr: no sound). Unbound
    // again when the window goes.
    void UseShowEngine(ShowEngine& engine, ShowAudioOutput* output);
    // The player under the test run's sound: its position reports drive
    // the level display (nullptr: none).
    void UseTestRunPlayer(cv::AudioPlayer* player);
    // The test-run player's position report: the samples playing now go to
    // the level display.
    void AudioPlayerTestRun_Timer();
    // The player of the music list's previews (nullptr: none plays).
    void UsePreviewOutput(ShowAudioOutput* output);
    // The font list window (the title font); without one the font stays.
    std::function<std::optional<QString>(const QString& current)> fontChooser;

    // --- SlideshowEditorPeer ------------------------------------------------------

    bool IsOpen() const override { return m_open; }
    QString Title() const override;
    qint32 selectedItemType() const override { return m_selectedItemType; }
    bool HasRowFor(qint32 itemType, const QString& folderFilename) const override;
    void AddPictureToSlideshow(const QString& folderFilename, const QString& title, qint16 seconds, qint16 transition,
        qint16 transitionTime, qint16 transitionRate, qint32 backgroundcolor, const QString& facelabels, qint32& row,
        qint16 transitionBounce, const QString& displayTitle, qint32 displayTitleColor,
        const QString& displayTitleFont) override;
    void AddSoundToSlideshow(const QString& folderFilename, const QString& title, qint32& row, qint32 seconds) override;
    bool OpenSlideshow(const QString& folder, const QString& fileName, const QString& title) override;
    void BringToFront() override;

    // --- Procedures of the window --------------------------------------------------

    void Form_Load();
    void SetTab(int tab);
    int CurrentTab() const { return doc.currentTab; }
    // The panel a tab shows (for the Movie tab one of its four panels).
    QWidget* TabPanel() const { return m_shownPanel; }
    void CheckPictureListEnables();
    void NoHighlightArrows();
    void SetupMenuItems(qint32 itemType);
    void EnableButton(bool enabled, int index);
    void AddSilence();
    // A new text slide through the text slide dialog, starting with the look
    // of the text slide rendered last.
    void AddTextSlide();
    // The text slide dialog on the current slide row (its picture mode for
    // a picture); the slideshow counts as changed however it closes.
    void cmdModify_Click();
    // A click on a slide's transition cell: the transition chooser on it.
    void lstPictures_TransitionClick(int row);
    // The organizer's rows dragged over or dropped on either list (or its
    // "(no items)" label): the organizer adds its selected pictures to the
    // slide list and its playable sounds to the music list, whichever list
    // took the drop. Anything else dragged there is refused.
    bool OrganizerDragOver(const QMimeData* data) const;
    void OrganizerDragDrop(const QMimeData* data);
    // "From Sound &Library": the library's sound as a new music row.
    void mnuSoundLibrary_Click();
    // The sound library window: the chosen sound's full path, "" for none
    // (the library window itself unless a test sets one).
    std::function<QString()> chooseLibrarySound;
    // What the Add menu's last entry does: a silence or a text slide.
    void mnuAddTextSlide_Click();
    // Asks to save when needed; false when the window stays open.
    bool Form_QueryUnload();
    void Form_Unload();
    // The close of the "&Close" button and Escape.
    void cmdCancel_Click();
    void cmdOK_Click();
    void pctSave_Click();
    void lblTutorials_Click();
    void RefreshTotals();
    // "play", "pause", "stop" or "createMovie": the test run's buttons, and
    // the editing controls locked while anything plays.
    void SetSlideshowPlayMode(const QString& mode);
    const QString& PlayMode() const { return m_playMode; }
    bool ShowIsRunning() const { return m_playMode != QLatin1String("stop"); }
    // 0 Play, 2 Stop, 3 Pause.
    void imgSlideshowButton_Click(int index);
    // The music list's preview button of a row: starts that row's preview
    // (ending another), or ends its own; elsewhere nothing happens.
    void lstMusic_MouseDown(int row, int col);
    // The seconds dialog on the current music row: a silence's length or
    // how much of a song plays.
    void cmdModifySound_Click();
    void LoadPlayBufferInList();
    void AudioPlayerInList_EndPlay();
    int PreviewRow() const { return m_previewRow; }
    // The reorder arrows: 0 up, 1 down.
    void pctPictureVert_Click(int index);
    void pctMusicVert_Click(int index);
    // The shared menu commands, on the list SetupMenuItems chose.
    void mnuRemoveSelected_Click();
    void mnuAddAllPictures_Click(bool onlyIfDoesntExist);
    void mnuAddPicturesIndividual_Click(int index);
    void mnuRemoveAll_Click();
    void mnuDuplicate_Click();

    // Controls, by their names.
    QWidget* pctToolbar;
    cv::ToolbarPictureButton* pctSave;
    QLabel* Label6;
    QLabel* Label3;
    QLineEdit* txtTitle;
    QLabel* Image1;
    QWidget* pctSlides;
    QLabel* Label1;
    SlideshowListView* lstPictures;
    QLabel* lblNoPictures;
    QPushButton* cmdAddPictures;
    QPushButton* cmdModify;
    QPushButton* cmdRemovePictures;
    QWidget* Picture4;
    std::array<cv::PictureBox*, 2> pctPictureVert {};
    QWidget* Picture2;
    QLabel* lblPictureCount;
    QLabel* lblPictureTime;
    QLabel* lblCannotModifyPictures;
    QWidget* pctMusic;
    QLabel* Label2;
    SlideshowListView* lstMusic;
    QLabel* lblNoMusic;
    QPushButton* cmdAddMusic;
    QPushButton* cmdModifySound;
    QPushButton* cmdRemoveMusic;
    QWidget* Picture5;
    std::array<cv::PictureBox*, 2> pctMusicVert {};
    QWidget* Picture3;
    QLabel* lblMusicCount;
    QLabel* lblMusicTime;
    QLabel* lblCannotModifyMusic;
    std::array<QLabel*, 5> pctTab {}; // 1 to 4
    std::array<QLabel*, 5> lblTabCaption {}; // 1 to 4
    std::array<QWidget*, 5> pctDetails {}; // 0 to 4
    QWidget* pctMovieChooseType;
    QWidget* pctMovieCreateOrBurn;
    QLabel* Label13;
    SlideshowListView* lstOptions;
    QPushButton* cmdCreateMovie;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* lblTutorials;
    QLabel* lblForcePictureTimes;
    QLabel* imgHelpSmall;
    std::array<QLabel*, 4> imgSlideshowButton {}; // 0, 2 and 3
    // The Test Run tab.
    cv::PictureBox* pctSlideshow;
    QLabel* lblClickPlay;
    QWidget* Picture7;
    QLabel* ledTime;
    AudioLevelDisplay* audioVisSlideshow;
    cv::PictureBox* pctSlideshowProgress;
    QLabel* Label11;
    QLabel* lblMaxTime;
    QWidget* pctSmallBox;
    QMenu* mnuAdd;
    QMenu* mnuRemove;
    QAction* mnuSoundLibrary;
    QAction* mnubar5;
    QAction* mnuAddAllPictures;
    QAction* mnuAddAllPicturesNoDuplicates;
    std::array<QAction*, 2> mnuAddPicturesIndividual {};
    QAction* mnuAddTextSlide;
    QAction* mnuRemoveSelected;
    QAction* mnuRemoveAll;
    QMenu* mnuRightClick; // the slide list's: Add, Remove, Duplicate
    QAction* mnuDuplicate;

    // Movie options of the settings: 0 VCD, 1 SVCD, 2 DVD, 3 large; 0 AVI, 1 MPEG.
    int optMovieFormat = 2;
    int optMovieType = 1;

    // The Autoplay Sound tab: the sound panel on the slideshow's narration
    // (made at the first load).
    SlideshowSoundHost* Narration() const { return m_narration.get(); }
    QWidget* pctStereo;
    QLabel* lblAutoplayExplanation;

    // --- The Movie tab ----------------------------------------------------------------
    void cmdCreateMovie_Click();
    void cmdCancelMovie_Click();
    void cmdMovieNext_Click();
    void lblMovieDifference_Click();
    // <Files>/<slideshow folder>/SlideShowMovies/
    QString MovieFolder() const;
    // The slideshow's movie (the first the name pattern finds, in lower
    // case), or "" when it has none.
    QString ExistingMovie() const;
    // Set by Cancel, read before each frame.
    bool CancelMovie = false;
    // The movie writer each making uses (FFmpeg's unless a test sets one).
    std::function<std::unique_ptr<cv::MovieWriter>()> movieWriterFactory;
    std::array<QRadioButton*, 4> optMovieFormatButton {};
    std::array<QRadioButton*, 2> optMovieTypeButton {}; // 0 AVI, 1 MPEG
    std::array<QRadioButton*, 5> optMovieOption {};
    QLabel* lblMovieDifference;
    QPushButton* cmdMovieNext;
    QPushButton* cmdCancelMovie;
    cv::PictureBox* pctMovieProgress;
    cv::PictureBox* pctMakeMoviePreview;
    QLabel* lblCreateMovieStatus;
    QLabel* lblFrames;
    QLabel* lblCreateMovieCurrentTime;
    QLabel* lblCreateMovieTotalTime;
    QLabel* Label17;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class WindowDialogs;
    void BuildControls();
    void BuildLists();
    bool PaintSlideCell(QPainter* painter, const QStyleOptionViewItem& option, int row, int col);
    bool PaintMusicCell(QPainter* painter, const QStyleOptionViewItem& option, int row, int col);
    bool PaintOptionCell(QPainter* painter, const QStyleOptionViewItem& option, int row, int col);
    QVariant OptionLook(int row, int col, int role) const;
    void SetArrow(cv::PictureBox* arrow, bool up, int look);

    void BuildTestRun();
    void BuildMovieTab(const QRect& panel, const QString& tag);
    bool MovieTabEvent(QObject* watched, QEvent* event);
    void ShowMoviePanel(QWidget* panel);
    // Moves the working file in as the slideshow's one movie; false (and the
    // older movie kept) when a step fails.
    bool KeepNewMovie(const QString& working, const QString& finalName);
    bool RefusedWhilePlaying(qint32& row);
    bool TestRunButtonEvent(QObject* watched, QEvent* event);
    bool ArrowEvent(QObject* watched, QEvent* event);
    bool ListKeyEvent(QObject* watched, QEvent* event);
    bool ListDropEvent(QObject* watched, QEvent* event);

    std::unique_ptr<WindowDialogs> m_windowDialogs;
    std::unique_ptr<TestRunDisplay> m_testRunDisplay;
    std::unique_ptr<MovieProgressDisplay> m_movieDisplay;
    std::unique_ptr<SlideshowSoundHost> m_narration;
    void ShowNarration();
    ShowEngine* m_showEngine = nullptr;
    QString m_playMode = QStringLiteral("stop");
    ShowAudioOutput* m_previewOutput = nullptr;
    cv::AudioPlayer* m_testRunPlayer = nullptr;
    QMetaObject::Connection m_testRunTimer;
    std::unique_ptr<cv::AudioFile> m_previewFile; // AudioFileInList
    qint64 m_previewBufferSize = 0;
    int m_previewRow = 0;
    StandInSlideshowOrganizer m_standInOrganizer;
    StandInSlideshowEngine m_standInEngine;
    SlideshowOrganizer* m_organizer;
    SlideshowEngine* m_engine;
    QWidget* m_shownPanel = nullptr;
    qint32 m_selectedItemType = 0;
    bool m_open = false;
};
