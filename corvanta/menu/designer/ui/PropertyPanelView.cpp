/*
 * Builds the property panel's widgets by hand and keeps them in step with a PanelController, which
 * holds the values. User actions go from a widget to the controller, or by control name through
 * the command callback, and Refresh then copies the controller's whole state back into the
 * widgets. While Refresh runs, m_refreshing keeps the widgets' own change signals from being taken
 * for user input. Object names tie the parts together: enabling, focusing and commands all find a
 * control by its name. The other methods pass the controller's requests on to the designer window
 * and its renderers.
 */
#include "PropertyPanelView.h"

#include "FunctionIcons.h"

#include "ColorChooser.h"
#include "CommandButton.h"
#include "Grid.h"
#include "ObjectListView.h"
#include "SoundPanel.h"
#include "SoundPanelWindowHost.h"
#include "frmFrontPage.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "mdiFrontPage.h"
#include "mdlAutoPlaySound.h"
#include "mdlCommonToPlaydeckGrid.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace cv::menu {

// The designer's sound panel: a change of the page's sounds lights Save and
// takes an undo point.
class DesignerSoundHost final : public SoundPanelWindowHost {
public:
    // changed runs at each change notice from the sound panel; the view passes in a callback that
    // lights Save and takes an undo point.
    DesignerSoundHost(QWidget* window, QWidget* parent, std::function<void()> changed)
        : SoundPanelWindowHost(window, parent, Kind::Editing), m_changed(std::move(changed))
    {
    }
    bool TakesChangeNotice() const override { return true; }
    // Both arguments are ignored: any notice counts as a change to the page.
    void EnableSaveButton(bool, bool) override
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

namespace {

// The controls stand at fixed pixel positions made for this height; the text box, for example,
// runs from 8 to 98. A smaller height would cut them off.
constexpr int kPanelHeight = 106;
// Just right of the category list (8 + 8 + 230 pixels into the bar).
constexpr int kPanelLeft = 256;

// The panel colour 13619136 (red while the rotate check flashes) with a
// single-line border.
QString PanelStyle(int n, bool red)
{
    // The rule names the panel by its object name, so the border and background are not inherited
    // by the labels and boxes inside it.
    return QStringLiteral("QWidget#pctSettingsPanel%1 { background: %2; border: 1px solid rgb(40, 60, 70); }")
        .arg(n)
        .arg(red ? QStringLiteral("red") : QStringLiteral("rgb(192, 207, 207)"));
}

// The page's colours hold red in the lowest byte, then green, then blue. For example 13619136 is
// hex CFCFC0, which gives red 192, green 207 and blue 207. Passing such a number to QColor
// directly would swap red and blue.
QColor FromRgbLong(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void Fill(QWidget* w, const QColor& c)
{
    // A child widget does not paint its palette's window colour unless it is told to fill its
    // background.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// Drawn in code and used twice: as the picture beside each swatch and as the picture that follows
// the mouse during the drag.
QPixmap DropperPicture()
{
    QPixmap icon(18, 18);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 40, 50), 1.5));
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QRectF(2, 2, 9, 9));
    p.drawLine(QPointF(9, 9), QPointF(16, 16));
    return icon;
}

// The pictures of the button functions, by key.
QPixmap FunctionPicture(const QString& key)
{
    // The dialog's icon of the same function, at the panel's size.
    return key.isEmpty() ? QPixmap() : FunctionIcon(key, 32, false);
}

} // namespace

// The window is the QObject parent and so owns this view. The controller is created first because
// Build connects widgets to it and reads its category rows. The closing Refresh gives the new
// widgets their first values.
PropertyPanelView::PropertyPanelView(mdiFrontPage& window) : QObject(&window), m_window(window)
{
    m_controller = std::make_unique<PanelController>(window.page, *this);
    m_controller->changed = [this] { Refresh(); };
    m_controller->focus = [this](const QString& c) { Focus(c); };
    Build();
    Refresh();
}

// The callbacks capture this view, so they are cleared before its members go. The sound host is
// also released here explicitly, ahead of the other members.
PropertyPanelView::~PropertyPanelView()
{
    m_controller->changed = nullptr;
    m_controller->focus = nullptr;
    m_sound.reset();
}

// --- Building ---------------------------------------------------------------------

QWidget* PropertyPanelView::NewPanel(int n, int width)
{
    // The panels are children of the bottom bar, not of the settings area, so LayOut must place
    // them over that area itself. They start hidden, and Refresh shows the one the controller
    // names.
    auto* p = new QWidget(m_window.pctBottomBar);
    p->setObjectName(QStringLiteral("pctSettingsPanel%1").arg(n));
    p->setAttribute(Qt::WA_StyledBackground, true);
    p->setStyleSheet(PanelStyle(n, false));
    p->resize(width, kPanelHeight);
    // The width the controls were laid out for. LayOut may make the panel narrower in a small
    // window and needs this value to widen it again.
    p->setProperty("designWidth", width);
    p->hide();
    p->installEventFilter(this);
    pctSettingsPanel.insert(n, p);
    return p;
}

// Only labels taller than 20 pixels wrap their text: the sound description, 90 high, wraps, while
// a one-line caption does not.
QLabel* PropertyPanelView::NewLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w,
    int h)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    l->setWordWrap(h > 20);
    // Being in m_all means that ShowEnables switches the widget on and off by its object name, so
    // the name must be the one PanelEnables uses. The other New... methods for controls follow the
    // same rule.
    m_all << l;
    return l;
}

QCheckBox* PropertyPanelView::NewCheck(QWidget* parent, const QString& name, const QString& text, int x, int y, int w)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 20);
    m_all << c;
    return c;
}

QRadioButton* PropertyPanelView::NewOption(QWidget* parent, QButtonGroup* group, const QString& name,
    const QString& text, int x, int y, int w)
{
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(name);
    o->setGeometry(x, y, w, 20);
    group->addButton(o);
    m_all << o;
    return o;
}

// The tick distance is also the page step, so a click beside the handle moves it by one tick.
QSlider* PropertyPanelView::NewSlider(QWidget* parent, const QString& name, const SliderRange& range, Qt::Orientation o,
    int x, int y, int w, int h)
{
    auto* s = new QSlider(o, parent);
    s->setObjectName(name);
    s->setRange(range.minimum, range.maximum);
    s->setTickInterval(range.tick);
    s->setTickPosition(o == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    s->setPageStep(range.tick);
    s->setGeometry(x, y, w, h);
    m_all << s;
    return s;
}

QPushButton* PropertyPanelView::NewCommand(QWidget* parent, const QString& name, const QString& text, int x, int y,
    int w)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, 26);
    cv::StyleCommandButton(b);
    // Clicks leave the view as the button's name. The callback is tested at the click, not here,
    // because it is set only after the view has been built.
    connect(b, &QPushButton::clicked, this, [this, name] {
        if (command)
            command(name);
    });
    m_all << b;
    return b;
}

