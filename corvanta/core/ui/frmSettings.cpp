/*
 * Runs the modal settings window: six category panels stacked on one spot, chosen from a list on
 * the left, plus a small editor for the list of reader programs. The constructor builds the
 * controls, and the first show event fills them from Preferences through
 * SettingsRules::ControlsFor. OK takes the reverse path: ReadControls collects the widgets into a
 * Controls value, ApplyControls puts it into Preferences, and the settings and reader list are
 * saved. User edits set changesMade, which decides whether reject() asks before closing. Rows and
 * columns of cv::Grid count from 1, while the QTableWidget calls beneath it count from 0, hence
 * the many +1 and -1.
 */
#include "frmSettings.h"

#include "AlternateDvdBurner.h"
#include "ColorChooser.h"
#include "ControlTag.h"
#include "Grid.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "ReaderRecords.h"
#include "ScanSources.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "frmReader.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace {

// The settings window's help topic.
constexpr qint32 kSettingsHelpContext = 1170;
// The note beside the value has its bytes in blue, green, red order, so the lowest byte, C0, is
// the red part here. SetWatermarkColor unpacks its colours the same way.
const QColor kPanel(0xC0, 0xCF, 0xCF); // &H00CFCFC0&
const QColor kSlate(61, 94, 109);
const QColor kReaderHeader(42, 65, 70);
// Panels start at x 200 and y 32, so they end at 624 of the window's 644 pixels across and at 376
// down, just above the buttons at 390.
constexpr int kPanelWidth = 424;
constexpr int kPanelHeight = 344;

// Product picture of each category's panel, in list order.
constexpr std::array<int, 6> kPanelIcon {1, 3, 5, 4, 0, 2};
// The category list's pictures, in list order; the "_hi" form marks the
// current row.
const std::array<const char*, 6> kCategoryPicture {
    "general", "project_size", "auto_update", "scanning", "max_picture_size", "file_readers"};

// Headings are matched to panels by position only. The text that selects a panel is its tag, taken
// from SettingsRules::Categories(), so rewording a heading does not affect the selection, but
// reordering this list would mislabel panels.
const QStringList& PanelHeadings()
{
    static const QStringList h {QStringLiteral("General"), QStringLiteral("Project Size  (CD, DVD, etc)"),
        QStringLiteral("Auto Update"), QStringLiteral("Scanning (SANE)"), QStringLiteral("Maximum Picture Size"),
        QStringLiteral("File Readers")};
    return h;
}

// Builds a resource path from the category's position: index 1 highlighted gives
// ":/pictures/settings/project_size_hi.png". The index is not checked here, so callers must pass 0
// to 5; a -1 from indexOf has to be stopped before the call.
QIcon CategoryIcon(int index, bool highlighted)
{
    return QIcon(QStringLiteral(":/pictures/settings/") + QLatin1String(kCategoryPicture[size_t(index)])
        + (highlighted ? QStringLiteral("_hi.png") : QStringLiteral(".png")));
}

// A plain child widget lets its parent show through, so setting the palette colour is not enough;
// autoFillBackground makes the widget paint it.
void Fill(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Like the other small builders here, it hands back a widget owned by its parent, so nobody has to
// delete it. Positions are fixed pixels, as the window has a fixed size and no layouts.
QLabel* Text(const QString& text, QWidget* parent, const QRect& where, bool wrap = false)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(where);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QCheckBox* Check(const QString& name, const QString& caption, QWidget* parent, int x, int y, int w = 400)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 20);
    Fill(c, kPanel);
    return c;
}

// The order of the entries matters: loading and saving exchange the current index, not the text,
// for each list except the scan devices.
QComboBox* List(const QString& name, const QStringList& entries, QWidget* parent, const QRect& where)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(entries);
    c->setGeometry(where);
    return c;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent, const QRect& where)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(where);
    return b;
}

} // namespace

// Only builds the controls. Preferences are read on the first show, so ShowSection can still be
// set between construction and exec().
frmSettings::frmSettings(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setModal(true);
    setFixedSize(644, 428);
    BuildPanels();
}

frmSettings::~frmSettings()
{
    // The controls go before the QObject part: no focus change may reach them.
    disconnect(m_focusWatch);
    // The grids are children and are destroyed by the QObject base, after the members of this
    // class are gone. A currentCellChanged sent at that point would run ShowCategory or
    // CheckReaderEnables on a half-destroyed window.
    for (QObject* o : std::initializer_list<QObject*> {gridCategories, gridReaders})
        o->disconnect(this);
    // Pairs with FormLoaded in Form_Load; a window that was built but never shown did not
    // register, so it must not unregister.
    if (m_loaded)
        mdlKNVL::FormUnloaded(this);
}

void frmSettings::Open(QWidget* owner, const QString& section)
{
    frmSettings window(owner);
    // Must be set before exec(), because Form_Load reads it during the first show to pick the
    // starting category and then clears it.
    window.ShowSection = section;
    window.exec();
}

