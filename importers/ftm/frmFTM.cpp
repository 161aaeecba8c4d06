/*
 * Drives a wizard that walks the user from choosing a file to a finished import, one page at a
 * time. The usual path through the step numbers is 1, 4, 5, then 6 and 7 when people are picked,
 * then 11, 9 and 10. Next and Back decide where to go from m_step, and SetStep shows that page.
 * The work itself is done by Import, which gets a copy of the choices and reports back through the
 * FtmHost methods implemented here. Those calls can process window events, so m_running and
 * m_unloaded track a window that is closed while Import is still working.
 */
#include "frmFTM.h"

#include "ErrorReport.h"
#include "FileChooser.h"
#include "Grid.h"
#include "ImportHandOff.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoErrorLog.h"
#include "FileSystem.h"
#include "Module3.h"
#include "HelpKey.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

using namespace cv::importers::ftm;

namespace {

// The help's start page (of the importer's own pages), and the importer's
// topic in the program's help.
constexpr qint32 kOwnHelpStart = 0;
constexpr qint32 kFtmHelpTopic = 159;

const QString kNextCaption = QStringLiteral("&Next >");
const QString kFinishCaption = QStringLiteral("&Finish");
// The text starts with a line break so that it sits on the second line of the status label, which
// is tall enough for the two-line selection summary.
const QString kNobody = QStringLiteral("\r\n(nobody currently selected)");
using Frame = cv::importers::ImportWizardFrame;

// Left edge and size are fixed so the options of a page line up; a caller picks nothing but the
// top.
QRadioButton* Option(const QString& name, const QString& caption, int top, QWidget* page)
{
    return Frame::PageOption(name, caption, Frame::Twips(600, top, 5200, 300), page);
}

QLabel* Heading(const QString& name, const QString& caption, QWidget* page, int top = 240)
{
    return Frame::PageHeading(name, caption, page, top);
}

// Starts hidden. The caller shows the pane once there is a message to put in its label.
cv::PictureBox* Pane(const QString& name, const QRect& place, QWidget* page)
{
    auto* p = new cv::PictureBox(page);
    p->setObjectName(name);
    p->setGeometry(place);
    p->SetBackColor(QColor(238, 236, 204));
    p->SetBorder(false);
    p->hide();
    return p;
}

QLabel* PaneLabel(const QString& name, const QRect& place, QWidget* pane)
{
    auto* l = new QLabel(pane);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setStyleSheet(QStringLiteral("color: rgb(64, 64, 64); background: transparent;"));
    return l;
}

// Draws the checkbox by hand as a 13 by 13 picture. A one pixel pen around a rectangle of 12 by 12
// covers pixels 0 to 12, so the frame lies exactly on the picture's edge.
QPixmap CheckPicture(bool on)
{
    QPixmap p(13, 13);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(QColor(42, 65, 70));
    g.drawRect(0, 0, 12, 12);
    if (on) {
        g.setPen(QPen(QColor(42, 65, 70), 2));
        g.drawLine(3, 6, 5, 9);
        g.drawLine(5, 9, 10, 3);
    }
    return p;
}

} // namespace

