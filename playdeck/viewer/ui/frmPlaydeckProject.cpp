/*
 * Builds and runs the viewer's main window: a frameless form with a folder grid on one side and
 * the area for the chosen item on the other. Form_Load resets the state and starts a short timer,
 * whose tick reads the project into m_grid, the row model that the grid widget shows. A row change
 * arrives in grid_CurCellChange, and for an item ShowItem fills the labels and shows a picture, a
 * text or an information box, then hands the item to m_media. Positions live in m_geometry in
 * twips: Form_Resize has them computed, and ApplyGeometry turns them into pixels. Most handlers
 * run inside Trap, and closing goes through Unload, which takes effect once.
 */
#include "frmPlaydeckProject.h"

#include "Clock.h"
#include "ContainedPaths.h"
#include "ControlTag.h"
#include "FileSystem.h"
#include "FolderTreeView.h"
#include "ItemAreaLayout.h"
#include "ItemDisplay.h"
#include "ItemOpening.h"
#include "PictureDisplay.h"
#include "PlaydeckGlobals.h"
#include "PlayerSearch.h"
#include "Prompt.h"
#include "ResizeBorder.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "ThumbStripView.h"
#include "ViewerControls.h"
#include "ViewerIcons.h"
#include "ViewerKeys.h"
#include "ViewerMedia.h"
#include "frmSearch.h"
#include "mdlAudio.h"
#include "mdlAudioViaPlayer.h"
#include "mdlKNVL.h"
#include "mdlKNVLShell.h"
#include "mdlPlaydeck2.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Tooltips by icon index, stored as the icons' tags in the constructor. SetIconEnabled builds the
// shown tooltip from the tag, so the tag must keep the plain text without the "(disabled)" ending.
const QString kIconTags[4]
    = {QStringLiteral(" Zoom "), QStringLiteral(" Click here or move your mouse over the picture to see Face Labels "),
        QStringLiteral(" Narration "), QStringLiteral(" Click here to turn the background music on or off. ")};

// A plain child widget lets its parent show through, so the palette colour appears only because
// autoFillBackground is switched on. The parent owns the panel and deletes it.
QWidget* Panel(QWidget* parent, const QColor& color, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    return w;
}

// Titles and dates come from the project's data. With Qt's default text format, a title that looks
// like markup would be rendered as rich text; PlainText shows its characters as they are.
QLabel* Label(QWidget* parent, const QString& text, const QColor& color, int pointSize = 9, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

// Key codes as the viewer's key table counts them.
int KeyCode(const QKeyEvent* e)
{
    // Plus and minus have two codes each: the keypad's plus gives 107 and the other plus 187, the
    // keypad's minus 109 and the other 189.
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    default:
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return e->key();
        return e->key() & 0xffff;
    }
}

} // namespace

