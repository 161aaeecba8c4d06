/*
 * Joins the viewer's item page to sound, narration, movies and the icon bar. The viewer calls in
 * when an item is about to change, is shown or is gone; this code stops what plays, stores the
 * item and shows the controls that fit its kind. The sound panel and icon bar objects hold the
 * state and decide the looks, and the code here copies those looks into widgets. Mouse events on
 * all these widgets meet in one event filter, which passes them to those objects. The movie window
 * is made on first use and kept over the item area until it is unloaded.
 */
#include "ViewerMedia.h"

#include "ControlTag.h"
#include "ItemOptions.h"
#include "MovieView.h"
#include "MovieWindowLogic.h"
#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "SlideshowView.h"
#include "ViewerControls.h"
#include "ViewerIcons.h"
#include "frmMusicControls.h"
#include "frmPlaydeckProject.h"
#include "mdlPlaydeck2.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Red sits in the lowest byte: 0x336699 becomes red 0x99, green 0x66, blue 0x33. The top byte is
// ignored.
QColor FromBgr(quint32 c)
{
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

void SetBack(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    // A plain child widget does not paint its palette background without this flag.
    w->setAutoFillBackground(true);
}

void SetText(QLabel* l, const QColor& color)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
}

// The sound panel's button pictures: play, stop and pause, up, pressed or
// greyed.
QPixmap SoundButtonPicture(int index, ViewerSoundPanel::ButtonPicture look)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool greyed = look == ViewerSoundPanel::ButtonPicture::Disabled;
    const bool down = look == ViewerSoundPanel::ButtonPicture::Down;
    // The box spans 1.5 to 22.5 with its centre at 12; pressed, it moves by one pixel and the
    // centre becomes 13. The symbols are placed from that centre, so they move along.
    QRectF box(1.5, 1.5, 21, 21);
    if (down)
        box.translate(1, 1);
    p.setPen(greyed ? QColor(90, 90, 90) : QColor(200, 200, 200));
    p.setBrush(down ? QColor(0x20, 0x20, 0x20) : QColor(0x40, 0x40, 0x40));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(greyed ? QColor(100, 100, 100) : QColor(0xCB, 0xD8, 0xDC));
    const QPointF m = box.center();
    if (index == ViewerSoundPanel::ButtonPlay) {
        QPainterPath path;
        path.moveTo(m.x() - 4, m.y() - 6);
        path.lineTo(m.x() + 6, m.y());
        path.lineTo(m.x() - 4, m.y() + 6);
        path.closeSubpath();
        p.drawPath(path);
    } else if (index == ViewerSoundPanel::ButtonStop) {
        p.drawRect(QRectF(m.x() - 5, m.y() - 5, 10, 10));
    } else {
        // An index that is neither play nor stop gets the two pause bars, here at x 7 to 10.5 and
        // 13.5 to 17 when not pressed.
        p.drawRect(QRectF(m.x() - 5, m.y() - 6, 3.5, 12));
        p.drawRect(QRectF(m.x() + 1.5, m.y() - 6, 3.5, 12));
    }
    return pixmap;
}

// An icon bar picture in one of its four looks.
QPixmap IconPicture(const IconBar::Picture& picture)
{
    const bool enabled = picture.look != IconBar::Look::Disabled;
    const QPixmap base = ViewerIcons::BarIcon(picture.index, enabled);
    // These two looks differ only in the ink that BarIcon has already chosen, so nothing is
    // painted on top.
    if (picture.look == IconBar::Look::Normal || picture.look == IconBar::Look::Disabled)
        return base;
    QPixmap pixmap(base.size());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed shifts the icon by one pixel and darkens the whole square; the remaining look,
    // hover, adds a pale rounded frame and tint.
    if (picture.look == IconBar::Look::Pressed) {
        p.drawPixmap(1, 1, base);
        p.fillRect(pixmap.rect(), QColor(0, 0, 0, 60));
    } else {
        p.drawPixmap(0, 0, base);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    return pixmap;
}

// Null when there is no music controls window, so callers test the result before using it.
PlaydeckPlayer* Player(const char* name)
{
    frmMusicControls* players = frmMusicControls::Instance();
    return players ? players->Player(QString::fromLatin1(name)) : nullptr;
}

// With multimedia switched off this is false whatever the player reports.
bool Plays(const char* name)
{
    PlaydeckPlayer* player = Player(name);
    return !Playdeck::NoMultimedia && player && player->IsRunning();
}

} // namespace

