/*
 * Shows a dialog that edits one slideshow entry, either a text slide or the display settings of a
 * picture, with TextSlideMode choosing between them. Values are put into the controls before the
 * window is shown, and m_stillLoading holds back previews until the first show draws one. After
 * that, a change to the text slide redraws the preview, at once for most controls and after a
 * short pause for typing. The controls themselves hold the edited values, which OK gathers and
 * writes to the slideshow list at the row in doc.slideModifyRow. That list belongs to the editor,
 * which must outlive the dialog.
 */
#include "frmTextSlide.h"

#include "Clock.h"
#include "ColorChooser.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageBitmap.h"
#include "ImageControl.h"
#include "PictureBox.h"
#include "SlideshowDocument.h"
#include "SlideshowListView.h"
#include "Twips.h"
#include "frmGraphics.h"
#include "frmSlideShow.h"
#include "mdlAudio.h"
#include "mdlCommonToPlaydeck.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoWindows.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kHelpContext = 207;
// A private data format marks the drags that start at a dropper, so that the preview can turn away
// files and text dragged in from elsewhere.
const char kDropperMime[] = "application/x-corvanta-slide-dropper";
const char* const kSizeCaptions[] = {"Small", "Medium", "Large", "Auto"};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    // Enter in the text box starts a new line: no button is the default.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// A label that serves as a colour button. Labels send no click signal, so eventFilter watches for
// the mouse and GetColor opens the chooser.
QLabel* MakeSwatch(QWidget* parent, const char* name, const QRect& r)
{
    QLabel* s = MakeLabel(parent, name, QString(), r);
    s->setToolTip(QStringLiteral(" Click here to select the color. "));
    s->setFrameShape(QFrame::Box);
    s->setCursor(Qt::PointingHandCursor);
    return s;
}

// A small eye-dropper drawn for the dropper images.
QPixmap DropperPicture()
{
    // Has the same 20 by 20 size as the dropper labels, and is used again as the picture that
    // follows the pointer during a drag.
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 1.5));
    g.setBrush(QColor(230, 230, 230));
    g.drawLine(QPointF(3, 17), QPointF(11, 9));
    g.setBrush(QColor(60, 60, 60));
    g.drawEllipse(QRectF(11, 3, 6, 6));
    g.drawLine(QPointF(9, 7), QPointF(13, 11));
    return p;
}

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& entries, const QRect& r)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(entries);
    c->setGeometry(r);
    return c;
}

} // namespace

