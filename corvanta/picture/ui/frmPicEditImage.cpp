// The "Edit Image" tab of the picture window: the operation list, its
// panels, the sample made from a small copy of the picture, Apply and "Back
// to Original"; and the selection drawn on the picture for Crop and Red-eye.
#include "ErrorReport.h"
#include "ImageStatus.h"
#include "ImageView.h"
#include "PicEditSeams.h"
#include "PictureEditMath.h"
#include "Prompt.h"
#include "frmPicEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The small copy's and the sample's sizes (3375 x 1935 and 3855 x 2160 twips).
constexpr int kSmallWidth = 225;
constexpr int kSmallHeight = 129;
constexpr int kSampleWidth = 257;
constexpr int kSampleHeight = 144;

const QString kNeedsBox = QStringLiteral("Please draw a box on the picture at the left first.");

// The colour number keeps red in the lowest byte, then green, then blue, so 255 is pure red and
// 0xFF0000 is pure blue. That is the reverse of the order in a "#rrggbb" string.
QColor FromRgbLong(int v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
// Inverse of FromRgbLong. The alpha part of the colour is dropped.
int ToRgbLong(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
// Keeps the colour in two places: the "winColor" property is what ColorBoxValue reads back, the
// style sheet is what the user sees. Change a box's colour through this function so that the two
// stay equal.
void PaintColorBox(QLabel* box, int color)
{
    box->setProperty("winColor", color);
    box->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(FromRgbLong(color).name()));
}
// A box whose property was not set reads as 0, which is black.
int ColorBoxValue(const QLabel* box)
{
    return box->property("winColor").toInt();
}

QSlider* Slider(int min, int max, int value, Qt::Orientation o = Qt::Horizontal)
{
    auto* s = new QSlider(o);
    // The range has to come before the value, because setValue clamps to the current range. With
    // QSlider's default of 0 to 99, a start value of 100 would end up as 99.
    s->setRange(min, max);
    s->setValue(value);
    s->setSingleStep(1);
    s->setPageStep(5);
    return s;
}

QLabel* Wrapped(const QString& text)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Builds the whole tab in one pass. leadPicture must exist already, since the crop outline becomes
// its child and the last steps use it. Those last steps also run the handlers once, so the panels,
// the sample area and the progress panel have to be created before them.
void frmPicEdit::BuildEditImagePage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("What would you like to do?")));
    cboPictureEdit = new QComboBox;
    cboPictureEdit->setObjectName(QStringLiteral("cboPictureEdit"));
    v->addWidget(cboPictureEdit);
    pctPictureEditItem = new QStackedWidget;
    v->addWidget(pctPictureEditItem);
    // Each panel is filed under its operation code with the index the stack gave it, so the codes
    // need not be consecutive or follow the order in which the panels are built.
    auto panel = [this](int code) {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("pctPictureEditItem%1").arg(code));
        editPanelIndex[code] = pctPictureEditItem->addWidget(p);
        return p;
    };
    // valueChanged also fires when code sets the value, not just when the user drags. Code that
    // resets such a slider without wanting a new sample has to block its signals, as
    // cmdApply_Click does.
    auto sampleOnChange = [this](QSlider* s) {
        connect(s, &QSlider::valueChanged, this, [this] { ShowSampleChange(); });
    };
    // A QLabel has no clicked signal, so mouse events on the box are routed to the form's event
    // filter.
    auto colorBox = [this](const QString& name) {
        auto* b = new QLabel;
        b->setObjectName(name);
        b->setFixedSize(40, 20);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(QStringLiteral("Click here to select the fill color."));
        PaintColorBox(b, 0);
        b->installEventFilter(this);
        return b;
    };

    {
        auto* l = new QVBoxLayout(panel(EditCrop));
        l->addWidget(Wrapped(QStringLiteral(
            "Using your mouse, draw a box on the image to the left.  Then click \"Apply\" to crop.")));
        l->addStretch(1);
    }
    {
        auto* g = new QGridLayout(panel(EditBrightness));
        // Pairs each caption with the address of the member that receives the slider. The caption
        // also forms the object name, for example "sldBrightness", and picks the range: Hue runs
        // from -180 to 180, the others from -1000 to 1000.
        const std::array<std::pair<const char*, QSlider**>, 4> rows {{{"Brightness", &sldBrightness},
            {"Contrast", &sldContrast}, {"Hue", &sldHue}, {"Saturation", &sldSaturation}}};
        int r = 0;
        for (auto [name, slider] : rows) {
            *slider = std::string_view(name) == "Hue" ? Slider(-180, 180, 0) : Slider(-1000, 1000, 0);
            (*slider)->setObjectName(QStringLiteral("sld") + QString::fromLatin1(name));
            sampleOnChange(*slider);
            g->addWidget(new QLabel(QString::fromLatin1(name)), r, 0);
            g->addWidget(*slider, r++, 1);
        }
    }
    {
        auto* g = new QGridLayout(panel(EditColors));
        const char* rows[] = {"Red Weights", "Green Weights", "Blue Weights"};
        const char* columns[] = {"#C04040", "#40A040", "#4060C0"};
        // The nine sliders form a 3 by 3 grid stored row by row: i / 3 is the row and i % 3 the
        // column, so slider 5 sits in the Green row under the third column. The diagonal ones (0,
        // 4 and 8) start at 0 and the rest at 100.
        for (int i = 0; i < 9; ++i) {
            const bool diagonal = i == 0 || i == 4 || i == 8;
            QSlider* s = Slider(0, 100, diagonal ? 0 : 100, Qt::Vertical);
            s->setInvertedAppearance(true); // 0 at the top
            s->setFixedHeight(40);
            s->setObjectName(QStringLiteral("sldColorChange%1").arg(i));
            s->setStyleSheet(QStringLiteral("QSlider { background: %1; }").arg(QLatin1String(columns[i % 3])));
            sampleOnChange(s);
            sldColorChange[i] = s;
            g->addWidget(s, i / 3, 1 + i % 3, Qt::AlignHCenter);
        }
        for (int r = 0; r < 3; ++r)
            g->addWidget(new QLabel(QString::fromLatin1(rows[r])), r, 0);
    }
    {
        auto* g = new QGridLayout(panel(EditRotate));
        auto* group = new QButtonGroup(this);
        const char* names[] = {"90\u00B0", "180\u00B0", "270\u00B0", "Other"};
        for (int i = 0; i < 4; ++i) {
            optRotate[i] = new QRadioButton(QString::fromUtf8(names[i]));
            group->addButton(optRotate[i], i);
            g->addWidget(optRotate[i], 0, i);
            // clicked fires for the user's own clicks and not for setChecked, so checking the
            // first button below does not ask for a sample while the page is still being built.
            connect(optRotate[i], &QRadioButton::clicked, this, [this] {
                ShowSampleChange();
                CheckRotateEnables();
            });
        }
        optRotate[0]->setChecked(true);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("0\u00B0")));
        sldDegrees = Slider(0, 360, 45);
        sldDegrees->setObjectName(QStringLiteral("sldDegrees"));
        sampleOnChange(sldDegrees);
        row->addWidget(sldDegrees, 1);
        row->addWidget(new QLabel(QStringLiteral("360\u00B0")));
        g->addLayout(row, 1, 0, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Background Color")), 2, 0, 1, 2);
        pctBehindColor = colorBox(QStringLiteral("pctBehindColor"));
        g->addWidget(pctBehindColor, 2, 2);
        g->addWidget(NewDropper(0), 2, 3);
    }
    {
        auto* l = new QVBoxLayout(panel(EditGreyscale));
        l->addWidget(Wrapped(QStringLiteral(
            "View the greyscale sample below.  Click \"Apply\" to convert the original image to the left to greyscale.")));
        l->addStretch(1);
    }
    {
        auto* g = new QGridLayout(panel(EditSharpen));
        sldSharpness = Slider(-1000, 1000, 0);
        sldSharpness->setObjectName(QStringLiteral("sldSharpness"));
        sampleOnChange(sldSharpness);
        g->addWidget(new QLabel(QStringLiteral("Sharpness")), 0, 0);
        g->addWidget(sldSharpness, 0, 1);
    }
    {
        auto* g = new QGridLayout(panel(EditAutoCrop));
        sldAutoCrop = Slider(0, 244, 50);
        sldAutoCrop->setObjectName(QStringLiteral("sldAutoCrop"));
        sampleOnChange(sldAutoCrop);
        g->addWidget(new QLabel(QStringLiteral("Threshold")), 0, 0);
        g->addWidget(sldAutoCrop, 0, 1);
        g->addWidget(Wrapped(QStringLiteral("It will attempt to trim any empty space around the image.  Adjust the "
                                            "threshold to decide how to detect the edge of the picture.")),
            1, 0, 1, 2);
    }
    {
        auto* g = new QGridLayout(panel(EditResize));
        sldResize = Slider(-100, 100, 0);
        sldResize->setObjectName(QStringLiteral("sldResize"));
        // Resize has no sample of its own, so this slider updates the size text and the stored
        // target size instead of calling ShowSampleChange.
        connect(sldResize, &QSlider::valueChanged, this, [this] { sldResize_Scroll(); });
        g->addWidget(sldResize, 0, 0, 1, 3);
        // The three captions stand for the slider positions -100, 0 and 100, so the middle means
        // the present size.
        g->addWidget(new QLabel(QStringLiteral("10%")), 1, 0, Qt::AlignLeft);
        g->addWidget(new QLabel(QStringLiteral("100%")), 1, 1, Qt::AlignHCenter);
        g->addWidget(new QLabel(QStringLiteral("1000%")), 1, 2, Qt::AlignRight);
        lblSizeDesc = Wrapped(QString());
        lblNewSize = Wrapped(QString());
        g->addWidget(lblSizeDesc, 2, 0, 1, 3);
        g->addWidget(lblNewSize, 3, 0, 1, 3);
    }
    {
        auto* g = new QGridLayout(panel(EditRedEye));
        sldRedEyeThreshold = Slider(0, 100, 100);
        sldRedEyeThreshold->setObjectName(QStringLiteral("sldRedEyeThreshold"));
        sampleOnChange(sldRedEyeThreshold);
        g->addWidget(new QLabel(QStringLiteral("Threshold")), 0, 0);
        g->addWidget(sldRedEyeThreshold, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("New Eye Color")), 1, 0);
        pctRedEye = colorBox(QStringLiteral("pctRedEye"));
        auto* eye = new QHBoxLayout;
        eye->addWidget(pctRedEye);
        eye->addWidget(NewDropper(5));
        eye->addStretch(1);
        g->addLayout(eye, 1, 1);
        g->addWidget(Wrapped(QStringLiteral("First draw a box around the red eyes in the picture at the left.  Then "
                                            "adjust the threshold until the sample image is correct.  Then press "
                                            "\"Apply\".")),
            2, 0, 1, 2);
    }
    {
        auto* l = new QVBoxLayout(panel(EditFlip));
        auto* group = new QButtonGroup(this);
        optFlip[0] = new QRadioButton(QStringLiteral("(Horizontal)"));
        optFlip[1] = new QRadioButton(QStringLiteral("(Vertical)"));
        for (int i = 0; i < 2; ++i) {
            group->addButton(optFlip[i], i);
            l->addWidget(optFlip[i]);
            connect(optFlip[i], &QRadioButton::clicked, this, [this] { ShowSampleChange(); });
        }
        optFlip[0]->setChecked(true);
        l->addStretch(1);
    }

    v->addWidget(new QLabel(QStringLiteral("Sample")));
    auto* sampleArea = new QWidget;
    // The area has a fixed size and no layout. The "Generating" label and the sample view lie on
    // top of each other in it and ShowSample decides which one is visible, so the controls below
    // do not move when they swap.
    sampleArea->setFixedSize(kSampleWidth, kSampleHeight);
    lblGenerating = new QLabel(QStringLiteral("Generating Sample Image..."), sampleArea);
    lblGenerating->setGeometry(0, 0, kSampleWidth, kSampleHeight);
    lblGenerating->setAlignment(Qt::AlignCenter);
    leadSample = new cv::ImageView(sampleArea);
    leadSample->setObjectName(QStringLiteral("leadSample"));
    leadSample->hide();
    v->addWidget(sampleArea, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    cmdApply = new QPushButton(QStringLiteral("Apply"));
    cmdApply->setToolTip(QStringLiteral("Click here to save your changes."));
    // In a QDialog a push button is an auto-default button unless told otherwise, and Enter could
    // then apply an edit by accident.
    cmdApply->setAutoDefault(false);
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    cmdReset = new QPushButton(QStringLiteral("Back to Original"));
    cmdReset->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdReset->setAutoDefault(false);
    cmdReset->setEnabled(false);
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdReset);
    v->addLayout(buttons);
    v->addStretch(1);

    // The progress panel is placed by hand over the page instead of in the layout, so showing it
    // moves nothing. ShowProgress raises it above its siblings.
    pctWorking = new QWidget(page);
    pctWorking->setObjectName(QStringLiteral("pctWorking"));
    pctWorking->setStyleSheet(QStringLiteral("#pctWorking { background: #3D5E6D; border: 1px solid black; }"));
    pctWorking->setGeometry(20, 160, 220, 44);
    auto* working = new QLabel(QStringLiteral("Working..."), pctWorking);
    working->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    working->move(8, 4);
    shpWorking = new QFrame(pctWorking);
    shpWorking->setStyleSheet(QStringLiteral("background: #C0C0FF;"));
    shpWorking->setGeometry(0, 30, 0, 14);
    pctWorking->hide();
    // One bar serves both the full picture and the small copy. The width is a whole-number share
    // of the panel: 50 percent of 220 pixels gives 110.
    const auto toWorkingBar = [this](int percent) {
        if (shpWorking)
            shpWorking->resize(percent * pctWorking->width() / 100, shpWorking->height());
    };
    m_image.SetProgressHandler(toWorkingBar);
    m_small.SetProgressHandler(toWorkingBar);

    // As a child of leadPicture the outline uses the view's own coordinates, the same ones
    // SelectionFromBand works in.
    shpCrop = new QFrame(leadPicture);
    shpCrop->setObjectName(QStringLiteral("shpCrop"));
    shpCrop->setStyleSheet(QStringLiteral("border: 1px dashed #FFFF00; background: transparent;"));
    // Without this the outline would catch the mouse, and a new box could not be started inside
    // the old one.
    shpCrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpCrop->hide();

    FillPictureEditCombo();
    // activated reports a choice made by the user, including picking the same entry again, but not
    // setCurrentIndex. That is why FillPictureEditCombo calls the handler itself.
    connect(cboPictureEdit, &QComboBox::activated, this, [this] { cboPictureEdit_Click(); });
}