// Builds every page up front and keeps the widgets for the life of the window. The "Step" numbers
// in the comments below are the values that SetStep and m_step use, not the order in which the
// pages are seen.
frmFTM::frmFTM(QWidget* parent) : ImportWizardFrame(parent)
{
    setObjectName(QStringLiteral("frmFTM"));
    setWindowTitle(QStringLiteral("Raredo Tree Maker Import"));
    lblTitle->setText(QStringLiteral("Raredo Tree Maker Import"));
    lblSubtitle->setText(QStringLiteral("The scrapbook items and notes of a Raredo Tree Maker file."));

    imgHelpSmall = AddHelpPicture();
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->setToolTip(QStringLiteral(" Click here for help on this part of Raredo Tree Maker Import"));
    // The click on the picture is handled in eventFilter, as is the one on "View Log".
    imgHelpSmall->installEventFilter(this);

    // Step 1.
    pctChooseFile = AddPage(QStringLiteral("pctChooseFile"));
    PageLabel(QStringLiteral("lblWelcome"), QStringLiteral("Welcome to the Corvanta"), Twips(360, 240, 5600, 300),
        pctChooseFile);
    Heading(QStringLiteral("lblFTMImport"), QStringLiteral("Raredo Tree Maker Import"), pctChooseFile, 540);
    PageLabel(QStringLiteral("lblBegin"), QStringLiteral("Begin by selecting your Raredo Tree Maker file."),
        Twips(360, 1200, 5600, 300), pctChooseFile);
    txtFilename = new QLineEdit(QStringLiteral(" (no file selected)"), pctChooseFile);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    txtFilename->setGeometry(Twips(360, 1620, 4900, 345));
    // The path cannot be typed. It comes from Form_Load or from the file chooser, and
    // Import.ftwPath, not this text, is what gets analysed.
    txtFilename->setReadOnly(true);
    txtFilename->setFocusPolicy(Qt::NoFocus);
    cmdBrowse = new QPushButton(QStringLiteral("..."), pctChooseFile);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(Twips(5340, 1605, 540, 375));
    cmdBrowse->setToolTip(QStringLiteral("Click here to select your Raredo Tree Maker file."));
    StyleButton(cmdBrowse);
    lblAnalyzing = PageLabel(QStringLiteral("lblAnalyzing"), QStringLiteral("Analyzing file..."),
        Twips(360, 2160, 5600, 300), pctChooseFile);
    lblAnalyzing->hide();
    pctAnalyzing = new cv::PictureBox(pctChooseFile);
    pctAnalyzing->setObjectName(QStringLiteral("pctAnalyzing"));
    pctAnalyzing->setGeometry(Twips(360, 2520, 5520, 225));
    pctAnalyzing->hide();
    pctError = Pane(QStringLiteral("pctError"), Twips(360, 3000, 5520, 1200), pctChooseFile);
    lblError = PaneLabel(QStringLiteral("lblError"), Twips(120, 60, 5280, 1080), pctError);

    // Step 4.
    pctImportOptions = AddPage(QStringLiteral("pctImportOptions"));
    Heading(QStringLiteral("lblImportOptions"), QStringLiteral("Import Options"), pctImportOptions);
    PageLabel(QStringLiteral("lblWhat"), QStringLiteral("What would you like to import?"), Twips(360, 780, 5600, 300),
        pctImportOptions);
    optFile = Option(QStringLiteral("optFile"), QStringLiteral("Raredo Tree Maker data file"), 1260, pctImportOptions);
    optPictures = Option(QStringLiteral("optPictures"), QStringLiteral("Extract Scrapbook Items (including captions, etc)"),
        1680, pctImportOptions);
    optBoth = Option(QStringLiteral("optBoth"), QStringLiteral("Both"), 2100, pctImportOptions);
    // With "Both" here and "Everyone" on the next page as defaults, pressing Next throughout
    // imports the data file and the items of all people.
    optBoth->setChecked(true);

    // Step 5.
    pctWho = AddPage(QStringLiteral("pctWho"));
    Heading(QStringLiteral("lblWhoTitle"), QStringLiteral("Import Options"), pctWho);
    PageLabel(QStringLiteral("lblWho"), QStringLiteral("Who would you like to import scrapbook items for?"),
        Twips(360, 780, 5600, 300), pctWho);
    // The index in optWho is the same number that FtmChoices::who carries: 0 everyone, 1 a list, 2
    // a starting person.
    optWho[0] = Option(QStringLiteral("optWho0"), QStringLiteral("Everyone"), 1260, pctWho);
    optWho[1] = Option(QStringLiteral("optWho1"), QStringLiteral("Select individual(s) from a list"), 1680, pctWho);
    optWho[2] = Option(QStringLiteral("optWho2"),
        QStringLiteral("Select one individual along with ancestors and/or descendants"), 2100, pctWho);
    optWho[0]->setChecked(true);

    // Step 6.
    pctList = AddPage(QStringLiteral("pctList"));
    lblSelectInd = Heading(QStringLiteral("lblSelectInd"), QStringLiteral("Select one or more individuals"), pctList);
    PageLabel(QStringLiteral("lblSearch"), QStringLiteral("Search"), Twips(360, 720, 900, 300), pctList);
    txtSearch = new QLineEdit(pctList);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(Twips(1260, 690, 3000, 330));
    grid = new cv::Grid(pctList);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(Twips(360, 1140, 5520, 2880));
    lblSelectStatus = new QLabel(kNobody, pctList);
    lblSelectStatus->setObjectName(QStringLiteral("lblSelectStatus"));
    lblSelectStatus->setGeometry(Twips(360, 4080, 5520, 480));
    lblSelectStatus->setStyleSheet(QStringLiteral("color: rgb(192, 192, 192); background: transparent;"));
    SetupList();

    // Step 7.
    pctGenerations = AddPage(QStringLiteral("pctGenerations"));
    Heading(QStringLiteral("lblGenerationsTitle"), QStringLiteral("Ancestors and Descendants"), pctGenerations);
    // Builds one half of the page and hands the widgets back through the reference parameters.
    // Everything hangs off top: with top 900 the combo box lies at 1260, with top 2100 at 2460.
    // The "none found" label shares the combo box's place, and FindGenerationInfo shows one or the
    // other.
    auto side = [&](const QString& caption, int top, QComboBox*& cbo, QLineEdit*& txt, QLabel*& gen, QLabel*& none,
                    const QString& suffix, const QString& noneText) {
        PageLabel(QStringLiteral("lblInclude") + suffix, caption, Twips(360, top, 5600, 300), pctGenerations);
        cbo = new QComboBox(pctGenerations);
        cbo->setObjectName(QStringLiteral("cbo") + suffix);
        cbo->setGeometry(Twips(600, top + 360, 2400, 330));
        cbo->addItems({QStringLiteral("All"), QStringLiteral("None"), QStringLiteral("Other")});
        txt = new QLineEdit(QStringLiteral("4"), pctGenerations);
        txt->setObjectName(QStringLiteral("txt") + suffix);
        txt->setGeometry(Twips(3120, top + 360, 600, 330));
        gen = PageLabel(QStringLiteral("lblGen") + suffix, QStringLiteral("Generation(s)"),
            Twips(3840, top + 390, 1800, 300), pctGenerations);
        none = PageLabel(QStringLiteral("lblNo") + suffix, noneText, Twips(600, top + 390, 5000, 300), pctGenerations);
        none->hide();
        // Connected after the items and the text are set, so filling them does not run
        // EnableGenerations. That method touches the widgets of both halves, and during the first
        // call the second half has not been built yet.
        connect(cbo, &QComboBox::currentIndexChanged, this, &frmFTM::EnableGenerations);
        connect(txt, &QLineEdit::textChanged, this, &frmFTM::EnableGenerations);
    };
    side(QStringLiteral("Include Pictures of Ancestors"), 900, cboAncestors, txtAncestors, lblGenerationsText,
        lblNoAncestors, QStringLiteral("Ancestors"), QStringLiteral("(No ancestors found for this individual.)"));
    side(QStringLiteral("Include Pictures of Descendants"), 2100, cboDescendants, txtDescendants, lblGenerations,
        lblNoDescendants, QStringLiteral("Descendants"), QStringLiteral("(No descendants found for this individual.)"));

    // Step 11.
    pctFolders = AddPage(QStringLiteral("pctFolders"));
    Heading(QStringLiteral("lblFoldersTitle"), QStringLiteral("Folders"), pctFolders);
    QLabel* how = PageLabel(QStringLiteral("lblFolders"),
        QStringLiteral("As these scrapbook items are imported, how would you like to organize them?"),
        Twips(360, 780, 5600, 600), pctFolders);
    how->setWordWrap(true);
    optNewFolder
        = Option(QStringLiteral("optNewFolder"), QStringLiteral("Create a new folder for each individual"), 1560, pctFolders);
    optOneFolder
        = Option(QStringLiteral("optOneFolder"), QStringLiteral("Put them all together into one folder"), 1980, pctFolders);
    optNewFolder->setChecked(true);

    // Step 9.
    pctPreview = AddPage(QStringLiteral("pctPreview"));
    Heading(QStringLiteral("lblPreviewTitle"), QStringLiteral("Preview"), pctPreview);
    // Takes the caption before the name, the reverse of ValueRow, so that the calls below read
    // like the other labels.
    auto valueRow = [](const QString& caption, const QString& name, const QString& value, int top, QWidget* page) {
        return ValueRow(name, caption, value, top, page);
    };
    lblPictures = valueRow(QStringLiteral("Scrapbook Items found"), QStringLiteral("lblPictures"), QStringLiteral("0"),
        780, pctPreview);
    lblImportSpace = valueRow(QStringLiteral("Total space this import will take"), QStringLiteral("lblImportSpace"),
        QStringLiteral("0 Kb"), 1140, pctPreview);
    lblPreviewMessage = PageLabel(QStringLiteral("lblPreviewMessage"), QStringLiteral("Generating preview..."),
        Twips(360, 1620, 5520, 600), pctPreview);
    lblPreviewMessage->setWordWrap(true);
    lblPreviewMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pctErrorProcessing = Pane(QStringLiteral("pctErrorProcessing"), Twips(360, 2400, 3900, 900), pctPreview);
    lblErrorProcessing = PaneLabel(QStringLiteral("lblErrorProcessing"), Twips(120, 60, 3660, 480), pctErrorProcessing);
    lblViewLog = PaneLabel(QStringLiteral("lblViewLog"), Twips(120, 540, 1500, 300), pctErrorProcessing);
    lblViewLog->setText(QStringLiteral("<u>View Log</u>"));
    lblViewLog->setCursor(Qt::PointingHandCursor);
    lblViewLog->installEventFilter(this);

    // Step 10.
    pctProcessing = AddPage(QStringLiteral("pctProcessing"));
    Heading(QStringLiteral("lblProcessingTitle"), QStringLiteral("Processing"), pctProcessing);
    lblFilesImported = valueRow(QStringLiteral("Scrapbook items imported"), QStringLiteral("lblFilesImported"),
        QStringLiteral("0"), 780, pctProcessing);
    lblProgressText = PageLabel(QStringLiteral("lblProgressText"), QStringLiteral("Importing..."),
        Twips(360, 1260, 5520, 300), pctProcessing);
    pctProgress = new cv::PictureBox(pctProcessing);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(Twips(360, 1680, 5520, 225));

    // A child of the window and not of a page, because both the preview and the processing page
    // use it. Hiding the pages therefore does not hide it; DoPreview shows, raises and hides it.
    pctShow = new cv::PictureBox(this);
    pctShow->setObjectName(QStringLiteral("pctShow"));
    pctShow->setGeometry(Twips(4680, 4080, 1935, 1695));
    pctShow->SetBackColor(QColor(61, 94, 109));
    pctShow->SetBorder(false);
    pctShow->hide();

    // Fires once, a tenth of a second after Form_Load starts it, which gives the window time to
    // appear before an analysis begins on its own.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmFTM::Timer1_Timer);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmFTM::cmdBrowse_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmFTM::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmFTM::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFTM::cmdCancel_Click);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmFTM::txtSearch_Change);
    // In the starting-person mode Next waits for a current row.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row in this Qt signal counts from 0 and is -1 when there is no current cell, whereas
        // CurRow counts from 1. Hence the test against 0 here and against 1 in SetStep.
        if (m_step == 6 && optWho[2]->isChecked())
            cmdNext->setEnabled(row >= 0);
    });
    // Mouse events of a Qt item view arrive at its viewport and key events at the view itself, so
    // eventFilter has to watch both.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    mdlKNVL::FormLoaded(this);
}