// Most change tracking hangs on signals that Qt sends for user actions only (clicked, activated,
// textEdited), so filling the controls from code in Form_Load does not mark the window as changed.
// Keep to those signals when adding a control; toggled or currentIndexChanged would fire during
// loading as well.
void frmSettings::BuildPanels()
{
    gridCategories = new cv::Grid(this);
    gridCategories->setObjectName(QStringLiteral("gridCategories"));
    gridCategories->setGeometry(12, 32, 176, kPanelHeight);
    gridCategories->setIconSize(QSize(24, 24));
    gridCategories->setSelectionMode(QAbstractItemView::SingleSelection);
    gridCategories->setShowGrid(false);
    gridCategories->horizontalHeader()->hide();
    gridCategories->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridCategories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const QStringList& names = SettingsRules::Categories();
    for (int i = 0; i < 6; ++i) {
        // All six panels share the same rectangle; ShowCategory makes one of them visible.
        QWidget* p = new QWidget(this);
        p->setObjectName(QStringLiteral("picPanel_%1").arg(i));
        p->setGeometry(200, 32, kPanelWidth, kPanelHeight);
        Fill(p, kPanel);
        // The tag is the link between list and panel: ShowCategory compares it with the text of
        // the current row, so both must come from the same Categories() strings.
        cv::SetTag(p, names[i]);
        QLabel* heading = Text(PanelHeadings()[i], p, QRect(14, 14, 330, 28));
        heading->setObjectName(QStringLiteral("lblHeading_%1").arg(i));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(18);
        f.setBold(true);
        heading->setFont(f);
        heading->setStyleSheet(QStringLiteral("color: rgb(61, 94, 109);"));
        auto* icon = new QLabel(p);
        icon->setObjectName(QStringLiteral("imgPanel_%1").arg(i));
        icon->setGeometry(kPanelWidth - 60, 8, 48, 48);
        icon->setPixmap(frmProductGraphics::Get().pctReplace[size_t(kPanelIcon[size_t(i)])]);
        picPanel[size_t(i)] = p;
    }

    // General
    QWidget* g = picPanel[0];
    chkOpenLastProject = Check("chkOpenLastProject", "Open last project worked on at startup", g, 14, 60);
    chkShowTips = Check("chkShowTips", "Show tips at startup", g, 14, 82);
    chkOpenDetailsWhenAdding = Check("chkOpenDetailsWhenAdding", "Open Details when adding items", g, 14, 104);
    Text("Video Type", g, QRect(14, 138, 100, 20));
    cboVideoType = List("cboVideoType", SettingsRules::VideoTypeEntries(), g, QRect(120, 134, 190, 24));
    Text("Video DVD", g, QRect(14, 168, 100, 20));
    cboVideoDVD = List("cboVideoDVD", SettingsRules::VideoDvdEntries(), g, QRect(120, 164, 190, 24));
    Text("Audio Record", g, QRect(14, 198, 100, 20));
    cboAudioFormat = List("cboAudioFormat", SettingsRules::AudioFormatEntries(), g, QRect(120, 194, 190, 24));
    chkFrontPageQuickLoad = Check("chkFrontPageQuickLoad", "Quick Loading of Menu/Image Designer", g, 14, 232);
    chkAlternateCDGrabbing = Check("chkAlternateCDGrabbing", "Use Alternate Audio CD Grabbing method", g, 14, 254);
    chkAlternateVideoDVD = Check("chkAlternateVideoDVD", "Use Alternate Video DVD burning method", g, 14, 276);
    chkAlternateAudioPlayer =
        Check("chkAlternateAudioPlayer", "Use Alternate Audio Player on Presentation", g, 14, 298);

    // Project Size
    QWidget* s = picPanel[1];
    Text("Here you can change the size of your project to whatever you like.  When building your project, you will "
         "be notified if you go over the limit set here.",
        s, QRect(14, 60, 396, 52), true);
    // Sharing the parent makes the three buttons exclude each other. The third stands at y 122 +
    // 26 * 2 = 174 and is only 80 wide, which leaves room for the size box at x 100 on the same
    // line.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(SettingsRules::ProjectSizeOptions()[i], s);
        o->setObjectName(QStringLiteral("optProjSize_%1").arg(i));
        o->setGeometry(14, 122 + 26 * i, i == 2 ? 80 : 180, 22);
        Fill(o, kPanel);
        optProjSize[size_t(i)] = o;
        // clicked is not sent by setChecked, which is why Form_Load has to call ApplyOptionRule
        // itself after choosing a button.
        connect(o, &QRadioButton::clicked, this, [this] {
            ApplyOptionRule();
            Changed();
        });
    }
    txtProjSizeOther = new QLineEdit(s);
    txtProjSizeOther->setObjectName("txtProjSizeOther");
    txtProjSizeOther->setGeometry(100, 174, 64, 22);
    txtProjSizeOther->setAlignment(Qt::AlignRight);
    sclProjSizeOther = new QScrollBar(Qt::Vertical, s);
    sclProjSizeOther->setObjectName("sclProjSizeOther");
    sclProjSizeOther->setGeometry(166, 172, 16, 26);
    sclProjSizeOther->setRange(SettingsRules::kSpinnerMin, SettingsRules::kSpinnerMax);
    // Set before valueChanged is connected below. Otherwise this starting position would run
    // SpinnerChanged, which rewrites the size box and marks the window as changed.
    sclProjSizeOther->setValue(SettingsRules::kSpinnerStart);
    sclProjSizeOther->setSingleStep(1);
    sclProjSizeOther->setPageStep(1);
    Text("MB", s, QRect(188, 177, 40, 20));
    chkIncludeSlideshowMovies = Check("chkIncludeSlideshowMovies",
        "Include slideshow movies in project size calculation (can be very large)", s, 14, 216, 404);
    {
        // The longest caption of the window: a little smaller, so it fits.
        QFont small = chkIncludeSlideshowMovies->font();
        small.setPixelSize(10);
        chkIncludeSlideshowMovies->setFont(small);
    }
    connect(txtProjSizeOther, &QLineEdit::textEdited, this, [this] { Changed(); });
    // Corrects the typed size when Enter is pressed or the box loses focus, not on each key, so
    // half-typed numbers are left alone. setText does not send textEdited, so the correction by
    // itself does not count as a change.
    connect(txtProjSizeOther, &QLineEdit::editingFinished, this,
        [this] { txtProjSizeOther->setText(SettingsRules::OtherSizeRule(txtProjSizeOther->text())); });
    connect(sclProjSizeOther, &QScrollBar::valueChanged, this, [this](int v) { SpinnerChanged(v); });

    // Auto Update
    QWidget* u = picPanel[2];
    Text("This software can automatically check for free updates and install them if an Internet connection is "
         "available.",
        u, QRect(14, 60, 396, 40), true);
    Text("How often?", u, QRect(14, 116, 90, 20));
    cboAutoUpdate = List("cboAutoUpdate", SettingsRules::AutoUpdateEntries(), u, QRect(110, 112, 160, 24));
    Text("Password", u, QRect(14, 148, 90, 20));
    txtFTPPass = new QLineEdit(u);
    txtFTPPass->setObjectName("txtFTPPass");
    txtFTPPass->setGeometry(110, 144, 160, 22);
    txtFTPPass->setEchoMode(QLineEdit::Password);
    chkUpdateLibraries = Check("chkUpdateLibraries", "Also update free libraries  (Images, etc)", u, 14, 180);
    Text("You can check for updates any time from the \"Help\" section on the main window.", u,
        QRect(14, 216, 396, 40), true);

    // Scanning
    QWidget* sc = picPanel[3];
    Text("This feature enables you to get images directly from your scanner, digital camera, and more.", sc,
        QRect(14, 60, 396, 40), true);
    // The picture and the "No SANE" label are created before pctScanOptions and lie within its
    // rectangle, so the options cover them. Hiding the options is all it takes to bring the
    // message into view.
    auto* noScanPicture = new QLabel(sc);
    noScanPicture->setGeometry(14, 116, 48, 48);
    noScanPicture->setPixmap(frmProductGraphics::Get().pctReplace[4]);
    lblNoTwain = Text("No SANE Scanning device detected", sc, QRect(70, 132, 330, 20));
    lblNoTwain->setObjectName("lblNoTwain");
    lblNoTwain->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    pctScanOptions = new QWidget(sc);
    pctScanOptions->setObjectName("pctScanOptions");
    pctScanOptions->setGeometry(8, 108, 408, 130);
    // The fill is needed here for more than looks: without it the message underneath would show
    // through between the options.
    Fill(pctScanOptions, kPanel);
    Text("Select device to use when you click \"scan\"", pctScanOptions, QRect(6, 4, 390, 20));
    cboTWAINDevices = List("cboTWAINDevices", {}, pctScanOptions, QRect(6, 26, 300, 24));
    chkTwainShowOptions = Check("chkTwainShowOptions", "Show device options when scanning", pctScanOptions, 6, 62);
    // On two lines: the panel is narrower than the caption.
    chkTwainScanMultiple = Check("chkTwainScanMultiple",
        "Allow for multiple images in one scan\n(useful with digital cameras)", pctScanOptions, 6, 86);
    chkTwainScanMultiple->resize(chkTwainScanMultiple->width(), 38);

    // Max Picture Size
    QWidget* m = picPanel[4];
    Text("In your project builder, you can highlight a picture and then select \"Apply Maximum Size\" under the "
         "\"More Options\" button.  ",
        m, QRect(14, 60, 396, 40), true);
    // Room for the line to wrap; what follows it stands lower by as much.
    Text("When adding pictures to your project, do the following automatically", m, QRect(14, 108, 396, 38), true);
    chkMaxPicSize = Check("chkMaxPicSize", "Apply maximum picture size", m, 14, 150);
    Text("Width", m, QRect(34, 184, 50, 20));
    txtMaxPicWidth = new QLineEdit(m);
    txtMaxPicWidth->setObjectName("txtMaxPicWidth");
    txtMaxPicWidth->setGeometry(90, 180, 56, 22);
    // Limits the length only; letters can still be typed. The content is checked in PictureBoxLeft
    // when the focus moves on.
    txtMaxPicWidth->setMaxLength(4);
    Text("(pixels)", m, QRect(152, 184, 60, 20));
    Text("Height", m, QRect(34, 214, 50, 20));
    txtMaxPicHeight = new QLineEdit(m);
    txtMaxPicHeight->setObjectName("txtMaxPicHeight");
    txtMaxPicHeight->setGeometry(90, 210, 56, 22);
    txtMaxPicHeight->setMaxLength(4);
    Text("(pixels)", m, QRect(152, 214, 60, 20));

    // File Readers
    QWidget* r = picPanel[5];
    Text("When creating a CD-ROM or DVD-ROM, you can include \"reader\" software for files that need it.  (For "
         "example, if your project holds PDF files, you can include a free PDF reader.)",
        r, QRect(14, 60, 396, 52), true);
    gridReaders = new cv::Grid(r);
    gridReaders->setObjectName("gridReaders");
    gridReaders->setGeometry(14, 116, 396, 176);
    gridReaders->setSelectionMode(QAbstractItemView::SingleSelection);
    gridReaders->verticalHeader()->setDefaultSectionSize(18);
    gridReaders->horizontalHeader()->setStretchLastSection(true);
    gridReaders->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(42, 65, 70); color: white; font-weight: bold; border: 0; "
        "padding: 2px; }"));
    cmdAddReader = Button("cmdAddReader", "&Add", r, QRect(14, 304, 80, 26));
    cmdModifyReader = Button("cmdModifyReader", "&Modify", r, QRect(102, 304, 80, 26));
    cmdRemoveReader = Button("cmdRemoveReader", "&Remove", r, QRect(190, 304, 80, 26));
    connect(cmdAddReader, &QPushButton::clicked, this, [this] { cmdAddReader_Click(); });
    connect(cmdModifyReader, &QPushButton::clicked, this, [this] { cmdModifyReader_Click(); });
    connect(cmdRemoveReader, &QPushButton::clicked, this, [this] { cmdRemoveReader_Click(); });
    connect(gridReaders, &QTableWidget::currentCellChanged, this, [this] { CheckReaderEnables(); });
    // Qt passes zero-based cells, while ColKey counts columns from 1. Double clicks in the "use"
    // column are left out because that cell holds a check box, and clicking it quickly twice
    // should not open the dialog.
    connect(gridReaders, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (gridReaders->ColKey(col + 1) != QStringLiteral("use") && row >= 0)
            cmdModifyReader_Click();
    });

    // Watermark: kept, loaded and saved, never shown.
    fraWatermark = new QGroupBox(QStringLiteral("Watermark"), this);
    // The frame is hidden, yet its controls are still filled and read back, so the stored
    // watermark settings go through the window with the rest.
    fraWatermark->setObjectName("fraWatermark");
    fraWatermark->setGeometry(200, 120, 300, 120);
    chkWatermark = new QCheckBox(QStringLiteral("Apply &Watermark (50% transparent)"), fraWatermark);
    chkWatermark->setObjectName("chkWatermark");
    chkWatermark->setGeometry(10, 20, 280, 20);
    lblWatermarkText = Text("Text", fraWatermark, QRect(10, 50, 40, 20));
    txtWatermark = new QLineEdit(fraWatermark);
    txtWatermark->setObjectName("txtWatermark");
    txtWatermark->setGeometry(56, 48, 200, 22);
    lblWatermarkColor = Text("Color", fraWatermark, QRect(10, 82, 40, 20));
    pctWatermark = new cv::PictureBox(fraWatermark);
    pctWatermark->setObjectName("pctWatermark");
    pctWatermark->setGeometry(56, 78, 40, 24);
    pctWatermark->setToolTip(QStringLiteral("Click here to select the fill color."));
    pctWatermark->installEventFilter(this);
    txtWatermark->installEventFilter(this);
    fraWatermark->hide();
    connect(chkWatermark, &QCheckBox::clicked, this, [this] { CheckEnables(); });

    cmdOK = Button("cmdOK", "&OK", this, QRect(452, 390, 88, 28));
    cmdCancel = Button("cmdCancel", "&Cancel", this, QRect(546, 390, 88, 28));
    cmdOK->setDefault(true);
    imgHelp = new QLabel(this);
    imgHelp->setObjectName("imgHelp");
    imgHelp->setGeometry(14, 390, 28, 28);
    imgHelp->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelp->setCursor(Qt::PointingHandCursor);
    imgHelp->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kSettingsHelpContext);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Goes through the overridden reject(), the same way as Escape and the close box, so all of
    // them get the question about unsaved changes.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // What marks the window as changed, and what re-runs the enabling rules.
    for (QCheckBox* c : {chkOpenLastProject, chkShowTips, chkOpenDetailsWhenAdding, chkAlternateCDGrabbing,
             chkAlternateAudioPlayer, chkAlternateVideoDVD, chkIncludeSlideshowMovies, chkUpdateLibraries,
             chkTwainShowOptions, chkTwainScanMultiple, chkMaxPicSize})
        connect(c, &QCheckBox::clicked, this, [this] { Changed(); });
    connect(chkMaxPicSize, &QCheckBox::clicked, this, [this] { CheckEnables(); });
    // activated also fires when the user picks the entry that was already selected, so that counts
    // as a change too. cboAutoUpdate is the one whose value CheckEnables looks at.
    for (QComboBox* c : {cboVideoType, cboVideoDVD, cboAutoUpdate}) {
        connect(c, &QComboBox::activated, this, [this] {
            Changed();
            CheckEnables();
        });
    }
    connect(cboTWAINDevices, &QComboBox::activated, this, [this] { Changed(); });
    for (QLineEdit* box : {txtMaxPicWidth, txtMaxPicHeight}) {
        connect(box, &QLineEdit::textEdited, this, [this] { Changed(); });
        box->installEventFilter(this);
    }
    // Listens to the whole application because PictureBoxLeft needs to know where the focus goes,
    // not just that it left. The connection is kept so the destructor can cut it before the
    // controls go.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == txtMaxPicWidth || old == txtMaxPicHeight)
            PictureBoxLeft(static_cast<QLineEdit*>(old), now);
    });
    connect(gridCategories, &QTableWidget::currentCellChanged, this, [this] { ShowCategory(); });
}