// Each entry carries its operation code as item data, so entries can be reordered or reworded
// without touching the code that acts on them.
void frmPicEdit::FillPictureEditCombo()
{
    const QSignalBlocker block(cboPictureEdit);
    cboPictureEdit->clear();
    const std::pair<const char*, int> entries[] = {{"Crop (manually)", EditCrop},
        {"Brightness, Contrast, etc", EditBrightness}, {"Colors", EditColors}, {"Rotate (clockwise)", EditRotate},
        {"Greyscale", EditGreyscale}, {"Sharpen", EditSharpen}, {"AutoCrop", EditAutoCrop}, {"Resize", EditResize},
        {"Remove Red-eye", EditRedEye}, {"Flip", EditFlip}};
    for (auto [text, code] : entries)
        cboPictureEdit->addItem(QString::fromLatin1(text), code);
    cboPictureEdit->setCurrentIndex(0);
    CheckRotateEnables();
    cboPictureEdit_Click();
}

// Gives 0 when the list has no current entry, because an invalid QVariant converts to 0.
int frmPicEdit::EditCodeChosen() const
{
    return cboPictureEdit->currentData().toInt();
}

// Runs when an operation is chosen: restores the small copy, brings up the matching panel, sets up
// or clears the selection and then makes a new sample. The restore must come before
// ShowSampleChange, which starts from m_small.
void frmPicEdit::cboPictureEdit_Click()
{
    const int code = EditCodeChosen();
    // While samplePending is set, m_noCrop has not been filled by LoadSampleFromOriginal yet, so
    // there is nothing to restore from.
    if (!samplePending)
        m_small.SetImageHandle(m_noCrop.ImageHandle()); // drops a crop preview
    if (auto it = editPanelIndex.find(code); it != editPanelIndex.end())
        pctPictureEditItem->setCurrentIndex(it->second);
    const bool needsBox = code == EditCrop || code == EditRedEye;
    if (currentTab == 3) {
        leadPicture->SetRubberBandEnabled(needsBox);
        leadPicture->SetPointer(needsBox ? cv::ImageView::PointerCross : cv::ImageView::PointerDefault);
    }
    shpCrop->hide();
    // Crop and Red-eye just drop the live band here. Any other operation also zeroes the stored
    // fractions, so a box drawn before it does not carry over to a later Crop.
    if (needsBox)
        leadPicture->CancelRubberBand();
    else
        NoCropShape();
    if (code == EditResize)
        SetupResize();
    ShowSampleChange();
}