// Removes the extracted files here as well, since closeEvent leaves them in place when the window
// is closed while Import is running.
frmFTM::~frmFTM()
{
    Import.RemoveTempFiles();
    mdlKNVL::FormUnloaded(this);
}

// Prepares the window before it is shown. False makes main return at once, without showing it.
bool frmFTM::Form_Load(const QString& programName)
{
    try {
        // The importer's own help pages, else its topic in the program's help.
        const QString ownHelp = cv::ProgramFolder() + QStringLiteral("help/raredo-tree-maker/index.html");
        if (QFileInfo(ownHelp).isFile()) {
            mdlRaredo::HelpFile = ownHelp;
            helpContextId = kOwnHelpStart;
        } else {
            mdlRaredo::HelpFile = mdlRaredo::FindHelpFile();
            // Without any help file the context falls back to the start page number instead of a
            // topic.
            helpContextId = mdlRaredo::HelpFile.isEmpty() ? kOwnHelpStart : kFtmHelpTopic;
        }
        mdlRaredo::AddHelpKey(this, helpContextId);
        cboAncestors->setCurrentIndex(0);
        cboDescendants->setCurrentIndex(0);
        lblSelectStatus->setText(kNobody);
        Import.pullFolder.clear();
        // The order sets the precedence: a file named in the hand-off wins over the one Raredo
        // Tree Maker used last, and the remembered file is asked for only when that one is empty.
        Import.ftwPath = FtmImport::GrabLastUsedFTWFile();
        if (Import.ftwPath.isEmpty())
            Import.ftwPath = FtmImport::RememberedFile();
        const cv::importers::HandOff h = cv::importers::ReadHandOff(programName);
        handedFile = h.theFile;
        if (!handedFile.isEmpty())
            Import.ftwPath = handedFile;
        txtFilename->setText(Import.ftwPath);
        Import.projectFolder = h.ProjectFolder;
        if (!cv::importers::CheckProject(h, QStringLiteral("Raredo Tree Maker Import")))
            return false;
        // Must follow the assignment of Import.ftwPath, because SetStep enables Next according to
        // that path. The timer starts afterwards, as its handler acts only while m_step is 1.
        SetStep(1);
        Timer1->start();
        return true;
    } catch (const std::exception& e) {
        cv::ShowMessage(QStringLiteral("Error importing Raredo Tree Maker file: \r\n\r\n") + QString::fromUtf8(e.what()),
            cv::PromptIcon::None);
        return false;
    }
}