// Creates the widgets and wires them, but reads nothing of the project; that waits for Form_Load
// and its timer. The order matters in places: widgets must exist before filters are installed on
// them, and m_media is made near the end because it is handed this window.
frmPlaydeckProject::frmPlaydeckProject(QWidget* parent)
        : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_tmrStartLoading(cv::CurrentClock().CreateTimer()),
          m_tmrHideMouseCursor(cv::CurrentClock().CreateTimer()),
          m_cursor([] { QGuiApplication::setOverrideCursor(Qt::BlankCursor); },
              [this] {
                  // Qt keeps override cursors on a stack, so a restore must match an earlier set,
                  // or it would remove one set elsewhere. The test needs m_cursor to still report
                  // the cursor as hidden while this callback runs.
                  if (m_cursor.MouseCursorHidden())
                      QGuiApplication::restoreOverrideCursor();
              })
{
    setObjectName(QStringLiteral("frmPlaydeckProject"));
    // The window's end is handled by Unload, which calls deleteLater itself, so Qt must not delete
    // the window on close as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // With tracking on, moves arrive without a pressed button; mouseMoveEvent needs them to take
    // back the highlights of the glyphs and the folder bar. The child panels that share in this
    // have tracking switched on too.
    setMouseTracking(true);
    setMinimumSize(370, 420);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: black; border: 1px solid white; }"));
    cv::SetTag(Shape1, QStringLiteral("AnchorL AnchorR AnchorT AnchorB"));

    pctFormBar = Panel(this, QColor(0x60, 0x60, 0x60), "pctFormBar");
    pctFormBar->setMouseTracking(true);
    lblTitle = Label(pctFormBar, QString(), Qt::white, 8, true);
    // The title lies on the bar, so it lets the mouse through; otherwise a press on the text would
    // not reach pctFormBar and could not start a drag of the window.
    lblTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblTitle->move(8, 1);
    pctWindowControls = Panel(this, QColor(0x60, 0x60, 0x60), "pctWindowControls");
    pctWindowControls->setMouseTracking(true);
    lblMinimize = new WindowGlyph(WindowGlyph::Kind::Minimize, pctWindowControls);
    lblMaximize = new WindowGlyph(WindowGlyph::Kind::Maximize, pctWindowControls);
    lblClose = new WindowGlyph(WindowGlyph::Kind::Close, pctWindowControls);
    lblMinimize->setGeometry(8, 0, 14, 17);
    lblMaximize->setGeometry(24, 0, 14, 17);
    lblClose->setGeometry(40, 0, 28, 17); // its clickable area reaches the strip's right edge

    grid = new FolderTreeView(m_grid, this);
    grid->setObjectName(QStringLiteral("grid"));
    pctSizeFolders = Panel(this, Qt::black, "pctSizeFolders");
    pctSizeFolders->setCursor(Qt::SizeHorCursor);
    auto* linSizeFolders = new QFrame(pctSizeFolders);
    // ApplyGeometry looks this line up by its object name to centre it in the splitter, so the two
    // names have to stay the same.
    linSizeFolders->setObjectName(QStringLiteral("linSizeFolders"));
    linSizeFolders->setStyleSheet(QStringLiteral("background: white;"));
    linSizeFolders->setGeometry(5, 0, 1, 4000);
    pctFolderExpand = new QLabel(this);
    pctFolderExpand->setObjectName(QStringLiteral("pctFolderExpand"));
    pctFolderExpand->setToolTip(QStringLiteral(" Click to show/hide folders "));
    pctFolderExpand->setMouseTracking(true);
    pctFolderExpand->setCursor(Qt::PointingHandCursor);

    pctItem = Panel(this, Qt::black, "pctItem");
    pctRegularItemInfo = new QFrame(pctItem);
    pctRegularItemInfo->setObjectName(QStringLiteral("pctRegularItemInfo"));
    // QLabel derives from QFrame, so a plain QFrame selector would give the labels inside the box
    // its background and border too. Selecting by object name limits the style to the box itself;
    // the other framed boxes do the same.
    pctRegularItemInfo->setStyleSheet(
        QStringLiteral("QFrame#pctRegularItemInfo { background: #202020; border: 1px solid #808080; }"));
    imgItemType = new QLabel(pctRegularItemInfo);
    imgItemType->setGeometry(12, 12, 16, 16);
    lblType = Label(pctRegularItemInfo, QString(), QColor(192, 192, 192));
    lblType->setGeometry(36, 10, 250, 20);
    lblObjectTitleItem = Label(pctRegularItemInfo, QString(), Qt::white, 11, true);
    lblObjectTitleItem->setGeometry(12, 40, 276, 50);
    lblObjectTitleItem->setWordWrap(true);
    lblMovieLength = Label(pctRegularItemInfo, QString(), QColor(192, 192, 192));
    lblMovieLength->setObjectName(QStringLiteral("lblMovieLength"));
    lblMovieLength->setGeometry(12, 74, 80, 18);
    lblMovie = Label(pctRegularItemInfo, QString(), Qt::white);
    lblMovie->setObjectName(QStringLiteral("lblMovie"));
    lblMovie->setGeometry(96, 74, 190, 18);
    lblSlideshowMovie
        = Label(pctRegularItemInfo, QStringLiteral("Click to watch in movie mode"), QColor(192, 192, 192));
    lblSlideshowMovie->setObjectName(QStringLiteral("lblSlideshowMovie"));
    lblSlideshowMovie->setGeometry(12, 74, 276, 18);
    // lblSlideshowMovie lies on the same row (y 74) as the two movie labels. They stay hidden
    // until ShowItem shows the pair for a found video, or the slideshow line when a prepared movie
    // was found.
    for (QLabel* l : {lblMovieLength, lblMovie, lblSlideshowMovie})
        l->hide();
    // The large thumbnail an item may name, beside the information box.
    shpThumbOutline = new QFrame(pctItem);
    shpThumbOutline->setObjectName(QStringLiteral("shpThumbOutline"));
    shpThumbOutline->setStyleSheet(QStringLiteral("QFrame#shpThumbOutline { border: 1px solid #808080; }"));
    shpThumbOutline->hide();
    pctItemThumb = new QLabel(pctItem);
    pctItemThumb->setObjectName(QStringLiteral("pctItemThumb"));
    pctItemThumb->hide();
    // The offer of a reader on the disc, under the information box.
    pctReader = new QFrame(pctItem);
    pctReader->setObjectName(QStringLiteral("pctReader"));
    pctReader->setStyleSheet(QStringLiteral("QFrame#pctReader { background: #202020; border: 1px solid #808080; }"));
    lblReaderText = Label(pctReader, QString(), QColor(255, 255, 128));
    lblReaderText->setWordWrap(true);
    lblReaderText->setCursor(Qt::PointingHandCursor);
    lblReaderText->setGeometry(8, 4, 284, 32);
    // A QLabel has no clicked signal, so the click is caught in eventFilter as a release of the
    // left button. The program to run travels in the label's tag, which ShowItem sets.
    lblReaderText->installEventFilter(this);
    pctReader->hide();
    lblObjectTitle = Label(this, QString(), Qt::white, 12, true);
    lblObjectTitle->setAlignment(Qt::AlignCenter);
    cv::SetTag(lblObjectTitle, QStringLiteral("AnchorR"));
    lblClickItems = Label(this, QStringLiteral("(nothing currently selected)"), QColor(192, 192, 192));
    lblClickItems->setAlignment(Qt::AlignCenter);

    pctItemOptions = Panel(this, Qt::black, "pctItemOptions");
    pctIcons = Panel(this, Qt::black, "pctIcons");
    pctIcons->setMouseTracking(true);
    for (int i = 0; i < 4; ++i) {
        imgIcon[i] = new QLabel(pctIcons);
        imgIcon[i]->setObjectName(QStringLiteral("imgIcon%1").arg(i));
        cv::SetTag(imgIcon[i], kIconTags[i]);
        imgIcon[i]->setGeometry(0, 0, 25, 25);
        imgIcon[i]->hide();
    }
    pctThumbsOutside = Panel(this, QColor(0x20, 0x20, 0x20), "pctThumbsOutside");
    pctThumbsOutside->hide();
    m_thumbStrip = new ThumbStripView(pctThumbsOutside);
    // A click on a thumbnail selects the row in the grid instead of showing the item directly, so
    // the grid's selection and the shown item stay in step. Scrolling comes first, so the row is
    // in view when it becomes current.
    m_thumbStrip->OnThumbClicked = [this](int row) {
        Trap("imgThumb_Click", [this, row] {
            grid->ScrollToGridRow(row);
            grid->SetCurrentGridRow(row);
        });
    };
    m_thumbStrip->OnLayoutChanged = [this] { Form_Resize(); };
    pctDetails = Panel(this, Qt::black, "pctDetails");
    pctImageInfo = Panel(pctDetails, QColor(0x30, 0x30, 0x30), "pctImageInfo");
    pctPicture = Panel(this, Qt::black, "pctPicture");
    pctLoading = Panel(this, QColor(0x30, 0x30, 0x30), "pctLoading");
    auto* lblLoading = Label(pctLoading, QStringLiteral("Loading..."), Qt::white, 9, true);
    lblLoading->setGeometry(0, 4, 105, 16);
    lblLoading->setAlignment(Qt::AlignCenter);
    pctLoadingProgress = Panel(pctLoading, Qt::black, "pctLoadingProgress");
    pctLoadingProgress->setGeometry(8, 24, 89, 10);
    shpLoadingProgress = Panel(pctLoadingProgress, QColor(0x40, 0xa0, 0x40), "shpLoadingProgress");
    pctZoomSlide = Panel(this, QColor(0x30, 0x30, 0x30), "pctZoomSlide");
    pctZoomSlide->hide();
    m_pictureDisplay = new PictureDisplay(pctPicture, pctZoomSlide, Playdeck::TwipsPerPixelX, Playdeck::TwipsPerPixelY);
    // These callbacks read the menu and the mode at the moment they are called, so a change needs
    // no notice to the picture display. The menu actions are created further down in this
    // constructor, so the display must not call them before that.
    m_pictureDisplay->WhiteBorder = [this] { return mnuWhiteBorder->isChecked(); };
    m_pictureDisplay->FadePictures = [this] { return mnuFadePictures->isChecked(); };
    m_pictureDisplay->SlideshowMode = [this] { return SlideshowMode; };

    // The details of a picture or text: the date, the description and the
    // file's information box.
    lblDate = Label(pctDetails, QString(), Qt::white, 9, true);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    rtfCaption = new cv::RichTextBox(pctDetails);
    rtfCaption->setObjectName(QStringLiteral("rtfCaption"));
    rtfCaption->setReadOnly(true);
    rtfCaption->setFrameShape(QFrame::NoFrame);
    rtfCaption->setStyleSheet(QStringLiteral("QTextEdit { background: black; color: white; }"));
    lblImageFilename = Label(pctImageInfo, QString(), Qt::white);
    lblFileSize = Label(pctImageInfo, QString(), QColor(192, 192, 192));
    lblFileDate = Label(pctImageInfo, QString(), QColor(192, 192, 192));
    lblPictureWidth = Label(pctImageInfo, QString(), QColor(192, 192, 192));
    lblPictureHeight = Label(pctImageInfo, QString(), QColor(192, 192, 192));
    {
        // The five lines stand 22 pixels apart: at y 8, 30, 52, 74 and 96.
        int y = 8;
        for (QLabel* l : {lblImageFilename, lblFileSize, lblFileDate, lblPictureWidth, lblPictureHeight}) {
            l->setGeometry(8, y, 206, 18);
            y += 22;
        }
    }
    rtfText = new cv::RichTextBox(this);
    rtfText->setObjectName(QStringLiteral("rtfText"));
    rtfText->setReadOnly(true);
    rtfText->hide();
    pctSlideshow = new DarkButton(QStringLiteral("Slideshow"), this);
    pctSlideshow->setObjectName(QStringLiteral("pctSlideshow"));
    cv::SetTag(pctSlideshow, QStringLiteral("AnchorB AnchorR"));
    pctSlideshowControls = Panel(this, QColor(0x50, 0x50, 0x50), "pctSlideshowControls");
    Picture1 = new DarkButton(QStringLiteral("Close"), this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    cv::SetTag(Picture1, QStringLiteral("AnchorB AnchorR"));
    Picture6 = new DarkButton(QStringLiteral("Options"), this);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    cv::SetTag(Picture6, QStringLiteral("AnchorB AnchorR"));
    cmdShowDetails = new DarkButton(QStringLiteral("Show Details"), pctItemOptions);
    cmdShowDetails->setObjectName(QStringLiteral("cmdShowDetails"));
    connect(cmdShowDetails, &DarkButton::clicked, this,
        [this] { Trap("pctSingleOption_Click", [this] { SetDetailsShown(!DetailsShown); }); });
    pctBackgroundMusic = new DarkButton(QStringLiteral(" Background Music  "), this);
    pctBackgroundMusic->setObjectName(QStringLiteral("pctBackgroundMusic"));
    cv::SetTag(pctBackgroundMusic, QStringLiteral("AnchorB"));

    mnuOptions = new QMenu(QStringLiteral("Options"), this);
    mnuSearch = mnuOptions->addAction(QStringLiteral("Search   (Ctrl-F)"));
    mnuFadePictures = mnuOptions->addAction(QStringLiteral("Fade Pictures"));
    mnuWhiteBorder = mnuOptions->addAction(QStringLiteral("White Border on Pictures"));
    mnuPlayNarrations = mnuOptions->addAction(QStringLiteral("Play Narrations Automatically"));
    for (QAction* a : {mnuFadePictures, mnuWhiteBorder, mnuPlayNarrations})
        a->setCheckable(true);
    connect(mnuSearch, &QAction::triggered, this, [this] { Trap("mnuSearch_Click", [this] { ShowSearch(); }); });
    const std::pair<QAction*, const char*> stored[]
        = {{mnuFadePictures, "FadePictures"}, {mnuWhiteBorder, "WhiteBorder"}, {mnuPlayNarrations, "PlayNarrations"}};
    // Qt flips a checkable action before it emits triggered, so the value passed is the new state.
    // Form_Load's setChecked does not emit triggered, so restoring the preferences does not write
    // them back. The name is captured by value because the handler outlives this loop.
    for (const auto& [action, key] : stored) {
        const QString name = QString::fromLatin1(key);
        connect(action, &QAction::triggered, this, [this, name](bool checked) {
            cv::Settings().write(QStringLiteral("Corvanta Presentation Viewer"), QStringLiteral("Preferences"), name,
                checked ? QStringLiteral("1") : QStringLiteral("0"));
            // The frame is drawn or removed at once.
            if (name == QLatin1String("WhiteBorder"))
                Trap("mnuWhiteBorder_Click", [this] {
                    m_pictureDisplay->LoadCurrentPicFromLead();
                    m_pictureDisplay->PaintThePicture(true);
                });
        });
    }

    // The stacking: the backdrop at the back, the panels over it.
    Shape1->lower();
    pctPicture->stackUnder(pctItem);
    pctLoading->raise();

    for (QObject* o : std::initializer_list<QObject*> {
             pctFormBar, pctSizeFolders, pctFolderExpand, pctWindowControls, pctIcons, pctItem})
        o->installEventFilter(this);
    // In a scrolling view the keys arrive at the view itself and the mouse events at its viewport,
    // so both are watched; eventFilter tells them apart by the pointer.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    imgIcon[0]->installEventFilter(this);
    imgIcon[1]->installEventFilter(this);
    grid->viewport()->setMouseTracking(true);
    pctItem->setMouseTracking(true);

    connect(lblMinimize, &WindowGlyph::clicked, this, [this] {
        Trap("lblMinimize_Click", [this] {
            showMinimized();
            // The window's title is empty while the window is open, since Form_Resize clears it,
            // and carries the project's title while it is minimized. changeEvent does the same for
            // minimizing by other means.
            setWindowTitle(lblTitle->text());
        });
    });
    connect(lblMaximize, &WindowGlyph::clicked, this,
        [this] { Trap("lblMaximize_Click", [this] { lblMaximize_Click(); }); });
    connect(lblClose, &WindowGlyph::clicked, this, [this] { Trap("lblClose_Click", [this] { Label2_Click(); }); });
    // A hover recolours all three glyphs, so the one left a moment ago turns white without an
    // event of its own. WhitenGlyphs clears the last one once the mouse is over the bar or the
    // form.
    for (WindowGlyph* g : {lblMinimize, lblMaximize, lblClose})
        connect(g, &WindowGlyph::hovered, this, [this, g] {
            for (WindowGlyph* other : {lblMinimize, lblMaximize, lblClose})
                other->SetColor(other == g ? QColor(255, 255, 0) : QColor(255, 255, 255));
        });
    connect(Picture1, &DarkButton::clicked, this, [this] { Trap("Label2_Click", [this] { Label2_Click(); }); });
    connect(Picture6, &DarkButton::clicked, this, [this] { Trap("Label16_Click", [this] { Label16_Click(); }); });

    grid->RowChosen = [this](int row) { Trap("grid_CurCellChange", [this, row] { grid_CurCellChange(row); }); };
    // m_grid decides from the row and the x position whether the press opens or closes a folder;
    // otherwise nothing is redrawn here.
    grid->RowPressed = [this](int row, int x) {
        Trap("grid_MouseDown", [this, row, x] {
            if (m_grid.PressRow(row, x))
                ExpandFolder(row, true);
        });
    };
    grid->RowDoubleClicked = [this](int row) {
        Trap("grid_DblClick", [this, row] {
            if (m_grid.DoubleClickRow(row))
                ExpandFolder(row, true);
        });
    };
    // Key code 39 is the right arrow; any other key is passed on as its opposite. The result tells
    // the caller whether the key was used. If ArrowKey throws, Trap reports it and the key counts
    // as not used.
    grid->RowKey = [this](int row, int key) {
        bool acted = false;
        Trap("grid_KeyDown", [&] {
            acted = m_grid.ArrowKey(row, key == 39);
            if (acted)
                ExpandFolder(row, true);
        });
        return acted;
    };

    // Loading runs in one go inside the tick. The delay of 10 ms lets Form_Load return to the
    // event loop first. Single shot, so the project is not read again by a later tick.
    m_tmrStartLoading->SetSingleShot(true);
    m_tmrStartLoading->SetInterval(10);
    m_tmrStartLoading->OnTick([this] { tmrStartLoading_Timer(); });
    m_tmrHideMouseCursor->SetSingleShot(true);
    m_tmrHideMouseCursor->SetInterval(2000);
    m_tmrHideMouseCursor->OnTick([this] { Trap("tmrHideMouseCursor_Timer", [this] { ShowMouseCursor(0); }); });

    // The sizable border; the window bar and the button strip cover part of
    // its rim. Installed last, so it sees the mouse before the bar's drag.
    m_resizeBorder = new ResizeBorder(this);
    for (QWidget* child :
        std::initializer_list<QWidget*> {pctFormBar, pctWindowControls, lblMinimize, lblMaximize, lblClose})
        m_resizeBorder->Watch(child);

    m_media = new ViewerMedia(*this);

    // The design size; the window opens maximized.
    resize(TwipsToPixels(11175, Playdeck::TwipsPerPixelX), TwipsToPixels(8160, Playdeck::TwipsPerPixelY));
}