// Call it in pairs, true before the work and false after it. The calls are not counted, so a
// single false hides the panel whatever came before. Only the full picture also reports progress
// through the large view.
void frmPicEdit::ShowProgress(cv::ImageControl& control, bool show)
{
    if (&control == &m_image)
        leadPicture->SetProgressEnabled(show);
    control.EnableProgress(show);
    shpWorking->resize(0, shpWorking->height());
    pctWorking->setVisible(show);
    if (show)
        pctWorking->raise();
}

// With false it rebuilds everything from the full picture: m_small, m_sample and m_noCrop, and
// clears samplePending. With true it merely shrinks what m_small already holds, which CropSample
// uses for its preview, and leaves m_noCrop alone so that the uncropped copy can be brought back.
void frmPicEdit::LoadSampleFromOriginal(bool resizeOnly)
{
    if (!resizeOnly) {
        // Lets waiting repaints happen before the slow part. User input is held back so that a
        // click cannot start another edit in the middle of this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        leadSample->hide();
        m_small.SetImageHandle(m_image.ImageHandle());
    }
    const int pw = m_small.ImageWidth(), ph = m_small.ImageHeight();
    if (pw <= 0 || ph <= 0)
        return;
    // Fits the picture into 225 x 129 with its proportions kept, and does not enlarge a smaller
    // one. A 4000 x 3000 picture first becomes 225 x 168.75; that is still too high, so the second
    // test makes it 172 x 129.
    double w = pw, h = ph;
    if (kSmallWidth < w) {
        w = kSmallWidth;
        h = double(ph) / pw * w;
    }
    if (kSmallHeight < h) {
        h = kSmallHeight;
        w = double(pw) / ph * h;
    }
    ShowProgress(m_small, true);
    // A very flat picture can round down to nothing: 5000 x 10 gives 225 x 0.45. The lower limit
    // of 1 keeps both sides usable.
    m_small.ResizeImage(std::max(1.0, std::round(w)), std::max(1.0, std::round(h)), 4);
    m_sample.SetImageHandle(m_small.ImageHandle());
    ShowProgress(m_small, false);
    if (!resizeOnly) {
        m_noCrop.SetImageHandle(m_small.ImageHandle());
        samplePending = false;
        ShowSample();
    }
}