// The order of the columns is fixed by the numbers used elsewhere. The grid's own methods count
// rows and columns from 1, so Name is 2 and Items is 4; methods inherited from QTableWidget count
// from 0, so the same columns are 1 and 3.
void frmFTM::SetupList()
{
    grid->AddCol(QStringLiteral("Checkboxes"), QString(), 20);
    grid->AddCol(QStringLiteral("Name"), QStringLiteral("Name"), 180);
    grid->AddCol(QStringLiteral("Birth"), QStringLiteral("Birth"), 90);
    grid->AddCol(QStringLiteral("Scrapbook"), QStringLiteral("Items"), 49);
    grid->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(42, 65, 70); color: white; font-weight: bold; border: none; }"));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setShowGrid(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time is enough: the current row names the starting person, and a list of
    // several people is built with the checkboxes.
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setStyleSheet(QStringLiteral("QTableWidget { selection-background-color: rgb(192, 207, 207); "
                                       "selection-color: black; }"));
}

// Returns 1 for a checked row, 0 for an unchecked one and -1 for a row without a checkbox, which
// is what FillGrid leaves for people without scrapbook items.
int frmFTM::CheckImage(int row) const
{
    const QVariant v = grid->item(row - 1, 0) ? grid->item(row - 1, 0)->data(Qt::UserRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

// The number under Qt::UserRole is the state that CheckImage reads back; the picture merely shows
// it. Change both together, or the screen and the import will disagree.
void frmFTM::SetCheckImage(int row, int image)
{
    // Writing the empty text comes first, since the lines below count on the cell having an item
    // to carry the state.
    grid->SetCellValue(row, 1, QString());
    QTableWidgetItem* cell = grid->item(row - 1, 0);
    cell->setData(Qt::UserRole, image);
    cell->setData(Qt::DecorationRole, CheckPicture(image == 1));
}

// Rebuilds the list after each successful analysis. Vacant entries get no row, so row and person
// numbers differ even before sorting: if person 2 is vacant, person 3 lands on row 2.
void frmFTM::FillGrid()
{
    grid->ClearRows();
    grid->setUpdatesEnabled(false);
    // Starts at 1 because entry 0 of people is unused.
    for (size_t n = 1; n < Import.people.size(); ++n) {
        const PersonEntry& e = Import.people[n];
        if (e.vacant)
            continue;
        const int row = grid->AddRow(QStringLiteral("ROW") + QString::number(n));
        grid->SetCellValue(row, 2, e.displayName);
        grid->SetCellValue(row, 3, e.birthText);
        grid->SetCellValue(row, 4, e.scrapbookCount);
        grid->item(row - 1, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The person number travels with the Name cell, so it stays right after the sort. Choices
        // and cmdNext_Click read it from there and never derive it from the row.
        grid->item(row - 1, 1)->setData(Qt::UserRole + 1, qint32(n));
        if (e.scrapbookCount != 0)
            SetCheckImage(row, 0);
    }
    // Sorting by name waits until the end, because the row number returned by AddRow is used for
    // every cell of that row.
    grid->Sort(2);
    grid->setUpdatesEnabled(true);
}

// Shows the page of a step and sets the buttons for it. m_step changes last, so if something
// throws on the way, the window still counts as being on the earlier step.
void frmFTM::SetStep(int step)
{
    try {
        for (cv::PictureBox* p : {pctChooseFile, pctPreview, pctProcessing, pctImportOptions, pctWho, pctList,
                 pctGenerations, pctFolders})
            p->hide();
        // Steps 9 and 10 replace this caption with "Finish", so going back has to restore it
        // first.
        cmdNext->setText(kNextCaption);
        switch (step) {
        case 1:
            ShowPage(pctChooseFile);
            // Next stays off until the path names an existing file.
            cmdNext->setEnabled(!Import.ftwPath.isEmpty() && mdlKNVL::FileExists(Import.ftwPath));
            break;
        case 4:
            cmdNext->setEnabled(true);
            ShowPage(pctImportOptions);
            break;
        case 5:
            ShowPage(pctWho);
            cmdNext->setEnabled(true);
            break;
        // One page serves two modes. In list mode people without items are hidden and the
        // checkboxes count; in starting-person mode everybody is shown, since someone without
        // items can still have relatives who have some.
        case 6: {
            const bool list = optWho[1]->isChecked();
            if (list) {
                lblSelectInd->setText(QStringLiteral("Select one or more individuals"));
                DisplayWithZeroPictures(false);
            } else if (optWho[2]->isChecked()) {
                DisplayWithZeroPictures(true);
                lblSelectInd->setText(QStringLiteral("Select someone for a starting point"));
                cmdNext->setEnabled(grid->CurRow() >= 1);
            }
            // Hiding the checkbox column is also what tells eventFilter that Space must not toggle
            // anything in starting-person mode.
            grid->setColumnHidden(0, !list);
            grid->setColumnHidden(3, !list);
            lblSelectStatus->setVisible(list);
            ShowPage(pctList);
            break;
        }
        case 7:
            EnableGenerations();
            ShowPage(pctGenerations);
            cmdNext->setEnabled(true);
            break;
        // Next is not enabled here. DoPreview follows directly and decides that from the result of
        // the pass.
        case 9:
            cmdNext->setText(kFinishCaption);
            ShowPage(pctPreview);
            break;
        case 10:
            cmdNext->setText(kFinishCaption);
            ShowPage(pctProcessing);
            cmdNext->setEnabled(false);
            break;
        case 11:
            ShowPage(pctFolders);
            cmdNext->setEnabled(true);
            break;
        default:
            break;
        }
        // This also turns Back on for step 10, but DoPreview, which is called right after that
        // step is set, turns it off again.
        cmdBack->setEnabled(step != 1);
        m_step = step;
    } catch (const std::exception& e) {
        mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), QStringLiteral("SetStep"), QString(), false);
    }
}

// Carries out what leaving the current step requires and then moves on. It is also called directly
// by cmdBrowse_Click and by the timer, so it does not depend on the button being enabled.
void frmFTM::cmdNext_Click()
{
    try {
        switch (m_step) {
        case 1: {
            // Prevents a second click while the analysis processes events. SetStep(4) turns the
            // button on again after success; after a failure it stays off, and choosing a file
            // with the browse button starts the next attempt.
            cmdNext->setEnabled(false);
            lblAnalyzing->setText(QStringLiteral("Analyzing file..."));
            lblAnalyzing->show();
            pctAnalyzing->show();
            pctError->hide();
            // Paints at once. Waiting for the event loop would leave the old page on screen until
            // LoadStuff first lets events through.
            pctChooseFile->repaint();
            QString error;
            // Tells closeEvent that the extracted files may be in use, so that it does not delete
            // them under the running analysis.
            m_running = true;
            const bool ok = Import.LoadStuff(*this, &error);
            m_running = false;
            // The window was closed while LoadStuff processed events, so neither its result nor an
            // error is shown.
            if (m_unloaded)
                return;
            lblAnalyzing->hide();
            pctAnalyzing->hide();
            if (ok) {
                FillGrid();
                SetStep(4);
            } else {
                lblError->setText(error);
                pctError->show();
            }
            break;
        }
        case 4:
            if (optPictures->isChecked() || optBoth->isChecked()) {
                SetStep(5);
            } else {
                // With the data file alone there are no people, folders or preview to go through,
                // so the import starts immediately.
                SetStep(10);
                DoPreview(true);
            }
            break;
        case 5:
            // "Everyone" needs no list and goes straight to the folder question.
            SetStep(optWho[0]->isChecked() ? 11 : 6);
            break;
        case 6:
            if (optWho[1]->isChecked()) {
                SetStep(11);
            } else if (optWho[2]->isChecked()) {
                const int row = grid->CurRow();
                if (row < 1)
                    return;
                // Kept in a member because the later steps and Choices need the person after the
                // list page has been left.
                startPersonId = grid->item(row - 1, 1)->data(Qt::UserRole + 1).toInt();
                // Comes before SetStep(7) so that the page opens with the counts of this person
                // and not those of one chosen earlier.
                FindGenerationInfo();
                SetStep(7);
            }
            break;
        case 7:
            SetStep(11);
            break;
        case 11:
            SetStep(9);
            DoPreview(false);
            break;
        case 9:
            SetStep(10);
            DoPreview(true);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Without this, an exception from the analysis would leave m_running set, and closing the
        // window would no longer delete the extracted files.
        m_running = false;
        mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), QStringLiteral("cmdNext_Click"), QString(), false);
    }
}