// Unload normally has done this work already; the destructor covers a window that is deleted
// directly. A search window still waiting for its deleteLater can be deleted here, since Qt drops
// the pending request along with the object. The cursor override belongs to the whole application
// and would outlast this window.
frmPlaydeckProject::~frmPlaydeckProject()
{
    if (m_search)
        delete m_search.data();
    if (m_cursor.MouseCursorHidden())
        m_cursor.ShowMouseCursor(1);
}

// Runs a handler and turns anything it throws into an error report under the procedure's name,
// because an exception must not travel through Qt's event loop. The rest of the handler is
// skipped, but the caller goes on as if it had returned, so state set before the throw stays as it
// is.
void frmPlaydeckProject::Trap(const char* procedure, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        mdlPlaydeck2::ReportError(0, QString::fromLocal8Bit(e.what()), QString::fromLatin1(procedure), QString());
    } catch (...) {
        mdlPlaydeck2::ReportError(0, QStringLiteral("unknown error"), QString::fromLatin1(procedure), QString());
    }
}

// The layout functions work in twips, so the pixel size is converted here; 800 pixels at 15 twips
// each give 12000.
float frmPlaydeckProject::TwipsW() const
{
    return float(width() * Playdeck::TwipsPerPixelX);
}

float frmPlaydeckProject::TwipsH() const
{
    return float(height() * Playdeck::TwipsPerPixelY);
}