void frmPicEdit::ShowSample()
{
    const int w = m_sample.ImageWidth(), h = m_sample.ImageHeight();
    // With no sample to draw, the "Generating" label stays up in place of the view.
    if (w <= 0 || h <= 0) {
        leadSample->hide();
        lblGenerating->show();
        return;
    }
    lblGenerating->hide();
    leadSample->SetPicture(m_sample.ImageAsPicture());
    // Fitted into the sample area, never enlarged.
    double sw = std::min(w, kSampleWidth), sh = std::min(h, kSampleHeight);
    // The side that hits its limit first sets the scale. A sample of 129 x 172, such as a turned
    // one, starts from 129 x 144; its aspect 0.75 is below 0.896, so the width becomes 144 * 0.75
    // = 108 and the result is 108 x 144.
    const double aspect = double(w) / h;
    if (aspect >= sw / sh)
        sh = sw / aspect;
    else
        sw = sh * aspect;
    // When the fitted width equals the sample's own width no scaling is needed and the pixels are
    // drawn one to one.
    leadSample->SetPaintSizeMode(std::lround(sw) == w ? cv::ImageView::PaintUnscaled : cv::ImageView::PaintStretched);
    leadSample->setGeometry(int((kSampleWidth - sw) / 2), int((kSampleHeight - sh) / 2), int(std::lround(sw)),
        int(std::lround(sh)));
    leadSample->show();
}