void frmFTM::cmdBack_Click()
{
    switch (m_step) {
    case 4:
        SetStep(1);
        break;
    case 5:
        SetStep(4);
        break;
    case 6:
        SetStep(5);
        break;
    case 7:
        SetStep(6);
        break;
    case 9:
        SetStep(11);
        break;
    case 11:
        // The folder page is reached from three places, so the choice on step 5 tells which page
        // to return to. This has to mirror the moves to step 11 in cmdNext_Click.
        if (optWho[2]->isChecked())
            SetStep(7);
        else if (optWho[1]->isChecked())
            SetStep(6);
        else if (optWho[0]->isChecked())
            SetStep(5);
        break;
    default:
        break;
    }
}

// Copies the state of the widgets into plain values, so the pass never has to ask the window for
// them.
FtmChoices frmFTM::Choices() const
{
    FtmChoices c;
    c.dataFile = optFile->isChecked() || optBoth->isChecked();
    c.items = optPictures->isChecked() || optBoth->isChecked();
    c.who = optWho[2]->isChecked() ? 2 : optWho[1]->isChecked() ? 1 : 0;
    c.oneFolder = optOneFolder->isChecked();
    // All rows go in, hidden ones too, in the order shown. A row without a checkbox reports -1
    // from CheckImage and is therefore passed as unchecked.
    for (int row = 1; row <= grid->RowCount(); ++row)
        c.rows.append({grid->item(row - 1, 1)->data(Qt::UserRole + 1).toInt(), CheckImage(row) == 1,
            grid->CellValue(row, 4).toInt()});
    c.currentPerson = startPersonId;
    // The combo box index is passed on unchanged, so the items must keep the order All, None,
    // Other, which FtmChoices numbers 0, 1 and 2.
    c.ancestorsChoice = cboAncestors->currentIndex();
    c.ancestorsText = txtAncestors->text();
    c.descendantsChoice = cboDescendants->currentIndex();
    c.descendantsText = txtDescendants->text();
    return c;
}

