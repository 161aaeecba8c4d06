/*
 * Builds and runs the window in which a picture is shown, described, labelled and edited. Events
 * of the child controls arrive in eventFilter, which hands them to the tab, dropper, handle and
 * box code. A face label is held three times under one number: its data in faceBoxes as fractions
 * of the view, its widget in imgNewFace and its row in gridFaceLabels; selectedBox names the
 * current one, 0 for none. Layout turns the fractions back into pixels when the view changes size.
 * OK and discarding both set result first and then hide the window through UnloadForm.
 */
#include "frmPicEdit.h"

#include "ControlTag.h"
#include "ErrorReport.h"
#include "frmGraphics.h"
#include "mdlGeneralTheme.h"
#include "Twips.h"
#include "Grid.h"
#include "ImageList.h"
#include "ImageView.h"
#include "ItemEditorSoundHost.h"
#include "PicEditSeams.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "SoundPanel.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "mdlKNVLForms.h"
#include "mdlPicEdit.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoUtilities.h"
#include "mdlRaredoWindows.h"
#include "mdlToolbar.h"
#include "HelpKey.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kPicEditHelp = 21; // the window's help topic

// The mark of a face-label row: a head and shoulders inside a box, as the
// labels stand over the picture.
QIcon FaceLabelIcon()
{
    // Painted once, on the first call, and shared by all rows after that. A QPixmap needs the
    // application object, so this could not be a plain constant at file level.
    static const QIcon icon = [] {
        QPixmap pm(24, 24);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(41, 63, 73), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 120, 140));
        p.drawEllipse(QRectF(8.5, 5.5, 7, 7));
        // Qt counts chord angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse: the shoulders, from 13.5 down to 19.5 and so inside the box.
        p.drawChord(QRectF(5.5, 13.5, 13, 12), 0, 180 * 16);
        return QIcon(pm);
    }();
    return icon;
}

constexpr int kMinWidth = 657;
constexpr int kMinHeight = 585;
// Twips are turned into pixels at 15 to the pixel, so 4500 twips give 300.
constexpr int kPanelWidth = 300;  // 4500 twips: the right-hand side
constexpr int kFitWidth = 340;    // 5100 twips: the picture keeps clear of the panel
constexpr int kBottom = 60;       // 900 twips: below the picture
constexpr int kDesignWidth = 789; // the client area as designed
constexpr int kTabWidth = 93;
constexpr int kTabHeight = 23;
constexpr int kPageHeight = 440;
constexpr int kTitleBarHeight = 30;
const QColor kPageColour(221, 229, 229);
constexpr int kHandleSize = 7;    // 100 twips
constexpr int kHandleOffset = 8;  // the left and top handles stand this far out
constexpr int kBoxInset = 3;      // boxes stay this far inside the right and bottom
constexpr int kMinBoxSize = 8;    // a handle keeps a box at least this large
constexpr int kMinDrawnBox = 5;   // a band smaller than this makes no box
constexpr qint32 kDefaultLinkColor = 13619136;

const QString kFacePrompt = QStringLiteral("Please enter the name of the person or object in this box.");
const QString kFaceTitle = QStringLiteral("Face?");

// Windows RGB values keep red in the low byte.
QColor FromWinColor(qint32 v)
{
    // For example 13619136 is hex CFCFC0: the low byte C0 is red 192, and green and blue are both
    // CF, 207. ToWinColor packs the bytes in the same order, so a colour survives the way there
    // and back.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
qint32 ToWinColor(const QColor& c)
{
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The swatch itself stores its colour, in the "winColor" property, and SwatchColor reads it back
// from there. Changing only the style sheet would alter the look but not the value that is saved
// with the labels. A swatch that was never painted reads as 0, which is black.
void PaintSwatch(QLabel* swatch, qint32 color)
{
    swatch->setProperty("winColor", color);
    swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(FromWinColor(color).name()));
}
qint32 SwatchColor(const QLabel* swatch)
{
    return swatch->property("winColor").toInt();
}

QString BoxStyle(bool bordered)
{
    return bordered ? QStringLiteral("border: 1px solid white; background: transparent;")
                    : QStringLiteral("border: none; background: transparent;");
}

// A caption label that hands dropped files to the window.
class DropLabel final : public QLabel {
public:
    DropLabel(const QString& text, frmPicEdit* form) : QLabel(text), m_form(form) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Qt delivers the drop only if the drag was accepted here, so a drag without local files
        // is turned away as it enters.
        if (!SoundStatusBar::LocalFiles(event->mimeData()).isEmpty())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        const QStringList files = SoundStatusBar::LocalFiles(event->mimeData());
        if (files.isEmpty())
            return;
        event->acceptProposedAction();
        m_form->DropFiles(files);
    }

private:
    // Not owned: the label sits on a page of this same window.
    frmPicEdit* m_form;
};

// The handles' tags: which edges each one moves.
constexpr std::array<const char*, 8> kHandleTags {"UL", "U", "UR", "R", "RD", "D", "DL", "L"};

} // namespace

// The order matters. The three pages create the controls that the later steps use: the event
// filters need the text boxes, and the sound host needs pctStereo. Only then is m_built set, and
// the face label defaults and the first tab come last because they touch controls from all the
// pages.
frmPicEdit::frmPicEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPicEdit"));
    setWindowTitle(QStringLiteral("Picture Details"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setMinimumSize(kMinWidth, kMinHeight);
    setMouseTracking(true);
    resize(kDesignWidth, kMinHeight);
    FormWidth = cv::PixelsToTwips(kDesignWidth);
    FormHeight = cv::PixelsToTwips(kMinHeight);
    FormMinWidth = cv::PixelsToTwips(kMinWidth);
    FormMinHeight = cv::PixelsToTwips(kMinHeight);
    // Paired with FormUnloaded in the destructor.
    mdlKNVL::FormLoaded(this);

    leadPicture = new cv::ImageView(this);
    leadPicture->setObjectName(QStringLiteral("leadPicture"));
    leadPicture->setMouseTracking(true);
    leadPicture->installEventFilter(this);
    leadPicture->SetRubberBandEnabled(true);
    // On "Edit Image" a finished band is a selection; on the other tabs it asks for a new face
    // label. Exceptions stop here because they must not travel through Qt's signal delivery;
    // NewFaceBoxFromBand relies on this when it rethrows.
    connect(leadPicture, &cv::ImageView::RubberBandFinished, this, [this] {
        try {
            if (currentTab != 3)
                NewFaceBoxFromBand();
            else
                SelectionFromBand();
        } catch (const std::exception& e) {
            cv::ReportError(QStringLiteral("RubberBand"), 0, QString::fromUtf8(e.what()));
        }
    });
    connect(leadPicture, &cv::ImageView::ZoomWindowStatusChanged, this, [this](int status) {
        if (status == cv::ImageView::ZoomOpened)
            zoomWindowOpen = true;
        else if (status == cv::ImageView::ZoomClosed) {
            // Cleared before the box is unchecked: unchecking runs chkMagnify_Click, which would
            // otherwise try to close a zoom window that is already closed.
            zoomWindowOpen = false;
            chkMagnify->setChecked(false);
        }
    });

    // The highlight and the handles are children of the view, like the face boxes, so all of them
    // share the view's pixel coordinates and SetResizeControls can place them without converting.
    // The highlight lets the mouse through, so presses still reach the box below it.
    shpHighlight = new QFrame(leadPicture);
    shpHighlight->setStyleSheet(QStringLiteral("border: 1px dotted #FFFF00; background: transparent;"));
    shpHighlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpHighlight->hide();
    for (int i = 0; i < 8; ++i) {
        auto* h = new QFrame(leadPicture);
        h->setObjectName(QStringLiteral("pctResize%1").arg(i));
        h->setProperty("Tag", QString::fromLatin1(kHandleTags[i]));
        h->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
        h->resize(kHandleSize, kHandleSize);
        const QString tag = QString::fromLatin1(kHandleTags[i]);
        // Two-letter tags are corners. UL and RD lie on the falling diagonal and UR and DL on the
        // rising one; single letters are edges, which move only up and down or only sideways.
        h->setCursor(tag.size() == 2 ? ((tag == "UL" || tag == "RD") ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor)
                                     : ((tag == "U" || tag == "D") ? Qt::SizeVerCursor : Qt::SizeHorCursor));
        h->installEventFilter(this);
        h->hide();
        pctResize[i] = h;
    }

    // The tab strip and its three pages, stacked at one place; the strip and
    // the pages keep to the right-hand side and are centred vertically.
    static const char* const captions[] = {"", "Details", "Face Labels", "Edit Image"};
    // 789 - 300 + 10 puts the left edge at 499. Three tabs of 93 pixels make 279, just inside the
    // page width of 280.
    const int right = kDesignWidth - kPanelWidth + 10;
    // Tabs are numbered from 1 throughout, which is why the first caption is empty.
    for (int t = 1; t <= 3; ++t) {
        auto* tab = new QLabel(this);
        tab->setObjectName(QStringLiteral("pctTab%1").arg(t));
        tab->setGeometry(right + (t - 1) * kTabWidth, 0, kTabWidth - 2, kTabHeight);
        tab->setScaledContents(true);
        tab->setCursor(Qt::PointingHandCursor);
        tab->installEventFilter(this);
        cv::SetTag(tab, QStringLiteral("AnchorR"));
        auto* caption = new QLabel(QString::fromLatin1(captions[t]), tab);
        caption->setObjectName(QStringLiteral("lblTabCaption%1").arg(t));
        caption->setGeometry(0, 0, kTabWidth - 2, kTabHeight);
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(QStringLiteral("background: transparent;"));
        // Presses must reach the tab label underneath, since that is the object eventFilter
        // compares with.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        pctTab[size_t(t)] = tab;
        lblTabCaption[size_t(t)] = caption;
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("pctDetails%1").arg(t));
        page->setGeometry(right, kTabHeight, kPanelWidth - 20, kPageHeight);
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, kPageColour);
        page->setPalette(pal);
        cv::SetTag(page, t == 1 ? QStringLiteral("NeedsShadow AnchorR") : QStringLiteral("AnchorR AnchorT NeedsShadow"));
        pctDetails[size_t(t)] = page;
    }
    BuildDetailsPage(pctDetails[1]);
    BuildFaceLabelsPage(pctDetails[2]);
    BuildEditImagePage(pctDetails[3]);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setToolTip(QStringLiteral("Click here to cancel your changes."));
    // In a dialog Return would otherwise press an auto-default button from any field. Here
    // eventFilter decides it: Return means OK only in the title and date boxes.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(QPixmap(QStringLiteral(":/pictures/theme/help.png")));
    imgHelpSmall->setScaledContents(true);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kPicEditHelp);
    BuildToolbar();
    cmdCancel->setGeometry(kDesignWidth - 100, kMinHeight - 40, 85, 28);
    cmdOK->setGeometry(kDesignWidth - 195, kMinHeight - 40, 85, 28);
    imgHelpSmall->setGeometry(right, kMinHeight - 37, 22, 22);
    pctToolbar->move(right, 8);
    for (QWidget* c : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(imgHelpSmall)})
        cv::SetTag(c, QStringLiteral("AnchorR AnchorB"));
    // The tool bar stands above the tab strip and goes with it.
    cv::SetTag(pctToolbar, QStringLiteral("AnchorR"));

    // The hover popup is the window's own, above everything.
    pctFaceLabelText = new QFrame(this);
    pctFaceLabelText->setObjectName(QStringLiteral("pctFaceLabelText"));
    pctFaceLabelText->setMouseTracking(true);
    pctFaceLabelText->installEventFilter(this);
    lblFace = new QLabel(pctFaceLabelText);
    lblFace->move(0, 0);
    lblFace->setMouseTracking(true);
    lblFace->installEventFilter(this);
    pctFaceLabelText->hide();

    txtTitle->installEventFilter(this);
    txtDate->installEventFilter(this);
    // A scrolling text control receives its mouse events on its viewport, so the filter goes there
    // and not on the control.
    rtfCaption->viewport()->installEventFilter(this);

    m_sound = std::make_unique<ItemEditorSoundHost>(this, pctStereo);
    // The host may have no panel; pctStereo then keeps the size the page layout gives it.
    // Otherwise the area is fixed to the panel's size, because the panel is moved in by hand and
    // not managed by a layout.
    if (SoundPanel* panel = m_sound->Panel()) {
        panel->move(0, 0);
        pctStereo->setFixedSize(panel->size());
    }

    // From here on eventFilter handles events itself. Set any earlier, it would compare against
    // and call through controls that do not exist yet.
    m_built = true;
    SetFaceLabelDefaults();
    // Forced, so that the pages, pictures and test state are set up even if currentTab already
    // holds 1.
    SetTab(1, true);
}