// Makes a colour swatch and the dropper beside it. The index is the place in both arrays and in
// the controller's colour values, and the event filter reports it for clicks and drags. Each index
// from 0 to 6 is used once across the panels.
void PropertyPanelView::NewSwatch(QWidget* parent, int index, int x, int y)
{
    auto* s = new QLabel(parent);
    s->setObjectName(QStringLiteral("pctColor%1").arg(index));
    s->setGeometry(x, y, 40, 20);
    s->setAutoFillBackground(true);
    s->setCursor(Qt::PointingHandCursor);
    s->installEventFilter(this);
    pctColor[size_t(index)] = s;
    m_all << s;
    auto* d = new QLabel(parent);
    d->setObjectName(QStringLiteral("imgDropper%1").arg(index));
    d->setPixmap(DropperPicture());
    d->setGeometry(x + 44, y + 1, 18, 18);
    d->setCursor(Qt::CrossCursor);
    d->setToolTip(QStringLiteral(" Click and drag this onto the page to grab a color. "));
    d->installEventFilter(this);
    imgDropper[size_t(index)] = d;
    m_all << d;
}

// Separates dragging from finished changes. While the handle is held, new values go only to
// scroll, if there is one, and the release then sends the final value to change. A move by key or
// wheel goes to change at once. Dragging from 3 to 5, for example, gives scroll 4 and 5, then
// change 5.
void PropertyPanelView::ConnectSlider(QSlider* slider, std::function<void(int)> change, std::function<void(int)> scroll)
{
    connect(slider, &QSlider::valueChanged, this, [this, slider, change, scroll](int v) {
        // Refresh sets sliders too, which sends valueChanged; without this test the controller's
        // own value would come back to it as user input.
        if (m_refreshing)
            return;
        if (slider->isSliderDown()) {
            if (scroll)
                scroll(v);
        } else {
            change(v);
        }
    });
    // Needed because values that arrived during the drag never reached change.
    connect(slider, &QSlider::sliderReleased, this, [this, slider, change] {
        if (!m_refreshing)
            change(slider->value());
    });
}