// Brings the window to its state before loading: preferences in the menu, item panels hidden, the
// loading box shown. The project itself is read later, in the timer's tick.
void frmPlaydeckProject::Form_Load()
{
    Trap("Form_Load", [this] {
        Preferences = ViewerPreferences::Read();
        mnuFadePictures->setChecked(Preferences.fadePictures);
        mnuPlayNarrations->setChecked(Preferences.playNarrations);
        mnuWhiteBorder->setChecked(Preferences.whiteBorder);
        lblTitle->setText(Playdeck::ProjectTitle);
        lblTitle->adjustSize();
        Playdeck::ProjectViewerOpen = true;
        m_outcome.fileClassesPresent.fill(false);
        // State 0 is neither enabled (1) nor disabled (2). Without this reset SetIconEnabled could
        // find the wanted state already there and return without painting the icon.
        for (int i = 0; i < 4; ++i) {
            m_iconState[i] = 0;
            SetIconEnabled(i, true);
        }
        // Without a callback the music button stays hidden; the test for the callback also keeps
        // an empty std::function from being called, which would throw.
        pctBackgroundMusic->setVisible(BackgroundMusicOn && BackgroundMusicOn());
        FolderListRatio = 0.25f;
        SplitterDragging = false;
        FormHeight = int(TwipsH());
        FormWidth = int(TwipsW());
        FormMinHeight = 200 * Playdeck::TwipsPerPixelY;
        FormMinWidth = 200 * Playdeck::TwipsPerPixelX;
        m_geometry.formWidth = TwipsW();
        m_geometry.formHeight = TwipsH();
        for (QWidget* w : std::initializer_list<QWidget*> {pctDetails, pctItem, pctPicture, pctImageInfo, pctIcons,
                 pctThumbsOutside, pctZoomSlide, pctSlideshowControls, lblObjectTitle, lblClickItems, pctItemOptions})
            w->hide();
        pctSlideshow->hide();
        shpLoadingProgress->setGeometry(0, 0, 0, pctLoadingProgress->height());
        pctLoading->show();
        SetToggleImage(QStringLiteral("imgContractVert"));
    });
    // Started outside Trap, so the project is loaded even when a step above has failed and been
    // reported.
    m_tmrStartLoading->SetEnabled(true);
}

// Stops what could still act on the window: media, timers, the picture, the search window.
// Exceptions are dropped here so that Unload still gets to hide the window, tell its owner and
// schedule its deletion.
void frmPlaydeckProject::Form_Unload()
{
    try {
        m_media->Unload();
        Playdeck::ProjectViewerOpen = false;
        // A tick that came after this point would work on a window already being taken down, so
        // both timers are stopped before the rest is cleared.
        m_tmrStartLoading->SetEnabled(false);
        m_tmrHideMouseCursor->SetEnabled(false);
        m_pictureDisplay->Clear();
        if (m_search) {
            m_search->Stop();
            m_search->hide();
            m_search->deleteLater();
        }
        if (m_cursor.MouseCursorHidden())
            m_cursor.ShowMouseCursor(1);
    } catch (...) {
    }
}

// The close button, the glyph and closeEvent all end here, and the flag makes a second call do
// nothing. OnUnload runs while the window still exists. It is deleted with deleteLater because the
// call often comes from a signal of one of its own children, which a direct delete would destroy
// while it is still running.
void frmPlaydeckProject::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    Form_Unload();
    hide();
    if (OnUnload)
        OnUnload();
    deleteLater();
}

// The event is refused because Unload hides and deletes the window itself; Qt has nothing left to
// close.
void frmPlaydeckProject::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Unload();
}

// The bar's width is i / count of its track, multiplied before dividing to keep the integer result
// exact: with a track of 89 pixels, item 3 of 12 gives 267 / 12 = 22. A count of zero is turned
// away because it would divide by zero. repaint() draws at once, as the event loop does not run
// during loading.
void frmPlaydeckProject::ShowLoadProgress(int i, int count)
{
    if (count <= 0)
        return;
    shpLoadingProgress->setGeometry(0, 0, pctLoadingProgress->width() * i / count, pctLoadingProgress->height());
    shpLoadingProgress->repaint();
}

// Loads the project and brings the window to its first usable state. step is raised before each
// part, so an error message can say how far it got. AfterLoading is called at the end, so it is
// not reached when the folders file is missing or something throws.
void frmPlaydeckProject::tmrStartLoading_Timer()
{
    m_tmrStartLoading->SetEnabled(false);
    int step = 0;
    try {
        m_grid.Clear();
        ProjectLoader loader(m_grid, Playdeck::ProjectPath, Playdeck::CommandLine);
        // With no start folder given, the loader is asked for "(root)".
        const QString folderToOpen
            = Playdeck::ViewerStartFolder.isEmpty() ? QStringLiteral("(root)") : Playdeck::ViewerStartFolder;
        step = 1;
        m_outcome = loader.Load(folderToOpen, [this](int i, int count) { ShowLoadProgress(i, count); });
        if (!m_outcome.foldersFileFound) {
            // Nothing to show: said in every mode, so the window is never left
            // loading for ever.
            pctLoading->hide();
            cv::ShowMessage(QStringLiteral("No \"Folders\" file found!"), cv::PromptIcon::Exclamation);
            return;
        }
        // A failedStep of 0 or more means the loader stopped at that step but still returned what
        // it had, so this reports it and the window goes on with the rows read so far.
        if (m_outcome.failedStep >= 0 && Playdeck::ErrorViewMode)
            cv::ShowMessage(QStringLiteral("Error in tmrStartLoading_Timer (Step %1): %2")
                                .arg(m_outcome.failedStep)
                                .arg(m_outcome.error),
                cv::PromptIcon::Exclamation);
        step = 9;
        grid->Refresh();
        grid->show();
        pctLoading->hide();
        step = 10;
        // With no folder list there is nothing for the user to choose from, so the list is folded
        // away and row 1 is selected here. The layout is done first, so the item appears in an
        // area that already has its new size.
        if (!m_outcome.needFolderList) {
            CollapseFolderList(m_geometry);
            SetToggleImage(QStringLiteral("imgExpandVert"));
            grid->hide();
            Form_Resize();
            if (m_grid.RowCount() >= 1)
                grid->SetCurrentGridRow(1);
        } else if (!pctItem->isVisible()) {
            // The list waits for a choice: the item area says so instead of
            // staying black.
            lblClickItems->show();
            lblClickItems->raise();
        }
        QStringList damaged = m_outcome.damagedItemLists;
        if (m_outcome.folderListDamaged)
            damaged.prepend(QStringLiteral("folders.knvl"));
        if (!damaged.isEmpty())
            cv::ShowMessage(QStringLiteral("These lists of the project are damaged; what could be read of them is "
                                           "shown:\n\n")
                    + damaged.join(QLatin1Char('\n')),
                cv::PromptIcon::Exclamation);
        step = 11;
        // The request holds for one loading only, so it is cleared before the search opens.
        if (Playdeck::OpenSearchWhenLoaded) {
            Playdeck::OpenSearchWhenLoaded = false;
            ShowSearch();
        }
        step = 12;
        PlaceIconBar();
        step = 13;
        // The slideshow button takes its room from the bottom of the grid, and its top must be
        // worked out before the grid shrinks. With the grid at 300, 6000 high, and a button of
        // 500, the button goes to 5800, the grid keeps 5500, and the button ends at the old
        // bottom, 6300.
        if (m_outcome.hasPictures) {
            m_geometry.slideshowButton.top
                = m_geometry.grid.top + m_geometry.grid.height - m_geometry.slideshowButton.height;
            m_geometry.grid.height -= m_geometry.slideshowButton.height;
        }
        step = 14;
        // Form_Resize copies this flag into the layout state, so it has to be set before the call.
        SlideshowButtonShown = m_outcome.hasPictures;
        Form_Resize();
        if (AfterLoading)
            AfterLoading();
    } catch (const std::exception& e) {
        if (Playdeck::ErrorViewMode)
            cv::ShowMessage(QStringLiteral("Error in tmrStartLoading_Timer (Step %1): %2")
                                .arg(step)
                                .arg(QString::fromLocal8Bit(e.what())),
                cv::PromptIcon::Exclamation);
    }
}

// Packs the icons the project has a use for from the left with gaps of 4 pixels, so a hidden one
// leaves no hole. With all three shown they stand at 0, 29 and 58, and the bar is 83 wide. The
// result goes into m_geometry and takes effect at the next Form_Resize.
void frmPlaydeckProject::PlaceIconBar()
{
    const bool shown[3] = {m_outcome.hasPictures, m_outcome.itemsHaveFaceLabels, m_outcome.hasItems};
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        imgIcon[i]->setVisible(shown[i]);
        if (!shown[i])
            continue;
        imgIcon[i]->move(x, 4);
        x += imgIcon[i]->width() + 4;
    }
    // Takes off the gap after the last icon; with no icon shown the width stays 0 instead of going
    // negative.
    if (x > 0)
        x -= 4;
    imgIcon[3]->hide();
    m_geometry.icons.width = float(x * Playdeck::TwipsPerPixelX);
    m_geometry.icon0
        = {0, 4.0f * Playdeck::TwipsPerPixelY, 25.0f * Playdeck::TwipsPerPixelX, 25.0f * Playdeck::TwipsPerPixelY};
}