// Runs either pass with the same window handling: buttons off, thumbnail box on, then the page is
// set from the outcome. An import goes on to write its results and close the window.
void frmFTM::DoPreview(bool performImport)
{
    pctErrorProcessing->hide();
    pctShow->Cls();
    pctShow->show();
    pctShow->raise();
    // Back and Next stay off during the pass, because it processes events and a click could
    // otherwise start another step in the middle of it.
    cmdBack->setEnabled(false);
    cmdNext->setEnabled(false);
    lblImportSpace->setText(QStringLiteral("0 Kb"));
    lblPreviewMessage->setText(QStringLiteral("Generating preview..."));
    if (performImport) {
        lblProgressText->setText(QStringLiteral("Importing..."));
        ShowImported(QStringLiteral("0"), 0);
    }
    repaint();
    m_running = true;
    const PassOutcome o = Import.DoPreview(performImport, Choices(), *this);
    m_running = false;
    // Closed during the pass: returning here skips WriteResults, so a cancelled import leaves no
    // data record or reload.txt from this method.
    if (m_unloaded)
        return;
    if (!o.ended) {
        pctShow->hide();
        // A preview that failed offers Back so that the choices can be changed, but Next stays
        // off.
        if (!performImport)
            cmdBack->setEnabled(true);
    } else if (!performImport) {
        lblPreviewMessage->setText(o.previewMessage);
        cmdNext->setEnabled(o.nextEnabled);
        cmdBack->setEnabled(true);
    } else {
        cmdNext->setEnabled(true);
        cmdNext->setText(QStringLiteral("&Close"));
        cmdCancel->setEnabled(false);
    }
    pctShow->hide();
    if (o.ended && performImport)
        lblProgressText->setText(QStringLiteral("Finished!"));
    if (!o.errorProcessing.isEmpty()) {
        lblErrorProcessing->setText(o.errorProcessing);
        pctErrorProcessing->show();
    }
    if (performImport) {
        // The end of the import: the data record file, then reload.txt, and the
        // program ends.
        Import.WriteResults();
        // m_running is false again by now, so closeEvent deletes the extracted files itself.
        // WriteResults has to be finished before that point.
        AbortCW();
    }
}