// Creates the category list and the numbered panels, then lays them out. Check boxes and options
// are connected through clicked, combo boxes through activated and line edits through textEdited,
// since Qt sends these only for user actions and not when Refresh sets a value. Signals that also
// come from code, such as those of the sliders, the text box and the list, test m_refreshing
// instead. The lambdas refer to the controller, which this view owns.
void PropertyPanelView::Build()
{
    PanelController& c = *m_controller;
    pctSettings = m_window.pctSettings;
    lblSettings = new QLabel(pctSettings);
    lblSettings->setObjectName(QStringLiteral("lblSettings"));
    QFont bold = lblSettings->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblSettings->setFont(bold);
    lblSettings->setStyleSheet(QStringLiteral("color: white;"));
    gridSettings = new cv::Grid(pctSettings);
    gridSettings->setObjectName(QStringLiteral("gridSettings"));
    gridSettings->setStyleSheet(QStringLiteral(
        "QTableWidget { background: rgb(226, 234, 234); border: 1px solid rgb(40, 60, 70); }"
        "QTableWidget::item:selected { background: rgb(83, 127, 147); color: white; }"));
    gridSettings->setSelectionMode(QAbstractItemView::SingleSelection);
    gridSettings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridSettings->verticalHeader()->hide();
    gridSettings->setShowGrid(false);
    BuildRows();
    // Qt counts rows from 0 and the controller from 1, so the first row is passed on as 1. A row
    // of -1 means the list has no current cell.
    connect(gridSettings, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_refreshing && row >= 0)
            m_controller->ChooseRow(row + 1);
    });

    // 0: fill.
    {
        QWidget* p = NewPanel(0, 430);
        auto* g = new QButtonGroup(p);
        const char* const captions[] = {"Solid Color", "Fade", "Image"};
        for (int i = 0; i < 3; ++i) {
            // The three options stand 32 pixels apart, at 10, 42 and 74, level with the controls
            // that belong to them on the right.
            optFill[size_t(i)] = NewOption(p, g, QStringLiteral("optFill%1").arg(i), QString::fromLatin1(captions[i]),
                10, 10 + 32 * i, 110);
            connect(optFill[size_t(i)], &QRadioButton::clicked, this, [&c, i] { c.optFill_Click(i); });
        }
        NewSwatch(p, 1, 125, 10);
        NewSwatch(p, 2, 125, 42);
        // The word between the two fade colours can be clicked as well; the event filter passes
        // the click to the controller.
        Label24 = NewLabel(p, QStringLiteral("Label24"), QStringLiteral("to"), 194, 44, 20);
        Label24->setCursor(Qt::PointingHandCursor);
        Label24->installEventFilter(this);
        NewSwatch(p, 3, 214, 42);
        NewLabel(p, QStringLiteral("lblFadeStyle"), QStringLiteral("Style"), 286, 44, 34);
        cboFadeStyle = new QComboBox(p);
        cboFadeStyle->setObjectName(QStringLiteral("cboFadeStyle"));
        // Names and codes are parallel tables. The code is kept as the item's data, but the
        // controller is given the position in the list.
        for (size_t i = 0; i < kFadeStyleNames.size(); ++i)
            cboFadeStyle->addItem(QString::fromLatin1(kFadeStyleNames[i]), kFadeStyleCodes[i]);
        cboFadeStyle->setGeometry(320, 40, 100, 24);
        m_all << cboFadeStyle;
        connect(cboFadeStyle, &QComboBox::activated, this, [&c](int i) { c.cboFadeStyle_Click(i); });
        cmdChooseBackgroundImage = NewCommand(p, QStringLiteral("cmdChooseBackgroundImage"),
            QStringLiteral("Choose Image"), 125, 72, 110);
        chkTile = NewCheck(p, QStringLiteral("chkTile"), QStringLiteral("Tile"), 246, 75, 80);
        connect(chkTile, &QCheckBox::clicked, this, [&c](bool on) { c.chkTile_Click(on ? 1 : 0); });
    }
    // 1: text.
    {
        QWidget* p = NewPanel(1, 640);
        txtText = new QPlainTextEdit(p);
        txtText->setObjectName(QStringLiteral("txtText"));
        txtText->setGeometry(8, 8, 250, 90);
        txtText->installEventFilter(this);
        m_all << txtText;
        // This signal also comes when Refresh fills the box, hence the test.
        connect(txtText, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_refreshing)
                m_controller->txtText_Change(txtText->toPlainText());
        });
        NewLabel(p, QStringLiteral("lblFontCaption"), QStringLiteral("Font"), 268, 12, 36);
        lblFont = NewLabel(p, QStringLiteral("lblFont"), QString(), 306, 12, 150);
        // A click on the font's name opens the font list as the Font button does.
        lblFont->installEventFilter(this);
        cmdFont = NewCommand(p, QStringLiteral("cmdFont"), QStringLiteral("Font"), 460, 8, 80);
        NewLabel(p, QStringLiteral("lblSize"), QStringLiteral("Size"), 268, 44, 36);
        cboFontSize = new QComboBox(p);
        cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
        cboFontSize->setEditable(true);
        for (const char* s : kFontSizes)
            cboFontSize->addItem(QString::fromLatin1(s));
        cboFontSize->setEditText(QStringLiteral("10"));
        cboFontSize->setGeometry(306, 40, 70, 24);
        m_all << cboFontSize;
        // Picking a size and typing one take separate ways into the controller, but both hand over
        // the text, since the box also accepts sizes that are not in the list.
        connect(cboFontSize, &QComboBox::activated, this, [this](int) {
            if (!m_refreshing)
                m_controller->cboFontSize_Click(cboFontSize->currentText());
        });
        connect(cboFontSize->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            if (!m_refreshing)
                m_controller->cboFontSize_KeyUp(t);
        });
        NewLabel(p, QStringLiteral("lblTextColor"), QStringLiteral("Color"), 388, 44, 36);
        NewSwatch(p, 5, 424, 42);
        chkBold = NewCheck(p, QStringLiteral("chkBold"), QStringLiteral("Bold"), 268, 76, 64);
        chkItalic = NewCheck(p, QStringLiteral("chkItalic"), QStringLiteral("Italic"), 336, 76, 64);
        chkUnderline = NewCheck(p, QStringLiteral("chkUnderline"), QStringLiteral("Underline"), 404, 76, 90);
        connect(chkBold, &QCheckBox::clicked, this, [&c](bool on) { c.chkBold_Click(on ? 1 : 0); });
        connect(chkItalic, &QCheckBox::clicked, this, [&c](bool on) { c.chkItalic_Click(on ? 1 : 0); });
        connect(chkUnderline, &QCheckBox::clicked, this, [&c](bool on) { c.chkUnderline_Click(on ? 1 : 0); });
        auto* g = new QButtonGroup(p);
        const char* const captions[] = {"Left", "Center", "Right"};
        for (int i = 0; i < 3; ++i) {
            optJustify[size_t(i)] = NewOption(p, g, QStringLiteral("optJustify%1").arg(i),
                QString::fromLatin1(captions[i]), 556, 14 + 26 * i, 80);
            optJustify[size_t(i)]->installEventFilter(this);
            connect(optJustify[size_t(i)], &QRadioButton::clicked, this, [&c, i] { c.optJustify_Click(i); });
        }
        // Where the focus goes from the alignment options.
        cmdDummy = new QPushButton(p);
        cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
        // Lies outside the panel's visible area, so it can hold the focus without being seen. It
        // is not in m_all, so ShowEnables leaves it alone.
        cmdDummy->setGeometry(-20, -20, 1, 1);
    }
    // 2: special effects.
    {
        QWidget* p = NewPanel(2, 600);
        chkShadow = NewCheck(p, QStringLiteral("chkShadow"), QStringLiteral("Shadow"), 10, 8, 150);
        NewLabel(p, QStringLiteral("lblOffset"), QStringLiteral("Offset"), 10, 40, 46);
        sldShadowOffset = NewSlider(p, QStringLiteral("sldShadowOffset"), kShadowOffsetRange, Qt::Horizontal, 58, 34, 120, 28);
        NewLabel(p, QStringLiteral("lblShadowBlur"), QStringLiteral("Blur"), 10, 74, 46);
        sldShadowBlur = NewSlider(p, QStringLiteral("sldShadowBlur"), kShadowBlurRange, Qt::Horizontal, 58, 68, 120, 28);
        chkGlow = NewCheck(p, QStringLiteral("chkGlow"), QStringLiteral("Glow"), 200, 8, 150);
        NewLabel(p, QStringLiteral("lblIntensity"), QStringLiteral("Intensity"), 200, 40, 56);
        sldGlowIntensity = NewSlider(p, QStringLiteral("sldGlowIntensity"), kGlowIntensityRange, Qt::Horizontal, 258, 34, 100, 28);
        NewLabel(p, QStringLiteral("Label6"), QStringLiteral("Color"), 200, 74, 56);
        NewSwatch(p, 6, 258, 72);
        chkFade = NewCheck(p, QStringLiteral("chkFade"), QStringLiteral("Transparency"), 390, 8, 150);
        auto* fade0 = NewLabel(p, QStringLiteral("imgFade0"), QString(), 390, 38, 22, 22);
        fade0->setPixmap(frmProductGraphics::Get().imgFade.scaled(20, 20, Qt::KeepAspectRatio));
        sldFade = NewSlider(p, QStringLiteral("sldFade"), kFadeRange, Qt::Horizontal, 416, 34, 150, 28);
        auto* i1 = NewLabel(p, QStringLiteral("Image1_1"), QString(), 416, 68, 22, 22);
        i1->setPixmap(frmProductGraphics::Get().Image1[1].scaled(20, 20, Qt::KeepAspectRatio));
        auto* i2 = NewLabel(p, QStringLiteral("Image1_2"), QString(), 546, 68, 22, 22);
        i2->setPixmap(frmProductGraphics::Get().Image1[2].scaled(20, 20, Qt::KeepAspectRatio));
        connect(chkShadow, &QCheckBox::clicked, this, [&c](bool on) { c.chkShadow_Click(on ? 1 : 0); });
        connect(chkGlow, &QCheckBox::clicked, this, [&c](bool on) { c.chkGlow_Click(on ? 1 : 0); });
        connect(chkFade, &QCheckBox::clicked, this, [&c](bool on) { c.chkFade_Click(on ? 1 : 0); });
        // With no scroll function, dragging these effect sliders changes nothing until the handle
        // is released, so the effect is applied once per drag.
        ConnectSlider(sldShadowOffset, [&c](int v) { c.sldShadowOffset_Change(v); }, nullptr);
        ConnectSlider(sldShadowBlur, [&c](int v) { c.sldShadowBlur_Change(v); }, nullptr);
        ConnectSlider(sldGlowIntensity, [&c](int v) { c.sldGlowIntensity_Change(v); }, nullptr);
        ConnectSlider(sldFade, [&c](int v) { c.sldFade_Change(v); }, nullptr);
    }
    // 3: sound (the sound panel is placed when first needed).
    {
        QWidget* p = NewPanel(3, 640);
        m_soundArea = new QWidget(p);
        m_soundArea->setObjectName(QStringLiteral("pctStereoArea"));
        m_soundArea->setGeometry(6, 4, 330, kPanelHeight - 8);
        lblSoundDesc = NewLabel(p, QStringLiteral("lblSoundDesc"), QString(), 344, 8, 286, 90);
        lblSoundDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // 4: other options.
    {
        QWidget* p = NewPanel(4, 640);
        chkBackgroundAreaColor = NewCheck(p, QStringLiteral("chkBackgroundAreaColor"),
            QStringLiteral("Fill Entire Screen behind Menu with Solid Color"), 10, 8, 330);
        NewSwatch(p, 0, 344, 8);
        NewLabel(p, QStringLiteral("lblBackAreaText"),
            QStringLiteral("If the front page doesn't fill the entire screen of the person using it, use this option "
                           "to fill the area behind it with a solid color to hide desktop icons and other "
                           "applications."),
            28, 30, 600, 34);
        chkRoundCorners = NewCheck(p, QStringLiteral("chkRoundCorners"), QStringLiteral("Round corners of menu"), 10, 66, 200);
        NewLabel(p, QStringLiteral("lblRoundText"),
            QStringLiteral("This gives a fun effect.  (Not visible while designing the menu.)"), 28, 86, 600);
        connect(chkBackgroundAreaColor, &QCheckBox::clicked, this,
            [&c](bool on) { c.chkBackgroundAreaColor_Click(on ? 1 : 0); });
        connect(chkRoundCorners, &QCheckBox::clicked, this, [&c](bool on) { c.chkRoundCorners_Click(on ? 1 : 0); });
    }
    // 5: border.
    {
        QWidget* p = NewPanel(5, 420);
        chkBorder = NewCheck(p, QStringLiteral("chkBorder"), QStringLiteral("Border"), 10, 8, 150);
        NewLabel(p, QStringLiteral("Label2_5"), QStringLiteral("Color"), 10, 42, 40);
        NewSwatch(p, 4, 54, 40);
        NewLabel(p, QStringLiteral("Label4"), QStringLiteral("Size"), 10, 76, 40);
        sldBorderSize = NewSlider(p, QStringLiteral("sldBorderSize"), kBorderSizeRange, Qt::Horizontal, 54, 70, 130, 28);
        // A one-pixel-wide widget serves as the dividing line. ShowEnables hides it together with
        // the edge controls to its right.
        Line1_1 = new QWidget(p);
        Line1_1->setObjectName(QStringLiteral("Line1_1"));
        Line1_1->setGeometry(200, 8, 1, 90);
        Fill(Line1_1, QColor(40, 60, 70));
        chkEdge = NewCheck(p, QStringLiteral("chkEdge"), QStringLiteral("Fancy Edge"), 216, 8, 150);
        cmdChooseEdge = NewCommand(p, QStringLiteral("cmdChooseEdge"), QStringLiteral("Choose Edge"), 216, 40, 120);
        connect(chkBorder, &QCheckBox::clicked, this, [&c](bool on) { c.chkBorder_Click(on ? 1 : 0); });
        // The controller is told first: the command reads the box through the edgeBoxChecked hook,
        // which looks at the controller's value and not at the widget.
        connect(chkEdge, &QCheckBox::clicked, this, [this, &c](bool on) {
            c.chkEdge_Click(on ? 1 : 0);
            if (command)
                command(QStringLiteral("chkEdge"));
        });
        ConnectSlider(sldBorderSize, [&c](int v) { c.sldBorderSize_Change(v); }, nullptr);
    }
    // 6: picture.
    {
        QWidget* p = NewPanel(6, 400);
        chkProportion = NewCheck(p, QStringLiteral("chkProportion"), QStringLiteral("Keep Proportion when resizing"), 10, 12, 300);
        cmdNaturalSize = NewCommand(p, QStringLiteral("cmdNaturalSize"), QStringLiteral("Natural Size"), 10, 48, 130);
        cmdChangePicture = NewCommand(p, QStringLiteral("cmdChangePicture"), QStringLiteral("Change Picture"), 150, 48, 130);
        connect(chkProportion, &QCheckBox::clicked, this, [this, &c](bool on) {
            // The command resizes the selection to its picture's proportions.
            if (command) {
                // With a command installed the new value is only stored here, because the
                // command's receiver reads it from the controller's values. The controller's own
                // handler is used only when there is no command, so the click is not handled
                // twice.
                c.values.chkProportion = on ? 1 : 0;
                command(QStringLiteral("chkProportion"));
            } else {
                c.chkProportion_Click(on ? 1 : 0);
            }
        });
    }
    // 7: shape.
    {
        QWidget* p = NewPanel(7, 200);
        cmdChooseShape = NewCommand(p, QStringLiteral("cmdChooseShape"), QStringLiteral("Choose Shape"), 20, 40, 150);
    }
    // 8: button style.
    {
        QWidget* p = NewPanel(8, 520);
        auto* g = new QButtonGroup(p);
        const QString captions[] = {QStringLiteral("Image"), QStringLiteral("Shape"),
            QStringLiteral("\"Link\" style (text only)")};
        for (int i = 0; i < 3; ++i) {
            optButtonStyle[size_t(i)] = NewOption(p, g, QStringLiteral("optButtonStyle%1").arg(i), captions[i], 10,
                10 + 30 * i, 200);
            // The controller takes the style first; the command then receives the name with the
            // number at its end, for example "optButtonStyle1" for the shape style.
            connect(optButtonStyle[size_t(i)], &QRadioButton::clicked, this, [this, &c, i] {
                c.optButtonStyle_Click(i);
                if (command)
                    command(QStringLiteral("optButtonStyle%1").arg(i));
            });
        }
        cmdAllButtons = NewCommand(p, QStringLiteral("cmdAllButtons"), QStringLiteral("Make all buttons look like this one"),
            230, 14, 270);
        cmdAlignButtons = NewCommand(p, QStringLiteral("cmdAlignButtons"),
            QStringLiteral("  Align all buttons with this one..."), 230, 54, 270);
    }
    // 9: button function.
    {
        QWidget* p = NewPanel(9, 640);
        // Drops have to be enabled on the panel itself; the events are then handled in
        // eventFilter.
        p->setAcceptDrops(true);
        NewLabel(p, QStringLiteral("lblCurrentFunction"), QStringLiteral("Current Function:"), 10, 14, 110);
        imgFunction = NewLabel(p, QStringLiteral("imgFunction"), QString(), 120, 6, 32, 32);
        imgFunction->installEventFilter(this);
        lblButtonFunction = NewLabel(p, QStringLiteral("lblButtonFunction"), QString(), 158, 14, 200);
        QFont f = lblButtonFunction->font();
        f.setBold(true);
        lblButtonFunction->setFont(f);
        lblButtonFunctionInfo = NewLabel(p, QStringLiteral("lblButtonFunctionInfo"), QString(), 10, 44, 350);
        cmdButtonFunction = NewCommand(p, QStringLiteral("cmdButtonFunction"), QStringLiteral("Choose Function"), 10, 72, 140);
        Label16 = NewLabel(p, QStringLiteral("Label16"), c.label16, 380, 10, 250, 34);
        txtToolTip = new QLineEdit(p);
        txtToolTip->setObjectName(QStringLiteral("txtToolTip"));
        // The tool tip box and the DVD movie list stand at the same place, and Refresh shows or
        // hides each by its own flag in the controller.
        txtToolTip->setGeometry(380, 48, 240, 24);
        txtToolTip->installEventFilter(this);
        m_all << txtToolTip;
        connect(txtToolTip, &QLineEdit::textEdited, this, [&c](const QString& t) { c.txtToolTip_Change(t); });
        cboDVDMovieNumber = new QComboBox(p);
        cboDVDMovieNumber->setObjectName(QStringLiteral("cboDVDMovieNumber"));
        // The list shows 1 to 9, but the controller gets the position from 0, so movie 3 arrives
        // as 2.
        for (int k = 1; k <= 9; ++k)
            cboDVDMovieNumber->addItem(QString::number(k));
        cboDVDMovieNumber->setGeometry(380, 48, 60, 24);
        m_all << cboDVDMovieNumber;
        connect(cboDVDMovieNumber, &QComboBox::activated, this, [&c](int i) { c.cboDVDMovieNumber_Click(i); });
    }
    // 15: rotate.
    {
        QWidget* p = NewPanel(15, 420);
        chkRotate = NewCheck(p, QStringLiteral("chkRotate"), QStringLiteral("Rotate Object"), 10, 8, 150);
        connect(chkRotate, &QCheckBox::clicked, this, [&c](bool on) { c.chkRotate_Click(on ? 1 : 0); });
        auto* g = new QButtonGroup(p);
        const QString captions[] = {QStringLiteral("90°"), QStringLiteral("180°"), QStringLiteral("270°"),
            QStringLiteral("Other")};
        // The first three angles stand in one row and "Other" below them, beside the box for a
        // typed angle.
        const QPoint at[] = {{20, 38}, {90, 38}, {160, 38}, {20, 70}};
        for (int i = 0; i < 4; ++i) {
            optRotate[size_t(i)] = NewOption(p, g, QStringLiteral("optRotate%1").arg(i), captions[i], at[i].x(),
                at[i].y(), 66);
            connect(optRotate[size_t(i)], &QRadioButton::clicked, this, [&c, i] { c.optRotate_Click(i); });
        }
        txtRotateOther = new QLineEdit(QStringLiteral("45"), p);
        txtRotateOther->setObjectName(QStringLiteral("txtRotateOther"));
        txtRotateOther->setGeometry(90, 68, 60, 24);
        txtRotateOther->installEventFilter(this);
        m_all << txtRotateOther;
        connect(txtRotateOther, &QLineEdit::textEdited, this, [&c](const QString& t) { c.txtRotateOther_Change(t); });
        frmRotateDirection = new QGroupBox(QStringLiteral("Direction"), p);
        frmRotateDirection->setObjectName(QStringLiteral("frmRotateDirection"));
        frmRotateDirection->setGeometry(250, 6, 150, 90);
        m_all << frmRotateDirection;
        // The direction options have a group of their own, so choosing one does not clear the
        // chosen angle.
        auto* d = new QButtonGroup(frmRotateDirection);
        const QString directions[] = {QStringLiteral("Right"), QStringLiteral("Left")};
        for (int i = 0; i < 2; ++i) {
            optRotateDirection[size_t(i)] = NewOption(frmRotateDirection, d, QStringLiteral("optRotateDirection%1").arg(i),
                directions[i], 14, 26 + 28 * i, 120);
            connect(optRotateDirection[size_t(i)], &QRadioButton::clicked, this, [&c, i] { c.optRotateDirection_Click(i); });
        }
    }
    // 17: text position in button.
    {
        QWidget* p = NewPanel(17, 640);
        NewLabel(p, QStringLiteral("lblHorizLeft"), QStringLiteral("Left"), 10, 10, 40);
        NewLabel(p, QStringLiteral("lblHorizMiddle"), QStringLiteral("Middle"), 96, 10, 50);
        NewLabel(p, QStringLiteral("lblHorizRight"), QStringLiteral("Right"), 190, 10, 40);
        sldTextOrientationHoriz = NewSlider(p, QStringLiteral("sldTextOrientationHoriz"), kTextOrientationRange,
            Qt::Horizontal, 10, 30, 220, 28);
        sldTextOrientationVert = NewSlider(p, QStringLiteral("sldTextOrientationVert"), kTextOrientationRange,
            Qt::Vertical, 250, 4, 28, 98);
        // A vertical slider has its smallest value at the bottom by default; inverted, the
        // smallest value is at the top, next to the "Top" label.
        sldTextOrientationVert->setInvertedAppearance(true);
        NewLabel(p, QStringLiteral("lblVertTop"), QStringLiteral("Top"), 282, 4, 50);
        NewLabel(p, QStringLiteral("lblVertMiddle"), QStringLiteral("Middle"), 282, 44, 50);
        NewLabel(p, QStringLiteral("lblVertBottom"), QStringLiteral("Bottom"), 282, 84, 50);
        NewLabel(p, QStringLiteral("lblTextPositionText"),
            QStringLiteral("Text is centered in a button by default.  Sometimes the text can look a little off.  Here "
                           "you can adjust where the text is in relation to the button."),
            344, 8, 286, 90);
        // The text position sliders have a scroll function as well, so the controller hears of
        // each step while the handle is being dragged.
        ConnectSlider(sldTextOrientationHoriz, [&c](int v) { c.sldTextOrientationHoriz_Change(v); },
            [&c](int v) { c.sldTextOrientationHoriz_Scroll(v); });
        ConnectSlider(sldTextOrientationVert, [&c](int v) { c.sldTextOrientationVert_Change(v); },
            [&c](int v) { c.sldTextOrientationVert_Scroll(v); });
    }
    LayOut();
}