// Runs one operation with the current panel settings on whichever image is passed. The sample and
// the full picture share it so that the preview matches the applied result. Returns the image
// status, 0 meaning success.
int frmPicEdit::ApplyOperation(cv::ImageControl& image, int code)
{
    int status = 0;
    switch (code) {
    case EditBrightness:
        if (sldBrightness->value() != 0)
            status = image.ChangeBrightness(sldBrightness->value());
        if (sldContrast->value() != 0)
            status = image.ChangeContrast(sldContrast->value());
        if (sldHue->value() != 0)
            status = image.ChangeHue(sldHue->value());
        if (sldSaturation->value() != 0)
            status = image.ChangeSaturation(sldSaturation->value());
        break;
    case EditColors: {
        // The weights go in the same row-by-row order as the sliders, each converted from its
        // slider position first.
        float weights[9];
        for (int i = 0; i < 9; ++i)
            weights[i] = mdlPicEdit::BalanceColorValue(qint16(sldColorChange[i]->value()));
        status = image.ColorWeights(weights);
        break;
    }
    case EditRotate: {
        // Angles are passed in hundredths of a degree: 90 degrees is 9000, and a slider value of
        // 45 becomes 4500.
        const int fill = ColorBoxValue(pctBehindColor);
        if (optRotate[0]->isChecked())
            status = image.RotateImage(9000, 1, fill);
        else if (optRotate[1]->isChecked())
            status = image.RotateImage(18000, 1, fill);
        else if (optRotate[2]->isChecked())
            status = image.RotateImage(27000, 1, fill);
        else if (optRotate[3]->isChecked())
            status = image.RotateImage(sldDegrees->value() * 100, 3, fill);
        break;
    }
    case EditGreyscale:
        status = image.ConvertToGrey(8);
        break;
    case EditSharpen:
        status = image.Sharpen(sldSharpness->value());
        break;
    case EditAutoCrop:
        status = image.AutoTrim(sldAutoCrop->value());
        break;
    // No box is handled here. For the full picture the caller sets a region first; the sample is
    // already cut down to the box.
    case EditRedEye:
        status = image.RemoveRedEye(
            ColorBoxValue(pctRedEye), mdlPicEdit::GetRedEyeThreshold(sldRedEyeThreshold->value()), 100);
        break;
    case EditFlip:
        if (optFlip[0]->isChecked())
            status = image.Mirror();
        else if (optFlip[1]->isChecked())
            status = image.Flip();
        break;
    // Crop and Resize end up here and leave the image untouched, since their callers deal with
    // them separately.
    default:
        break;
    }
    return status;
}