// Show events can come more than once, but loading must happen once: a second run would add the
// grid columns and rows again and discard edits. The flag is set before the call so that a nested
// show event cannot start it again.
void frmSettings::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

// Fills the window in one pass. An exception is logged and ends the filling at that step, after
// which the window still opens, with later controls as BuildPanels left them.
void frmSettings::Form_Load()
{
    try {
        mdlKNVL::FormLoaded(this);
        // The answer is kept in a member because ReadControls needs it later. Asking the check box
        // with isVisible() would not do: that is also false whenever another category's panel is
        // in front.
        m_alternateVideoDVDShown = mdlRaredo::AlternateDvdBurnerInstalled();
        chkAlternateVideoDVD->setVisible(m_alternateVideoDVDShown);
        // Never offered, but still loaded and read back, so the stored choice is carried along.
        chkAlternateAudioPlayer->hide();
        // Centres on the area free of task bars. With 1920 x 1040 available, the centres are (959,
        // 519) and (321, 213), which puts the window at (638, 306).
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        mdlGeneralTheme::ApplyFormTheme(this);

        const SettingsRules::Controls c = SettingsRules::ControlsFor(Preferences, m_alternateVideoDVDShown);
        chkOpenLastProject->setChecked(c.chkOpenLastProject);
        chkOpenDetailsWhenAdding->setChecked(c.chkOpenDetailsWhenAdding);
        chkIncludeSlideshowMovies->setChecked(c.chkIncludeSlideshowMovies);
        chkAlternateCDGrabbing->setChecked(c.chkAlternateCDGrabbing);
        chkAlternateVideoDVD->setChecked(c.chkAlternateVideoDVD);
        chkAlternateAudioPlayer->setChecked(c.chkAlternateAudioPlayer);
        chkShowTips->setChecked(c.chkShowTips);
        chkFrontPageQuickLoad->setChecked(c.chkFrontPageQuickLoad);
        FillScanning();
        chkTwainShowOptions->setChecked(c.chkTwainShowOptions);
        chkTwainScanMultiple->setChecked(c.chkTwainScanMultiple);
        chkUpdateLibraries->setChecked(c.chkUpdateLibraries);
        cboAutoUpdate->setCurrentIndex(c.cboAutoUpdate);
        cboVideoType->setCurrentIndex(c.cboVideoType);
        cboVideoDVD->setCurrentIndex(c.cboVideoDVD);
        cboAudioFormat->setCurrentIndex(c.cboAudioFormat);
        txtFTPPass->setText(c.txtFTPPass);
        // Used directly as an index, so the loaded value has to be 0, 1 or 2.
        optProjSize[size_t(c.optProjSize)]->setChecked(true);
        ApplyOptionRule();
        txtProjSizeOther->setText(c.txtProjSizeOther);
        chkMaxPicSize->setChecked(c.chkMaxPicSize);
        txtMaxPicWidth->setText(c.txtMaxPicWidth);
        txtMaxPicHeight->setText(c.txtMaxPicHeight);
        chkWatermark->setChecked(c.chkWatermark);
        txtWatermark->setText(c.txtWatermark);
        // The colour must be stored before CheckEnables, which redraws the swatch from
        // m_watermarkColor once it has settled whether the swatch is enabled.
        SetWatermarkColor(c.watermarkColor);
        CheckEnables();

        gridCategories->verticalHeader()->setDefaultSectionSize(26);
        gridCategories->AddCol(QStringLiteral("title"), QString(), gridCategories->width() - 3);
        for (const QString& title : SettingsRules::Categories())
            AddSettingsCategory(title);
        // CategoryIndex counts from 0 and grid rows from 1: the category at index 3 is row 4.
        mdlCommonToPlaydeck::SetGridCurrentCell(*gridCategories, SettingsRules::CategoryIndex(ShowSection) + 1);
        // The grid reports only a real change of the current cell. The direct call makes sure a
        // panel is shown even if the wanted row was current already.
        ShowCategory();
        ShowSection.clear();

        gridReaders->AddCol(QStringLiteral("use"), QStringLiteral("Include"), 60);
        gridReaders->AddCol(QStringLiteral("desc"), QStringLiteral("Description"), 100);
        gridReaders->AddCol(QStringLiteral("ext"), QStringLiteral("File Extensions"), 100);
        // Hidden from the user but needed: rows are the only place the reader list is held while
        // the window is open, and ReaderAt takes the file name from here.
        gridReaders->AddCol(QStringLiteral("filename"), QString(), 0);
        gridReaders->setColumnHidden(gridReaders->ColIndex(QStringLiteral("filename")) - 1, true);
        // Comes after the columns, since PutReader finds its cells by column key.
        PopulateReaders();
        CheckReaderEnables();
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("formLoad"), QString(), false);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(0, QString::fromLocal8Bit(e.what()), QStringLiteral("formLoad"), QString(), false);
    }
    // Outside the try block, so the flags start out false after a failed load too, and nothing
    // done while filling counts as an edit.
    changesMade = false;
    clickedOK = false;
}