void PropertyPanelView::BuildRows()
{
    // Columns and rows are cleared first, so building the list again does not add to the old
    // content.
    gridSettings->setColumnCount(0);
    gridSettings->ClearRows();
    gridSettings->AddCol(QStringLiteral("Category"), QString(), std::max(60, 230 - 20));
    gridSettings->horizontalHeader()->hide();
    for (const CategoryRow& r : m_controller->rows.Rows()) {
        // The grid counts rows and columns from 1, while the Qt calls below count from 0, hence
        // row - 1 and column 0 for the same cell. Rows are added in the controller's order, which
        // ShowRows relies on.
        const int row = gridSettings->AddRow(r.key);
        // Categories are indented by four spaces to stand under their heading.
        gridSettings->SetCellValue(row, 1, r.heading ? r.caption : QStringLiteral("    ") + r.caption);
        QTableWidgetItem* item = gridSettings->item(row - 1, 0);
        if (r.heading) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
            gridSettings->setRowHeight(row - 1, 24);
        } else {
            gridSettings->setRowHeight(row - 1, 18);
        }
    }
}

// Places the list and centers each panel vertically on the settings area. With the area's top at 4
// and its height 150, a panel 106 high starts at 4 + 75 - 53 = 26.
void PropertyPanelView::LayOut()
{
    if (!pctSettings)
        return;
    lblSettings->setGeometry(8, 4, 300, 22);
    gridSettings->setGeometry(8, 28, 230, std::max(40, pctSettings->height() - 32));
    gridSettings->setColumnWidth(0, gridSettings->width() - 20);
    const QRect area = pctSettings->geometry();
    for (QWidget* p : pctSettingsPanel) {
        const int top = area.top() + area.height() / 2 - p->height() / 2;
        // Within the settings area, 8 pixels short of its right edge.
        const int w = std::min(p->property("designWidth").toInt(), std::max(100, area.right() + 1 - 8 - kPanelLeft));
        // QRect::right() is one less than the real edge, hence the + 1 in the width. For an area
        // from 0 that is 800 wide, the room is 800 - 8 - 256 = 536: a panel designed for 640 is
        // cut to 536, while one designed for 430 keeps its width. The room is never taken as less
        // than 100.
        p->setGeometry(kPanelLeft, top, w, p->height());
    }
}