// Makes the sample afresh from m_small each time, so moving a slider from 10 to 20 shows 20 and
// not 30. Nothing happens before the small copy is loaded or the sample view exists.
void frmPicEdit::ShowSampleChange()
{
    if (samplePending || !leadSample)
        return;
    leadSample->hide();
    lblGenerating->show();
    try {
        m_sample.SetImageHandle(m_small.ImageHandle());
        const int code = EditCodeChosen();
        int status = 0;
        if (code == EditCrop)
            CropSample();
        else if (code != EditResize)
            status = ApplyOperation(m_sample, code);
        // Out of memory and "not applicable" are passed over without a report. In either case, and
        // after an exception too, ShowSample below still runs, so the view does not stay hidden
        // with an old state.
        if (status != 0 && status != cv::ImgErrNoMemory && status != cv::ImgErrNotApplicable)
            cv::ReportError(QStringLiteral("ShowSampleChange"), status, cv::ImageStatusText(status));
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("ShowSampleChange"), 0, QString::fromUtf8(e.what()));
    }
    ShowSample();
}

// Takes over the sample, which already shows the operation, as the new small copy, which avoids
// shrinking the full picture again. m_noCrop has to follow, or the next change of operation would
// bring back the state before Apply.
void frmPicEdit::ApplyToSmallPictures()
{
    m_small.SetImageHandle(m_sample.ImageHandle());
    m_noCrop.SetImageHandle(m_sample.ImageHandle());
}

void frmPicEdit::ShowWorkingPicture()
{
    leadPicture->SetPicture(m_image.ImageAsPicture());
    Layout();
}

// Goes through stretched mode and back so that the mode is set again for the new picture, while
// the mode in force ends up unchanged.
void frmPicEdit::PaintSizeModeFix()
{
    const int mode = leadPicture->PaintSizeMode();
    if (mode != cv::ImageView::PaintStretched) {
        leadPicture->SetPaintSizeMode(cv::ImageView::PaintStretched);
        leadPicture->SetPaintSizeMode(mode);
    }
}