// The controls still exist while this body runs, since the base class deletes the children
// afterwards; the sound host can therefore still use its parent and pctStereo as it shuts down.
frmPicEdit::~frmPicEdit()
{
    // A play or a recording of the panel is finished before the window goes.
    m_sound.reset();
    mdlKNVL::FormUnloaded(this);
}

void frmPicEdit::BuildDetailsPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    // Each caption of this page accepts dropped files, which go through DropFiles to the sound
    // host, and is also listed in Label2.
    auto caption = [this](const QString& text) {
        auto* l = new DropLabel(text, this);
        Label2.append(l);
        return l;
    };
    v->addWidget(caption(QStringLiteral("Title")));
    txtTitle = new QLineEdit;
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setToolTip(QStringLiteral("Type the picture title here."));
    v->addWidget(txtTitle);
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(caption(QStringLiteral("Caption")), 1);
    cmdRTF = new QPushButton(QStringLiteral("..."));
    cmdRTF->setToolTip(QStringLiteral(" Edit in Document Editor "));
    cmdRTF->setAutoDefault(false);
    cmdRTF->setFixedWidth(28);
    connect(cmdRTF, &QPushButton::clicked, this, [this] { cmdRTF_Click(); });
    captionRow->addWidget(cmdRTF);
    v->addLayout(captionRow);
    rtfCaption = new cv::RichTextBox;
    rtfCaption->setObjectName(QStringLiteral("rtfCaption"));
    rtfCaption->setToolTip(QStringLiteral("Type the picture caption here. (as much as you want)"));
    v->addWidget(rtfCaption, 1);
    v->addWidget(caption(QStringLiteral("Date Picture Taken")));
    txtDate = new QLineEdit;
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setToolTip(QStringLiteral("Type the exact or approximate date that the picture was taken here."));
    v->addWidget(txtDate);
    v->addWidget(caption(QStringLiteral("Narration")));
    pctStereo = new QWidget;
    pctStereo->setObjectName(QStringLiteral("pctStereo"));
    v->addWidget(pctStereo, 0, Qt::AlignHCenter);
    auto* zoomRow = new QHBoxLayout;
    chkMagnify = new QCheckBox(QStringLiteral("Zoom"));
    chkMagnify->setToolTip(QStringLiteral("Zoom (F6)  -- Click here to zoom into picture details."));
    // Connected to toggled, not clicked, so changes made by code count as well: SetTab, F6,
    // UnloadForm and the closing of the zoom window all switch the magnifier just by setting this
    // box.
    connect(chkMagnify, &QCheckBox::toggled, this, [this] { chkMagnify_Click(); });
    zoomRow->addWidget(chkMagnify);
    zoomRow->addWidget(new QLabel(QStringLiteral("15%")));
    sldZoom = new QSlider(Qt::Horizontal);
    sldZoom->setRange(15, 600);
    sldZoom->setValue(200);
    sldZoom->setSingleStep(100);
    sldZoom->setPageStep(200);
    sldZoom->setToolTip(QStringLiteral("Choose a zoom level"));
    sldZoom->setEnabled(false);
    // While the magnifier is off the slider only keeps its value; chkMagnify_Click reads it when
    // it switches on.
    connect(sldZoom, &QSlider::valueChanged, this, [this](int value) {
        if (Magnifying())
            leadPicture->SetPaintZoomFactor(value);
    });
    zoomRow->addWidget(sldZoom, 1);
    zoomRow->addWidget(new QLabel(QStringLiteral("600%")));
    v->addLayout(zoomRow);
}