// --- Showing the controller's state ------------------------------------------------------

void PropertyPanelView::ShowRows()
{
    const PanelRows& rows = m_controller->rows;
    // Painting is held back until all rows are shown or hidden and the list has scrolled, so the
    // steps in between are not drawn.
    gridSettings->setUpdatesEnabled(false);
    for (int r = 1; r <= rows.RowCount() && r <= gridSettings->RowCount(); ++r)
        gridSettings->SetRowVisible(r, rows.Row(r).visible);
    if (rows.CurrentRow >= 1 && rows.CurrentRow <= gridSettings->RowCount()) {
        // The current cell is set only when it differs. Refresh holds m_refreshing meanwhile, so
        // the change is not reported to the controller as a user's choice.
        if (gridSettings->CurRow() != rows.CurrentRow)
            mdlCommonToPlaydeck::SetGridCurrentCell(*gridSettings, rows.CurrentRow);
        // Rows shown and hidden above it move it while the list keeps its
        // place by count of rows, and its scroll range follows the rows only
        // at its next layout: laid out now, the current category is brought
        // into view.
        gridSettings->doItemsLayout();
        gridSettings->scrollTo(gridSettings->model()->index(rows.CurrentRow - 1, 0));
    }
    gridSettings->setUpdatesEnabled(true);
}