// Creates the controls as children of the viewer's own panels, so Qt's parent links delete them.
// The sound panel object is made first and gets this object as its host; its first mode is set
// only at the end, because SoundPanelChanged writes into the widgets created in between.
ViewerMedia::ViewerMedia(frmPlaydeckProject& viewer)
        : QObject(&viewer), m_viewer(viewer), m_sound(std::make_unique<ViewerSoundPanel>(*this))
{
    setObjectName(QStringLiteral("ViewerMedia"));
    // The icon bar asks these questions through callbacks, so it gets the state at the time of
    // asking and not a stored copy.
    m_icons.NarrationPlaying = [] { return Plays("leadNarration"); };
    m_icons.MusicPlaying = [] { return Plays("leadPlayBackground"); };
    m_icons.HasNarration = [this] { return !m_sound->NarrationFile.isEmpty(); };

    // The sound panel, under the information box of a sound item.
    pctSoundPlay = new QWidget(viewer.pctItem);
    pctSoundPlay->setObjectName(QStringLiteral("pctSoundPlay"));
    SetBack(pctSoundPlay, QColor(0x20, 0x20, 0x20));
    pctSoundPlay->setMouseTracking(true);
    pctSoundPlay->installEventFilter(this);
    // Index 1 has no label, hence the {0, 2, 3} in the loops over this array. On screen the order
    // is play at 8, pause at 36 and stop at 64, each 24 wide with a gap of 4.
    const int lefts[4] = {8, 0, 64, 36}; // play, -, stop, pause
    const char* tips[4] = {" Play sound ", "", " Stop ", ""};
    for (int i : {0, 2, 3}) {
        imgAS_SoundPlay[i] = new QLabel(pctSoundPlay);
        imgAS_SoundPlay[i]->setObjectName(QStringLiteral("imgAS_SoundPlay%1").arg(i));
        imgAS_SoundPlay[i]->setGeometry(lefts[i], 8, 24, 24);
        imgAS_SoundPlay[i]->setToolTip(QString::fromLatin1(tips[i]));
        imgAS_SoundPlay[i]->installEventFilter(this);
    }
    lblASTime = new QLabel(QStringLiteral("0:00 "), pctSoundPlay);
    lblASTime->setObjectName(QStringLiteral("lblASTime"));
    lblASTime->setGeometry(96, 8, 64, 24);
    lblASTime->setAlignment(Qt::AlignCenter);
    QFont timeFont(QStringLiteral("Arial"));
    timeFont.setPointSize(10);
    timeFont.setBold(true);
    lblASTime->setFont(timeFont);
    lblASTime->setAutoFillBackground(true);
    pctASStatus = new QWidget(pctSoundPlay);
    pctASStatus->setObjectName(QStringLiteral("pctASStatus"));
    pctASStatus->setGeometry(166, 12, 124, 16);
    pctASStatus->installEventFilter(this);
    shpASStatus = new QWidget(pctASStatus);
    shpASStatus->setObjectName(QStringLiteral("shpASStatus"));
    // The fill lies over the status bar; letting the mouse through means a click on the filled
    // part still reaches the bar, with x counted from the bar's left edge.
    shpASStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblSetAsBackgroundMusic = new QLabel(QStringLiteral("Click here to play in background"), pctSoundPlay);
    lblSetAsBackgroundMusic->setObjectName(QStringLiteral("lblSetAsBackgroundMusic"));
    lblSetAsBackgroundMusic->setGeometry(8, 40, 282, 18);
    lblSetAsBackgroundMusic->setCursor(Qt::PointingHandCursor);
    lblSetAsBackgroundMusic->setMouseTracking(true);
    lblSetAsBackgroundMusic->installEventFilter(this);
    pctSoundPlay->resize(300, 64);
    pctSoundPlay->hide();
    // Gives the panel the width, 124 pixels, in the same unit as the x passed to StatusMouseDown
    // and the fill width read back.
    m_sound->StatusBarWidth = pctASStatus->width();

    // The movie button of a video item and the system player's link.
    pctWatchMovie = new QLabel(viewer.pctItem);
    pctWatchMovie->setObjectName(QStringLiteral("pctWatchMovie"));
    pctWatchMovie->setText(QStringLiteral("\u25B6  Click here to watch movie"));
    pctWatchMovie->setStyleSheet(
        QStringLiteral("QLabel { background: #303030; color: white; border: 1px solid white; font: bold 10pt Arial; }"
                       "QLabel:hover { background: #606060; }"));
    pctWatchMovie->setAlignment(Qt::AlignCenter);
    pctWatchMovie->setCursor(Qt::PointingHandCursor);
    pctWatchMovie->resize(300, 40);
    pctWatchMovie->installEventFilter(this);
    pctWatchMovie->hide();
    lblMovieSystemPlayer
        = new QLabel(QStringLiteral("Click here to launch with default system player"), viewer.pctItem);
    lblMovieSystemPlayer->setObjectName(QStringLiteral("lblMovieSystemPlayer"));
    lblMovieSystemPlayer->setStyleSheet(
        QStringLiteral("QLabel { color: #C0C0C0; font: 9pt Arial; } QLabel:hover { color: white; }"));
    lblMovieSystemPlayer->setCursor(Qt::PointingHandCursor);
    lblMovieSystemPlayer->resize(300, 18);
    lblMovieSystemPlayer->installEventFilter(this);
    lblMovieSystemPlayer->hide();
    Label9 = new QLabel(QStringLiteral(" Background Music  "), viewer.pctBackgroundMusic);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setAlignment(Qt::AlignCenter);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSize(9);
    labelFont.setBold(true);
    Label9->setFont(labelFont);
    SetText(Label9, Qt::white);
    // The label covers the music button while it flashes, so clicks must pass through it to the
    // button.
    Label9->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label9->hide();
    viewer.lblSlideshowMovie->setCursor(Qt::PointingHandCursor);
    viewer.lblSlideshowMovie->installEventFilter(this);
    // A slideshow item plays in the viewer's slideshow mode.
    cmdWatchSlideshow = new DarkButton(QStringLiteral("Watch Slideshow"), viewer.pctItem);
    cmdWatchSlideshow->setObjectName(QStringLiteral("cmdWatchSlideshow"));
    cmdWatchSlideshow->resize(136, 25);
    cmdWatchSlideshow->hide();
    connect(cmdWatchSlideshow, &DarkButton::clicked, this, [this] { ClickedWatchSlideshow(); });

    // "Open" and "Save As..." beside "Show Details".
    cmdOpen = new DarkButton(QStringLiteral("Open"), viewer.pctItemOptions);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdSaveAs = new DarkButton(QStringLiteral("Save As..."), viewer.pctItemOptions);
    cmdSaveAs->setObjectName(QStringLiteral("cmdSaveAs"));
    connect(cmdOpen, &DarkButton::clicked, this, [this] { ClickedOpen(); });
    connect(cmdSaveAs, &DarkButton::clicked, this, [this] { ClickedSaveAs(); });
    // Both stay disabled until ItemShown brings an item that can be opened.
    cmdOpen->setEnabled(false);
    cmdSaveAs->setEnabled(false);

    // The icon bar's looks; the narration and music buttons act here, zoom
    // and face labels in the viewer. Moving elsewhere ends a hover look.
    for (int i = 0; i < 4; ++i) {
        viewer.imgIcon[i]->installEventFilter(this);
        viewer.imgIcon[i]->setMouseTracking(true);
    }
    for (QWidget* panel : std::initializer_list<QWidget*> {
             viewer.pctBackgroundMusic, viewer.pctIcons, viewer.pctItem, viewer.pctItemOptions})
        panel->installEventFilter(this);

    // Kept after all widgets exist, for the reason given at the top of the constructor.
    m_sound->ChangeMode(ViewerSoundPanel::ModeNoSound);
    m_sound->Attach();
}