void frmPlaydeckProject::ShowMouseCursor(int show)
{
    m_cursor.ShowMouseCursor(show);
}

// Remembers the state per icon and returns early when nothing changes, so repeated calls from
// ShowItem cost no repaint. An index outside 0 to 3 is ignored. eventFilter reads the same state
// to decide whether a click acts.
void frmPlaydeckProject::SetIconEnabled(int index, bool enabled)
{
    if (index < 0 || index > 3)
        return;
    const int want = enabled ? 1 : 2;
    if (m_iconState[index] == want)
        return;
    m_iconState[index] = want;
    imgIcon[index]->setToolTip(
        enabled ? cv::Tag(imgIcon[index]) : cv::Tag(imgIcon[index]) + QStringLiteral(" (disabled) "));
    // Once the media part is there, it paints the icon bar in its looks.
    if (m_media)
        m_media->IconEnabled(index, enabled);
    else
        imgIcon[index]->setPixmap(ViewerIcons::BarIcon(index, enabled));
}

void frmPlaydeckProject::SetMusicIcon(bool playing)
{
    // The music button shows a stop symbol while the music plays.
    if (m_media)
        m_media->RefreshMusicIcon();
    else
        imgIcon[3]->setPixmap(ViewerIcons::BarIcon(playing ? 3 : 2, m_iconState[3] == 1));
}

// The search window is made at the first request and then kept, so a later call only brings it
// back to the front and its Form_Load does not run again.
void frmPlaydeckProject::ShowSearch()
{
    if (!m_search) {
        m_search = new frmSearch(*this);
        m_search->Form_Load();
    }
    m_search->show();
    m_search->raise();
}

// The tag holds the name of the picture now shown and so doubles as the bar's state, with "Hi" at
// the end for the highlighted form. The same name again returns at once, which matters as mouse
// moves call this often.
void frmPlaydeckProject::SetToggleImage(const QString& name)
{
    if (cv::Tag(pctFolderExpand) == name)
        return;
    cv::SetTag(pctFolderExpand, name);
    pctFolderExpand->setPixmap(
        ViewerIcons::ToggleBar(name, TwipsToPixels(m_geometry.folderExpand.height, Playdeck::TwipsPerPixelY)));
}

void frmPlaydeckProject::WhitenGlyphs()
{
    for (WindowGlyph* g : {lblMinimize, lblMaximize, lblClose})
        g->SetColor(Qt::white);
}

void frmPlaydeckProject::FitCaption(QLabel* label)
{
    // The layout's box is narrower than the caption in this font: it grows
    // about its own centre, so the whole caption shows.
    const QRect box = label->geometry();
    const QFontMetrics metrics(label->font());
    const int width = std::max(box.width(), metrics.horizontalAdvance(label->text()) + 8);
    const int height = std::max(box.height(), metrics.height() + 2);
    // QRect::center() rounds down, so an even box needs the added 1. A box from 100, 200 wide, has
    // its centre at 199 + 1 = 200; a caption needing 260 then starts at 70 and ends at 330, 30
    // more on either side.
    label->setGeometry(box.center().x() + 1 - width / 2, box.center().y() + 1 - height / 2, width, height);
}

// Converts a rectangle from twips to pixels. A width or height that the layout leaves below zero,
// as can happen when there is little room, becomes 0; the position is taken as it is.
void frmPlaydeckProject::Place(QWidget* w, const TwipRect& r)
{
    const int tx = Playdeck::TwipsPerPixelX, ty = Playdeck::TwipsPerPixelY;
    w->setGeometry(TwipsToPixels(r.left, tx), TwipsToPixels(r.top, ty), std::max(TwipsToPixels(r.width, tx), 0),
        std::max(TwipsToPixels(r.height, ty), 0));
}

// The one way to a new layout: collect the state, let LayOutViewer rewrite m_geometry, then apply
// it. Code that shows or hides the details or the thumbnails calls this afterwards, since their
// visibility is an input. A minimized window is left alone, so its tiny size does not reach
// m_geometry and its title stays.
void frmPlaydeckProject::Form_Resize()
{
    if (isMinimized())
        return;
    setWindowTitle(QString());
    float w = TwipsW(), h = TwipsH();
    if (const std::optional<QSizeF> grown = GrowToSmallest(w, h, Playdeck::TwipsPerPixelX, Playdeck::TwipsPerPixelY)) {
        // The grown size is also taken over into w and h, so the layout below uses it without
        // depending on when the resize event arrives.
        w = float(grown->width());
        h = float(grown->height());
        resize(TwipsToPixels(w, Playdeck::TwipsPerPixelX), TwipsToPixels(h, Playdeck::TwipsPerPixelY));
    }
    ViewerLayoutState s;
    s.slideshowMode = SlideshowMode;
    s.slideshowButtonShown = SlideshowButtonShown;
    s.folderListRatio = FolderListRatio;
    s.twipsPerPixelX = Playdeck::TwipsPerPixelX;
    s.twipsPerPixelY = Playdeck::TwipsPerPixelY;
    // isVisibleTo(this) tells whether the panel would show within this window. isVisible() would
    // be false for both while the window itself is not on the screen, and the layout would give
    // them no room.
    m_geometry.thumbsVisible = pctThumbsOutside->isVisibleTo(this);
    m_geometry.detailsVisible = pctDetails->isVisibleTo(this);
    LayOutViewer(m_geometry, w, h, s);
    FormWidth = int(m_geometry.formWidth);
    FormHeight = int(m_geometry.formHeight);
    ApplyGeometry();
}