// Applies the chosen operation to the full picture, brings the small copies into line where the
// case calls for it, and then runs a common end that refreshes the views. Exceptions are caught
// before that end, so the progress display started here is also closed after a failure.
void frmPicEdit::cmdApply_Click()
{
    const int code = EditCodeChosen();
    // Crop and Red-eye act on a box: without one nothing changes.
    const bool noBox = selectionFractions[2] <= 0 || selectionFractions[3] <= 0;
    if ((code == EditCrop || code == EditRedEye) && noBox) {
        cv::ShowMessage(kNeedsBox, cv::PromptIcon::Information);
        return;
    }
    ShowProgress(m_image, true);
    int status = 0;
    // Set by the operations that trim, turn or mirror the picture; the common end then calls
    // ShowCheckFaceLabels.
    bool geometric = false;
    bool keepPicture = false;
    try {
        // The size is read before any operation, because the selection fractions refer to the
        // picture as it was when the box was drawn.
        const double pw = m_image.ImageWidth(), ph = m_image.ImageHeight();
        switch (code) {
        case EditCrop: {
            status = m_image.Crop(selectionFractions[0] * pw, selectionFractions[1] * ph, selectionFractions[2] * pw,
                selectionFractions[3] * ph);
            // Must follow the crop, as it zeroes the fractions the crop has just used. The sample
            // is then rebuilt from the cropped picture.
            NoCropShape();
            LoadSampleFromOriginal(false);
            geometric = true;
            break;
        }
        case EditBrightness:
            status = ApplyOperation(m_image, code);
            ApplyToSmallPictures();
            // The change is now part of the small copy, so sliders left in place would apply it a
            // second time in the sample. Blocking the signals avoids a new sample for each slider;
            // the common end makes one for all four.
            for (QSlider* s : {sldBrightness, sldContrast, sldHue, sldSaturation}) {
                const QSignalBlocker block(s);
                s->setValue(0);
            }
            break;
        case EditColors:
            if (m_image.BitsPerPixel() < 24)
                m_image.ConvertColorDepth(24, 5, 0, 0);
            status = ApplyOperation(m_image, code);
            ApplyToSmallPictures();
            break;
        case EditRotate:
        case EditGreyscale:
        case EditFlip:
            status = ApplyOperation(m_image, code);
            geometric = code != EditGreyscale;
            ApplyToSmallPictures();
            break;
        case EditSharpen:
            if (sldSharpness->value() != 0)
                status = m_image.Sharpen(sldSharpness->value());
            break;
        case EditAutoCrop:
            status = m_image.AutoTrim(sldAutoCrop->value());
            geometric = true;
            break;
        case EditResize: {
            // newWidth and newHeight were stored by sldResize_Scroll at the slider's last move, so
            // they must be used before the slider is reset below.
            const mdlPicEdit::ResizeTarget target {newWidth, newHeight};
            bool go = true;
            if (mdlPicEdit::ResizeNeedsQuestion(target, sldResize->value()))
                go = cv::Ask(QStringLiteral("This image will be resized very large.  Are you sure?"),
                         cv::PromptButtons::YesNo, cv::PromptIcon::Question, QStringLiteral("Are you sure?")) ==
                     cv::PromptAnswer::Yes;
            if (go) {
                status = m_image.ResizeImage(double(newWidth), double(newHeight), 4);
                if (status != 0) {
                    // The picture stays as it was.
                    cv::ShowMessage(QStringLiteral("The picture cannot be resized to %1 x %2 pixels.")
                                        .arg(newWidth)
                                        .arg(newHeight),
                        cv::PromptIcon::Exclamation);
                    // The user has been told already, so the status is cleared to keep the common
                    // end from showing a second message. keepPicture skips reloading the large
                    // view.
                    status = 0;
                    keepPicture = true;
                }
            }
            // With the signals blocked, the reset does not recompute the target here. SetupResize
            // in the common end does that, once the view shows the resized picture.
            const QSignalBlocker block(sldResize);
            sldResize->setValue(0);
            break;
        }
        case EditRedEye:
            status = m_image.SetRegionRect(selectionFractions[0] * pw, selectionFractions[1] * ph,
                selectionFractions[2] * pw, selectionFractions[3] * ph, cv::kImgRegionSet);
            // Without a region the change would spread over the whole picture, so a failure to set
            // it skips the operation.
            if (status == 0)
                status = ApplyOperation(m_image, code);
            m_image.FreeRegion(); // the region limits nothing after this
            NoCropShape();
            LoadSampleFromOriginal(false);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        cv::ReportError(QString(), 0, QString::fromUtf8(e.what()));
    }
    // The common end runs whatever happened above.
    cmdReset->setEnabled(true);
    m_pictureChanged = true;
    ShowProgress(m_image, false);
    if (!keepPicture)
        ShowWorkingPicture();
    // Comes after ShowWorkingPicture because the size text depends on the width of the view, which
    // the new layout may have changed.
    if (code == EditResize)
        SetupResize();
    PaintSizeModeFix();
    // Settings that were not reset act on the updated copy. After applying a 90 degree turn the
    // option is still checked, so the sample shows the next turn, 180 degrees in all.
    ShowSampleChange();
    if (geometric)
        ShowCheckFaceLabels();
    leadPicture->Repaint();
    if (status != 0)
        cv::ShowMessage(QStringLiteral("The error:") + QString::number(status));
}

// Drops all applied edits by reading the file again. The small copies have taken over earlier
// edits too, so they are rebuilt from the reloaded picture before the new sample is made.
void frmPicEdit::cmdReset_Click()
{
    leadPicture->hide();
    shpCrop->hide();
    ShowProgress(m_image, true);
    const int status = m_image.LoadImageFile(theFilename, 0);
    ShowProgress(m_image, false);
    if (status != 0)
        cv::ShowMessage(QStringLiteral("The picture file could not be read again:\r\n\r\n") + theFilename,
            cv::PromptIcon::Exclamation);
    ShowWorkingPicture();
    LoadSampleFromOriginal(false);
    ShowSampleChange();
    // If the file could not be read, the button stays enabled and the picture still counts as
    // changed, so the user can try again.
    if (status == 0) {
        cmdReset->setEnabled(false);
        m_pictureChanged = false;
    }
}

// Turns by a multiple of 90 degrees leave no empty corners, so the angle and the fill colour
// matter just for "Other".
void frmPicEdit::CheckRotateEnables()
{
    const bool other = optRotate[3]->isChecked();
    sldDegrees->setEnabled(other);
    pctBehindColor->setEnabled(other);
    if (imgDropper[0])
        imgDropper[0]->setVisible(other);
}

// A width or height of zero in selectionFractions is the sign for "no box" that cmdApply_Click and
// CropSample test.
void frmPicEdit::NoCropShape()
{
    if (shpCrop)
        shpCrop->hide();
    leadPicture->CancelRubberBand();
    selectionFractions = {0, 0, 0, 0};
}

// Turns the rubber band into fractions of the view, which makes the selection independent of the
// display scale. In a view 400 wide, a band from 100 with width 200 gives 0.25 and 0.5; on a
// picture 1600 wide that means 800 pixels starting at 400.
void frmPicEdit::SelectionFromBand()
{
    const QRect r = mdlPicEdit::RubberBandInBounds(leadPicture->RubberBandLeft(), leadPicture->RubberBandTop(),
        leadPicture->RubberBandWidth(), leadPicture->RubberBandHeight(), leadPicture->width(), leadPicture->height());
    shpCrop->setGeometry(r);
    const float vw = float(leadPicture->width()), vh = float(leadPicture->height());
    selectionFractions = {r.x() / vw, r.y() / vh, r.width() / vw, r.height() / vh};
    shpCrop->show();
    shpCrop->raise();
    // The cut-out is ready in m_small and m_sample after this. Red-eye still has to run its
    // operation on it, while Crop can show it as it is; ShowSampleChange would cut it a second
    // time.
    CropSample();
    if (EditCodeChosen() == EditRedEye)
        ShowSampleChange();
    else
        ShowSample();
}

// Cuts the box out of the full picture and then shrinks it, so the preview has more detail than a
// cut from the small copy would, and a new box does not build on the previous cut. m_small holds
// the cut-out afterwards; cboPictureEdit_Click restores it from m_noCrop.
void frmPicEdit::CropSample()
{
    if (selectionFractions[2] == 0 || selectionFractions[3] == 0)
        return;
    ShowProgress(m_image, true);
    m_small.SetImageHandle(m_image.ImageHandle());
    const double pw = m_image.ImageWidth(), ph = m_image.ImageHeight();
    m_small.Crop(selectionFractions[0] * pw, selectionFractions[1] * ph, selectionFractions[2] * pw,
        selectionFractions[3] * ph);
    LoadSampleFromOriginal(true);
    ShowProgress(m_image, false);
}

// Refreshes both size texts from the full picture. A view without width counts as 1 pixel wide.
void frmPicEdit::SetupResize()
{
    const int vw = std::max(1, leadPicture->width());
    lblSizeDesc->setText(mdlPicEdit::SizeDescription(m_image.ImageWidth(), m_image.ImageHeight(), vw));
    sldResize_Scroll();
}

// Besides the text, this stores the target size that cmdApply_Click resizes to, so it must have
// run for the current picture before Apply. Choosing Resize sees to that through SetupResize.
void frmPicEdit::sldResize_Scroll()
{
    const mdlPicEdit::ResizeTarget t =
        mdlPicEdit::ResizeTargetFor(m_image.ImageWidth(), m_image.ImageHeight(), sldResize->value());
    newWidth = t.width;
    newHeight = t.height;
    lblNewSize->setText(mdlPicEdit::NewSizeText(m_image.ImageWidth(), t));
}

void frmPicEdit::GetColorPicEdit(QLabel* box)
{
    // An empty result leaves the box and the sample as they are.
    if (const std::optional<QColor> c = PicEditSeams::ChooseColor(this, FromRgbLong(ColorBoxValue(box)))) {
        PaintColorBox(box, ToRgbLong(*c));
        // Painting the box sends no signal, so the sample has to be renewed explicitly.
        ShowSampleChange();
    }
}