ViewerMedia::~ViewerMedia()
{
    // The viewer's controls may be gone already.
    m_dying = true;
    if (m_movie) {
        // The member is cleared before the delete, so a call coming back into this object
        // meanwhile finds no movie window. The flag set above keeps MovieWindowLoaded from
        // touching the viewer's options bar.
        frmPlaydeckMovie* movie = m_movie.data();
        m_movie.clear();
        delete movie;
    }
}

bool ViewerMedia::InSlideshowMode() const
{
    return m_viewer.SlideshowMode;
}

// Copies the panel's whole look into the widgets each time and compares nothing, so it can be
// called after any change. Data flows one way only: the widgets are never read back.
void ViewerMedia::SoundPanelChanged()
{
    const ViewerSoundPanel::Look& look = m_sound->Looks();
    for (int i : {0, 2, 3}) {
        imgAS_SoundPlay[i]->setPixmap(SoundButtonPicture(i, look.picture[i]));
        cv::SetTag(imgAS_SoundPlay[i], look.tag[i]);
    }
    lblASTime->setText(look.timeText);
    SetText(lblASTime, FromBgr(look.timeColor));
    SetBack(lblASTime, FromBgr(look.timeBackColor));
    SetBack(pctASStatus, FromBgr(look.statusBackColor));
    SetBack(shpASStatus, FromBgr(look.fillColor));
    // The played part is shown by the width of the fill widget; its height follows the bar.
    shpASStatus->setGeometry(0, 0, look.fillWidth, pctASStatus->height());
    pctASStatus->setCursor(look.statusClickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    SetText(lblSetAsBackgroundMusic, FromBgr(look.linkColor));
    // The flashing of the music button: its label's ground turns green.
    if (look.musicButtonBackColor) {
        // The place is taken from the button each time, so the label follows its size. A colour of
        // 0 means "not flashing" and hides the label in the other branch.
        Label9->setGeometry(m_viewer.pctBackgroundMusic->rect().adjusted(1, 1, -1, -1));
        SetBack(Label9, FromBgr(look.musicButtonBackColor));
        Label9->show();
        Label9->raise();
    } else {
        Label9->hide();
    }
}

void ViewerMedia::RefreshNarrationIcon()
{
    m_icons.RefreshNarration();
    PaintIcons();
}

void ViewerMedia::ShowBackgroundMusicButton()
{
    m_viewer.pctBackgroundMusic->show();
}

// Redraws all four icons from the looks held in the icon bar object. Whoever changes a look there
// must call this, or the screen keeps the old picture.
void ViewerMedia::PaintIcons()
{
    for (int i = 0; i < 4; ++i)
        m_viewer.imgIcon[i]->setPixmap(IconPicture(m_icons.Shown[i]));
}

void ViewerMedia::IconEnabled(int index, bool enabled)
{
    m_icons.SetEnabled(index, enabled);
    PaintIcons();
}

// Sets the music icon's picture and its look together, since the picture can change with the
// music's state. A state of 1 counts as enabled. A hover or pressed look on this icon is replaced
// by the resting one.
void ViewerMedia::RefreshMusicIcon()
{
    m_icons.Shown[3]
        = {m_icons.PictureIndex(3), m_icons.State[3] == 1 ? IconBar::Look::Normal : IconBar::Look::Disabled};
    PaintIcons();
}

// Silences the item on show and closes its movie window before the next item takes its place.
// ItemShown relies on this having run, as it only starts things and stops none.
void ViewerMedia::BeforeShowItem()
{
    m_sound->ASClickedStop();
    m_sound->StopPlayingNarration();
    UnloadMovieWindow();
}

void ViewerMedia::ItemShown(const Shown& item)
{
    // Worked out before m_item is overwritten, since it compares the old path with the new.
    // Showing the same sound twice in a row gives false, and its file is not checked again.
    const bool soundChanged = !m_hasItem || item.path != m_item.path || !item.isSound;
    m_item = item;
    m_hasItem = true;
    if (item.isSound && soundChanged) {
        m_sound->ASSoundFile = item.path;
        m_sound->ASCheckForFile();
    }
    // The sound panel appears for a sound item even when its file was not found, whereas the movie
    // and slideshow buttons also need the file.
    pctSoundPlay->setVisible(item.isSound);
    pctWatchMovie->setVisible(item.found && item.isVideo);
    lblMovieSystemPlayer->setVisible(item.found && item.isVideo);
    cmdWatchSlideshow->setVisible(item.found && item.isSlideshow);
    cmdOpen->setEnabled(item.canOpen);
    cmdSaveAs->setEnabled(item.canOpen);
    m_icons.SetEnabled(2, !item.narration.isEmpty());
    // Must be set before PlayNarration, which gets no file name of its own.
    m_sound->NarrationFile = item.narration;
    // "Play Narrations Automatically" unchecked: the narration waits for its
    // button.
    if (m_viewer.mnuPlayNarrations->isChecked())
        m_sound->PlayNarration(false);
    // Ends any hover look first, then gives the narration icon its resting look for the new item;
    // the single repaint after that shows both.
    m_icons.UnHighlightIcon();
    m_icons.Shown[2] = m_icons.Resting(2);
    PaintIcons();
    // Comes last, because the item's information box decides where the controls shown above
    // belong.
    Layout();
}

// The stored item stays, and clearing the flag is what blocks the click handlers that test it. It
// also makes the next ItemShown treat a sound file as changed, even with the same path.
void ViewerMedia::NoItem()
{
    m_hasItem = false;
    cmdOpen->setEnabled(false);
    cmdSaveAs->setEnabled(false);
    cmdWatchSlideshow->hide();
}

void ViewerMedia::Layout()
{
    // From the left: "Show Details", "Open", "Save As...", at their design
    // places (the rectangles inside the 33-pixel boxes at 8, 104 and 200).
    // Where the viewer's frame cuts the bar before the last of them (the
    // smallest window with the folder list open), they close up, each as
    // wide as its caption needs.
    QWidget* const bar = m_viewer.pctItemOptions;
    const int top = (bar->height() - 25) / 2;
    cmdOpen->show();
    cmdSaveAs->show();
    DarkButton* const buttons[] = {m_viewer.cmdShowDetails, cmdOpen, cmdSaveAs};
    // The frame's right edge in the bar's own coordinates, less a margin of 4. mapFrom needs the
    // viewer to be an ancestor of the bar.
    const int room = bar->mapFrom(&m_viewer, m_viewer.Shape1->geometry().topRight()).x() - 4;
    // The third button starts at 16 + 2 * 96 = 208 and is 88 wide, so the design places need room
    // up to 296.
    if (208 + 88 <= room) {
        for (int i = 0; i < 3; ++i)
            buttons[i]->setGeometry(16 + 96 * i, top, 88, 25);
    } else {
        int x = 16;
        for (DarkButton* b : buttons) {
            // Text width plus 14, at most 88. A caption 30 pixels wide gives a button of 44, and
            // the next one starts at 16 + 44 + 8 = 68.
            const int wide = std::min(88, QFontMetrics(b->font()).horizontalAdvance(b->Caption()) + 14);
            b->setGeometry(x, top, wide, 25);
            x += wide + 8;
        }
    }
    // Under the information box.
    const QRect box = m_viewer.pctRegularItemInfo->geometry();
    // QRect's bottom is the last pixel row inside it, so adding 9 leaves a gap of 8.
    int y = box.bottom() + 9;
    // Asks whether the reader would show if the item panel did, so the layout is right even while
    // the panel itself is hidden. The lower of the two boxes then sets the position.
    if (m_viewer.pctReader->isVisibleTo(m_viewer.pctItem))
        y = std::max(y, m_viewer.pctReader->geometry().bottom() + 9);
    // The three controls share one spot; ItemShown decides which of them can be seen.
    pctSoundPlay->move(box.left(), y);
    pctWatchMovie->move(box.left(), y);
    cmdWatchSlideshow->move(box.left(), y);
    lblMovieSystemPlayer->move(box.left(), y + pctWatchMovie->height() + 6);
    FitMovieWindowToItem();
}

// Stops narration, sound and movie first, then has the shared player window drop its link to this
// viewer's sound panel. The panel object still exists at this point, so its address is valid for
// the call.
void ViewerMedia::Unload()
{
    m_sound->StopPlayingNarration();
    m_sound->ASClickedStop();
    UnloadMovieWindow();
    if (frmMusicControls* players = frmMusicControls::Instance())
        players->ForgetViewer(m_sound.get());
}

void ViewerMedia::ClickedWatchSlideshow()
{
    if (!m_hasItem || !m_item.found || !m_item.isSlideshow)
        return;
    // A copy, because the call takes a reference and m_item may be replaced while the slideshow
    // starts.
    const QString path = m_item.path;
    SlideshowView::LaunchSlideshow(m_viewer, path, QString());
}

void ViewerMedia::ClickedOpen()
{
    if (!m_hasItem || !m_item.canOpen)
        return;
    // The file follows from the item's path, its slideshow flag and its slideshow movie; "Save
    // As..." makes the same choice, so both buttons act on the same file.
    const QString file = ItemOptions::FileToActOn(m_item.path, m_item.isSlideshow, m_item.slideshowMovie);
    // Stopping the sound is passed in as a function that takes the next step as its argument, so
    // opening can wait until the sound has stopped.
    ItemOptions::ClickedOpen(file, [this](const std::function<void()>& then) { m_sound->StopAllSound(then); });
}

void ViewerMedia::ClickedSaveAs()
{
    if (!m_hasItem || !m_item.canOpen)
        return;
    ItemOptions::ClickedSaveAs(
        ItemOptions::FileToActOn(m_item.path, m_item.isSlideshow, m_item.slideshowMovie), &m_viewer);
}

// True means that the window is up and the start is arranged, not that the movie already runs: Run
// is called in the fade's callback. Without multimedia, without a window or after any exception
// the result is false.
bool ViewerMedia::LaunchMovie(const QString& fileName)
{
    // Without multimedia there is no movie window.
    if (Playdeck::NoMultimedia)
        return false;
    try {
        // An existing window is reused for the next movie; Form_Load runs only for a new one.
        if (!m_movie) {
            m_movie = frmPlaydeckMovie::Create(*this);
            if (!m_movie)
                return false;
            m_movie->Form_Load();
        }
        // Hidden while the source and place change, so the old movie is not seen moving about.
        m_movie->hide();
        cv::PlayControl* control = m_movie->LeadSlideshowMovie();
        control->SetBackColor(0);
        control->SetSourceFile(fileName);
        FitMovieWindowToItem();
        m_movie->setWindowTitle(QString());
        m_movie->show();
        // A guarded pointer, since the callback below may run after the player is gone. The movie
        // window is held in the same way.
        QPointer<PlaydeckPlayer> music = Player("leadPlayBackground");
        // Must be noted before the fade, which ends by pausing the music; afterwards IsRunning
        // could no longer tell.
        m_movie->Logic().BackgroundMusicWasPlaying = music && music->IsRunning();
        // The movie starts once the music has faded out and paused.
        QPointer<frmPlaydeckMovie> movie = m_movie;
        mdlPlaydeck2::ChangeLeadVolume(music, 0, 1.0f, [music, movie] {
            // If another fade has begun on this player by now, pausing would cut into it, so the
            // music is left alone.
            if (music && !mdlPlaydeck2::IsFading(music))
                music->Control()->Pause();
            // The window may have been closed while the music faded; then nothing starts.
            if (!movie)
                return;
            movie->MovieArea()->show();
            movie->show();
            movie->LeadSlideshowMovie()->Run();
        });
        return true;
    } catch (...) {
        return false;
    }
}

// Does nothing while the window is closed or fills the screen, so Layout may call it at any time.
// Positions are in global coordinates, because the movie window is placed on the screen and not
// inside the item panel.
void ViewerMedia::FitMovieWindowToItem()
{
    if (!MovieWindowOpen || !m_movie || m_movie->IsFullScreen())
        return;
    // Over the item area, from 20 pixels under the content frame's top to 20
    // above its bottom. An item area too narrow for the window's controls
    // gets a window as wide as they need, reaching left over the folder list
    // (never past the viewer's own edge), so that they stand whole.
    const QPoint item = m_viewer.pctItem->mapToGlobal(QPoint(0, 0));
    const QPoint frame = m_viewer.Shape1->mapToGlobal(QPoint(0, 0));
    int left = item.x();
    int width = m_viewer.pctItem->width();
    if (width < MovieBarDesign::kLeastWindowWidth) {
        // The right edge is held and the left one moves out. Suppose a least width of 420 and an
        // item area 300 wide at x 500: the right edge is 800 and the left becomes 380. If the
        // viewer starts at 400, the left stops there and the window reaches 820.
        const int right = left + width;
        width = MovieBarDesign::kLeastWindowWidth;
        left = std::max(right - width, m_viewer.mapToGlobal(QPoint(0, 0)).x());
    }
    // 20 pixels are left free above and below: a frame 600 high gives 560. The height never falls
    // below that of the control bar.
    const QRect want(
        left, frame.y() + 20, width, std::max(MovieBarDesign::kBarHeight, m_viewer.Shape1->height() - 40));
    // Skips the call when nothing changed, since layout runs often.
    if (m_movie->geometry() != want)
        m_movie->setGeometry(want);
}

void ViewerMedia::MakeSureMovieIsOnTop()
{
    if (MovieWindowOpen && m_movie)
        m_movie->raise();
}

// Clears the pointer after unloading, so the next LaunchMovie creates and loads a new window.
void ViewerMedia::UnloadMovieWindow()
{
    if (m_movie)
        m_movie->Unload();
    m_movie.clear();
}

// Keeps MovieWindowOpen in step with the window. On closing, the options bar comes back unless the
// viewer itself is unloaded; while this object is being destroyed, the viewer is left untouched.
void ViewerMedia::MovieWindowLoaded(bool loaded)
{
    MovieWindowOpen = loaded;
    if (!loaded && !m_dying)
        m_viewer.pctItemOptions->setVisible(!m_viewer.Unloaded());
}

void ViewerMedia::ShowMouseCursor(bool show)
{
    m_viewer.ShowMouseCursor(show ? 1 : 0);
}

// The order matters: raising the viewer alone would put it over the movie window, so the movie is
// raised after it.
void ViewerMedia::RaiseViewer()
{
    m_viewer.raise();
    if (m_movie)
        m_movie->raise();
}

// Tests the watched widget against each group of controls in turn. Returning true ends the event
// here; returning false lets the widget, and then its parents, have it.
bool ViewerMedia::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    auto* m = static_cast<QMouseEvent*>(event);
    // A move event reports no button, so this is false for moves and the branches below test moves
    // by type alone.
    const bool left = m->button() == Qt::LeftButton;
    for (int i : {0, 2, 3}) {
        if (watched != imgAS_SoundPlay[i])
            continue;
        if (type == QEvent::MouseButtonPress && left)
            m_sound->ButtonMouseDown(i);
        else if (type == QEvent::MouseButtonRelease && left) {
            // The button comes up in either case, but the click counts only if the pointer is
            // still on it, so dragging off cancels.
            m_sound->ButtonMouseUp(i);
            if (imgAS_SoundPlay[i]->rect().contains(m->position().toPoint()))
                m_sound->ButtonClick(i);
        }
        return true;
    }
    if (watched == pctASStatus && type == QEvent::MouseButtonPress) {
        m_sound->StatusMouseDown(int(m->position().x()));
        return true;
    }
    if (watched == lblSetAsBackgroundMusic) {
        // The move is consumed: if it went on to the panel underneath, the branch below would take
        // the link's hover colour off again.
        if (type == QEvent::MouseMove)
            m_sound->LinkHovered(true);
        else if (type == QEvent::MouseButtonRelease && left)
            m_sound->lblSetAsBackgroundMusic_Click();
        return true;
    }
    if (watched == pctSoundPlay && type == QEvent::MouseMove) {
        m_sound->LinkHovered(false);
        return false;
    }
    if (watched == pctWatchMovie && type == QEvent::MouseButtonRelease && left) {
        // The path is copied and this object guarded because stopping the sound may finish later,
        // when another item is shown or the viewer is gone.
        const QString movie = m_item.path;
        QPointer<ViewerMedia> self(this);
        m_sound->StopAllSound([self, movie] {
            if (self)
                self->LaunchMovie(movie);
        });
        return true;
    }
    if (watched == lblMovieSystemPlayer && type == QEvent::MouseButtonRelease && left) {
        ClickedOpen();
        return true;
    }
    if (watched == m_viewer.lblSlideshowMovie && type == QEvent::MouseButtonRelease && left) {
        // An empty name starts nothing, though the click is still consumed.
        if (!m_item.slideshowMovie.isEmpty())
            LaunchMovie(m_item.slideshowMovie);
        return true;
    }
    if ((watched == m_viewer.pctBackgroundMusic || watched == m_viewer.pctIcons || watched == m_viewer.pctItem
            || watched == m_viewer.pctItemOptions)
        && type == QEvent::MouseMove) {
        // Moves come in streams, so the icons are repainted only when one was lit; a negative
        // index means none is.
        if (m_icons.HoverIcon >= 0) {
            m_icons.UnHighlightIcon();
            PaintIcons();
        }
        return false;
    }
    // For these two icons only the look is handled here. Press and release return false and so
    // reach the viewer, which does the work.
    for (int i : {0, 1}) {
        if (watched != m_viewer.imgIcon[i])
            continue;
        if (type == QEvent::MouseMove)
            m_icons.MouseMove(i);
        else if (type == QEvent::MouseButtonPress && left)
            m_icons.MouseDown(i);
        else if (type == QEvent::MouseButtonRelease && left) {
            m_icons.MouseUp(i);
            m_icons.Click(i); // the viewer acts on the release
        }
        PaintIcons();
        // A move stops here: the bar under it would end the hover look.
        return type == QEvent::MouseMove;
    }
    for (int i : {2, 3}) {
        if (watched != m_viewer.imgIcon[i])
            continue;
        if (type == QEvent::MouseMove)
            m_icons.MouseMove(i);
        else if (type == QEvent::MouseButtonPress && left)
            m_icons.MouseDown(i);
        else if (type == QEvent::MouseButtonRelease && left) {
            m_icons.MouseUp(i);
            // The icon bar has to accept the click before anything is started or stopped.
            if (m_icons.Click(i)) {
                if (i == 2 && !Playdeck::NoMultimedia) {
                    // The narration icon is a toggle: it stops a running narration and otherwise
                    // plays the file stored by ItemShown. The music icon hands its toggle to a
                    // callback, which is tested first because calling an empty std::function
                    // throws.
                    if (Plays("leadNarration"))
                        m_sound->StopPlayingNarration();
                    else
                        m_sound->PlayNarration(false);
                } else if (i == 3 && m_sound->ToggleMusic) {
                    m_sound->ToggleMusic({});
                }
            }
        }
        // Repainted after the action, so a change it makes to the looks shows at once.
        PaintIcons();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