// Moves the widgets to where m_geometry says and changes nothing in it. Parts whose place depends
// on their own content, such as the details and the information box, get a second small layout
// here.
void frmPlaydeckProject::ApplyGeometry()
{
    const ViewerGeometry& g = m_geometry;
    Place(pctFormBar, g.formBar);
    Place(pctWindowControls, g.windowControls);
    pctFormBar->setVisible(g.chromeVisible);
    pctWindowControls->setVisible(g.chromeVisible);
    Place(Shape1, g.shape1);
    Place(grid, g.grid);
    if (g.gridVisible != grid->isVisibleTo(this))
        grid->setVisible(g.gridVisible);
    Place(pctSizeFolders, g.splitter);
    if (QWidget* line = pctSizeFolders->findChild<QWidget*>(QStringLiteral("linSizeFolders")))
        line->setGeometry(pctSizeFolders->width() / 2, 0, 1, pctSizeFolders->height());
    Place(pctFolderExpand, g.folderExpand);
    Place(pctLoading, g.loading);
    Place(pctItem, g.item);
    Place(pctItemOptions, g.itemOptions);
    Place(pctIcons, g.icons);
    Place(pctThumbsOutside, g.thumbs);
    Place(pctDetails, g.details);
    Place(pctPicture, g.picture);
    // The text and the item panel share one rectangle, because ShowItem hides one when it shows
    // the other.
    Place(rtfText, g.item);
    PlaceDetails();
    // The button is 104 wide and keeps 8 pixels from the right edge: in a panel 600 wide it runs
    // from 488 to 592. Vertically it is centred.
    if (cmdShowDetails)
        cmdShowDetails->setGeometry(pctItemOptions->width() - 112, (pctItemOptions->height() - 33) / 2, 104, 33);
    // As wide as the item area, so the centred title sits in the middle of it, and 90 twips higher
    // than the layout's value, which is 6 pixels at 15 twips each.
    Place(lblObjectTitle, {g.item.left, g.objectTitle.top, g.item.width, g.objectTitle.height + 90});
    Place(lblClickItems, g.clickItems);
    FitCaption(lblClickItems);
    Place(pctZoomSlide, g.zoomSlide);
    Place(pctSlideshow, g.slideshowButton);
    pctSlideshow->setVisible(g.slideshowButtonVisible);
    Place(pctSlideshowControls, g.slideshowControls);
    pctSlideshowControls->setVisible(g.slideshowControlsVisible);
    Place(Picture1, g.closeButton);
    Place(Picture6, g.optionsButton);
    Place(pctBackgroundMusic, g.backgroundMusic);

    // The information box and its companions inside the item area.
    ItemAreaGeometry ia;
    // Only sizes and visibility go in here; PositionRegularItemStuff fills in the places. The box
    // is 300 by 100 pixels and the reader's offer 300 by 40, while the thumbnail brings the size
    // ShowItem gave it and is left out when hidden.
    ia.itemWidth = g.item.width;
    ia.itemHeight = g.item.height;
    ia.box.width = 300.0f * Playdeck::TwipsPerPixelX;
    ia.box.height = 100.0f * Playdeck::TwipsPerPixelY;
    ia.reader = {0, 0, ia.box.width, 40.0f * Playdeck::TwipsPerPixelY};
    ia.readerVisible = pctReader->isVisibleTo(pctItem);
    ia.thumbVisible = pctItemThumb->isVisibleTo(pctItem);
    if (ia.thumbVisible)
        ia.thumb = {0, 0, float(pctItemThumb->width() * Playdeck::TwipsPerPixelX),
            float(pctItemThumb->height() * Playdeck::TwipsPerPixelY)};
    ItemAreaState is;
    is.minimized = isMinimized();
    is.twipsPerPixelX = Playdeck::TwipsPerPixelX;
    is.twipsPerPixelY = Playdeck::TwipsPerPixelY;
    PositionRegularItemStuff(ia, is);
    Place(pctRegularItemInfo, ia.box);
    Place(pctReader, ia.reader);
    if (ia.thumbVisible) {
        Place(pctItemThumb, ia.thumb);
        Place(shpThumbOutline, ia.frame);
    }
    // The media part lays itself out last, when the panels already have their new places.
    if (m_media)
        m_media->Layout();
    m_laidOut = true;
}

void frmPlaydeckProject::resizeEvent(QResizeEvent*)
{
    Trap("Form_Resize", [this] { Form_Resize(); });
}

// Two changes matter: when the window becomes active the media part gets a chance to bring its
// movie to the front, and when the window returns from being minimized the layout is made up,
// since Form_Resize did nothing in the meantime.
void frmPlaydeckProject::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_media)
        m_media->MakeSureMovieIsOnTop();
    if (event->type() == QEvent::WindowStateChange)
        Trap("Form_Resize", [this] {
            if (isMinimized())
                setWindowTitle(lblTitle->text());
            else
                Form_Resize();
        });
}

void frmPlaydeckProject::lblMaximize_Click()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        showNormal();
    else
        showMaximized();
}

void frmPlaydeckProject::Label2_Click()
{
    Unload();
}

void frmPlaydeckProject::Label16_Click()
{
    mnuOptions->popup(mapToGlobal(Picture6->geometry().topLeft()));
}

// The new picture name carries no "Hi", so a click also drops the highlight until the next mouse
// move over the bar.
void frmPlaydeckProject::pctFolderExpand_Click()
{
    const bool open = ToggleFolderList(m_geometry, TwipsW(), FolderListRatio);
    SetToggleImage(open ? QStringLiteral("imgContractVert") : QStringLiteral("imgExpandVert"));
    Form_Resize();
}

void frmPlaydeckProject::ShowFolderExpanded(int row, bool expanded)
{
    m_grid.ShowFolderExpanded(row, expanded);
}

// With redraw false only the row model changes, so a caller can open several folders and refresh
// once afterwards.
void frmPlaydeckProject::ExpandFolder(int row, bool redraw)
{
    const int last = m_grid.ExpandFolder(row);
    if (!redraw)
        return;
    grid->Refresh();
    // Scrolling to the last row first brings as many of the folder's rows into view as fit;
    // scrolling to the folder's own row second makes sure that it stays visible even when its
    // content is longer than the grid.
    grid->ScrollToGridRow(last);
    grid->ScrollToGridRow(row);
}

// A row inside a closed folder is opened up first, and the grid refreshed, so that the row exists
// on the screen before it becomes the current one. A number that is not a row is ignored.
void frmPlaydeckProject::BringUpRow(int row)
{
    if (!m_grid.IsRow(row))
        return;
    if (!m_grid.Row(row).visible) {
        PlayerSearch::MakeItemVisible(m_grid, row);
        grid->Refresh();
    }
    grid->SetCurrentGridRow(row);
}

// A folder row empties the item area and shows its thumbnails; an item row goes on to ShowItem. In
// slideshow mode the thumbnails are left alone.
void frmPlaydeckProject::grid_CurCellChange(int row)
{
    if (!m_grid.IsRow(row))
        return;
    const FolderGridRow& r = m_grid.Row(row);
    if (r.IsFolder()) {
        CurrentFolder = r.parentFolder;
        CurrentFolderPath = Playdeck::ProjectPath + QStringLiteral("Files/") + CurrentFolder + QLatin1Char('/');
        if (m_pictureDisplay->ZoomMode())
            m_pictureDisplay->imgZoom_Click();
        for (QWidget* w : std::initializer_list<QWidget*> {
                 pctItem, pctPicture, lblObjectTitle, pctItemOptions, pctIcons, pctDetails, rtfText})
            w->hide();
        // A value that stands for no row: otherwise, choosing the same item again after its folder
        // would match the test below and leave the area empty.
        ShownItemRow = -5;
        ItemIsPicture = false;
        ItemIsText = false;
        m_media->NoItem();
        lblClickItems->show();
        if (!SlideshowMode)
            m_thumbStrip->ShowThumbnailsForFolder(m_grid, CurrentFolder, CurrentFolderPath, Playdeck::CommandLine);
        return;
    }
    lblClickItems->hide();
    // A picture or text that is already up is not loaded again. Items in the information box
    // (pctItem visible) and items in slideshow mode are shown anew even for the same row.
    if (row == ShownItemRow && !SlideshowMode && !pctItem->isVisible())
        return;
    ShownItemRow = row;
    ShowItem(row);
}