void frmFTM::cmdBrowse_Click()
{
    try {
        const QString chosen = cv::CurrentFileChooser().ChooseOpenFile(this,
            QStringLiteral("Find the Raredo Tree Maker file"), QStringLiteral("Raredo Tree Maker files (*.ftw)"));
        // A cancelled dialog returns an empty path; the earlier file and its text then stay as
        // they were.
        if (chosen.isEmpty() || !mdlKNVL::FileExists(chosen))
            return;
        txtFilename->setText(chosen);
        Import.ftwPath = chosen;
        // Starts the analysis right away, without a press on Next. The browse button is on the
        // page of step 1, so the call takes that branch.
        cmdNext_Click();
    } catch (const std::exception& e) {
        mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), QStringLiteral("cmdBrowse_Click"), QString(), false);
    }
}

// Every answer but No closes the window. During a pass this runs from inside ProcessEvents, and
// closeEvent then tells Import to stop.
void frmFTM::cmdCancel_Click()
{
    if (cv::Ask(QStringLiteral("Are you sure you want to cancel?"), cv::PromptButtons::YesNo, cv::PromptIcon::Question,
            QStringLiteral("Cancel?"))
        != cv::PromptAnswer::No)
        AbortCW();
}

void frmFTM::AbortCW()
{
    close();
}

// Analyses by itself only a file that came with the hand-off; a last used or remembered file just
// fills the box and waits for Next. Nothing happens if the user has already left the first page.
void frmFTM::Timer1_Timer()
{
    Timer1->stop();
    if (!handedFile.isEmpty() && m_step == 1 && pctChooseFile->isVisible())
        cmdNext_Click();
}

void frmFTM::lblViewLog_Click()
{
    try {
        const QString path = Import.WriteErrorLog();
        // An empty path means that no log was written. In that case, or when the file cannot be
        // opened, the user is told where to look instead.
        if (path.isEmpty() || !mdlKNVL::RunFile(path))
            cv::ShowMessage(QStringLiteral("Look in ") + Module3::GetDataFolder(1) + QStringLiteral("FTM_error.txt"),
                cv::PromptIcon::Information);
    } catch (...) {
    }
}

// Flips one checkbox and then recounts everything; a row of 0 or less just recounts. Two checked
// people with 3 and 5 items give "2 individuals selected" and a total of 8 scrapbook items.
void frmFTM::ToggleSelected(int row)
{
    // Both 0 and -1 become 1, and 1 becomes 0.
    if (row > 0)
        SetCheckImage(row, CheckImage(row) == 0 || CheckImage(row) < 0 ? 1 : 0);
    qint64 chosen = 0, items = 0;
    for (int r = 1; r <= grid->RowCount(); ++r) {
        // Hidden rows are left out, so the totals match what the user can see.
        if (CheckImage(r) > 0 && grid->RowVisible(r)) {
            ++chosen;
            items += grid->CellValue(r, 4).toInt();
        }
    }
    cmdNext->setEnabled(chosen > 0);
    if (chosen == 0)
        lblSelectStatus->setText(kNobody);
    else
        lblSelectStatus->setText(QLocale().toString(chosen) + QStringLiteral(" individual") + AddS(chosen)
            + QStringLiteral(" selected\r\nwith a total of ") + QLocale().toString(items)
            + QStringLiteral(" scrapbook item") + AddS(items));
}

// Passing true shows all rows; false hides those whose item count is 0. It changes visibility
// alone and leaves the checkboxes untouched.
void frmFTM::DisplayWithZeroPictures(bool display)
{
    grid->setUpdatesEnabled(false);
    for (int r = 1; r <= grid->RowCount(); ++r)
        grid->SetRowVisible(r, display || grid->CellValue(r, 4).toInt() != 0);
    grid->setUpdatesEnabled(true);
}

// Jumps to the first visible person whose name starts with the text, ignoring case. Empty text or
// no match leaves the current row where it is, and no checkbox changes.
void frmFTM::txtSearch_Change()
{
    const QString text = txtSearch->text();
    if (text.isEmpty())
        return;
    for (int r = 1; r <= grid->RowCount(); ++r) {
        if (grid->RowVisible(r) && grid->CellText(r, 2).startsWith(text, Qt::CaseInsensitive)) {
            grid->SetCurRow(r);
            return;
        }
    }
}

// Counts the relatives of the starting person and fits the generations page to them: a side with
// none shows its "none found" label in place of the combo box.
void frmFTM::FindGenerationInfo()
{
    Import.ancestorCount = Import.FindNumAncestors(startPersonId);
    Import.descendantCount = Import.FindNumDescendants(startPersonId);
    const bool noAnc = Import.ancestorCount == 0, noDesc = Import.descendantCount == 0;
    lblNoAncestors->setVisible(noAnc);
    cboAncestors->setVisible(!noAnc);
    lblNoDescendants->setVisible(noDesc);
    cboDescendants->setVisible(!noDesc);
    cboAncestors->setItemText(0, QStringLiteral("All ") + QLocale().toString(Import.ancestorCount) + QStringLiteral(" Ancestors"));
    cboDescendants->setItemText(
        0, QStringLiteral("All ") + QLocale().toString(Import.descendantCount) + QStringLiteral(" Descendants"));
    // The hidden combo box is still read by Choices, so it is set to "None" when there are no
    // relatives. Otherwise "All" is preselected, for example as "All 12 Ancestors".
    cboAncestors->setCurrentIndex(noAnc ? 1 : 0);
    cboDescendants->setCurrentIndex(noDesc ? 1 : 0);
    // Called explicitly because Qt sends no change signal when the index is already the one being
    // set, while the combo box may just have been shown or hidden.
    EnableGenerations();
}