void frmPicEdit::BuildFaceLabelsPage(QWidget* page)
{
    auto* fv = new QVBoxLayout(page);
    auto* hint = new QLabel(QStringLiteral("To create a face label, draw a box inside the picture."));
    hint->setWordWrap(true);
    fv->addWidget(hint);
    gridFaceLabels = new cv::Grid;
    gridFaceLabels->setObjectName(QStringLiteral("gridFaceLabels"));
    gridFaceLabels->AddCol(QString(), QStringLiteral("Face Labels"), 240);
    gridFaceLabels->viewport()->installEventFilter(this);
    fv->addWidget(gridFaceLabels, 1);
    pctNoFaceLabels = new QLabel(QStringLiteral("(no face labels)"), gridFaceLabels);
    pctNoFaceLabels->move(10, 30);
    // Qt counts rows from 0 and RowKey from 1, hence row + 1. Chopping the five letters of "Label"
    // leaves the box number: "12Label" gives 12. A row of -1 means no current cell and leaves the
    // selection alone. Code that moves the current cell for its own purposes blocks the grid's
    // signals, or it would change selectedBox through this handler.
    connect(gridFaceLabels, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0) {
            selectedBox = gridFaceLabels->RowKey(row + 1).chopped(5).toInt();
            SetSelectedBorder();
        }
    });
    // The state of the button stands for "a label may be changed now", so a double-click follows
    // the same condition as the button.
    connect(gridFaceLabels, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (cmdChangeLabel->isEnabled())
            ChangeLabel();
    });

    auto* buttons = new QHBoxLayout;
    cmdChangeLabel = new QPushButton(QStringLiteral("Change Text"));
    cmdChangeLabel->setToolTip(QStringLiteral("Click here (or double-click on the face label) to change the text."));
    cmdChangeLabel->setEnabled(false);
    cmdChangeLabel->setAutoDefault(false);
    connect(cmdChangeLabel, &QPushButton::clicked, this, [this] { ChangeLabel(); });
    cmdDelete = new QPushButton(QStringLiteral("Delete"));
    cmdDelete->setToolTip(QStringLiteral("Click here to delete the selected face label."));
    cmdDelete->setEnabled(false);
    cmdDelete->setAutoDefault(false);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    chkFaceTest = new QCheckBox(QStringLiteral("Test"));
    chkFaceTest->setToolTip(QStringLiteral("Check this box to test your Face Labels."));
    connect(chkFaceTest, &QCheckBox::toggled, this, [this](bool on) { SetFaceTest(on); });
    buttons->addWidget(cmdChangeLabel);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(chkFaceTest);
    fv->addLayout(buttons);

    mnuLabels = new QMenu(this);
    mnuChangeLabel = mnuLabels->addAction(QStringLiteral("&Change Label"), this, [this] { ChangeLabel(); });
    mnuDelete = mnuLabels->addAction(QStringLiteral("&Delete"), this, [this] { cmdDelete_Click(); });
    mnuDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    mnuDelete->setShortcutContext(Qt::WidgetShortcut); // the window's own key handling deletes
    mnuLabels->setDefaultAction(mnuChangeLabel);
    // SetSelectedBorder keeps only the two buttons up to date; the menu copies their state each
    // time it opens.
    connect(mnuLabels, &QMenu::aboutToShow, this, [this] {
        mnuDelete->setEnabled(cmdDelete->isEnabled());
        mnuChangeLabel->setEnabled(cmdChangeLabel->isEnabled());
    });

    auto* heading = new QLabel(QStringLiteral("Face Label Style"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    fv->addWidget(heading);
    auto* g = new QGridLayout;
    auto swatch = [this](const QString& name) {
        auto* s = new QLabel;
        s->setObjectName(name);
        s->setFixedSize(40, 20);
        s->setCursor(Qt::PointingHandCursor);
        s->setToolTip(QStringLiteral("Click here to select the fill color."));
        s->installEventFilter(this);
        return s;
    };
    // The dropper numbers must agree with DropperTarget: 1 colours the background and 2 the font.
    pctFaceLabelBack = swatch(QStringLiteral("pctFaceLabelBack"));
    pctFaceLabelFont = swatch(QStringLiteral("pctFaceLabelFont"));
    g->addWidget(new QLabel(QStringLiteral("Background")), 0, 0);
    g->addWidget(pctFaceLabelBack, 0, 1);
    g->addWidget(NewDropper(1), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Font Color")), 1, 0);
    g->addWidget(pctFaceLabelFont, 1, 1);
    g->addWidget(NewDropper(2), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Font Name")), 2, 0);
    lblFont = new QLabel(QStringLiteral("Arial"));
    lblFont->setObjectName(QStringLiteral("lblFont"));
    lblFont->setFrameShape(QFrame::StyledPanel);
    lblFont->setToolTip(QStringLiteral("Click the button on the right to select a font."));
    lblFont->setCursor(Qt::PointingHandCursor);
    lblFont->installEventFilter(this);
    g->addWidget(lblFont, 2, 1, 1, 2);
    cmdFont = new QPushButton(QStringLiteral("..."));
    cmdFont->setFixedWidth(28);
    cmdFont->setAutoDefault(false);
    connect(cmdFont, &QPushButton::clicked, this, [this] { ChooseFaceFont(); });
    g->addWidget(cmdFont, 2, 3);
    fv->addLayout(g);

    auto* sampleRow = new QHBoxLayout;
    auto* sampleArea = new QWidget;
    sampleArea->setFixedSize(170, 30);
    shpFaceLabelSampleBack = new QFrame(sampleArea);
    shpFaceLabelSampleBack->setStyleSheet(QStringLiteral("background: #404040;"));
    lblSampleFaceLabel = new QLabel(QStringLiteral("  Sample Face Label  "), sampleArea);
    lblSampleFaceLabel->move(0, 0);
    sampleRow->addWidget(sampleArea);
    lblMovieDifference = new QLabel(QStringLiteral("Default"));
    lblMovieDifference->setObjectName(QStringLiteral("lblMovieDifference"));
    lblMovieDifference->setCursor(Qt::PointingHandCursor);
    lblMovieDifference->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;")
                                          .arg(FromWinColor(kDefaultLinkColor).name()));
    lblMovieDifference->installEventFilter(this);
    sampleRow->addWidget(lblMovieDifference);
    sampleRow->addStretch(1);
    fv->addLayout(sampleRow);
}

void frmPicEdit::BuildToolbar()
{
    pctToolbar = new QWidget(this);
    pctToolbar->setObjectName(QStringLiteral("pctToolbar"));
    pctToolbar->setMouseTracking(true);
    pctToolbar->installEventFilter(this);
    imgListToolbar().LoadFolder(QStringLiteral(":/pictures/toolbar/frmPicEdit/imgListToolbar"));
    int x = 0;
    // Makes one button at the running position x and then moves x past it with a gap of 4. Without
    // a picture in the list the button shows its name at 60 by 30, so the next one would start at
    // 64. The inner handlers capture the button by value because the local pointer is gone by the
    // time they run.
    auto button = [&](const QString& name, const QString& tip, void (frmPicEdit::*click)()) {
        auto* b = new cv::ToolbarPictureButton(name, pctToolbar);
        const QString key = name + QStringLiteral("_Normal");
        if (imgListToolbar().Contains(key)) {
            const QPixmap& p = imgListToolbar().ItemPicture(key);
            b->setPixmap(p);
            b->setGeometry(x, 0, p.width(), p.height());
        } else {
            b->setText(name);
            b->setGeometry(x, 0, 60, 30);
        }
        x += b->width() + 4;
        b->setToolTip(tip);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &cv::ToolbarPictureButton::Click, this, click);
        connect(b, &cv::ToolbarPictureButton::MouseMove, this, [this, b] {
            try {
                // Highlighting is decoration only, so a failure is swallowed here and does not
                // disturb the mouse handling.
                mdlToolbar::HighlightToolbarButton(*this, *b, false);
            } catch (const std::exception&) {
            }
        });
        connect(b, &cv::ToolbarPictureButton::MouseDown, this, [this, b] { mdlToolbar::PressToolbarButton(*this, *b); });
        connect(b, &cv::ToolbarPictureButton::MouseUp, this, [this, b] {
            try {
                mdlToolbar::ReleaseToolbarButton(*this, *b);
            } catch (const std::exception&) {
            }
        });
        return b;
    };
    pctPrintPicture = button(QStringLiteral("pctPrintPicture"),
        QStringLiteral(" Print the Picture (options to include title, face labels, etc) "),
        &frmPicEdit::pctPrintPicture_Click);
    pctSaveAs = button(QStringLiteral("pctSaveAs"),
        QStringLiteral(" Save the Picture outside of your project (options to include title, face labels, etc) "),
        &frmPicEdit::pctSaveAs_Click);
    // Sized last, when x holds the total width. The height is that of the first button, and
    // CenterPanelVertically uses it to keep the tabs clear of the bar.
    pctToolbar->resize(x, pctPrintPicture->height());
}

// --- Opening --------------------------------------------------------------------

int frmPicEdit::LoadPicture(const QString& file)
{
    int status = m_image.ReadFileInfo(file);
    if (status == 0)
        status = m_image.LoadImageFile(file, 0);
    if (status != 0)
        return status;
    theFilename = file;
    // Kept for cmdOK_Click, which writes an edited picture back with the same bits per pixel and
    // format.
    imageInfoBits = qint16(m_image.FileInfoBitsPerPixel());
    imageInfoFormat = qint16(m_image.FileInfoFormat());
    // FitPicture works from the size of the picture in the view, so the picture has to be set
    // first.
    leadPicture->SetPicture(m_image.ImageAsPicture());
    FitPicture();
    return 0;
}

void frmPicEdit::ShowNarration(const QString& narrationPattern, const QString& soundFolder)
{
    m_sound->ShowNarration(narrationPattern, soundFolder);
}

void frmPicEdit::DropFiles(const QStringList& files)
{
    m_sound->DropFiles(files);
}

// Reads the style from the swatches and the font label, and the labels from faceBoxes. The
// baseline, the change test, printing and saving outside the project all use this one text, so two
// equal states compare as equal.
QString frmPicEdit::BuildFaceLabelText() const
{
    cv::facelabels::FaceLabelStyle style;
    style.backColor = SwatchColor(pctFaceLabelBack);
    style.fontColor = SwatchColor(pctFaceLabelFont);
    style.font = lblFont->text();
    return cv::facelabels::BuildFaceLabelText(style, faceBoxes.Labels());
}

// Call it once the fields and face labels are filled in. The values are read back from the
// controls, exactly as SessionChanged reads them later, so any rewriting of the rich text by its
// control does not count as an edit.
void frmPicEdit::TakeBaseline()
{
    oldCaption = rtfCaption->TextRTF();
    oldDate = txtDate->text();
    oldFaceLabelObject = BuildFaceLabelText();
    oldTitle = txtTitle->text();
}

bool frmPicEdit::SessionChanged() const
{
    return mdlPicEdit::SessionChanged({oldTitle, oldCaption, oldDate, oldFaceLabelObject},
        {txtTitle->text(), rtfCaption->TextRTF(), txtDate->text(), BuildFaceLabelText()}, m_pictureChanged);
}

// --- Tabs -------------------------------------------------------------------------

void frmPicEdit::SetTab(int tab, bool force)
{
    if (tab == currentTab && !force)
        return;
    // First, because unchecking runs chkMagnify_Click, which sets a pointer and enables the rubber
    // band; the lines below then put the values of the new tab in their place.
    chkMagnify->setChecked(false);
    const auto& g = frmGraphics::Get();
    for (int t = 1; t <= 3; ++t) {
        pctTab[size_t(t)]->setPixmap(t == tab ? g.pctTabHi : g.pctTabLow);
        pctDetails[size_t(t)]->setVisible(t == tab);
    }
    pctDetails[size_t(tab)]->raise();
    pctTab[size_t(tab)]->raise();
    currentTab = tab;
    // Setting the check box runs SetFaceTest only if its state changes. The direct call that
    // follows makes sure the mode is applied in every case, for instance when going from tab 1 to
    // tab 3, where the box stays checked.
    chkFaceTest->setChecked(tab != 2);
    SetFaceTest(tab != 2);
    // On "Edit Image" the band follows the operation: Crop and Red-eye draw
    // their box at once, whichever came first, the tab or the operation.
    const int code = EditCodeChosen();
    leadPicture->SetRubberBandEnabled(tab == 2 || (tab == 3 && (code == EditCrop || code == EditRedEye)));
    ShowFaceLabels(tab != 3);
    // The pointer is set after SetFaceTest, which has just given this tab the default one; set
    // earlier, the cross for Crop and Red-eye would be lost.
    if (tab == 3) {
        ShowResizeControls(false);
        if (code == EditCrop || code == EditRedEye)
            leadPicture->SetPointer(cv::ImageView::PointerCross);
    } else {
        SetSelectedBorder();
    }
    // Elements 2 and 3 are the width and height of the selection as fractions, so an empty
    // selection shows no frame.
    shpCrop->setVisible(tab == 3 && selectionFractions[2] > 0 && selectionFractions[3] > 0);
    if (tab == 3 && samplePending) {
        LoadSampleFromOriginal(false);
        ShowSampleChange();
    }
}

// --- Face labels -------------------------------------------------------------------

QLabel* frmPicEdit::NewFaceBox(int index)
{
    auto* box = new QLabel(leadPicture);
    box->setObjectName(QStringLiteral("imgNewFace%1").arg(index));
    box->setStyleSheet(BoxStyle(!m_faceTest));
    box->setCursor(m_faceTest ? Qt::ArrowCursor : Qt::SizeAllCursor);
    box->setMouseTracking(true);
    box->installEventFilter(this);
    box->hide();
    imgNewFace[index] = box;
    return box;
}

void frmPicEdit::AddListRow(int index)
{
    // Sorting moves the rows, so a row is found again by its key, such as "7Label" for box 7, and
    // not by a remembered row number. The text comes from faceBoxes, so the entry must exist
    // before its row.
    const int row = gridFaceLabels->AddRow(QString::number(index) + QStringLiteral("Label"));
    gridFaceLabels->SetCellValue(row, 1, faceBoxes.Entry(index).text);
    gridFaceLabels->SetCellIcon(row, 1, FaceLabelIcon());
    pctNoFaceLabels->hide();
}

// Makes a box and a row for each entry of faceBoxes and then starts with nothing selected. Numbers
// can have gaps, which are skipped. It adds to the map and the grid without clearing them, so it
// belongs after loading, when both are empty.
void frmPicEdit::ShowLoadedFaceLabels()
{
    for (int i = 1; i <= faceBoxes.UpperBound(); ++i) {
        if (!faceBoxes.Loaded(i))
            continue;
        NewFaceBox(i);
        const QSignalBlocker block(gridFaceLabels);
        AddListRow(i);
    }
    pctNoFaceLabels->setVisible(gridFaceLabels->RowCount() == 0);
    {
        // Blocked so that neither the sorting nor the reset of the current cell selects a box
        // through the grid's handler.
        const QSignalBlocker block(gridFaceLabels);
        mdlCommonToPlaydeck::SortGridByColumn(*gridFaceLabels, 1);
        gridFaceLabels->setCurrentCell(-1, -1);
    }
    selectedBox = 0;
    PositionBoxes(currentTab != 3);
    SetSelectedBorder();
}

// While the magnifier is on the boxes stay hidden even if asked for, since they are placed for the
// fitted picture and not for the enlarged one.
void frmPicEdit::ShowFaceLabels(bool show)
{
    for (auto& [i, box] : imgNewFace)
        if (!faceBoxes.Entry(i).text.isEmpty())
            box->setVisible(show && !Magnifying());
}

// Turns the stored fractions into pixels of the view, so labels keep their place on the picture
// when the window is resized. In a view of 800 by 400, a left and top of 0.25 and a width and
// height of 0.125 give a box at 200, 100 of 100 by 50. Results are cut to whole pixels, and
// entries without text are left alone.
void frmPicEdit::PositionBoxes(bool visible)
{
    const double w = leadPicture->width();
    const double h = leadPicture->height();
    for (auto& [i, box] : imgNewFace) {
        const FaceBox& b = faceBoxes.Entry(i);
        if (b.text.isEmpty())
            continue;
        box->setGeometry(int(w * b.left), int(h * b.top), int(w * b.width), int(h * b.height));
        box->setVisible(visible);
    }
}

// The reverse of PositionBoxes, for the selected box only: a box at 200, 100 in a view of 800 by
// 400 is stored as 0.25 and 0.25. The widget must already have its final geometry, and the view
// must not be empty, because its size is the divisor.
void frmPicEdit::SetFaceLabelPosArray()
{
    auto it = imgNewFace.find(selectedBox);
    if (it == imgNewFace.end())
        return;
    const double w = leadPicture->width();
    const double h = leadPicture->height();
    const QRect g = it->second->geometry();
    FaceBox& b = faceBoxes.Entry(selectedBox);
    b.height = g.height() / h;
    b.left = g.x() / w;
    b.top = g.y() / h;
    b.width = g.width() / w;
}

// Brings the handles, the highlight, the grid and the two buttons into line with selectedBox; call
// it after changing that number. A number without a box is reset to 0 first. While magnifying it
// only disables the buttons and keeps the selection.
void frmPicEdit::SetSelectedBorder()
{
    try {
        if (Magnifying()) {
            cmdChangeLabel->setEnabled(false);
            cmdDelete->setEnabled(false);
            return;
        }
        ShowResizeControls(false);
        if (!imgNewFace.count(selectedBox))
            selectedBox = 0;
        SetResizeControls();
        const bool selected = selectedBox != 0;
        if (!selected) {
            // Without the blocker, clearing the grid's cell would send its change signal from
            // inside this method.
            const QSignalBlocker block(gridFaceLabels);
            gridFaceLabels->setCurrentCell(-1, -1);
        }
        cmdChangeLabel->setEnabled(selected);
        cmdDelete->setEnabled(selected);
    } catch (...) {
        cmdChangeLabel->setEnabled(false);
        cmdDelete->setEnabled(false);
    }
}

// Selects by box number; a number without a box clears the selection. The matching grid row is
// made current with signals blocked, because the grid's handler would otherwise set the selection
// a second time.
void frmPicEdit::SelectBox(int index)
{
    selectedBox = imgNewFace.count(index) ? index : 0;
    SetSelectedBorder();
    if (selectedBox == 0)
        return;
    const int row = gridFaceLabels->RowIndex(QString::number(selectedBox) + QStringLiteral("Label"));
    // Grid rows count from 1 here, so a result of 0 or less means the key was not found.
    if (row > 0 && gridFaceLabels->CurRow() != row) {
        const QSignalBlocker block(gridFaceLabels);
        gridFaceLabels->SetCurCell(row, 1);
    }
}

void frmPicEdit::SetResizeControls()
{
    auto it = imgNewFace.find(selectedBox);
    if (selectedBox == 0 || it == imgNewFace.end() || currentTab == 3) {
        ShowResizeControls(false);
        return;
    }
    const QRect b = it->second->geometry();
    const int L = b.x(), T = b.y(), W = b.width(), H = b.height();
    const int hw = kHandleSize, hh = kHandleSize;
    // Both arrays follow the order of kHandleTags, from UL clockwise round to L. For a box at 100,
    // 50 of 80 by 40 the UL handle goes to 92, 42, the U handle to 137, 42 and the R handle to
    // 180, 67. Changing one order without the others would make a handle drag the wrong edge.
    const std::array<int, 8> lefts {L - kHandleOffset, L + W / 2 - hw / 2, L + W, L + W, L + W, L + W / 2 - hw / 2,
        L - kHandleOffset, L - kHandleOffset};
    const std::array<int, 8> tops {T - kHandleOffset, T - kHandleOffset, T - kHandleOffset, T + H / 2 - hh / 2, T + H,
        T + H, T + H, T + H / 2 - hh / 2};
    for (int i = 0; i < 8; ++i)
        pctResize[i]->move(lefts[i], tops[i]);
    // One pixel larger on each side, so the highlight encloses the box instead of covering its
    // edge.
    shpHighlight->setGeometry(L - 1, T - 1, W + 2, H + 2);
    ShowResizeControls(true);
}

void frmPicEdit::ShowResizeControls(bool visible)
{
    // Hiding works at any time; showing needs a selected box, as the handles would otherwise stand
    // at their last place around nothing.
    if (visible && selectedBox == 0)
        return;
    for (QFrame* h : pctResize) {
        h->setVisible(visible);
        if (visible)
            h->raise();
    }
    shpHighlight->setVisible(visible);
    if (visible)
        shpHighlight->raise();
}

// Puts the box back where the drag began. faceBoxes needs no undoing, because a new position is
// stored only when the button is released.
void frmPicEdit::CancelBoxMove()
{
    if (!boxDrag.active)
        return;
    if (auto it = imgNewFace.find(boxDrag.index); it != imgNewFace.end())
        it->second->move(boxDrag.startPos);
    boxDrag.active = false;
    SetResizeControls();
}

void frmPicEdit::ChangeLabel()
{
    try {
        if (selectedBox == 0 || !cmdChangeLabel->isEnabled())
            return;
        // Taken before the question, so the answer goes to the label it was asked about whatever
        // happens to selectedBox meanwhile.
        const int index = selectedBox;
        const std::optional<QString> answer =
            PicEditSeams::AskText(this, kFacePrompt, kFaceTitle, faceBoxes.Entry(index).text);
        // Cancel and an answer of blanks only are treated alike: the label keeps its text.
        const QString text = answer ? answer->trimmed() : QString();
        if (text.isEmpty())
            return;
        faceBoxes.Entry(index).text = text;
        const int row = gridFaceLabels->RowIndex(QString::number(index) + QStringLiteral("Label"));
        if (row > 0)
            gridFaceLabels->SetCellValue(row, 1, text);
        // A new text can move the row; blocked signals keep the sort from changing the selection.
        const QSignalBlocker block(gridFaceLabels);
        mdlCommonToPlaydeck::SortGridByColumn(*gridFaceLabels, 1);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("ChangeLabelErr"), 0, QString::fromUtf8(e.what()));
    }
}