// Shows one item. The labels are filled first, then the kind is settled: picture, text, or
// anything else in the information box. The closing work sits in the lambda rest, which runs once:
// from the display's callback for a picture, directly at the end for the others. A missing file
// goes through as an item of the last kind.
void frmPlaydeckProject::ShowItem(int row)
{
    Trap("ShowItem", [this, row] {
        if (!m_grid.IsRow(row))
            return;
        CurrentItemFolderPath = Playdeck::ProjectPath + QStringLiteral("Files/") + m_grid.Row(row).parentFolder + QLatin1Char('/');
        const FolderGridRow& r = m_grid.Row(row);
        if (m_pictureDisplay->ZoomMode())
            imgZoom_Click();
        const ItemDisplay::Item item = ItemDisplay::Describe(r.data);
        m_media->BeforeShowItem();
        CurrentFolder = r.parentFolder;
        CurrentFolderPath = Playdeck::ProjectPath + QStringLiteral("Files/") + CurrentFolder + QLatin1Char('/');
        ItemFileName = item.fileName;
        const QString path = CurrentFolderPath + ItemFileName;
        if (!SlideshowMode)
            m_thumbStrip->ShowThumbnailsForFolder(m_grid, CurrentFolder, CurrentFolderPath, Playdeck::CommandLine);
        const QFileInfo file(path);
        // The disc is read only inside itself: a link that leads out of it
        // is as good as missing.
        const auto onDisc = [](const QString& p) { return cv::fs::LiesWithin(p, Playdeck::ProjectPath) ? p : QString(); };
        // isFile() follows links, so the test of the place is needed besides it: a link inside the
        // project that leads out of it counts as not found. Everything below that reads the file,
        // from its size to its narration and thumbnail picture of a movie's length, depends on
        // this result or on onDisc.
        const bool found = cv::fs::IsBareName(ItemFileName) && file.isFile() && !onDisc(path).isEmpty();
        // What follows the item's picture once it stands whole (after its
        // fade): its narration and the item's media.
        const auto rest = [this, path, found, item, onDisc] {
            // The narration is only looked for; the viewer writes nothing.
            const QString narration
                = found ? onDisc(ItemDisplay::FindNarration(CurrentFolderPath, ItemFileName)) : QString();
            SetIconEnabled(2, !narration.isEmpty());
            cmdShowDetails->setVisible(ItemIsPicture || ItemIsText);
            Form_Resize();
            // SlideshowMovie and CanOpen are members read at the moment this runs, unlike the
            // captured values. The branch for other items therefore has to set both before rest()
            // is called.
            ViewerMedia::Shown shown;
            shown.path = path;
            shown.found = found;
            shown.isSound = item.isSound;
            shown.isVideo = item.isVideo;
            shown.isSlideshow = item.isSlideshow;
            shown.slideshowMovie = SlideshowMovie;
            shown.narration = narration;
            shown.canOpen = CanOpen;
            m_media->ItemShown(shown);
        };

        lblObjectTitle->setText(item.titleCaption);
        lblObjectTitleItem->setText(item.title);
        rtfCaption->SetTextRTF(item.description);
        rtfCaption->setVisible(item.captionVisible);
        lblDate->setText(item.date);
        lblDate->setVisible(item.dateVisible);
        lblImageFilename->setText(ItemFileName);
        lblFileSize->setText(found ? mdlKNVL::FileSizeKBText(path) : QStringLiteral("file not found"));
        lblFileDate->setText(found ? QLocale().toString(file.lastModified(), QLocale::ShortFormat) : QString());
        // The pixel sizes are known only once the picture has been loaded, so these lines stay
        // hidden until the callback fills them.
        lblPictureWidth->hide();
        lblPictureHeight->hide();
        pctItemOptions->show();
        pctIcons->show();

        CanOpen = found;
        ItemIsPicture = found && item.isPicture;
        ItemIsText = false;
        // Whether it is a text is settled by loading it: if LoadFile does not accept the file, the
        // item falls through to the information box.
        if (found && item.maybeText)
            ItemIsText = rtfText->LoadFile(path);
        if (!ItemIsText)
            rtfText->hide();
        lblObjectTitle->setVisible((ItemIsPicture && !SlideshowMode) || ItemIsText);

        if (ItemIsPicture) {
            pctItem->hide();
            pctDetails->setVisible(DetailsShown);
            pctPicture->show();
            // Laid out before loading, because the details panel may just have taken or given back
            // room and the picture should meet an area of its final size.
            Form_Resize();
            // The callback may run after ShowItem has returned, when a fade has ended, so rest and
            // what it uses are captured by value. For the same reason it has a Trap of its own:
            // the outer one is gone by then.
            m_pictureDisplay->ShowPictureInLead(path, item.faceLabels, [this, rest](bool shown) {
                Trap("ShowItem", [this, rest, shown] {
                    lblPictureWidth->setText(
                        QStringLiteral("Width: ") + ItemDisplay::PixelsText(m_pictureDisplay->PictureSize().width()));
                    lblPictureHeight->setText(
                        QStringLiteral("Height: ") + ItemDisplay::PixelsText(m_pictureDisplay->PictureSize().height()));
                    lblPictureWidth->setVisible(shown);
                    lblPictureHeight->setVisible(shown);
                    SetIconEnabled(1, m_pictureDisplay->HasFaceLabels());
                    SetIconEnabled(0, shown);
                    rest();
                });
            });
            // The callback runs rest() for pictures; going on to the call at the end would run it
            // a second time.
            return;
        } else {
            pctReader->hide();
            // A missing file leaves nothing of the last item behind.
            m_pictureDisplay->Clear();
            pctPicture->hide();
            SetIconEnabled(1, false);
            SetIconEnabled(0, false);
            if (ItemIsText) {
                pctItem->hide();
                pctDetails->setVisible(DetailsShown);
                rtfText->show();
                rtfText->raise();
            } else {
                pctDetails->hide();
                ShowOtherItem(row);
                // An empty path or an image that cannot be read both give a null pixmap, which
                // hides the thumbnail and its outline together. The label takes the picture's own
                // size, which ApplyGeometry later hands to the layout.
                const QString thumb = onDisc(ItemDisplay::ItemThumbnailPath(
                    Playdeck::ProjectPath + QStringLiteral("Files/"), item.itemThumbnail));
                const QPixmap thumbPicture = thumb.isEmpty() ? QPixmap() : QPixmap(thumb);
                pctItemThumb->setPixmap(thumbPicture);
                if (!thumbPicture.isNull())
                    pctItemThumb->resize(thumbPicture.size());
                pctItemThumb->setVisible(!thumbPicture.isNull());
                shpThumbOutline->setVisible(!thumbPicture.isNull());
                // A missing file gets an empty offer, so no reader is put forward for it. The
                // program goes into the label's tag, where eventFilter picks it up on a click.
                const ItemDisplay::ReaderOffer offer
                    = found ? ItemDisplay::OfferReader(ItemFileName) : ItemDisplay::ReaderOffer {};
                lblReaderText->setText(offer.text);
                cv::SetTag(lblReaderText, offer.program);
                pctReader->setVisible(offer.found && offer.shown);
                // A movie: its length, or its size when that cannot be read.
                lblMovieLength->setVisible(found && item.isVideo);
                lblMovie->setVisible(found && item.isVideo);
                if (found && item.isVideo) {
                    // A length of 0 means that it could not be read; the caption then changes to
                    // "File Size" and the text is borrowed from lblFileSize, which was filled
                    // further up.
                    const qint32 length = mdlAudio::GetSoundLengthViaPlayer(path);
                    lblMovieLength->setText(length != 0 ? QStringLiteral("Length") : QStringLiteral("File Size"));
                    lblMovie->setText(length != 0 ? mdlAudio::MillisecondsToTimeText(length, false) + QLatin1Char(' ')
                                                  : lblFileSize->text());
                }
                // A slideshow: its prepared movie, when there is one.
                SlideshowMovie = found && item.isSlideshow
                    ? onDisc(ItemDisplay::FindSlideshowMovie(CurrentFolderPath, ItemFileName))
                    : QString();
                lblSlideshowMovie->setVisible(!SlideshowMovie.isEmpty());
                // Narrows the value set above: a slideshow file that is present can still only be
                // opened when its prepared movie was found.
                CanOpen = found && (!item.isSlideshow || !SlideshowMovie.isEmpty());
                if (!found)
                    lblType->setText(item.kindKey + QStringLiteral(" (file not found)"));
                else
                    lblType->setText(item.kindKey);
            }
        }
        rest();
    });
}

// Anything that is neither a picture nor a text: its kind and title in the
// information box.
void frmPlaydeckProject::ShowOtherItem(int row)
{
    const FolderGridRow& r = m_grid.Row(row);
    // Both titles now come from the row's main text and replace the ones ShowItem took from the
    // item's description.
    lblObjectTitle->setText(r.main);
    imgItemType->setPixmap(ViewerIcons::ListIcon(r.icon));
    lblObjectTitleItem->setText(r.main);
    pctItem->show();
}

// Switches zoom mode in the picture display and lays the window out again. ShowItem also calls it
// to leave zoom mode before the next item.
void frmPlaydeckProject::imgZoom_Click()
{
    m_pictureDisplay->imgZoom_Click();
    Form_Resize();
}

// The frame around the icon shows that the face labels are set to stay on; it is read back from
// the display after the switch, so the two agree.
void frmPlaydeckProject::imgFaceLabelsButton_Click()
{
    m_pictureDisplay->imgFaceLabelsButton_Click();
    imgIcon[1]->setFrameShape(m_pictureDisplay->FaceLabelsAlwaysShown ? QFrame::Box : QFrame::NoFrame);
}

// The choice is remembered even when no picture or text is up, and ShowItem applies it to the next
// one. The panel itself changes at once only for an item that has details.
void frmPlaydeckProject::SetDetailsShown(bool shown)
{
    DetailsShown = shown;
    cmdShowDetails->SetCaption(shown ? QStringLiteral("Hide Details") : QStringLiteral("Show Details"));
    if (pctItemOptions->isVisible() && (ItemIsPicture || ItemIsText)) {
        pctDetails->setVisible(DetailsShown);
        Form_Resize();
    }
}