// Offers the devices of the current scan session and preselects one, with MakeScanList weighing
// the stored name against the session's default. If the list says the options are hidden, the
// message beneath them is uncovered.
void frmSettings::FillScanning()
{
    const cv::ScanSession session = cv::CurrentScanSources().Open();
    const SettingsRules::ScanList list =
        SettingsRules::MakeScanList(session.available, session.sources, session.defaultSource, Preferences.TwainName);
    cboTWAINDevices->clear();
    cboTWAINDevices->addItems(list.entries);
    cboTWAINDevices->setCurrentIndex(list.selected);
    if (list.optionsHidden)
        NoTwain();
}

void frmSettings::NoTwain()
{
    pctScanOptions->hide();
}

// The title has to be one of SettingsRules::Categories(), because its position there goes
// unchecked into CategoryIcon.
void frmSettings::AddSettingsCategory(const QString& title)
{
    const int row = gridCategories->AddRow();
    gridCategories->SetCellValue(row, 1, title);
    QTableWidgetItem* cell = gridCategories->item(row - 1, 0);
    QFont f = cell->font();
    f.setPointSize(8);
    cell->setFont(f);
    cell->setIcon(CategoryIcon(SettingsRules::Categories().indexOf(title), false));
}

// Brings the panels and list pictures in line with the current row. With no current row the text
// is empty, so no panel with a title is shown.
void frmSettings::ShowCategory()
{
    const int current = gridCategories->CurRow();
    const QString text = current > 0 ? gridCategories->CellText(current, 1) : QString();
    for (QWidget* p : picPanel)
        p->setVisible(cv::Tag(p) == text);
    // Every row is redrawn, not just the new one, so that the row left behind loses its
    // highlighted picture.
    for (int row = 1; row <= gridCategories->RowCount(); ++row) {
        const int index = SettingsRules::Categories().indexOf(gridCategories->CellText(row, 1));
        // Skips rows whose text is not a category, such as one that has been added but not yet
        // given its title; CategoryIcon cannot take -1.
        if (index >= 0)
            gridCategories->item(row - 1, 0)->setIcon(CategoryIcon(index, row == current));
    }
}