void frmPicEdit::cmdDelete_Click()
{
    if (selectedBox == 0)
        return;
    const int index = selectedBox;
    const int row = gridFaceLabels->RowIndex(QString::number(index) + QStringLiteral("Label"));
    // Cleared before anything is removed, so nothing that follows works on a box that is going
    // away.
    selectedBox = 0;
    if (row > 0) {
        // Removing the current row makes Qt choose another one, and that would select another
        // label if the signal came through.
        const QSignalBlocker block(gridFaceLabels);
        gridFaceLabels->RemoveRow(row);
    }
    pctNoFaceLabels->setVisible(gridFaceLabels->RowCount() == 0);
    faceBoxes.Delete(index);
    if (auto it = imgNewFace.find(index); it != imgNewFace.end()) {
        // The popup may still show the name of this box, so it goes before the widget does.
        if (m_popupBox == index)
            HideFacePopup();
        delete it->second;
        imgNewFace.erase(it);
    }
    SetSelectedBorder();
}

void frmPicEdit::ChooseFaceFont()
{
    if (const std::optional<QString> font = PicEditSeams::ChooseFont(this, lblFont->text());
        font && *font != lblFont->text()) {
        // The label on the page holds the chosen font, so it is set before UpdateFaceLabelStyle,
        // which reads it.
        lblFont->setText(*font);
        UpdateFaceLabelStyle();
    }
}