void PropertyPanelView::ShowSwatch(int i)
{
    // Not built yet: there is nothing to show.
    QLabel* s = pctColor[size_t(i)];
    if (!s)
        return;
    const bool on = m_controller->enables.Enabled(QStringLiteral("pctColor%1").arg(i));
    // Style sheets are slow to apply: only a changed look is applied.
    const QString look = on ? FromRgbLong(m_controller->values.pctColor[size_t(i)]).name() : QStringLiteral("off");
    // The look last applied is kept as a property of the label. It is either a colour name such as
    // "#c0cfcf" or "off", so a change of colour and a change between on and off are both noticed.
    if (s->property("look").toString() != look) {
        s->setProperty("look", look);
        ShowSwatchLook(s, on, m_controller->values.pctColor[size_t(i)]);
    }
    s->setEnabled(on);
    // The dropper is hidden as well as disabled when its colour cannot be changed.
    if (imgDropper[size_t(i)]) {
        imgDropper[size_t(i)]->setEnabled(on);
        imgDropper[size_t(i)]->setVisible(on);
    }
}

void PropertyPanelView::ShowSwatchLook(QLabel* s, bool on, qint32 colour)
{
    if (on) {
        // The picture for the disabled state has to go first, as it would cover the background
        // colour.
        s->setPixmap(QPixmap());
        s->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid black; }")
                             .arg(FromRgbLong(colour).name()));
    } else {
        s->setStyleSheet(QStringLiteral("QLabel { border: none; }"));
        s->setPixmap(frmGraphics::Get().pctColorDisabled.scaled(s->size()));
    }
}

// Asks PanelEnables about each registered control by its object name. Swatches and droppers are
// left out of the loop because ShowSwatch also changes their look.
void PropertyPanelView::ShowEnables()
{
    const PanelEnables& e = m_controller->enables;
    for (QWidget* w : m_all) {
        const QString n = w->objectName();
        if (n.startsWith(QLatin1String("pctColor")) || n.startsWith(QLatin1String("imgDropper")))
            continue;
        w->setEnabled(e.Enabled(n));
    }
    for (int i = 0; i < 7; ++i)
        ShowSwatch(i);
    for (QWidget* w : {static_cast<QWidget*>(chkEdge), static_cast<QWidget*>(cmdChooseEdge), Line1_1})
        w->setVisible(e.edgeVisible);
}