void frmSettings::CheckEnables()
{
    const bool on = SettingsRules::WatermarkControlsEnabled(chkWatermark->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*> {lblWatermarkText, lblWatermarkColor, txtWatermark, pctWatermark})
        w->setEnabled(on);
    // The colour stays the same; the call is for the look of the swatch, which depends on the
    // enabled state set just above.
    SetWatermarkColor(m_watermarkColor);
    chkUpdateLibraries->setEnabled(SettingsRules::UpdateLibrariesEnabled(cboAutoUpdate->currentIndex()));
}

// Takes a colour packed as blue, green, red with red in the lowest byte: 0x00CFCFC0 gives red C0,
// green CF, blue CF. The value is stored even while the swatch is disabled, so it comes back when
// the swatch is enabled again and is saved either way.
void frmSettings::SetWatermarkColor(qint32 colour)
{
    m_watermarkColor = colour;
    // A disabled swatch shows the shared disabled picture, without border.
    if (pctWatermark->isEnabled()) {
        pctWatermark->SetPicture(QPixmap());
        pctWatermark->SetBackColor(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
        pctWatermark->SetBorder(true);
    } else {
        pctWatermark->SetPicture(frmGraphics::Get().pctColorDisabled);
        pctWatermark->SetBorder(false);
    }
    pctWatermark->update();
}

// The size box and its arrows are usable only with the third option, the free size.
void frmSettings::ApplyOptionRule()
{
    const bool other = optProjSize[2]->isChecked();
    txtProjSizeOther->setEnabled(other);
    sclProjSizeOther->setEnabled(other);
}

// The scroll bar serves as a pair of arrows; its position is not the size. SpinnerStep gets the
// box's text with the previous and the new position, so m_spinnerLast must be updated after the
// call and on each move.
void frmSettings::SpinnerChanged(int value)
{
    txtProjSizeOther->setText(SettingsRules::SpinnerStep(txtProjSizeOther->text(), m_spinnerLast, value));
    m_spinnerLast = value;
    // With the focus in the box, leaving it later triggers editingFinished and so OtherSizeRule on
    // the stepped value.
    txtProjSizeOther->setFocus();
    Changed();
}

// Checks a width or height box as the focus leaves it for another control of this window. The test
// on the new widget also keeps the check from running again when the message box shown here takes
// the focus.
void frmSettings::PictureBoxLeft(QLineEdit* box, QWidget* now)
{
    // Leaving for another window (a message box) or for Cancel is no check.
    if (!isVisible() || !now || now->window() != this || now == cmdCancel)
        return;
    const SettingsRules::PictureSize size = SettingsRules::CheckPictureSize(box->text());
    // The text from the check replaces what was typed even when the size is then refused, so the
    // user corrects the adjusted text.
    box->setText(size.text);
    if (size.reasonable)
        return;
    cv::ShowMessage(SettingsRules::kUnreasonableSize);
    box->setFocus();
}

void frmSettings::Changed()
{
    changesMade = true;
}

// The counterpart of the filling in Form_Load: a new setting needs a line in both, or it will be
// shown but not saved, or saved without having been loaded.
SettingsRules::Controls frmSettings::ReadControls() const
{
    SettingsRules::Controls c;
    c.chkOpenLastProject = chkOpenLastProject->isChecked();
    c.chkShowTips = chkShowTips->isChecked();
    c.chkOpenDetailsWhenAdding = chkOpenDetailsWhenAdding->isChecked();
    c.cboVideoType = cboVideoType->currentIndex();
    c.cboVideoDVD = cboVideoDVD->currentIndex();
    c.cboAudioFormat = cboAudioFormat->currentIndex();
    c.chkFrontPageQuickLoad = chkFrontPageQuickLoad->isChecked();
    c.chkAlternateCDGrabbing = chkAlternateCDGrabbing->isChecked();
    c.chkAlternateAudioPlayer = chkAlternateAudioPlayer->isChecked();
    c.chkAlternateVideoDVD = chkAlternateVideoDVD->isChecked();
    c.alternateVideoDVDShown = m_alternateVideoDVDShown;
    // The last case is also the fallback: 2 is returned if neither of the first two buttons is
    // checked.
    c.optProjSize = optProjSize[0]->isChecked() ? 0 : optProjSize[1]->isChecked() ? 1 : 2;
    c.txtProjSizeOther = txtProjSizeOther->text();
    c.chkIncludeSlideshowMovies = chkIncludeSlideshowMovies->isChecked();
    c.cboAutoUpdate = cboAutoUpdate->currentIndex();
    c.txtFTPPass = txtFTPPass->text();
    c.chkUpdateLibraries = chkUpdateLibraries->isChecked();
    // The device is kept by name, not by index, since the devices found can differ from one
    // session to the next. An empty list gives an empty name.
    c.scanDeviceText = cboTWAINDevices->count() > 0 ? cboTWAINDevices->currentText() : QString();
    c.chkTwainShowOptions = chkTwainShowOptions->isChecked();
    c.chkTwainScanMultiple = chkTwainScanMultiple->isChecked();
    c.txtMaxPicWidth = txtMaxPicWidth->text();
    c.txtMaxPicHeight = txtMaxPicHeight->text();
    c.chkMaxPicSize = chkMaxPicSize->isChecked();
    c.chkWatermark = chkWatermark->isChecked();
    c.txtWatermark = txtWatermark->text();
    c.watermarkColor = m_watermarkColor;
    return c;
}

// The order matters: Preferences must hold the new values before SaveSettings runs, and clickedOK
// is set before the window closes. It is also called from reject() when the user answers Yes.
void frmSettings::cmdOK_Click()
{
    SettingsRules::Controls c = ReadControls();
    SettingsRules::ApplyControls(c, Preferences);
    // Makes a difference only if ApplyControls altered the value in c; the box then shows what was
    // really applied.
    chkWatermark->setChecked(c.chkWatermark);
    mdlSettings::SaveSettings();
    SaveReaders();
    clickedOK = true;
    accept();
}

// Yes ends in accept(), so it must return without reaching the base reject(). No closes and leaves
// Preferences as they were; reader programs added, modified or removed have already been written
// by then and stay.
void frmSettings::reject()
{
    if (SettingsRules::AskBeforeClosing(changesMade, clickedOK)) {
        switch (cv::Ask(SettingsRules::kSaveChangesQuestion, cv::PromptButtons::YesNoCancel, cv::PromptIcon::Question)) {
        case cv::PromptAnswer::Yes:
            cmdOK_Click();
            return;
        case cv::PromptAnswer::No:
            break;
        default:
            return; // the window stays open
        }
    }
    QDialog::reject();
}

// --- reader programs ----------------------------------------------------------

void frmSettings::CheckReaderEnables()
{
    // CurRow counts from 1, so anything below that means no row is selected.
    const bool row = gridReaders->CurRow() > 0;
    cmdModifyReader->setEnabled(row);
    cmdRemoveReader->setEnabled(row);
}

namespace {
// Writes one record into an existing row, for new and modified readers alike. Cells are found by
// column key, so the columns can be rearranged without touching this code.
void PutReader(cv::Grid& grid, int row, const mdlRaredo::ReaderRecord& r)
{
    QTableWidgetItem* use = grid.item(row - 1, grid.ColIndex(QStringLiteral("use")) - 1);
    // The cell takes a check mark but no typing; without clearing the editable flag a double click
    // would open a text editor in it.
    use->setFlags((use->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    // Only the exact text "1" counts as checked. Any other value shows as unchecked and is read
    // back by ReaderAt as "0".
    use->setCheckState(r.use == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked);
    grid.SetCellValue(row, QStringLiteral("desc"), r.shortDescription);
    grid.SetCellValue(row, QStringLiteral("ext"), r.extensions);
    grid.SetCellValue(row, QStringLiteral("filename"), r.filename);
}

mdlRaredo::ReaderRecord ReaderAt(const cv::Grid& grid, int row)
{
    const QTableWidgetItem* use = grid.item(row - 1, grid.ColIndex(QStringLiteral("use")) - 1);
    // The values are given by position: file name, extensions, description, use. The order must
    // match the fields of ReaderRecord; as all four are strings, a swap would still compile.
    return {grid.CellText(row, grid.ColIndex(QStringLiteral("filename"))),
        grid.CellText(row, grid.ColIndex(QStringLiteral("ext"))),
        grid.CellText(row, grid.ColIndex(QStringLiteral("desc"))),
        use && use->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0")};
}
} // namespace

// Has its own handler so that a list that cannot be loaded is logged and Form_Load carries on.
// Rows are cleared first, so a repeated call does not double them.
void frmSettings::PopulateReaders()
{
    gridReaders->ClearRows();
    try {
        for (const mdlRaredo::ReaderRecord& r : mdlRaredo::LoadReaderList())
            PutReader(*gridReaders, gridReaders->AddRow(), r);
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("PopulateReaders"), QString(), false);
    }
}

// Writes the whole list anew from the grid, including check marks changed since the last save. A
// RaisedError is logged and not passed on, so callers continue as if the list had been written.
void frmSettings::SaveReaders()
{
    try {
        QList<mdlRaredo::ReaderRecord> readers;
        for (int row = 1; row <= gridReaders->RowCount(); ++row)
            readers.append(ReaderAt(*gridReaders, row));
        mdlRaredo::SaveReaderList(readers);
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("SaveReaders"), QString(), false);
    }
}

// Creates the dialog on first use and keeps it, so each caller must call SetFields before exec()
// or the previous reader's values would still be there. Having both a parent and a unique_ptr is
// no double deletion: the member goes first, and a destroyed child removes itself from its parent.
frmReader& frmSettings::Reader()
{
    if (!m_reader)
        m_reader = std::make_unique<frmReader>(this);
    return *m_reader;
}

void frmSettings::cmdAddReader_Click()
{
    frmReader& dialog = Reader();
    dialog.SetFields(mdlRaredo::FieldsForNewReader());
    dialog.exec();
    // The dialog reports its outcome through this flag. The row is added only after OK, so
    // cancelling leaves no empty row behind.
    if (dialog.clickedCancel)
        return;
    PutReader(*gridReaders, gridReaders->AddRow(), mdlRaredo::RecordFromFields(dialog.Fields()));
    SaveReaders();
    Changed();
}

void frmSettings::cmdModifyReader_Click()
{
    const int row = gridReaders->CurRow();
    // Needed although the button is disabled without a row, because a double click in the grid
    // comes here directly.
    if (row < 1)
        return;
    frmReader& dialog = Reader();
    dialog.SetFields(mdlRaredo::FieldsForReader(ReaderAt(*gridReaders, row)));
    dialog.exec();
    if (dialog.clickedCancel)
        return;
    PutReader(*gridReaders, row, mdlRaredo::RecordFromFields(dialog.Fields()));
    SaveReaders();
    Changed();
}

void frmSettings::cmdRemoveReader_Click()
{
    const int row = gridReaders->CurRow();
    if (row < 1) {
        cmdRemoveReader->setEnabled(false);
        return;
    }
    // If the program was not removed, the row and the saved list stay as they are.
    if (!mdlRaredo::RemoveReaderProgram(ReaderAt(*gridReaders, row)))
        return;
    Changed();
    // The row must go before SaveReaders, which writes whatever the grid holds, and before the
    // buttons are checked against the current row.
    gridReaders->RemoveRow(row);
    CheckReaderEnables();
    SaveReaders();
}

// --- events -------------------------------------------------------------------

bool frmSettings::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtMaxPicWidth || watched == txtMaxPicHeight || watched == txtWatermark)
        && event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Delayed until the pending event is done: on a mouse click the press arrives after the
        // focus and would clear the selection again. Passing the box as context drops the call if
        // the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (watched == pctWatermark && event->type() == QEvent::MouseButtonPress) {
        if (pctWatermark->isEnabled()) {
            // No value comes back when the chooser is cancelled, and the old colour is kept.
            if (const std::optional<qint32> chosen = cv::CurrentColorChooser().ChooseColor(this, m_watermarkColor))
                SetWatermarkColor(*chosen);
        }
        return true;
    } else if (watched == imgHelp && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kSettingsHelpContext);
        else
            mdlRaredo::ShowHelp(kSettingsHelpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    // Reached by the FocusIn case as well, so the box still handles its focus normally; only the
    // presses on the swatch and the help picture are swallowed.
    return QDialog::eventFilter(watched, event);
}

void frmSettings::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Applied again after each size change, on top of the call in Form_Load.
    mdlGeneralTheme::ApplyFormTheme(this);
}