void frmPicEdit::ChooseFaceColor(QLabel* swatch)
{
    if (const std::optional<QColor> c = PicEditSeams::ChooseColor(this, FromWinColor(SwatchColor(swatch)))) {
        PaintSwatch(swatch, ToWinColor(*c));
        UpdateFaceLabelStyle();
    }
}

// Fills the controls first and then lets UpdateFaceLabelStyle read them. The controls are the
// source of the style; setting faceStyle directly would be undone by the next update.
void frmPicEdit::ApplyFaceLabelStyle(const cv::facelabels::FaceLabelStyle& style)
{
    PaintSwatch(pctFaceLabelBack, style.backColor);
    PaintSwatch(pctFaceLabelFont, style.fontColor);
    lblFont->setText(style.font);
    UpdateFaceLabelStyle();
}

void frmPicEdit::SetFaceLabelDefaults()
{
    PaintSwatch(pctFaceLabelBack, cv::facelabels::kDefaultBackColor);
    PaintSwatch(pctFaceLabelFont, cv::facelabels::kDefaultFontColor);
    lblFont->setText(cv::facelabels::kDefaultFont);
    UpdateFaceLabelStyle();
}

// Copies the style from the controls into faceStyle and gives the sample and the hover popup the
// same look, so the sample shows what a label will look like. Call it after any change to a swatch
// or the font name.
void frmPicEdit::UpdateFaceLabelStyle()
{
    faceStyle.backColor = SwatchColor(pctFaceLabelBack);
    faceStyle.fontColor = SwatchColor(pctFaceLabelFont);
    faceStyle.font = lblFont->text();
    const QString look = QStringLiteral("background: %1; color: %2;")
                             .arg(FromWinColor(faceStyle.backColor).name(), FromWinColor(faceStyle.fontColor).name());
    const QFont font(faceStyle.font, 11);
    for (QLabel* l : {lblSampleFaceLabel, lblFace}) {
        l->setStyleSheet(look);
        if (l->font().family() != faceStyle.font)
            l->setFont(font);
        // Colours and font are set before this, since the font decides the size; the shadow below
        // is then laid out from the finished size, two pixels down and to the right, with the
        // sample raised above it.
        l->adjustSize();
    }
    shpFaceLabelSampleBack->setGeometry(lblSampleFaceLabel->geometry().translated(2, 2));
    lblSampleFaceLabel->raise();
}

// In test mode boxes lose their borders, nothing is selected and BoxEvent only shows names, as
// when the labels are in use; otherwise boxes can be drawn, moved and changed. The view is hidden
// meanwhile so that all the boxes change together. It also sets the pointer, so a caller that
// wants another one must set it afterwards.
void frmPicEdit::SetFaceTest(bool test)
{
    m_faceTest = test;
    leadPicture->hide();
    if (test) {
        leadPicture->SetPointer(cv::ImageView::PointerDefault);
        selectedBox = 0;
        SetSelectedBorder();
        chkFaceTest->setText(QStringLiteral("Stop Test"));
    } else {
        chkFaceTest->setText(QStringLiteral("Test"));
        leadPicture->SetPointer(cv::ImageView::PointerCross);
    }
    for (auto& [i, box] : imgNewFace) {
        box->setStyleSheet(BoxStyle(!test));
        box->setCursor(test ? Qt::ArrowCursor : Qt::SizeAllCursor);
    }
    leadPicture->show();
}

// Shows the name of a box centred just below it. Boxes are placed in the view but the popup in the
// window, so the position of the view is added: with the view at 20, a box at 100 of width 60 and
// a popup of width 90, left is 20 + 100 + 30 - 45 = 105. An unknown box or a blank name shows
// nothing.
void frmPicEdit::ShowFacePopup(int index)
{
    auto it = imgNewFace.find(index);
    if (it == imgNewFace.end())
        return;
    const QString text = faceBoxes.Entry(index).text;
    if (text.trimmed().isEmpty())
        return;
    const QString caption = QStringLiteral("  ") + text + QStringLiteral("  ");
    // Mouse moves call this again and again; leaving early avoids hiding and showing the same
    // popup each time.
    if (pctFaceLabelText->isVisible() && lblFace->text() == caption)
        return;
    pctFaceLabelText->hide();
    lblFace->setText(caption);
    lblFace->adjustSize();
    lblFace->move(0, 0);
    pctFaceLabelText->resize(lblFace->size());
    const QRect box = it->second->geometry();
    int left = leadPicture->x() + box.x() + box.width() / 2 - pctFaceLabelText->width() / 2;
    const int top = leadPicture->y() + box.y() + box.height() + 1;
    // Kept inside the window: in a window 789 wide, a popup of 90 starts no further right than
    // 699.
    if (left < 0)
        left = 0;
    else if (left + pctFaceLabelText->width() > width())
        left = width() - pctFaceLabelText->width();
    pctFaceLabelText->move(left, top);
    pctFaceLabelText->show();
    pctFaceLabelText->raise();
    m_popupBox = index;
}

void frmPicEdit::HideFacePopup()
{
    pctFaceLabelText->hide();
    m_popupBox = 0;
}

void frmPicEdit::ShowCheckFaceLabels()
{
    if (gridFaceLabels->RowCount() > 0)
        cv::ShowMessage(QStringLiteral("Face labels may need to be adjusted."), cv::PromptIcon::Information);
}