// Copies the controller's whole state into the widgets; code that changes a controller value calls
// it afterwards. A call made while it is already running returns at once, which stops loops
// through the widgets' signals.
void PropertyPanelView::Refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    const PanelController& c = *m_controller;
    const PanelValues& v = c.values;
    lblSettings->setText(c.title);
    ShowRows();
    // Only the panel whose number equals panelShown is visible. If no panel has that number, all
    // are hidden.
    for (auto it = pctSettingsPanel.begin(); it != pctSettingsPanel.end(); ++it) {
        const bool shown = it.key() == c.panelShown;
        if (shown) {
            it.value()->show();
            it.value()->raise();
        } else {
            it.value()->hide();
        }
    }
    // Only 1 shows as checked; other values show as unchecked.
    auto check = [](QCheckBox* b, int value) { b->setChecked(value == 1); };
    // The buttons belong to exclusive groups, so checking the chosen one is what clears the one
    // chosen before.
    auto option = [](auto& array, int index) {
        for (size_t i = 0; i < array.size(); ++i)
            array[i]->setChecked(int(i) == index);
    };
    // A handle the user is holding is left alone; otherwise a refresh during the drag would pull
    // it back to the stored value.
    auto setSlider = [](QSlider* s, int value) {
        if (!s->isSliderDown())
            s->setValue(value);
    };
    option(optFill, v.optFill);
    cboFadeStyle->setCurrentIndex(v.cboFadeStyle);
    check(chkTile, v.chkTile);
    // Setting the text again would put the cursor back at the start, which would disturb typing.
    // Normally the box already holds the controller's text and nothing is set. The other text
    // boxes are compared for the same reason.
    if (txtText->toPlainText() != v.txtText)
        txtText->setPlainText(v.txtText);
    lblFont->setText(v.lblFont);
    if (cboFontSize->currentText() != v.cboFontSize)
        cboFontSize->setEditText(v.cboFontSize);
    check(chkBold, v.chkBold);
    check(chkItalic, v.chkItalic);
    check(chkUnderline, v.chkUnderline);
    option(optJustify, v.optJustify);
    check(chkShadow, v.chkShadow);
    setSlider(sldShadowOffset, v.sldShadowOffset);
    setSlider(sldShadowBlur, v.sldShadowBlur);
    check(chkGlow, v.chkGlow);
    setSlider(sldGlowIntensity, v.sldGlowIntensity);
    check(chkFade, v.chkFade);
    setSlider(sldFade, v.sldFade);
    lblSoundDesc->setText(v.lblSoundDesc);
    check(chkBackgroundAreaColor, v.chkBackgroundAreaColor);
    check(chkRoundCorners, v.chkRoundCorners);
    check(chkBorder, v.chkBorder);
    setSlider(sldBorderSize, v.sldBorderSize);
    check(chkEdge, v.chkEdge);
    check(chkProportion, v.chkProportion);
    option(optButtonStyle, v.optButtonStyle);
    lblButtonFunction->setText(v.lblButtonFunction);
    imgFunction->setPixmap(FunctionPicture(v.imgFunction));
    lblButtonFunctionInfo->setText(v.lblButtonFunctionInfo);
    if (txtToolTip->text() != v.txtToolTip)
        txtToolTip->setText(v.txtToolTip);
    cboDVDMovieNumber->setCurrentIndex(v.cboDVDMovieNumber);
    check(chkRotate, v.chkRotate);
    option(optRotate, v.optRotate);
    if (txtRotateOther->text() != v.txtRotateOther)
        txtRotateOther->setText(v.txtRotateOther);
    option(optRotateDirection, v.optRotateDirection);
    setSlider(sldTextOrientationHoriz, v.sldTextOrientationHoriz);
    setSlider(sldTextOrientationVert, v.sldTextOrientationVert);
    Label16->setText(c.label16);
    txtToolTip->setVisible(c.toolTipBoxVisible);
    cboDVDMovieNumber->setVisible(c.dvdMovieNumberVisible);
    // The property remembers which colour was applied last, so the style sheet changes only when
    // the flash turns on or off. Before the first flash it is unset and reads as false.
    if (chkRotate->property("flashRed").toBool() != c.rotateFlashRed) {
        chkRotate->setProperty("flashRed", c.rotateFlashRed);
        chkRotate->setStyleSheet(
            c.rotateFlashRed ? QStringLiteral("QCheckBox { background: red; color: white; }") : QString());
    }
    // The rotate panel flashes together with its check box and keeps its own record of the colour
    // applied.
    if (QWidget* r = pctSettingsPanel.value(15); r && r->property("flashRed").toBool() != c.rotateFlashRed) {
        r->setProperty("flashRed", c.rotateFlashRed);
        r->setStyleSheet(PanelStyle(15, c.rotateFlashRed));
    }
    ShowEnables();
    // Cleared last, after the enables, so that signals caused by any step above are still ignored.
    m_refreshing = false;
}

// Looks for the control by object name inside the bottom bar; a name that is not found there is
// ignored.
void PropertyPanelView::Focus(const QString& control)
{
    if (QWidget* w = m_window.pctBottomBar->findChild<QWidget*>(control))
        w->setFocus(Qt::OtherFocusReason);
}

// --- PropertyPanel ------------------------------------------------------------------------

void PropertyPanelView::ShowDetailBar(FrontPageItemType kind, bool brandNewText)
{
    m_controller->ShowDetailBar(kind, brandNewText);
}

void PropertyPanelView::SetModeTexts(bool toolTipBox, const QString& label16, bool dvdMovieNumber)
{
    m_controller->SetModeTexts(toolTipBox, label16, dvdMovieNumber);
}

// Returns true only when the drop was handed on. The event filter accepts or refuses the drop by
// this answer.
bool PropertyPanelView::DropOnPanel(int panel, const QString& sourceName)
{
    // Only the organizer's dragged rows, and only on the function panel.
    if (panel != 9 || sourceName != QLatin1String("lblDragRow") || !functionPanelRowsDropped)
        return false;
    functionPanelRowsDropped();
    return true;
}

bool PropertyPanelView::ShowBackgroundMusicRow()
{
    // Rows count from 1, so 0 means the category does not exist. A hidden row is refused too, and
    // the caller learns from false that nothing was chosen.
    const int r = m_controller->rows.RowOfKey(CategoryBackgroundMusic);
    if (r == 0 || !m_controller->rows.Row(r).visible)
        return false;
    m_controller->ChooseRow(r);
    return true;
}

void PropertyPanelView::FocusTextBox() { Focus(QStringLiteral("txtText")); }

// --- PanelHost ------------------------------------------------------------------------------

void PropertyPanelView::LoadPictureAtCorrectSize(int i) { m_window.renderers.LoadPictureAtCorrectSize(i); }
void PropertyPanelView::ApplyPictureEffects(int i) { m_window.renderers.ApplyPictureEffects(i); }
void PropertyPanelView::DrawShape(int i) { m_window.renderers.DrawShape(i); }
void PropertyPanelView::ApplyShapeEffects(int i) { m_window.renderers.ApplyShapeEffects(i); }
void PropertyPanelView::LoadTextNew(int i) { m_window.renderers.LoadTextNew(i); }
void PropertyPanelView::PositionButtonStuff(int i, bool force) { m_window.PositionButtonStuff(i, force); }
void PropertyPanelView::SetDontPositionButtonStuff(bool dont) { m_window.editor.DontPositionButtonStuff = dont; }

// Without a selected item there is nothing to highlight, so the editor is not called.
void PropertyPanelView::SetHighlight(bool visible)
{
    if (m_window.editor.SelectedItem)
        m_window.editor.SetHighlight(visible);
}

