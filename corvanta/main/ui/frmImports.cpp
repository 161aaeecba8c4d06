/*
 * Builds a modal list of importers and acts on the row the user picks. The constructor lays out
 * the controls in a fixed size and fills the grid from ImporterList::Rows; a current cell in the
 * grid switches OK on, and OK, Enter and a double click meet in cmdOK_Click. That passes the row's
 * text to ImporterList::Choose, whose outcome either leaves the window open or closes it. The
 * caller reads PerformGenericImport once exec has returned. The version question is held in one
 * function object shared by the whole program.
 */
#include "frmImports.h"

#include "CommandButton.h"
#include "ControlTag.h"
#include "Grid.h"
#include "Prompt.h"
#include "Twips.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoFTMPlugin.h"
#include "mdlRaredoWindows.h"
#include "HelpKey.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
constexpr int kHelpContext = 1440;

// Yes gives true; any other answer counts as an older file.
bool AskFamilyTreeVersion()
{
    return cv::Ask(QStringLiteral("Is your Raredo Tree Maker file version 2008 or later?\r\n\r\n(Hint: Version 2008 and "
                                  "later has a file extension of \"ftm\" while previous versions have \"ftw\".)"),
                   cv::PromptButtons::YesNo, cv::PromptIcon::Question)
        == cv::PromptAnswer::Yes;
}

// Returns a reference, so SetFamilyTreeQuestion can assign through it. The static is built on the
// first call and then serves every window of this class.
std::function<bool()>& FamilyTreeQuestion()
{
    static std::function<bool()> ask = AskFamilyTreeVersion;
    return ask;
}

QPushButton* Button(const QString& name, const QString& caption, const QString& tip, const QRect& place,
                    QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setToolTip(tip);
    // An auto-default button would take Enter while it has the focus. Without it Enter reaches
    // keyPressEvent and means OK, even with the focus on Cancel.
    b->setAutoDefault(false);
    cv::StyleCommandButton(b);
    return b;
}
} // namespace

void frmImports::SetFamilyTreeQuestion(std::function<bool()> ask)
{
    // An empty function brings back the prompt, so the stored question can be called without a
    // test.
    FamilyTreeQuestion() = ask ? std::move(ask) : AskFamilyTreeVersion;
}

frmImports::frmImports(const ImporterList::Places& places, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_places(places)
{
    setObjectName(QStringLiteral("frmImports"));
    setWindowTitle(QStringLiteral("Import"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 220, 196));
    setPalette(pal);
    setFixedSize(cv::TwipsToPixels(6240), cv::TwipsToPixels(5775) - 20);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    const QPixmap& picture = frmProductGraphics::Get().pctReplace[8];
    Picture1->setPixmap(picture);
    Picture1->move(cv::TwipsToPixels(600), cv::TwipsToPixels(240));
    // A null picture has an empty size; 48 by 48 keeps the label's place in that case.
    Picture1->resize(picture.isNull() ? QSize(48, 48) : picture.size());

    Label3 = new QLabel(QStringLiteral("Import into Project"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont title(QStringLiteral("Arial Black"));
    title.setPointSizeF(14.25);
    Label3->setFont(title);
    Label3->setStyleSheet(QStringLiteral("background: transparent;"));
    Label3->move(cv::TwipsToPixels(1560), cv::TwipsToPixels(360));
    Label3->adjustSize();

    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(cv::TwipsToRect(480, 1080, 5295, 3375));
    // The name in the selector keeps the colour on this frame. QLabel is a QFrame too, so a rule
    // for plain QFrame would also paint the label inside.
    Picture2->setStyleSheet(QStringLiteral("QFrame#Picture2 { background-color: rgb(61, 94, 109); }"));
    cv::SetTag(Picture2, QStringLiteral("NeedsShadow"));

    lblAlbum = new QLabel(QStringLiteral("Choose one of the following available import types"), Picture2);
    lblAlbum->setObjectName(QStringLiteral("lblAlbum"));
    lblAlbum->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblAlbum->move(cv::TwipsToPixels(360), cv::TwipsToPixels(360));
    lblAlbum->adjustSize();

    grid = new cv::Grid(Picture2);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(cv::TwipsToRect(360, 720, 4455, 2175));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without focus the grid does not take Enter or Esc, which the window handles itself.
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setShowGrid(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    QFont gridFont(QStringLiteral("MS Sans Serif"));
    gridFont.setPointSizeF(8.25);
    grid->setFont(gridFont);
    grid->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"
                                       "QTableWidget::item:selected { background: rgb(192, 207, 207); color: black; }"
                                       "QTableWidget::item:selected:!active { background: rgb(192, 207, 207); color: black; }"));

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setGeometry(cv::TwipsToRect(2640, 5040, 390, 390));
    imgHelpSmall->setFrameShape(QFrame::Box);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    cmdOK = Button(QStringLiteral("cmdOK"), QStringLiteral("&OK"), QStringLiteral("Click here to save your changes."),
                   cv::TwipsToRect(3120, 5040, 1200, 340), this);
    cmdOK->setEnabled(false);
    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                       QStringLiteral("Click here to cancel your changes."), cv::TwipsToRect(4440, 5040, 1200, 340), this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The table counts from 0 and the handler from 1. No current cell arrives as -1, -1 and is
    // passed on as 0, 0, which switches OK off.
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { grid_CurCellChange(row + 1, col + 1); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { cmdOK_Click(); });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Load.
    PerformGenericImport = false;
    // The column comes before the rows, whose text goes into column 1.
    grid->AddCol(QStringLiteral("Main"), QString(), grid->width() - 50);
    for (const QString& row : ImporterList::Rows(m_places.programFolder)) {
        const int r = grid->AddRow();
        grid->SetCellValue(r, 1, row);
    }
    // No cell is current, so OK waits for a choice.
    grid->setCurrentCell(-1, -1);
    grid->clearSelection();
    // Set outright, because setCurrentCell sends no signal if no cell was current before.
    cmdOK->setEnabled(false);
    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmImports::~frmImports() { mdlKNVL::FormUnloaded(this); }

void frmImports::grid_CurCellChange(int row, int col) { cmdOK->setEnabled(row > 0 && col > 0); }

void frmImports::cmdOK_Click()
{
    const int row = grid->CurRow();
    // Enter calls this even while OK is disabled, so the row is tested again here.
    if (row < 1)
        return;
    // The question and the instructions are passed as functions and appear only if Choose calls
    // them. The question is looked up at that moment, so one set while the window is open still
    // counts.
    const ImporterList::Outcome outcome = ImporterList::Choose(
        grid->CellText(row, 1), m_places, [] { return FamilyTreeQuestion()(); },
        [] { mdlRaredo::ShowFTMPluginInstructions(); });
    // Nothing leaves the window open for another choice.
    if (outcome == ImporterList::Outcome::Nothing)
        return;
    // Set before accept, so the answer is settled when exec returns. Outcomes other than
    // GenericImport close the window with false.
    PerformGenericImport = outcome == ImporterList::Outcome::GenericImport;
    accept();
}

// The answer is written just before accept, so a cancelled window still says false.
void frmImports::cmdCancel_Click() { reject(); }

void frmImports::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        cmdCancel_Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        cmdOK_Click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmImports::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

bool frmImports::eventFilter(QObject* watched, QEvent* event)
{
    // A label has no click signal; the filter installed on the icon passes its events here, and
    // true stops one that was used for help.
    if (mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kHelpContext))
        return true;
    return QDialog::eventFilter(watched, event);
}