// Makes a face label from the finished band: the band is tidied up, the name is asked for, and
// then the entry, the widget and the row are created under one number. Cancel or an empty name
// creates nothing.
void frmPicEdit::NewFaceBoxFromBand()
{
    // Set by a right press during the drag (see eventFilter). It is cleared here so that it
    // cancels one band and not the next as well.
    if (rubberBandCancel) {
        rubberBandCancel = false;
        return;
    }
    // Into the view: drawn either way, clamped at the edges.
    int left = leadPicture->RubberBandLeft(), top = leadPicture->RubberBandTop();
    int w = leadPicture->RubberBandWidth(), h = leadPicture->RubberBandHeight();
    // A band drawn upwards or to the left has a negative size. One that starts at 120 with width
    // -50 becomes left 70, width 50.
    if (h < 0) {
        top += h;
        h = -h;
    }
    if (w < 0) {
        left += w;
        w = -w;
    }
    // The part outside the view is cut off, not shifted in: left -10 with width 60 becomes left 0,
    // width 50.
    if (left < 0) {
        w += left;
        left = 0;
    }
    if (top < 0) {
        h += top;
        top = 0;
    }
    if (left + w > leadPicture->width())
        w = leadPicture->width() - left;
    if (top + h > leadPicture->height())
        h = leadPicture->height() - top;
    // Too small for a box, so this is taken as a plain click on the picture, which clears the
    // selection.
    if (w < kMinDrawnBox || h < kMinDrawnBox) {
        selectedBox = 0;
        SetSelectedBorder();
        return;
    }
    // The band stays on show while the name is asked for.
    leadPicture->HoldRubberBand(true);
    std::optional<QString> answer;
    try {
        answer = PicEditSeams::AskText(this, kFacePrompt, kFaceTitle, QString());
    } catch (...) {
        // The band must be released on this path too, or it would stay on the view; the exception
        // then goes on to the handler in the constructor, which reports it.
        leadPicture->HoldRubberBand(false);
        throw;
    }
    leadPicture->HoldRubberBand(false);
    if (!answer || answer->isEmpty())
        return;
    // The entry starts with an empty place. SetFaceLabelPosArray fills it in from the widget
    // below, which works only once the widget has its geometry and selectedBox names it.
    const int index = faceBoxes.Add(*answer, 0, 0, 0, 0);
    QLabel* box = NewFaceBox(index);
    box->setGeometry(left, top, w, h);
    box->show();
    selectedBox = index;
    SetFaceLabelPosArray();
    AddListRow(index);
    {
        const QSignalBlocker block(gridFaceLabels);
        mdlCommonToPlaydeck::SortGridByColumn(*gridFaceLabels, 1);
        const int row = gridFaceLabels->RowIndex(QString::number(index) + QStringLiteral("Label"));
        if (row > 0)
            gridFaceLabels->SetCurCell(row, 1);
    }
    SetSelectedBorder();
}

// Handles the mouse on one face box: select, drag, show the name, open the menu or change the
// text. A return of true ends the event here, so the view below does not start a rubber band with
// it.
bool frmPicEdit::BoxEvent(int index, QLabel* box, QEvent* event)
{
    const bool bordered = !m_faceTest;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Another button pressed during a drag cancels the move.
        if (m->button() != Qt::LeftButton) {
            CancelBoxMove();
            return true;
        }
        if (!bordered)
            return true;
        SelectBox(index);
        // The press point is relative to the box, and the starting position is what CancelBoxMove
        // goes back to.
        boxDrag = {true, index, m->position().toPoint(), box->pos()};
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (boxDrag.active && boxDrag.index == index) {
            // The mouse position is relative to the box, which moves along with it, so the box's
            // own position is added. Pressed at 10, now at 25, with the box at 100: it goes to
            // 115. The next event then measures from there, which keeps the pressed point under
            // the mouse.
            const QPoint p = m->position().toPoint();
            const double x = ClampBoxPosition(p.x() - boxDrag.press.x() + box->x(), box->width(), leadPicture->width());
            const double y = ClampBoxPosition(p.y() - boxDrag.press.y() + box->y(), box->height(), leadPicture->height());
            box->move(int(x), int(y));
            SetResizeControls();
        } else {
            ShowFacePopup(index);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (boxDrag.active) {
            SetSelectedBorder();
            boxDrag.active = false;
            SetFaceLabelPosArray();
            // Hidden first on purpose: ShowFacePopup leaves a visible popup with the same name
            // where it is, which would be the place before the move.
            HideFacePopup();
            ShowFacePopup(index);
        }
        // SelectBox comes before the menu, because the menu takes its enabled items from the
        // buttons that the selection sets.
        if (m->button() == Qt::RightButton && bordered) {
            SelectBox(index);
            mnuLabels->popup(m->globalPosition().toPoint());
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (bordered) {
            SelectBox(index);
            ChangeLabel();
        }
        return true;
    default:
        return false;
    }
}

// Resizes the selected box by one of its eight handles. The letters of the tag decide what moves:
// D or U the lower or upper edge, R or L the right or left one, so a corner changes both
// directions in a single event. Other event types are left to the handle itself.
bool frmPicEdit::HandleEvent(int handle, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* m = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (selectedBox == 0) {
            SetResizeControls();
            return true;
        }
        // Relative to the handle, which follows the box after every move. Each move event
        // therefore gives only the distance since the last one, and it is applied to the current
        // geometry.
        m_handleGrab = m->position().toPoint();
        m_handleDragging = true;
        return true;
    case QEvent::MouseMove: {
        if (!m_handleDragging)
            return true;
        auto it = imgNewFace.find(selectedBox);
        if (it == imgNewFace.end())
            return true;
        QRect b = it->second->geometry();
        int L = b.x(), T = b.y(), W = b.width(), H = b.height();
        const int VW = leadPicture->width(), VH = leadPicture->height();
        const QString tag = QString::fromLatin1(kHandleTags[handle]);
        int dy = m->position().toPoint().y() - m_handleGrab.y();
        if (tag.contains('D')) {
            // The box stays at least 8 high and ends 3 pixels inside the view. With top 50, height
            // 40 and a view 400 high, dy may run from -32 to 307, so the lower edge gets no
            // further than 397.
            dy = std::min(std::max(dy, kMinBoxSize - H), VH - kBoxInset - H - T);
            H += dy;
        } else if (tag.contains('U')) {
            // Here the lower edge stays put, so top and height change by opposite amounts. With
            // top 50 and height 40, dy runs from -50, the top of the view, to 32, which leaves the
            // smallest height of 8.
            dy = std::min(std::max(dy, -T), H - kMinBoxSize);
            T += dy;
            H -= dy;
        }
        // The same limits as for the height, applied to the width.
        int dx = m->position().toPoint().x() - m_handleGrab.x();
        if (tag.contains('R')) {
            dx = std::min(std::max(dx, kMinBoxSize - W), VW - kBoxInset - W - L);
            W += dx;
        } else if (tag.contains('L')) {
            dx = std::max(std::min(dx, W - kMinBoxSize), -L);
            L += dx;
            W -= dx;
        }
        it->second->setGeometry(L, T, W, H);
        SetResizeControls();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_handleDragging) {
            m_handleDragging = false;
            // The fractions are stored once, at the end of the drag; until then only the widget
            // has changed.
            SetFaceLabelPosArray();
        }
        return true;
    default:
        return false;
    }
}

// --- Droppers -------------------------------------------------------------------------

QLabel* frmPicEdit::NewDropper(int index)
{
    QPixmap icon(18, 18);
    icon.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is used, as a pixmap must not be copied
        // while it is being painted on.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawEllipse(QRectF(3, 3, 12, 12));
        p.drawLine(QPointF(9, 0), QPointF(9, 18));
        p.drawLine(QPointF(0, 9), QPointF(18, 9));
    }
    auto* d = new QLabel;
    d->setObjectName(QStringLiteral("imgDropper%1").arg(index));
    d->setPixmap(icon);
    d->setFixedSize(18, 18);
    d->setCursor(Qt::CrossCursor);
    d->setToolTip(QStringLiteral(" Click and drag this onto the front page to grab a color."));
    d->installEventFilter(this);
    imgDropper[index] = d;
    return d;
}

// Maps a dropper number to the swatch it colours. Callers must allow for a null result, which
// numbers without a swatch give.
QLabel* frmPicEdit::DropperTarget(int index) const
{
    switch (index) {
    case 0:
        return pctBehindColor;
    case 1:
        return pctFaceLabelBack;
    case 2:
        return pctFaceLabelFont;
    case 5:
        return pctRedEye;
    default:
        return nullptr;
    }
}

// Puts the colour of the picture under the mouse into the dropper's swatch and returns whether it
// took one. Outside the view or beside the picture it changes nothing, so the swatch keeps the
// last colour found.
bool frmPicEdit::DropperOver(int index, const QPoint& globalPos)
{
    QLabel* target = DropperTarget(index);
    if (!target || !leadPicture->isVisible())
        return false;
    // During a drag the pressed label goes on receiving the mouse events, so the position comes in
    // screen coordinates and is converted for the view.
    const QPoint at = leadPicture->mapFromGlobal(globalPos);
    if (!leadPicture->rect().contains(at))
        return false;
    const std::optional<QPoint> pixel = leadPicture->PicturePixelAt(QPointF(at));
    if (!pixel)
        return false;
    PaintSwatch(target, ToWinColor(QColor(leadPicture->Picture().pixel(*pixel))));
    if (index == 1 || index == 2)
        UpdateFaceLabelStyle();
    return true;
}