// The number box and its "Generation(s)" label appear for "Other", which is index 2, and only
// while the combo box itself is not hidden.
void frmFTM::EnableGenerations()
{
    // Visibility of the page's own children, so it holds while the page is hidden.
    txtAncestors->setVisible(!cboAncestors->isHidden() && cboAncestors->currentIndex() == 2);
    lblGenerationsText->setVisible(!txtAncestors->isHidden());
    txtDescendants->setVisible(!cboDescendants->isHidden() && cboDescendants->currentIndex() == 2);
    lblGenerations->setVisible(!txtDescendants->isHidden());
}

void frmFTM::ShowAnalysisProgress(float percent)
{
    mdlProgressPaint::PaintProgress(pctAnalyzing, percent, false, false, false, false);
    // This merely queues the painting; the bar is drawn when the analysis next calls
    // ProcessEvents.
    pctAnalyzing->update();
}

// Buttons and the close box act inside this call, so closeEvent can run before it returns. That is
// why the callers of LoadStuff and DoPreview test m_unloaded afterwards.
void frmFTM::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void frmFTM::DisplayThumb(const QString& bitmapPath)
{
    try {
        const QImage picture(cv::fs::ResolvePath(bitmapPath));
        // A picture that cannot be read is logged by the handler below, and the exception does not
        // reach the pass, which goes on with the next item.
        if (picture.isNull())
            throw std::runtime_error("Invalid picture");
        // The level carries over from call to call and rises by 10 up to 70, so the first
        // thumbnails fade in and the opacity ends at 70 / 255, about 0.27.
        pictureFadeLevel = std::min(pictureFadeLevel + 10, 70);
        QImage& surface = pctShow->Surface();
        // Clearing to the background first keeps faint thumbnails from piling up on one another.
        surface.fill(pctShow->BackColor());
        QPainter g(&surface);
        g.setOpacity(pictureFadeLevel / 255.0);
        // Centres the picture on whole pixels. In a box 129 wide, a picture 100 wide gives 64.5 -
        // 50 = 14.5, which the default rounding takes to 14. A picture larger than the box gets a
        // negative offset and is cropped evenly on both sides.
        const double x = std::nearbyint(pctShow->width() / 2.0 - picture.width() / 2.0);
        const double y = std::nearbyint(pctShow->height() / 2.0 - picture.height() / 2.0);
        g.drawImage(QPointF(x, y), picture);
        // Ends the painter before the box is asked to redraw from the surface.
        g.end();
        pctShow->update();
    } catch (const std::exception& e) {
        mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), QStringLiteral("DisplayThumb"), QString(), false);
    }
}

void frmFTM::ShowFound(const QString& items, const QString& space)
{
    lblPictures->setText(items);
    lblImportSpace->setText(space);
    // repaint() draws immediately, so the counts keep moving even between calls to ProcessEvents.
    lblPictures->repaint();
    lblImportSpace->repaint();
}

// Also called by DoPreview itself, to reset the text and the bar before an import begins.
void frmFTM::ShowImported(const QString& text, float percent)
{
    lblFilesImported->setText(text);
    mdlProgressPaint::PaintProgress(pctProgress, percent, false, false, false, false);
    pctProgress->update();
    lblFilesImported->repaint();
}

void frmFTM::closeEvent(QCloseEvent* event)
{
    ImportWizardFrame::closeEvent(event);
    // A second close stops here, so the clean-up and the Unloaded signal happen once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Closed during a pass: the pass stops first, and nothing more is written.
    Import.abandon = true;
    // A running analysis or pass may still be reading the files; the destructor removes them in
    // that case.
    if (!m_running)
        Import.RemoveTempFiles();
    // The main program connects this to quit through a queued connection, so the application does
    // not end inside this handler.
    Q_EMIT Unloaded();
}

bool frmFTM::eventFilter(QObject* watched, QEvent* event)
{
    // The two clickable labels react to the release of the left button; returning true keeps the
    // event from going any further.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblViewLog) {
            lblViewLog_Click();
            return true;
        }
        if (watched == imgHelpSmall) {
            mdlRaredo::ShowHelp(helpContextId, mdlRaredo::kOwnHelpContext);
            return true;
        }
    }
    // A press in the checkbox column toggles that row, and the event still goes on to the grid,
    // which makes the row current as usual. The + 1 turns Qt's row into the grid's own counting
    // from 1.
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex at = grid->indexAt(me->position().toPoint());
        if (me->button() == Qt::LeftButton && at.isValid() && at.column() == 0)
            ToggleSelected(at.row() + 1);
    }
    // Space is swallowed even when nothing is toggled, so the table never gives it a meaning of
    // its own.
    if (watched == grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (grid->CurRow() >= 1 && !grid->isColumnHidden(0))
            ToggleSelected(grid->CurRow());
        return true;
    }
    return ImportWizardFrame::eventFilter(watched, event);
}