// Builds the controls with loading switched on and the preview timer off. The caller then fills
// the form, and showing it starts the first preview. Without a parent of its own, the dialog
// belongs to the editor window.
frmTextSlide::frmTextSlide(frmSlideShow& editor, QWidget* parent)
        : QDialog(parent ? parent : &editor), m_editor(editor), tmrShowPreview(cv::CurrentClock().CreateTimer())
{
    setObjectName(QStringLiteral("frmTextSlide"));
    setWindowTitle(QStringLiteral("Text Slide"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    BuildControls();
    // Load.
    mdlKNVL::FormLoaded(this);
    // Stays true until Form_Activate. Meanwhile text put in by code does not start the timer, and
    // cmdPreview_Click returns at once.
    m_stillLoading = true;
    m_fontSizeChoice = 15;
    imgTinySpeaker->hide();
    lblAutoplaySoundNote->hide();
    pctTextSlideStuff->move(272, 16);
    // The preview follows 200 milliseconds after typing pauses.
    tmrShowPreview->SetInterval(200);
    tmrShowPreview->SetEnabled(false);
    tmrShowPreview->OnTick([this] { tmrShowPreview_Timer(); });
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmTextSlide::~frmTextSlide()
{
    // The tick calls back into this object, so the timer is stopped before the form goes away.
    tmrShowPreview->SetEnabled(false);
    mdlKNVL::FormUnloaded(this);
}

// Creates the controls of both modes in one window. They are laid out so that the text-slide panel
// can simply cover the picture controls. Starting values are mostly set before a signal is
// connected, or through calls that do not send the connected signal, so that building the form
// sets off no handlers.
void frmTextSlide::BuildControls()
{
    setFixedSize(640, 400);

    // Both modes: the preview and the duration.
    leadPreview = new cv::PictureBox(this);
    leadPreview->setObjectName(QStringLiteral("leadPreview"));
    leadPreview->setGeometry(46, 16, 180, 135);
    leadPreview->SetBackColor(Qt::black);
    // Lets the eye-dropper be dragged onto the picture. The drag events go to the preview widget
    // itself, so eventFilter has to watch it.
    leadPreview->setAcceptDrops(true);
    leadPreview->installEventFilter(this);
    lblFrontPageDisplayed = MakeLabel(
        leadPreview, "lblFrontPageDisplayed", QStringLiteral("Generating Preview..."), QRect(0, 56, 180, 22));
    lblFrontPageDisplayed->setAlignment(Qt::AlignCenter);
    lblFrontPageDisplayed->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    imgTinySpeaker = MakeLabel(this, "imgTinySpeaker", QString(), QRect(16, 160, 16, 16));
    imgTinySpeaker->setPixmap(
        frmGraphics::Get().imgSoundPlayUp[0].scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblAutoplaySoundNote = MakeLabel(this, "lblAutoplaySoundNote", QString(), QRect(36, 156, 226, 36));
    lblAutoplaySoundNote->setWordWrap(true);

    MakeLabel(this, "Label8", QStringLiteral("Display for how many seconds"), QRect(16, 200, 240, 18));
    ledTime = new QLCDNumber(7, this);
    ledTime->setObjectName(QStringLiteral("ledTime"));
    ledTime->setSegmentStyle(QLCDNumber::Flat);
    ledTime->setGeometry(16, 222, 110, 36);
    ledTime->setStyleSheet(QStringLiteral("background: black; color: rgb(120, 230, 120);"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // The bar runs upside down: value 0, at the top, is the longest time and kMax is one second.
    // Dragging it up therefore lengthens the duration.
    VScroll1->setRange(0, kMax);
    // Stands for 10 seconds, as 7199 - 7190 + 1 = 10. It is set before the signal is connected, so
    // currentSeconds is not changed here.
    VScroll1->setValue(7190);
    VScroll1->setGeometry(130, 218, 17, 44);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmTextSlide::VScroll1_Change);
    cmdEnterTime = MakeButton(this, "cmdEnterTime", QStringLiteral("..."), QRect(154, 226, 30, 26));
    cmdEnterTime->setToolTip(QStringLiteral(" Type the duration yourself "));
    connect(cmdEnterTime, &QPushButton::clicked, this, &frmTextSlide::cmdEnterTime_Click);
    chkUseDefaultDuration = new QCheckBox(QStringLiteral("Use Slideshow Default"), this);
    chkUseDefaultDuration->setObjectName(QStringLiteral("chkUseDefaultDuration"));
    chkUseDefaultDuration->setGeometry(16, 266, 220, 22);
    // clicked answers to the user alone, so code that ticks the box has to call the handler
    // itself, as SetDuration does.
    connect(chkUseDefaultDuration, &QCheckBox::clicked, this, &frmTextSlide::chkUseDefaultDuration_Click);

    // Picture mode (covered by the text-slide panel in text-slide mode).
    MakeLabel(this, "Label3", QStringLiteral("Background Color"), QRect(272, 20, 130, 18));
    // cmdOK_Click depends on the order of the entries: position 1 stores the swatch's colour, and
    // another position stores -1.
    cboBackground = MakeList(
        this, "cboBackground", {QStringLiteral("Default"), QStringLiteral("Custom")}, QRect(408, 16, 110, 24));
    pctBackgroundJustPictures = MakeSwatch(this, "pctBackgroundJustPictures", QRect(526, 16, 36, 24));
    MakeLabel(this, "Label9", QStringLiteral("Show Title"), QRect(272, 62, 130, 18));
    // The position is turned into a stored value by cmdOK_Click, so entries cannot be reordered
    // without changing it too.
    cboShowTitle = MakeList(this, "cboShowTitle",
        {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Default (No)")}, QRect(408, 58, 150, 24));
    MakeLabel(this, "Label10", QStringLiteral("Font"), QRect(292, 96, 110, 18));
    pctFont2 = new QWidget(this);
    pctFont2->setObjectName(QStringLiteral("pctFont2"));
    pctFont2->setGeometry(408, 92, 150, 24);
    pctFont2->setAutoFillBackground(true);
    pctFont2->setStyleSheet(QStringLiteral("background: white;"));
    lblFont2 = MakeLabel(pctFont2, "lblFont2", QStringLiteral("Arial"), QRect(4, 2, 142, 20));
    cmdFont2 = MakeButton(this, "cmdFont2", QStringLiteral("..."), QRect(562, 92, 30, 24));
    MakeLabel(this, "Label11", QStringLiteral("Color"), QRect(292, 130, 110, 18));
    cboTitleColor = MakeList(
        this, "cboTitleColor", {QStringLiteral("Default"), QStringLiteral("Custom")}, QRect(408, 126, 110, 24));
    pctTitleFontJustPictures = MakeSwatch(this, "pctTitleFontJustPictures", QRect(526, 126, 36, 24));
    MakeLabel(this, "Label12", QStringLiteral("Show Face Labels"), QRect(272, 172, 130, 18));
    cboShowFaceLabels = MakeList(this, "cboShowFaceLabels",
        {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Default (No)")}, QRect(408, 168, 150, 24));
    cmdEditPicture = MakeButton(this, "cmdEditPicture", QStringLiteral("Edit Picture"), QRect(408, 214, 150, 28));
    // The two droppers are known by the numbers 0 for the title colour and 5 for the background.
    // These are array positions and also travel with the drag, so imgDropper needs room for at
    // least six.
    for (int i : {0, 5}) {
        QLabel* d = MakeLabel(this, "imgDropper", QString(), i == 5 ? QRect(568, 18, 20, 20) : QRect(568, 128, 20, 20));
        d->setObjectName(QStringLiteral("imgDropper%1").arg(i));
        d->setPixmap(DropperPicture());
        d->setToolTip(QStringLiteral(" Click and drag this onto the front page to grab a color. "));
        d->setCursor(Qt::PointingHandCursor);
        d->installEventFilter(this);
        imgDropper[size_t(i)] = d;
    }
    // activated comes from a choice by the user and not from setCurrentIndex. GetColor can
    // therefore switch a list to Custom without running these handlers.
    connect(cboBackground, &QComboBox::activated, this, [this] { cboBackground_Click(); });
    connect(cboTitleColor, &QComboBox::activated, this, [this] { cboTitleColor_Click(); });
    connect(cmdFont2, &QPushButton::clicked, this, &frmTextSlide::cmdFont2_Click);
    connect(cmdEditPicture, &QPushButton::clicked, this, &frmTextSlide::cmdEditPicture_Click);
    pctFont2->installEventFilter(this);
    lblFont2->installEventFilter(this);

    // Text-slide mode.
    pctTextSlideStuff = new QWidget(this);
    pctTextSlideStuff->setObjectName(QStringLiteral("pctTextSlideStuff"));
    // Reaches from 272 to 624 across and from 16 to 316 down, which covers the picture controls
    // that end at 592 and 242. Being created after them, it also lies on top.
    pctTextSlideStuff->setGeometry(272, 16, 352, 300);
    pctTextSlideStuff->setAutoFillBackground(true);
    MakeLabel(pctTextSlideStuff, "Label1", QStringLiteral("Text"), QRect(0, 0, 100, 18));
    txtText = new QPlainTextEdit(pctTextSlideStuff);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setGeometry(0, 20, 344, 92);
    // Comes before the textChanged connection, so the sample text does not touch the timer.
    txtText->setPlainText(QStringLiteral("(enter text here)\n"));
    txtText->installEventFilter(this);
    // Each change stops the timer and starts it again, so a run of typing gives one preview at its
    // end instead of one for each letter.
    connect(txtText, &QPlainTextEdit::textChanged, this, [this] {
        tmrShowPreview->SetEnabled(false);
        if (!m_stillLoading)
            tmrShowPreview->SetEnabled(true);
    });
    MakeLabel(pctTextSlideStuff, "Label2", QStringLiteral("Font"), QRect(0, 124, 100, 18));
    Picture5 = new QWidget(pctTextSlideStuff);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setGeometry(110, 120, 190, 24);
    Picture5->setAutoFillBackground(true);
    Picture5->setStyleSheet(QStringLiteral("background: white;"));
    lblFont = MakeLabel(Picture5, "lblFont", QStringLiteral("Arial"), QRect(4, 2, 182, 20));
    cmdFont = MakeButton(pctTextSlideStuff, "cmdFont", QStringLiteral("..."), QRect(304, 120, 30, 24));
    // The label covers most of its white box and receives the mouse there, so both need the tip
    // and the filter for a click to work anywhere in the box. The casts give the list a single
    // element type.
    for (QWidget* w : {static_cast<QWidget*>(Picture5), static_cast<QWidget*>(lblFont)}) {
        w->setToolTip(QStringLiteral("Click the button on the right to select a font."));
        w->installEventFilter(this);
    }
    cmdFont->setToolTip(QStringLiteral("Click the button on the right to select a font."));
    connect(cmdFont, &QPushButton::clicked, this, &frmTextSlide::cmdFont_Click);
    MakeLabel(pctTextSlideStuff, "Label4", QStringLiteral("Background Color"), QRect(0, 158, 110, 18));
    pctBackgroundColor = MakeSwatch(pctTextSlideStuff, "pctBackgroundColor", QRect(110, 154, 36, 24));
    MakeLabel(pctTextSlideStuff, "Label5", QStringLiteral("Font Color"), QRect(0, 190, 110, 18));
    pctFontColor = MakeSwatch(pctTextSlideStuff, "pctFontColor", QRect(110, 186, 36, 24));
    for (QLabel* s : {pctBackgroundColor, pctFontColor})
        s->installEventFilter(this);
    // The box has no text of its own. The caption is a separate label, and eventFilter makes a
    // click on it switch the box.
    chkDropShadow = new QCheckBox(pctTextSlideStuff);
    chkDropShadow->setObjectName(QStringLiteral("chkDropShadow"));
    chkDropShadow->setGeometry(0, 222, 20, 20);
    lblDropShadow
        = MakeLabel(pctTextSlideStuff, "lblDropShadow", QStringLiteral("Drop Shadow"), QRect(22, 223, 100, 18));
    chkBorderLines = new QCheckBox(pctTextSlideStuff);
    chkBorderLines->setObjectName(QStringLiteral("chkBorderLines"));
    chkBorderLines->setGeometry(0, 250, 20, 20);
    lblBorderLines
        = MakeLabel(pctTextSlideStuff, "lblBorderLines", QStringLiteral("Border Lines"), QRect(22, 251, 100, 18));
    // As clicked is not sent by setChecked, SetLook can fill these boxes without drawing a
    // preview.
    for (QCheckBox* c : {chkDropShadow, chkBorderLines})
        connect(c, &QCheckBox::clicked, this, &frmTextSlide::cmdPreview_Click);
    for (QLabel* l : {lblDropShadow, lblBorderLines})
        l->installEventFilter(this);
    fraFontSize = new QGroupBox(QStringLiteral("Font Size"), pctTextSlideStuff);
    fraFontSize->setObjectName(QStringLiteral("fraFontSize"));
    fraFontSize->setGeometry(170, 154, 130, 126);
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(kSizeCaptions[i]), fraFontSize);
        o->setObjectName(QStringLiteral("optFontSize%1").arg(i));
        o->setGeometry(12, 20 + i * 25, 110, 22);
        optFontSize[size_t(i)] = o;
        // The button's position picks its size from TextSlideRecord::kFontSizes, so the captions
        // and that table must keep the same order.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            m_fontSizeChoice = TextSlideRecord::kFontSizes[size_t(i)];
            cmdPreview_Click();
        });
    }
    // Checks the button without sending clicked. The size used for drawing is a separate value,
    // m_fontSizeChoice, which the constructor sets.
    optFontSize[1]->setChecked(true);

    cmdPreview = MakeButton(this, "cmdPreview", QStringLiteral("Show &Preview"), QRect(16, 300, 100, 26));
    cmdPreview->hide();
    connect(cmdPreview, &QPushButton::clicked, this, &frmTextSlide::cmdPreview_Click);
    imgHelpSmall = MakeLabel(this, "imgHelpSmall", QString(), QRect(16, 360, 20, 20));
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("OK"), QRect(440, 354, 84, 28));
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"), QRect(536, 354, 84, 28));
    connect(cmdOK, &QPushButton::clicked, this, &frmTextSlide::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTextSlide::cmdCancel_Click);
    for (QLabel* s : {pctBackgroundJustPictures, pctTitleFontJustPictures})
        s->installEventFilter(this);
}

// --- Fillings ---------------------------------------------------------------------

qint32 frmTextSlide::SwatchColor(const QLabel* swatch)
{
    // A swatch that was never given a colour reads as 0, because a missing property converts to
    // that.
    return swatch->property("colour").toInt();
}

// Keeps the number as a property and shows it through the style sheet. The property is what gets
// read back and stored, so a swatch must be changed through this method and not by its style
// alone.
void frmTextSlide::SetSwatchColor(QLabel* swatch, qint32 colour)
{
    swatch->setProperty("colour", colour);
    const QColor c(cv::ToQRgb(colour));
    swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(c.name()));
}

// Fills the text-slide controls from a record. The duration in it is not used here; SetDuration
// has to be called for that.
void frmTextSlide::SetLook(const TextSlideLook& look)
{
    QString text = look.text;
    // The text box works with single line feeds, while records hold a carriage return before each.
    // Look puts them back.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    txtText->setPlainText(text);
    lblFont->setText(look.font);
    SetSwatchColor(pctBackgroundColor, look.backgroundColor);
    SetSwatchColor(pctFontColor, look.fontColor);
    chkDropShadow->setChecked(look.dropShadow);
    chkBorderLines->setChecked(look.borderLines);
    SelectFontSize(look.fontSize);
}

// Gathers the controls into one record, for the preview and for OK alike, so that the saved slide
// has the look that was previewed.
TextSlideLook frmTextSlide::Look() const
{
    TextSlideLook look;
    look.text = txtText->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    look.font = lblFont->text();
    look.backgroundColor = SwatchColor(pctBackgroundColor);
    look.fontColor = SwatchColor(pctFontColor);
    look.dropShadow = chkDropShadow->isChecked();
    look.borderLines = chkBorderLines->isChecked();
    look.fontSize = m_fontSizeChoice;
    // A duration of 0 means that the slide follows the slideshow's default.
    look.duration = chkUseDefaultDuration->isChecked() ? 0 : currentSeconds;
    return look;
}

// Checks the button that FontSizeOption finds for the size, then takes that button's own size. A
// stored size that is not one of the four is thus replaced by the one chosen for it.
void frmTextSlide::SelectFontSize(int value)
{
    const int option = TextSlideRecord::FontSizeOption(value);
    optFontSize[size_t(option)]->setChecked(true);
    m_fontSizeChoice = TextSlideRecord::kFontSizes[size_t(option)];
}

// Takes 0 as the slideshow's default and other values as seconds. For 30 the bar is set to 7199 -
// 30 + 1 = 7170, which VScroll1_Change turns back into 30. A time of 9000 is cut to 7200, which is
// bar value 0.
void frmTextSlide::SetDuration(qint32 seconds)
{
    currentSeconds = seconds;
    chkUseDefaultDuration->setChecked(seconds == 0);
    // Ticking by code sends no click, so the handler is called to load the default time and to
    // switch the bar and the button on or off.
    chkUseDefaultDuration_Click();
    // The bar holds 1 to 7200 seconds; a longer time shows as its longest.
    currentSeconds = std::clamp(currentSeconds, 1, kMax + 1);
    VScroll1->setValue(kMax - currentSeconds + 1);
    // Setting the bar to the value it already has sends no signal. A first duration of 10 seconds
    // is such a case, and the display would stay unset without this call.
    VScroll1_Change();
}

// Affects picture mode alone, because ShowPreviewImage uses black behind a text slide.
void frmTextSlide::SetPreviewBackground(qint32 colour)
{
    m_previewBackground = colour;
    ShowPreviewImage();
}

// --- Duration ---------------------------------------------------------------------

void frmTextSlide::VScroll1_Change()
{
    // The reverse of the sum used when the bar is set. This is where the bar's position becomes
    // the duration, so the two formulas must change together.
    currentSeconds = kMax - VScroll1->value() + 1;
    ledTime->display(mdlAudio::SecondsToTimeText(currentSeconds));
}

// Ticked, the form shows the slideshow's own duration and locks the controls. Unticked, it leaves
// that time in place as the starting point for a new one.
void frmTextSlide::chkUseDefaultDuration_Click()
{
    const bool ticked = chkUseDefaultDuration->isChecked();
    if (ticked) {
        // Keeps the default within what the bar can show; a default of 0 would appear as 1 second.
        currentSeconds = std::clamp<qint32>(m_editor.doc.SlideshowOfficialDefaultDuration, 1, kMax + 1);
        VScroll1->setValue(kMax - currentSeconds + 1);
        VScroll1_Change();
    }
    VScroll1->setEnabled(!ticked);
    cmdEnterTime->setEnabled(!ticked);
}

void frmTextSlide::cmdEnterTime_Click()
{
    const qint32 seconds = mdlRaredo::InputDuration(currentSeconds);
    if (seconds == 0)
        return; // cancelled or empty: the duration stays
    // Longer than the bar can show: its longest, 7200 seconds.
    const qint32 kept = std::clamp(seconds, 1, kMax + 1);
    VScroll1->setValue(kMax - kept + 1);
    VScroll1_Change();
}

// --- Preview ----------------------------------------------------------------------

void frmTextSlide::Form_Activate()
{
    // The window can be shown more than once, but just the first time ends the loading and draws
    // the opening preview.
    if (m_activated)
        return;
    m_activated = true;
    // Has to be cleared first, since cmdPreview_Click does nothing while loading.
    m_stillLoading = false;
    cmdPreview_Click();
}

// Draws the text slide anew from the present state of the controls. The text-slide handlers end
// here when something visible changes, and in picture mode the call does nothing.
void frmTextSlide::cmdPreview_Click()
{
    if (!TextSlideMode || m_stillLoading)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cv::ImageControl lead;
    const TextSlideLook look = Look();
    // The slide is drawn off screen at 180 by 135, the size of the preview widget, so it fills the
    // preview without scaling.
    mdlCommonToPlaydeck::GenerateTextSlide(lead, 180, 135, look.backgroundColor, look.fontColor, look.font, look.text,
        look.borderLines, look.dropShadow, float(m_fontSizeChoice));
    m_previewImage = lead.ImageAsPicture();
    ++m_previewCount;
    ShowPreviewImage();
    // The waiting message is a child of the preview and would otherwise cover the picture.
    lblFrontPageDisplayed->hide();
    QApplication::restoreOverrideCursor();
}

void frmTextSlide::tmrShowPreview_Timer()
{
    if (m_stillLoading)
        return; // stays on until the window is first shown
    // Turned off before drawing, so that one pause in typing gives one preview.
    tmrShowPreview->SetEnabled(false);
    cmdPreview_Click();
}

// Puts the current image in the middle of a background as large as the preview. An image 100 wide
// starts at (180 - 100) / 2 = 40. With no image the background is shown alone. The dropper reads
// its colours from this finished picture, so the margins can be picked as well.
void frmTextSlide::ShowPreviewImage()
{
    QImage shown(leadPreview->size(), QImage::Format_RGB32);
    shown.fill(TextSlideMode ? QColor(Qt::black) : QColor(cv::ToQRgb(m_previewBackground)));
    if (!m_previewImage.isNull()) {
        QPainter p(&shown);
        p.drawImage((shown.width() - m_previewImage.width()) / 2, (shown.height() - m_previewImage.height()) / 2,
            m_previewImage);
    }
    leadPreview->SetPicture(QPixmap::fromImage(shown));
    leadPreview->update();
}

// --- Picture mode -----------------------------------------------------------------

void frmTextSlide::LoadPicture()
{
    const QString files = SlideshowDocument::FilesFolder();
    // Drops the previous picture first, so a missing or unreadable thumbnail shows the plain
    // background and not the wrong image.
    m_previewImage = QImage();
    if (SlideshowDocument::IsStoredName(theFilename)) {
        // In a stored name the first 13 characters are the folder, the next is a separator and the
        // file name starts at position 14. cmdEditPicture_Click splits it in the same way.
        const QString folder = theFilename.left(13);
        const QString file = theFilename.mid(14);
        const QString thumb
            = files + folder + QStringLiteral("/THUMBS/") + file + QStringLiteral(".KNVL_LargeThumb.jpg");
        if (mdlKNVL::FileExists(thumb)) {
            QImage image(cv::fs::ResolvePath(thumb));
            // Fits the thumbnail inside the preview and keeps its shape: one of 300 by 400 becomes
            // 101 by 135, with margins at the sides.
            if (!image.isNull())
                m_previewImage = image.scaled(leadPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        const QString picture = files + folder + QLatin1Char('/') + file;
        const QString pattern = mdlKNVL::AutoPlaySoundFile(picture, false);
        const QString sound = mdlKNVL::AutoPlaySoundFile(picture, true);
        // A narration counts as present when the second lookup gives a different name from the
        // first and that file exists.
        if (sound != pattern && mdlKNVL::FileExists(sound)) {
            lblAutoplaySoundNote->setText(QStringLiteral("This picture has a narration that lasts for ")
                + mdlAudio::MillisecondsToTimeText(mdlAudio::GetSoundLength(sound), false));
            imgTinySpeaker->show();
            lblAutoplaySoundNote->show();
        } else {
            imgTinySpeaker->hide();
            lblAutoplaySoundNote->hide();
        }
    }
    ShowPreviewImage();
}

// Lets the user change a swatch and then updates what depends on it. On cancel the old colour is
// returned and nothing else happens.
qint32 frmTextSlide::GetColor(QLabel* swatch)
{
    const qint32 before = SwatchColor(swatch);
    const std::optional<qint32> chosen = cv::CurrentColorChooser().ChooseColor(this, before);
    if (!chosen)
        return before;
    SetSwatchColor(swatch, *chosen);
    if (swatch == pctBackgroundColor || swatch == pctFontColor) {
        cmdPreview_Click();
    } else if (swatch == pctBackgroundJustPictures) {
        SetPreviewBackground(*chosen);
        // Picking a colour means that the default no longer applies, so the list moves to Custom.
        // Otherwise cmdOK_Click would store -1 and lose the choice.
        cboBackground->setCurrentIndex(1);
    } else if (swatch == pctTitleFontJustPictures) {
        cboTitleColor->setCurrentIndex(1);
    }
    return *chosen;
}

void frmTextSlide::cboBackground_Click()
{
    // Going to Custom keeps the colour already in the swatch as a starting point. Going back to
    // Default restores the slideshow's colour in both swatch and preview.
    if (cboBackground->currentIndex() != 0)
        return;
    SetSwatchColor(pctBackgroundJustPictures, m_editor.doc.pctDefaultBackground);
    SetPreviewBackground(m_editor.doc.pctDefaultBackground);
}

void frmTextSlide::cboTitleColor_Click()
{
    if (cboTitleColor->currentIndex() == 0)
        SetSwatchColor(pctTitleFontJustPictures, m_editor.doc.pctDefaultTitleColor);
}

void frmTextSlide::cmdFont_Click()
{
    const std::optional<QString> chosen = m_editor.doc.dialogs->ChooseFont(lblFont->text());
    // Nothing is drawn again if the chooser was cancelled or returned the same font.
    if (chosen && *chosen != lblFont->text()) {
        lblFont->setText(*chosen);
        cmdPreview_Click();
    }
}

// Picks the font for the picture's title. The preview does not draw the title, so there is nothing
// to refresh, and cmdOK_Click stores the name from the label.
void frmTextSlide::cmdFont2_Click()
{
    const std::optional<QString> chosen = m_editor.doc.dialogs->ChooseFont(lblFont2->text());
    if (chosen && *chosen != lblFont2->text())
        lblFont2->setText(*chosen);
}

// Takes the colour under the dropper while it moves over the preview, so the swatch follows the
// pointer. Dropper 5 sets the background and dropper 0 the title colour; other numbers are
// ignored.
void frmTextSlide::leadPreview_DragOver(int index, const QPoint& at, bool dropped)
{
    if (index != 0 && index != 5)
        return;
    const QPixmap& shown = leadPreview->Picture();
    if (shown.isNull())
        return;
    const QImage image = shown.toImage();
    // Reading a pixel outside the image is not valid, so such positions are skipped.
    if (!image.rect().contains(at))
        return;
    const qint32 colour = cv::FromQRgb(image.pixel(at));
    if (index == 5) {
        SetSwatchColor(pctBackgroundJustPictures, colour);
        cboBackground->setCurrentIndex(1);
        // The preview takes on the new background only at the drop. Redrawing during the drag
        // would change the picture that the colours are being read from.
        if (dropped)
            SetPreviewBackground(colour);
    } else {
        SetSwatchColor(pctTitleFontJustPictures, colour);
        cboTitleColor->setCurrentIndex(1);
    }
}

// Runs the whole drag before returning. The number is sent as text, 0 or 5, and eventFilter turns
// it back when the preview receives it. Qt deletes the drag object, and the data goes with it.
void frmTextSlide::StartDropperDrag(int index)
{
    auto* drag = new QDrag(imgDropper[size_t(index)]);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDropperMime), QByteArray::number(index));
    drag->setMimeData(data);
    drag->setPixmap(DropperPicture());
    drag->exec(Qt::CopyAction);
}

// Opens the organizer's details for this picture and afterwards brings its changes back into this
// form and the slideshow list. The title is written to the list straight away, without waiting for
// OK.
void frmTextSlide::cmdEditPicture_Click()
{
    try {
        SlideshowOrganizer& organizer = *m_editor.doc.organizer;
        if (!SlideshowDocument::IsStoredName(theFilename))
            return;
        organizer.SelectFolder(theFilename.left(13));
        const QString file = theFilename.mid(14);
        int found = 0;
        // Organizer rows count from 1, which leaves 0 free to mean that the file was not found.
        for (int r = 1; r <= organizer.ItemCount(); ++r) {
            if (organizer.ItemCell(r, QStringLiteral("filename")) == file) {
                found = r;
                break;
            }
        }
        if (found == 0)
            return;
        organizer.ShowItemDetails(found);
        // The details may have changed the picture or its narration, so both are read again.
        LoadPicture();
        SlideshowList& list = m_editor.doc.lstPictures;
        const int row = list.CurRow();
        // List rows count from 1 as well. With no current row there is nothing in the list to
        // refresh.
        if (row >= 1 && row <= list.RowCount()) {
            list.SetRowTag(row, QString());
            m_editor.thumbs.Start();
            list.SetCellValue(row, QStringLiteral("Title"), organizer.ItemCell(found, QStringLiteral("Title")));
        }
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("cmdEditPicture_Click"), 5, QString::fromUtf8(e.what()));
    }
}

// --- OK and Cancel -----------------------------------------------------------------

void frmTextSlide::cmdOK_Click()
{
    // From here 0 stands for the slideshow's default, and both branches store it in that form.
    if (chkUseDefaultDuration->isChecked())
        currentSeconds = 0;
    SlideshowDocument& doc = m_editor.doc;
    SlideshowList& list = doc.lstPictures;
    const qint32 modifyRow = doc.slideModifyRow;
    if (TextSlideMode) {
        // A row of -1 asks for a new slide; another number names the one being edited.
        qint32 row = modifyRow == -1 ? -1 : modifyRow;
        // An edited slide keeps its transition: the record holds none.
        const bool existing = row >= 1 && row <= list.RowCount();
        QVariantList transition;
        static const char* const kTransitionCells[]
            = {"transition", "transitionTime", "transitionRate", "transitionBounce"};
        // The four values are read before the slide is written and put back afterwards in the same
        // order, which is why both loops go through the same list of keys.
        if (existing) {
            for (const char* key : kTransitionCells)
                transition << list.CellValue(row, QString::fromLatin1(key));
        }
        TextSlideLook look = Look();
        look.duration = currentSeconds;
        doc.AddTextSlideToSlideshow(TextSlideRecord::RecordText(look), row);
        if (existing) {
            int i = 0;
            for (const char* key : kTransitionCells)
                list.SetCellValue(row, QString::fromLatin1(key), transition[i++]);
        }
    } else if (modifyRow >= 1 && modifyRow <= list.RowCount()) {
        // Turns a list position into the stored value: position 0, Yes, gives 1, position 1, No,
        // gives 0, and the default gives -1.
        auto choice = [](const QComboBox* c) { return c->currentIndex() == 0 ? 1 : c->currentIndex() == 1 ? 0 : -1; };
        list.SetCellValue(modifyRow, QStringLiteral("durationseconds"), currentSeconds);
        // Must follow the line that stores the seconds, because it is given just the row and has
        // no other way to learn the new duration.
        doc.UpdatePictureDurationText(modifyRow);
        list.SetCellValue(modifyRow, QStringLiteral("displayTitle"), choice(cboShowTitle));
        list.SetCellValue(modifyRow, QStringLiteral("displayTitleFont"), lblFont2->text());
        list.SetCellValue(modifyRow, QStringLiteral("facelabels"), choice(cboShowFaceLabels));
        // Storing -1 for Default, and not the colour shown, keeps the picture from being fixed to
        // today's default.
        list.SetCellValue(modifyRow, QStringLiteral("backgroundcolor"),
            cboBackground->currentIndex() == 1 ? SwatchColor(pctBackgroundJustPictures) : -1);
        list.SetCellValue(modifyRow, QStringLiteral("displayTitleColor"),
            cboTitleColor->currentIndex() == 1 ? SwatchColor(pctTitleFontJustPictures) : -1);
        m_editor.lstPictures->viewport()->update();
    }
    doc.UpdateCounts();
    doc.StuffChanged = true;
    accept();
}

// Writes nothing, so the row keeps its old values except for a title already brought over by Edit
// Picture.
void frmTextSlide::cmdCancel_Click()
{
    reject();
}

// --- Events -----------------------------------------------------------------------

void frmTextSlide::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmTextSlide::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    // Enter never presses a button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// Handles the mouse, drag and Escape events of the watched controls. Labels and plain widgets have
// no signals for these, so their clicks are turned into calls here. True means that the event ends
// in this method; what is not handled goes on to QDialog.
bool frmTextSlide::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The text box has the focus during typing, so Escape is caught here before the box sees it.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext))
        return true;
    if (watched == leadPreview && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Qt's drag enter and drag move events are both derived from the drop event, so one cast
        // serves all three.
        auto* drop = static_cast<QDropEvent*>(event);
        const QByteArray index = drop->mimeData()->data(QString::fromLatin1(kDropperMime));
        // Empty data means that the drag did not come from a dropper, and it is refused.
        if (index.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Entering is merely accepted, which Qt requires before it sends the moves and the drop.
        // The colour is read from those two.
        if (type != QEvent::DragEnter)
            leadPreview_DragOver(index.toInt(), drop->position().toPoint(), type == QEvent::Drop);
        return true;
    }
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i : {0, 5}) {
            if (watched == imgDropper[size_t(i)]) {
                StartDropperDrag(i);
                return true;
            }
        }
    }
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblDropShadow || watched == lblBorderLines) {
            QCheckBox* box = watched == lblDropShadow ? chkDropShadow : chkBorderLines;
            // Switching the box from code sends no click, so the preview has to be asked for
            // separately.
            box->setChecked(!box->isChecked());
            cmdPreview_Click();
            return true;
        }
        if (watched == Picture5 || watched == lblFont) {
            cmdFont_Click();
            return true;
        }
        if (watched == pctFont2 || watched == lblFont2) {
            cmdFont2_Click();
            return true;
        }
        // The four swatches share one path, and GetColor works out from the swatch what else needs
        // updating.
        for (QLabel* s : {pctBackgroundColor, pctFontColor, pctBackgroundJustPictures, pctTitleFontJustPictures}) {
            if (watched == s) {
                GetColor(s);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTextSlide::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