// --- Details -------------------------------------------------------------------------

void frmPicEdit::cmdRTF_Click()
{
    rtfCaption->SetTextRTF(PicEditSeams::EditRichText(this, rtfCaption->TextRTF()));
}

// Title, caption, date and labels are taken from the controls as they stand, saved or not, with
// the caption as plain text. pctSaveAs_Click differs only in the second argument: true prints,
// false saves.
void frmPicEdit::pctPrintPicture_Click()
{
    mdlRaredo::SaveOrPrintImage(
        PictureFileName, true, BuildFaceLabelText(), txtTitle->text(), rtfCaption->Text(), txtDate->text());
}

void frmPicEdit::pctSaveAs_Click()
{
    mdlRaredo::SaveOrPrintImage(
        PictureFileName, false, BuildFaceLabelText(), txtTitle->text(), rtfCaption->Text(), txtDate->text());
}

// --- Magnifier ----------------------------------------------------------------------

bool frmPicEdit::Magnifying() const
{
    return chkMagnify->isChecked();
}

// Runs on every change of the check box, whether by the user or by code. On hides boxes and
// handles and opens the zoom window at the centre of the picture; off goes back to the fitted
// picture. Layout then sizes the view for the new state.
void frmPicEdit::chkMagnify_Click()
{
    const bool on = Magnifying();
    leadPicture->hide();
    for (auto& [i, box] : imgNewFace)
        if (!faceBoxes.Entry(i).text.isEmpty())
            box->setVisible(!on && currentTab != 3);
    HideFacePopup();
    if (on) {
        ShowResizeControls(false);
        leadPicture->SetPaintSizeMode(cv::ImageView::PaintZoomed);
        leadPicture->SetPaintZoomFactor(sldZoom->value());
        leadPicture->SetZoomOrigin(QPointF(0, 0));
        const QPointF centre(leadPicture->PictureWidth() / 2.0, leadPicture->PictureHeight() / 2.0);
        // The zoom window gets twice the slider value, with 1200 as the cap: the starting value
        // 200 gives 400, and the slider's top of 600 reaches exactly 1200.
        leadPicture->OpenZoomWindow(centre, std::min(sldZoom->value() * 2, 1200));
        leadPicture->SetCustomPointer(QCursor(Qt::CrossCursor));
        leadPicture->SetPointer(cv::ImageView::PointerCustom);
    } else {
        leadPicture->SetPaintSizeMode(cv::ImageView::PaintStretched);
        if (zoomWindowOpen)
            leadPicture->CloseZoomWindow();
        leadPicture->SetPointer(cv::ImageView::PointerCross);
    }
    // Set without regard to the tab; SetTab unchecks the magnifier before it makes its own choice,
    // so its value is the one that lasts after a change of tab.
    leadPicture->SetRubberBandEnabled(!on);
    sldZoom->setEnabled(on);
    Layout();
    leadPicture->show();
}

// --- Endings -------------------------------------------------------------------------

void frmPicEdit::cmdOK_Click()
{
    try {
        if (mdlPicEdit::CaptionTooLong(rtfCaption->TextRTF())) {
            cv::ShowMessage(mdlPicEdit::kCaptionTooLarge, cv::PromptIcon::Exclamation);
            return;
        }
        if (m_pictureChanged) {
            ShowProgress(m_image, true);
            // Uses the format and bits per pixel that LoadPicture read from the file, so the
            // edited picture stays the same kind of file.
            const int status = m_image.SaveImageFile(theFilename, imageInfoFormat, imageInfoBits, 2, 0);
            ShowProgress(m_image, false);
            if (status != 0) {
                // The file stays whole (the image layer replaces it only once
                // the new one is complete); the edits stay in the window.
                cv::ShowMessage(QStringLiteral("Error saving file."));
                return;
            }
        }
        // Set before UnloadForm: hiding a modal dialog ends its event loop, and the caller goes on
        // from there.
        result = -1;
        selectedBox = 0;
        SetSelectedBorder();
        UnloadForm();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("cmdOK_click"), 0, QString::fromUtf8(e.what()));
    }
}

// Without changes it ends at once. Yes goes through cmdOK_Click, so a caption that is too long or
// a failed save still keeps the window open; No discards; any other answer goes back to the
// window.
void frmPicEdit::cmdCancel_Click()
{
    if (SessionChanged()) {
        const cv::PromptAnswer a =
            cv::Ask(QStringLiteral("Save changes to picture?"), cv::PromptButtons::YesNoCancel, cv::PromptIcon::Question);
        if (a == cv::PromptAnswer::Yes) {
            cmdOK_Click();
            return;
        }
        if (a != cv::PromptAnswer::No)
            return;
    }
    EndDiscarding();
}

// Ends with 0 and asks nothing. Escape comes straight here, while the Cancel button and the
// frame's close ask first if something has changed.
void frmPicEdit::EndDiscarding()
{
    result = 0;
    selectedBox = 0;
    SetSelectedBorder();
    UnloadForm();
}

void frmPicEdit::UnloadForm()
{
    // Every ending first stops a play and finishes a recording, so the
    // narration on disk is whole when the caller looks at it.
    if (m_sound)
        m_sound->Close();
    // Unchecking runs chkMagnify_Click, which closes the zoom window; it would otherwise be left
    // open after this one is hidden.
    if (chkMagnify->isChecked())
        chkMagnify->setChecked(false);
    HideFacePopup();
    // While this is set closeEvent accepts a close without asking. The window is only hidden, not
    // deleted, so the controls keep their values.
    m_unloading = true;
    hide();
    m_unloading = false;
}

void frmPicEdit::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    // The frame's close: never itself; the question decides.
    event->ignore();
    cmdCancel_Click();
}

// --- Keys and the mouse -----------------------------------------------------------------

void frmPicEdit::keyPressEvent(QKeyEvent* event)
{
    // During a drag Escape only takes back the move; a second Escape then ends the session.
    if (event->key() == Qt::Key_Escape) {
        if (boxDrag.active)
            CancelBoxMove();
        else
            EndDiscarding();
        return;
    }
    // Outside the text boxes Delete deletes the selected label.
    if (event->key() == Qt::Key_Delete && cmdDelete->isEnabled()) {
        cmdDelete_Click();
        return;
    }
    if (event->key() == Qt::Key_F6 && chkMagnify->isEnabled()) {
        chkMagnify->setChecked(!chkMagnify->isChecked());
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Qt reports Shift+Tab as Backtab, so both forms count as shift. The formula works on tabs
        // 0 to 2 and adds 1 at the end: Ctrl+Tab on tab 1 gives (0 + 2) % 3 + 1 = 3, and with
        // Shift tab 3 gives (2 + 1) % 3 + 1 = 1.
        const bool shift = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // Ctrl+Tab goes back a tab, Ctrl+Shift+Tab on, both wrapping.
        SetTab((currentTab - 1 + (shift ? 1 : 2)) % 3 + 1, false);
        return;
    }
    QDialog::keyPressEvent(event);
}

// The mouse is over the bare window, so whatever was hovered before is left. This arrives without
// a pressed button because the constructor turns on mouse tracking.
void frmPicEdit::mouseMoveEvent(QMouseEvent* event)
{
    HideFacePopup();
    mdlToolbar::UnhighlightToolbarButton(*this);
    QDialog::mouseMoveEvent(event);
}