// Stacks date, caption and file box in the details panel; the visibility of the first two goes in,
// so the layout can account for a missing one. It is asked relative to the panel, as the panel
// itself may be hidden.
void frmPlaydeckProject::PlaceDetails()
{
    DetailsGeometry d;
    d.width = m_geometry.details.width;
    d.height = m_geometry.details.height;
    d.dateVisible = lblDate->isVisibleTo(pctDetails);
    d.captionVisible = rtfCaption->isVisibleTo(pctDetails);
    LayOutDetails(d, isMinimized(), pctDetails->isVisibleTo(this));
    Place(lblDate, d.date);
    Place(rtfCaption, d.caption);
    Place(pctImageInfo, d.imageInfo);
    pctImageInfo->show();
}

// Handles keys that reach the form; those pressed in the grid go through the same key table in
// eventFilter. A visible zoom slider tells the table that zoom mode is on. Swallowed keys are
// accepted without any action, so they go no further.
void frmPlaydeckProject::keyPressEvent(QKeyEvent* event)
{
    const ViewerKeys::Outcome o = ViewerKeys::FormKeyDown(KeyCode(event), event->modifiers() & Qt::ShiftModifier,
        event->modifiers() & Qt::ControlModifier, event->modifiers() & Qt::AltModifier, SlideshowMode,
        pctZoomSlide->isVisible());
    if (o.action == ViewerKeys::Action::ShowSearch)
        Trap("Form_KeyDown", [this] { ShowSearch(); });
    if (o.action == ViewerKeys::Action::ZoomIn || o.action == ViewerKeys::Action::ZoomOut)
        Trap("Form_KeyDown", [this, &o] { m_pictureDisplay->ZoomLargeChange(o.action == ViewerKeys::Action::ZoomIn); });
    if (o.swallowed || o.action != ViewerKeys::Action::None) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPlaydeckProject::mouseMoveEvent(QMouseEvent*)
{
    WhitenGlyphs();
    Unhighlight_pctFolderExpand();
}

// Cuts the two letters off the name, so "imgExpandVertHi" becomes "imgExpandVert" again. Without
// the ending nothing is done.
void frmPlaydeckProject::Unhighlight_pctFolderExpand()
{
    if (cv::Tag(pctFolderExpand).endsWith(QLatin1String("Hi")))
        SetToggleImage(cv::Tag(pctFolderExpand).chopped(2));
}

// Gives the plain panels and labels their mouse behaviour and lets the viewer's keys work while
// the grid has the focus. A return inside the lambda leaves only the lambda; handled decides
// whether the widget still gets the event.
bool frmPlaydeckProject::eventFilter(QObject* watched, QEvent* event)
{
    const int tx = Playdeck::TwipsPerPixelX;
    bool handled = false;
    Trap("eventFilter", [&] {
        // The filter sees the key before the grid does. Keys the table has no use for are not
        // marked as handled, so the grid keeps its own movement through the rows.
        if (watched == grid && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const ViewerKeys::Outcome o = ViewerKeys::FormKeyDown(KeyCode(key), key->modifiers() & Qt::ShiftModifier,
                key->modifiers() & Qt::ControlModifier, key->modifiers() & Qt::AltModifier, SlideshowMode,
                pctZoomSlide->isVisible());
            if (o.action == ViewerKeys::Action::ShowSearch)
                ShowSearch();
            if (o.action == ViewerKeys::Action::ZoomIn || o.action == ViewerKeys::Action::ZoomOut)
                m_pictureDisplay->ZoomLargeChange(o.action == ViewerKeys::Action::ZoomIn);
            handled = o.swallowed || o.action == ViewerKeys::Action::ShowSearch
                || o.action == ViewerKeys::Action::ZoomIn || o.action == ViewerKeys::Action::ZoomOut;
            return;
        }
        // The cast below is valid only for mouse events, so other types leave here, including keys
        // of widgets other than the grid.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove
            && event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick)
            return;
        auto* m = static_cast<QMouseEvent*>(event);
        if (watched == lblReaderText && event->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
            // The reader's installer runs as the menu page runs programs: asked first when the disc is not trusted.
            ItemOpening::RunOfferedReader(cv::Tag(lblReaderText), CurrentFolderPath + ItemFileName);
            handled = true;
            return;
        }
        if ((watched == imgIcon[0] || watched == imgIcon[1]) && event->type() == QEvent::MouseButtonRelease
            && m->button() == Qt::LeftButton) {
            const int index = watched == imgIcon[0] ? 0 : 1;
            // A click on a disabled icon is taken but does nothing.
            if (m_iconState[index] == 1) {
                if (index == 0)
                    imgZoom_Click();
                else
                    imgFaceLabelsButton_Click();
            }
            handled = true;
            return;
        }
        if (watched == pctFormBar) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                FormBarDragging = true;
                // The distance from the window's corner to the mouse. With the window at (100, 50)
                // and a press at (340, 58) it is (240, 8); a move to (400, 158) then puts the
                // window at (160, 150), with the same point of the bar under the mouse.
                FormBarGrabPx = m->globalPosition().toPoint() - frameGeometry().topLeft();
                break;
            case QEvent::MouseMove:
                // A maximized window stays where it is; the move then just clears the glyphs'
                // colours.
                if (FormBarDragging && windowState() == Qt::WindowNoState)
                    move(m->globalPosition().toPoint() - FormBarGrabPx);
                else
                    WhitenGlyphs();
                break;
            case QEvent::MouseButtonRelease:
                FormBarDragging = false;
                break;
            case QEvent::MouseButtonDblClick:
                lblMaximize_Click();
                break;
            default:
                break;
            }
            handled = true;
        } else if (watched == pctSizeFolders) {
            const float x = float(m->position().x() * tx);
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (m->buttons() == Qt::LeftButton) {
                    SplitterDragging = true;
                    SplitterGrabX = x;
                }
                break;
            case QEvent::MouseMove:
                Unhighlight_pctFolderExpand();
                if (SplitterDragging) {
                    // While dragging, only the splitter and the folder bar move; the panels on
                    // both sides wait for the release, which spares a full layout on each mouse
                    // move.
                    const float left = SplitterDragLeft(m_geometry, x, SplitterGrabX, TwipsW(), tx);
                    m_geometry.splitter.left = left;
                    m_geometry.folderExpand.left = left;
                    Place(pctSizeFolders, m_geometry.splitter);
                    Place(pctFolderExpand, m_geometry.folderExpand);
                }
                break;
            case QEvent::MouseButtonRelease:
                if (SplitterDragging) {
                    SplitterDragging = false;
                    // The result tells whether the drag ended with the list shut; the bar then
                    // offers to expand it, otherwise to contract it.
                    const bool shut = SplitterReleased(m_geometry, TwipsW(), FolderListRatio);
                    SetToggleImage(shut ? QStringLiteral("imgExpandVert") : QStringLiteral("imgContractVert"));
                    Form_Resize();
                }
                break;
            default:
                break;
            }
            handled = true;
        } else if (watched == pctFolderExpand) {
            if (event->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton)
                pctFolderExpand_Click();
            else if (event->type() == QEvent::MouseMove && !cv::Tag(pctFolderExpand).endsWith(QLatin1String("Hi")))
                SetToggleImage(cv::Tag(pctFolderExpand) + QStringLiteral("Hi"));
            // Moves are passed on to the label, while presses and releases end here.
            handled = event->type() != QEvent::MouseMove;
        } else if (watched == pctWindowControls && event->type() == QEvent::MouseMove) {
            WhitenGlyphs();
        } else if ((watched == grid->viewport() || watched == pctItem) && event->type() == QEvent::MouseMove) {
            Unhighlight_pctFolderExpand();
        }
    });
    return handled || QWidget::eventFilter(watched, event);
}

// Null as long as the search has not been opened.
frmSearch* frmPlaydeckProject::SearchWindow() const
{
    return m_search.data();
}