void PropertyPanelView::StartPainting() { m_window.StartPainting(); }
std::optional<ObjectRef> PropertyPanelView::Selection() const { return m_window.editor.SelectedItem; }
void PropertyPanelView::SetItemTypeSelected(FrontPageItemType kind) { m_window.editor.itemTypeSelected = kind; }
bool PropertyPanelView::Rotating() const { return m_window.editor.rotating; }
void PropertyPanelView::EnableSaveButton(bool enabled, bool undoPoint) { m_window.EnableSaveButton(enabled, undoPoint); }
void PropertyPanelView::SaveUndoPoint() { m_window.SaveUndoPoint(); }
void PropertyPanelView::CreateBackground(bool force) { m_window.compositor.CreateBackground(force); }

void PropertyPanelView::BackColorChanged()
{
    m_window.mdiArea->setBackground(FromRgbLong(m_window.page.DesignerBackColor()));
}

void PropertyPanelView::ShowObjectListText(const QString& text)
{
    // Changes the text of the object list's current entry and then tells the window, which shows
    // the list. When no valid row is current, the text is dropped.
    CanvasEditor& e = m_window.editor;
    if (e.objectListCurrentRow < 0 || e.objectListCurrentRow >= e.objectList.size())
        return;
    e.objectList[e.objectListCurrentRow].text = text;
    m_window.ObjectListChanged();
}

std::optional<qint32> PropertyPanelView::ChooseColor(qint32 initial)
{
    return cv::CurrentColorChooser().ChooseColor(&m_window, initial);
}

void PropertyPanelView::StopPageSound()
{
    // The sound host exists only after AttachPageSound has run; before that there is nothing to
    // stop.
    if (m_sound)
        m_sound->StopOwnSound();
}

// Creates the sound host on first use and keeps it for later pages, which only change its target.
// The target is set and the host takes over before ASCheckForFile runs, since that call is given
// the folder but no reference to this host.
void PropertyPanelView::AttachPageSound(const QString& pattern, const QString& folder)
{
    if (!m_sound) {
        m_sound = std::make_unique<DesignerSoundHost>(&m_window, m_soundArea, [this] { m_window.EnableSaveButton(true, true); });
        // Centers the panel vertically in its area: in an area 98 high, a panel 80 high starts at
        // 9. A panel taller than the area starts at 0, so its top stays visible.
        if (SoundPanel* p = m_sound->Panel())
            p->move(0, std::max(0, (m_soundArea->height() - p->height()) / 2));
    }
    m_sound->SetTarget(pattern, folder);
    m_sound->TakeHost();
    mdlAutoPlaySound::ASCheckForFile(false, folder);
    if (SoundPanel* p = m_sound->Panel())
        p->show();
}

void PropertyPanelView::RepaintSoundPanel()
{
    if (QWidget* p = pctSettingsPanel.value(3)) {
        p->show();
        // repaint() draws at once, while update() would wait for the event loop.
        p->repaint();
    }
}

// --- Mouse and focus ------------------------------------------------------------------------------

void PropertyPanelView::StartDropperDrag(int index)
{
    // The drag carries only the swatch's number as text, for example "4" for the border colour, so
    // the place it is dropped on can tell which colour to set. exec() returns when the drag has
    // ended, and Qt deletes the drag object itself.
    auto* drag = new QDrag(imgDropper[size_t(index)]);
    auto* data = new QMimeData;
    data->setData(QLatin1String(frmFrontPage::kDropperMimeType), QByteArray::number(index));
    drag->setMimeData(data);
    drag->setPixmap(DropperPicture());
    drag->setHotSpot(QPoint(3, 3));
    drag->exec(Qt::CopyAction);
}

// Handles the mouse, focus and drop events of widgets that have no signal for them. Returning true
// ends the event here; events that are only watched go on to the base class, so the widget still
// gets them.
bool PropertyPanelView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    for (int i = 0; i < 7; ++i) {
        if (watched == pctColor[size_t(i)] && type == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_controller->pctColor_Click(i);
            return true;
        }
        // The dropper acts on the press, not on the release as the swatch does, because the drag
        // has to start while the button is down.
        if (watched == imgDropper[size_t(i)] && type == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            StartDropperDrag(i);
            return true;
        }
    }
    if (watched == lblFont && type == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The font's name obeys the Font button's state, so it does nothing while that button is
        // disabled. The click is used up either way.
        if (command && cmdFont->isEnabled())
            command(QStringLiteral("cmdFont"));
        return true;
    }
    if (watched == Label24 && type == QEvent::MouseButtonRelease) {
        m_controller->Label24_Click();
        return true;
    }
    if (watched == txtText && type == QEvent::FocusIn && m_controller->txtText_GotFocus()) {
        // Selecting is put off until the current events are done: the click that brought the focus
        // still has to place the cursor and would clear a selection made now. The rotate box below
        // does the same.
        QMetaObject::invokeMethod(txtText, [this] { txtText->selectAll(); }, Qt::QueuedConnection);
    } else if (watched == txtRotateOther && type == QEvent::FocusIn) {
        QMetaObject::invokeMethod(txtRotateOther, [this] { txtRotateOther->selectAll(); }, Qt::QueuedConnection);
    } else if (watched == txtToolTip && type == QEvent::FocusOut) {
        m_controller->txtToolTip_LostFocus();
    } else if (type == QEvent::FocusIn) {
        for (QRadioButton* o : optJustify)
            if (watched == o) {
                // Queued so that the controller acts after this focus change is complete; moving
                // the focus again from inside it could be overridden.
                QMetaObject::invokeMethod(this, [this] { m_controller->optJustify_GotFocus(); }, Qt::QueuedConnection);
                break;
            }
    }
    if (watched == pctSettingsPanel.value(9)
        && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Enter, move and drop events all derive from QDropEvent, so one cast serves the three.
        auto* drag = static_cast<QDropEvent*>(event);
        const bool rows = drag->mimeData() && drag->mimeData()->hasFormat(QLatin1String(frmFrontPage::kOrganizerRowsMimeType));
        // Dragging over the panel needs only the right kind of data. The action runs at the drop
        // alone, as the test of the event type skips DropOnPanel for enter and move.
        if (rows && (type != QEvent::Drop || DropOnPanel(9, QStringLiteral("lblDragRow"))))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    // Sending the event to the function panel brings it back into this filter with the panel as
    // the watched widget, so the branch above decides about it.
    if (watched == imgFunction && (type == QEvent::DragEnter || type == QEvent::Drop)) {
        // The function picture is part of the function panel for drops.
        if (QWidget* p = pctSettingsPanel.value(9))
            return QCoreApplication::sendEvent(p, event);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace cv::menu