// Receives the events of the controls on which the filter was installed, before the controls do.
// True stops an event here; false lets the control handle it too. The checks run from top to
// bottom, and some branches return for every event of their control, so a new check must stand
// above any branch that would swallow its event.
bool frmPicEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_built) // children report while the window is being made
        return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int t = 1; t <= 3; ++t) {
            if (watched == pctTab[size_t(t)]) {
                SetTab(t, false);
                return true;
            }
        }
    }
    // A dropper works in two ways: dragged over the picture it takes the colour there, and simply
    // clicked it opens a colour choice. m_dropper is the one being held, -1 for none, and
    // m_dropperTook remembers whether a colour was found during the drag.
    for (int i = 0; i < int(imgDropper.size()); ++i) {
        if (!imgDropper[i] || watched != imgDropper[i])
            continue;
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dropper = i;
            m_dropperTook = false;
            return true;
        }
        if (type == QEvent::MouseMove && m_dropper == i) {
            if (DropperOver(i, static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
                m_dropperTook = true;
            return true;
        }
        if (type == QEvent::MouseButtonRelease && m_dropper == i) {
            m_dropper = -1;
            if (m_dropperTook) {
                // Droppers 0 and 5 renew the edit sample only on release; the face label style has
                // already followed every move inside DropperOver.
                if (i == 0 || i == 5)
                    ShowSampleChange();
            } else if (i == 0 || i == 5) {
                GetColorPicEdit(DropperTarget(i));
            } else if (QLabel* target = DropperTarget(i)) {
                ChooseFaceColor(target);
            }
            return true;
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == txtTitle || watched == txtDate) {
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && cmdOK->isEnabled()) {
                cmdOK_Click();
                return true;
            }
        }
        // The window sees these keys before any of its controls.
        const bool ctrlTab = (k->modifiers() & Qt::ControlModifier) &&
                             (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab);
        // Delete is not among these keys, so in the title and date boxes it goes to the text and
        // does not remove a face label.
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F6 || ctrlTab) {
            keyPressEvent(k);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (type == QEvent::FocusIn && (watched == txtTitle || watched == txtDate)) {
        // The box is also the timer's context object, so the call is dropped if the box is
        // destroyed first.
        auto* box = static_cast<QLineEdit*>(watched);
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, box, [box] { mdlKNVL::SelectPlaceholderText(box); });
        return false;
    }
    if (watched == rtfCaption->viewport() && type == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        // Buttons are passed on as 1 for left, 2 for right and 4 for others, and positions in
        // twips at 15 to the pixel: 20 pixels become 300. Only a right release ends here; the text
        // control still gets the others.
        const int button = m->button() == Qt::RightButton ? 2 : m->button() == Qt::LeftButton ? 1 : 4;
        mdlRaredo::ShowRichTextMenu(this, rtfCaption, button, 0, float(m->position().x() * 15),
            float(m->position().y() * 15));
        return button == 2;
    }
    if (watched == imgHelpSmall)
        return mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kPicEditHelp);
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == pctBehindColor || watched == pctRedEye) {
            GetColorPicEdit(static_cast<QLabel*>(watched));
            return true;
        }
        if (watched == pctFaceLabelBack || watched == pctFaceLabelFont) {
            ChooseFaceColor(static_cast<QLabel*>(watched));
            return true;
        }
        if (watched == lblFont) {
            ChooseFaceFont();
            return true;
        }
        if (watched == lblMovieDifference) {
            SetFaceLabelDefaults();
            return true;
        }
    }
    // The hover colour returns nothing, so the event still reaches the label.
    if (watched == lblMovieDifference && type == QEvent::Enter)
        lblMovieDifference->setStyleSheet(QStringLiteral("color: white; text-decoration: underline;"));
    if (watched == lblMovieDifference && type == QEvent::Leave)
        lblMovieDifference->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;")
                                              .arg(FromWinColor(kDefaultLinkColor).name()));
    if (watched == gridFaceLabels->viewport() && type == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton) {
            try {
                const QModelIndex at = gridFaceLabels->indexAt(m->position().toPoint());
                if (at.isValid()) {
                    // Changing the current cell selects the box through the grid's handler, which
                    // also sets the buttons. It has to come before the menu, whose items copy the
                    // state of those buttons. A click below the last row opens no menu.
                    if (gridFaceLabels->currentRow() != at.row())
                        gridFaceLabels->setCurrentCell(at.row(), 0);
                    mnuLabels->popup(m->globalPosition().toPoint());
                }
            } catch (const std::exception& e) {
                cv::ReportError(QStringLiteral("gridFaceLabels_MouseUp"), 0, QString::fromUtf8(e.what()));
            }
            return true;
        }
    }
    // Every branch ends in false, because the view still needs these events for its own rubber
    // band.
    if (watched == leadPicture) {
        // A left press starts afresh, so an old cancel mark is dropped. A right press while the
        // cross pointer is up marks the band as cancelled, and NewFaceBoxFromBand reads the mark
        // when the band finishes.
        if (type == QEvent::MouseButtonPress && !Magnifying()) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton)
                rubberBandCancel = false;
            else if (m->button() == Qt::RightButton && leadPicture->Pointer() == cv::ImageView::PointerCross)
                rubberBandCancel = true;
        } else if (type == QEvent::MouseMove) {
            HideFacePopup();
            mdlToolbar::UnhighlightToolbarButton(*this);
            if (Magnifying()) {
                const QPointF p = leadPicture->PicturePointAt(static_cast<QMouseEvent*>(event)->position());
                leadPicture->MoveZoomWindow(p);
            }
        }
        return false;
    }
    // The popup covers part of the picture, so it makes way as soon as the mouse moves onto it.
    if ((watched == pctFaceLabelText || watched == lblFace) && type == QEvent::MouseMove) {
        HideFacePopup();
        return false;
    }
    if (watched == pctToolbar && type == QEvent::MouseMove) {
        mdlToolbar::UnhighlightToolbarButton(*this);
        return false;
    }
    for (int i = 0; i < 8; ++i)
        if (watched == pctResize[i])
            return HandleEvent(i, event);
    for (auto& [i, box] : imgNewFace)
        if (watched == box)
            return BoxEvent(i, box, event);
    return QDialog::eventFilter(watched, event);
}

// --- Layout --------------------------------------------------------------------------------

void frmPicEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The focus is set shortly after the window has appeared. The title box is on the first page
    // only, so it is tested in case another tab is showing by then.
    QTimer::singleShot(10, this, [this] {
        if (txtTitle->isVisible())
            txtTitle->setFocus();
    });
}

void frmPicEdit::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout();
}

// Places everything for the current window size. The order matters: the anchored controls first,
// then the view, then the boxes, which are computed from the size of the view, and then the
// handles, which stand around the selected box.
void frmPicEdit::Layout()
{
    // Moving the anchored controls can lead back here through a resize; such a nested call does
    // nothing, and the outer one finishes the work.
    if (mdlKNVL::ResizingAnchors)
        return;
    try {
        mdlKNVL::ResizeAnchors(this);
    } catch (const std::exception&) {
    }
    leadPicture->hide();
    FitPicture();
    CenterPanelVertically();
    // On "Edit Image" the boxes are still moved but kept hidden, so they are in the right place
    // when another tab shows them.
    if (currentTab == 3) {
        PositionBoxes(false);
    } else {
        PositionBoxes(!Magnifying());
        SetSelectedBorder();
    }
    if (shpCrop && shpCrop->isVisible()) {
        const double w = leadPicture->width(), h = leadPicture->height();
        shpCrop->setGeometry(int(w * selectionFractions[0]), int(h * selectionFractions[1]),
            int(w * selectionFractions[2]), int(h * selectionFractions[3]));
    }
    if (lblSizeDesc)
        SetupResize();
    leadPicture->show();
    mdlGeneralTheme::ApplyFormTheme(this);
}

// Centres the tabs and pages as one block. For a height of 585 without a frame, outer is 615, and
// (615 - 74) / 2 + 8 - (440 + 23) / 2 gives 278 - 231 = 47 for the tabs and 70 for the pages. In a
// low window the tool bar's lower edge plus 4 takes over.
void frmPicEdit::CenterPanelVertically()
{
    // The window's outer height: the frame's when the window system gives
    // one, else the client area and a title bar.
    const int frame = frameGeometry().height();
    const int outer = frame > height() ? frame : height() + kTitleBarHeight;
    // Never over the tool bar above the strip.
    const int centred = (outer - 74) / 2 + 8 - (pctDetails[1]->height() + pctTab[1]->height()) / 2;
    const int top = std::max(centred, pctToolbar->y() + pctToolbar->height() + 4);
    for (int t = 1; t <= 3; ++t) {
        pctTab[size_t(t)]->move(pctTab[size_t(t)]->x(), top);
        pctDetails[size_t(t)]->move(pctDetails[size_t(t)]->x(), top + kTabHeight);
    }
}

// Fits the view into the space left of the panel, keeping the picture's proportions and not
// enlarging it. It is centred in the width less 300 but sized to the width less 340, which leaves
// at least 20 pixels on each side.
void frmPicEdit::FitPicture()
{
    const int areaW = width() - kPanelWidth;
    const int areaH = height() - kBottom;
    double w = width() - kFitWidth;
    double h = height() - kBottom;
    // The magnifier uses the whole space, whatever the shape of the picture.
    if (chkMagnify->isChecked()) {
        leadPicture->setGeometry(int(areaW / 2 - w / 2), int(areaH / 2 - h / 2 + 7), int(w), int(h));
        return;
    }
    const int pw = leadPicture->PictureWidth();
    const int ph = leadPicture->PictureHeight();
    // With no picture, or with no room for one, the view stays as it is; this also keeps the
    // divisions below away from zero.
    if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0)
        return;
    w = std::min(w, double(pw));
    h = std::min(h, double(ph));
    const double aspect = double(pw) / ph;
    // The tighter side decides. In a window of 789 by 585 the space is 449 by 525; a picture of
    // 1600 by 1200 is wider in shape, so it keeps 449 and gets a height of 336.75, rounded to 337.
    // Comparing as float ignores tiny rounding differences between the two ratios.
    if (float(aspect) >= float(w / h))
        h = w / aspect;
    else
        w = h * aspect;
    leadPicture->setGeometry(int(areaW / 2 - w / 2), int(areaH / 2 - h / 2 + 7), int(std::lround(w)),
        int(std::lround(h)));
    // If the view is within two pixels of the picture's own width, the picture is drawn unscaled,
    // which avoids blurring it for a rounding difference. A picture of 300 by 200 in the space
    // above keeps its size this way.
    const int mode =
        std::abs(std::lround(w) - pw) < 3 ? cv::ImageView::PaintUnscaled : cv::ImageView::PaintStretched;
    if (leadPicture->PaintSizeMode() != mode)
        leadPicture->SetPaintSizeMode(mode);
    leadPicture->Repaint();
}
