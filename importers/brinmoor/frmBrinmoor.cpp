/*
 * Shows a Qt wizard that picks a family file, asks what to import, runs a counting preview and
 * then the import. Next and Back move m_step through 1, 2, 3, 4, 6 and 7; SetStep prepares each
 * page, and cmdNext_Click starts the work that belongs to a step. The work itself is done by
 * Import, which gets its options from the check boxes and reports back through this window as its
 * pass host. A pass runs on the window's own thread and processes events on the way, so clicks and
 * even a close arrive while it is running. m_running and m_unloaded settle who closes the database
 * then.
 */
#include "frmBrinmoor.h"

#include "ControlTag.h"
#include "ErrorReport.h"
#include "FileChooser.h"
#include "ImportHandOff.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The ampersand marks the Alt key letter. The one Next button carries these captions in turn:
// SetStep and cmdNext_Click put back "Next", a preview turns it to "Finish", and a completed
// import to "Close".
const QString kNextCaption = QStringLiteral("&Next >");
const QString kFinishCaption = QStringLiteral("&Finish");
// Shown in the text box only. The path that is opened is kept in m_familyFile and is not read back
// from the box, so this text cannot be taken for a file name.
const QString kNoFile = QStringLiteral(" (no file selected)");
// The window's own help topic.
constexpr qint32 kHelpContext = 1610; // the window's help topic

using Frame = cv::importers::ImportWizardFrame;

// Left and top are in twips, on a fixed 4200 by 285 box. The box starts ticked;
// LoadBrinmoorImportSettings later sets each one to its saved state, except the data file's, which
// it ticks.
QCheckBox* Box(const QString& name, const QString& caption, int left, int top, QWidget* page)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    box->setGeometry(Frame::Twips(left, top, 4200, 285));
    Frame::StyleCheckBox(box);
    box->setChecked(true);
    return box;
}

QRadioButton* Option(const QString& name, const QString& caption, int top, QWidget* page)
{
    return Frame::PageOption(name, caption, Frame::Twips(600, top, 2600, 300), page);
}

QLabel* Heading(const QString& name, const QString& caption, QWidget* page)
{
    QLabel* l = Frame::PageLabel(name, caption, Frame::Twips(360, 240, 6060, 360), page);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

// A pane starts hidden, and the labels placed in it stay unseen until the pane is shown, whatever
// their own visibility.
cv::PictureBox* Pane(const QString& name, const QRect& place, QWidget* page)
{
    auto* p = new cv::PictureBox(page);
    p->setObjectName(name);
    p->setGeometry(place);
    p->SetBackColor(QColor(170, 34, 37));
    p->SetBorder(false);
    p->hide();
    return p;
}

} // namespace

// Builds all pages at once and connects the signals last. No file is opened and no setting read
// here; that waits for Form_Load, which can refuse to go on.
frmBrinmoor::frmBrinmoor(QWidget* parent) : ImportWizardFrame(parent)
{
    setObjectName(QStringLiteral("frmBrinmoor"));
    setWindowTitle(QStringLiteral("Brinmoor Import"));
    lblTitle->setText(QStringLiteral("Brinmoor Import"));
    lblSubtitle->setText(QStringLiteral("The pictures, sounds and videos of a Brinmoor family file."));

    imgHelpSmall = AddHelpPicture();
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->setToolTip(QStringLiteral(" Click here for help on this part of Brinmoor Import"));
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    // Step 1: the family file.
    pctChooseFile = AddPage(QStringLiteral("pctChooseFile"));
    lblWelcome = PageLabel(QStringLiteral("lblWelcome"), QStringLiteral("Welcome to the Corvanta"),
        Twips(360, 240, 6060, 300), pctChooseFile);
    lblBrinmoorImport = Heading(QStringLiteral("lblBrinmoorImport"), QStringLiteral("Brinmoor Import"), pctChooseFile);
    // Heading places its label at 240 twips from the top, where lblWelcome already stands, so this
    // one is moved down to 600. Only the y of the converted rectangle is used.
    lblBrinmoorImport->move(lblBrinmoorImport->x(), Twips(0, 600, 0, 0).y());
    lblBegin = PageLabel(QStringLiteral("lblBegin"), QStringLiteral("Begin by selecting your Brinmoor file."),
        Twips(360, 1200, 6060, 300), pctChooseFile);
    txtFilename = new QLineEdit(kNoFile, pctChooseFile);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    txtFilename->setGeometry(Twips(360, 1620, 5400, 345));
    txtFilename->setReadOnly(true);
    txtFilename->setFocusPolicy(Qt::NoFocus);
    cmdBrowse = new QPushButton(QStringLiteral("..."), pctChooseFile);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(Twips(5880, 1605, 540, 375));
    cmdBrowse->setToolTip(QStringLiteral("Click here to select your Brinmoor file."));
    StyleButton(cmdBrowse);
    pctError = Pane(QStringLiteral("pctError"), Twips(360, 2400, 6060, 1200), pctChooseFile);
    lblError = PageLabel(QStringLiteral("lblError"), QString(), Twips(120, 60, 5820, 1080), pctError);
    lblError->setWordWrap(true);
    lblError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAnalyzing = PageLabel(QStringLiteral("lblAnalyzing"), QStringLiteral("Analyzing data..."),
        Twips(360, 2040, 6060, 300), pctChooseFile);
    lblAnalyzing->hide();

    // Step 2: what to import.
    pctWhatToImport = AddPage(QStringLiteral("pctWhatToImport"));
    Heading(QStringLiteral("lblWhatToImport"), QStringLiteral("What would you like to import?"), pctWhatToImport);
    chkBrinmoorDataFile
        = Box(QStringLiteral("chkBrinmoorDataFile"), QStringLiteral("Brinmoor Data File"), 600, 900, pctWhatToImport);
    chkPictures = Box(QStringLiteral("chkPictures"), QStringLiteral("Pictures"), 600, 1320, pctWhatToImport);
    chkSound = Box(QStringLiteral("chkSound"), QStringLiteral("Sound"), 600, 1740, pctWhatToImport);
    chkVideo = Box(QStringLiteral("chkVideo"), QStringLiteral("Video"), 600, 2160, pctWhatToImport);

    // Step 3: for whom.
    pctWhichIndividuals = AddPage(QStringLiteral("pctWhichIndividuals"));
    cv::SetTag(pctWhichIndividuals, QString());
    Heading(
        QStringLiteral("lblWhichIndividuals"), QStringLiteral("Import Multimedia Items for..."), pctWhichIndividuals);
    optImportAll = Option(QStringLiteral("optImportAll"), QStringLiteral("Everybody"), 900, pctWhichIndividuals);
    optImportTag
        = Option(QStringLiteral("optImportTag"), QStringLiteral("Individuals with tag:"), 1320, pctWhichIndividuals);
    optImportAll->setChecked(true);
    cboTag = new QComboBox(pctWhichIndividuals);
    cboTag->setObjectName(QStringLiteral("cboTag"));
    cboTag->setGeometry(Twips(3300, 1290, 900, 345));
    // Entry 0 reads "1" and entry 8 reads "9", which fits TagIndex, whose tag number is the index
    // plus one.
    for (int i = 1; i <= 9; ++i)
        cboTag->addItem(QString::number(i));
    cboTag->setEnabled(false);

    // Step 4: which items.
    pctImportFor = AddPage(QStringLiteral("pctImportFor"));
    cv::SetTag(pctImportFor, QString());
    Heading(QStringLiteral("lblImportFor"), QStringLiteral("Import Multimedia Items for..."), pctImportFor);
    chkItemIndividual = Box(QStringLiteral("chkItemIndividual"), QStringLiteral("Individual"), 600, 780, pctImportFor);
    chkItemIndividualEvents
        = Box(QStringLiteral("chkItemIndividualEvents"), QStringLiteral("Individual Events"), 600, 1080, pctImportFor);
    chkItemMarriage = Box(QStringLiteral("chkItemMarriage"), QStringLiteral("Marriage"), 600, 1380, pctImportFor);
    chkItemMarriageEvents
        = Box(QStringLiteral("chkItemMarriageEvents"), QStringLiteral("Marriage Events"), 600, 1680, pctImportFor);
    chkItemMailingAddress = Box(
        QStringLiteral("chkItemMailingAddress"), QStringLiteral("Mailing Address Pictures"), 600, 1980, pctImportFor);
    chkItemSourceCitation = Box(
        QStringLiteral("chkItemSourceCitation"), QStringLiteral("Source Citation Pictures"), 600, 2280, pctImportFor);
    chkItemMasterSources
        = Box(QStringLiteral("chkItemMasterSources"), QStringLiteral("Master Sources"), 600, 2580, pctImportFor);
    QLabel* note = PageLabel(QStringLiteral("lblMasterListNote"),
        QStringLiteral("(The following master list items are imported into their own folders.)"),
        Twips(360, 2940, 6060, 480), pctImportFor);
    note->setWordWrap(true);
    chkItemLocation = Box(QStringLiteral("chkItemLocation"), QStringLiteral("Locations"), 600, 3480, pctImportFor);
    chkItemTemple = Box(QStringLiteral("chkItemTemple"), QStringLiteral("Temples"), 600, 3780, pctImportFor);

    // Steps 6 and 7: preview and processing.
    pctPreview = AddPage(QStringLiteral("pctPreview"));
    lblPreviewTitle = Heading(QStringLiteral("lblPreviewTitle"), QStringLiteral("Preview"), pctPreview);
    lblPicturesCaption = PageLabel(QStringLiteral("lblPicturesCaption"), QStringLiteral("Multimedia Items found"),
        Twips(360, 780, 3900, 300), pctPreview);
    lblPictures
        = PageLabel(QStringLiteral("lblPictures"), QStringLiteral("0"), Twips(4320, 780, 2100, 300), pctPreview);
    lblImportSpaceCaption = PageLabel(QStringLiteral("lblImportSpaceCaption"),
        QStringLiteral("Total space this import will take"), Twips(360, 1140, 3900, 300), pctPreview);
    lblImportSpace = PageLabel(
        QStringLiteral("lblImportSpace"), QStringLiteral("0.0 MB"), Twips(4320, 1140, 2100, 300), pctPreview);
    for (QLabel* value : {lblPictures, lblImportSpace}) {
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
    }
    lblPreviewMessage = PageLabel(QStringLiteral("lblPreviewMessage"), QStringLiteral("Generating preview..."),
        Twips(360, 1560, 6060, 300), pctPreview);
    lblPreviewMessage->hide();
    pctProgress = new cv::PictureBox(pctPreview);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(Twips(697, 1980, 5385, 225));
    pctProgress->hide();
    pctErrorProcessing = Pane(QStringLiteral("pctErrorProcessing"), Twips(360, 2400, 6060, 900), pctPreview);
    lblErrorProcessing
        = PageLabel(QStringLiteral("lblErrorProcessing"), QString(), Twips(120, 60, 4800, 780), pctErrorProcessing);
    lblErrorProcessing->setWordWrap(true);
    lblErrorProcessing->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label has no click signal, so the underlined text works as a link through eventFilter. As
    // a child of pctErrorProcessing it can be seen only while that pane is shown.
    lblViewLog = PageLabel(
        QStringLiteral("lblViewLog"), QStringLiteral("<u>View Log</u>"), Twips(5040, 60, 960, 300), pctErrorProcessing);
    lblViewLog->setCursor(Qt::PointingHandCursor);
    lblViewLog->installEventFilter(this);
    pctWorking = new cv::PictureBox(pctPreview);
    pctWorking->setObjectName(QStringLiteral("pctWorking"));
    pctWorking->setGeometry(Twips(360, 3480, 6060, 1200));
    pctWorking->SetBackColor(QColor(42, 65, 70));
    pctWorking->SetBorder(false);
    lblWorking = PageLabel(QStringLiteral("lblWorking"), QString(), Twips(120, 120, 4500, 960), pctWorking);
    lblWorking->setWordWrap(true);
    lblWorking->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdCancelImport = new QPushButton(QStringLiteral("Cancel"), pctWorking);
    cmdCancelImport->setObjectName(QStringLiteral("cmdCancelImport"));
    cmdCancelImport->setGeometry(Twips(4740, 720, 1200, 375));
    cmdCancelImport->setToolTip(QStringLiteral("Click here to cancel the import."));
    StyleButton(cmdCancelImport);
    pctWorking->hide();

    // This finds the boxes by type, so it must come after all of them are made. It listens to
    // clicked, which Qt emits for the user's clicks but not for setChecked, so loading the
    // settings does not set it off.
    for (QCheckBox* b : findChildren<QCheckBox*>())
        connect(b, &QCheckBox::clicked, this, &frmBrinmoor::CheckEnables);
    // Unlike clicked, toggled also fires when code changes the choice. Connecting before the page
    // was built would have let optImportAll->setChecked(true) call CheckEnables while cboTag did
    // not exist yet.
    for (QRadioButton* o : {optImportAll, optImportTag})
        connect(o, &QRadioButton::toggled, this, &frmBrinmoor::CheckEnables);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmBrinmoor::cmdBrowse_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmBrinmoor::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmBrinmoor::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBrinmoor::cmdCancel_Click);
    connect(cmdCancelImport, &QPushButton::clicked, this, &frmBrinmoor::cmdCancelImport_Click);
    mdlKNVL::FormLoaded(this);
}

frmBrinmoor::~frmBrinmoor()
{
    mdlKNVL::FormUnloaded(this);
}

// Returns false when the project check fails or something throws, and the wizard has not reached
// its first page then. With a file handed over, the call may return with that file already open
// and step 2 showing.
bool frmBrinmoor::Form_Load(const QString& programName)
{
    try {
        m_autoAdvance = false;
        mdlRaredo::HelpFile = mdlRaredo::FindHelpFile();
        Import.FindBrinmoorPaths();
        const cv::importers::HandOff h = cv::importers::ReadHandOff(programName);
        if (!h.theFile.isEmpty()) {
            txtFilename->setText(h.theFile);
            m_familyFile = h.theFile;
            // Makes SetStep(1) act as if Next had been clicked, since the file is already known.
            // It has no effect when the file does not exist.
            m_autoAdvance = true;
        }
        Import.projectFolder = h.ProjectFolder;
        if (!cv::importers::CheckProject(h, QStringLiteral("Brinmoor")))
            return false;
        cboTag->setCurrentIndex(0);
        Import.doneFlag = false;
        Import.cancelFlag = false;
        // The settings must be in the boxes before SetStep(1), which can open the file and move on
        // to step 2 before it returns.
        LoadBrinmoorImportSettings();
        SetStep(1);
        return true;
    } catch (const std::exception& e) {
        cv::ShowMessage(
            QStringLiteral("Error loading Brinmoor file: ") + QString::fromUtf8(e.what()), cv::PromptIcon::Exclamation);
        return false;
    }
}

// Shows the page of a step and sets the buttons that go with it. Next is enabled first, so a case
// that needs it off must turn it off itself, as step 1 does without an existing file.
void frmBrinmoor::SetStep(int step)
{
    cmdNext->setEnabled(true);
    cmdNext->setText(kNextCaption);
    switch (step) {
    case 1:
        pctError->hide();
        ShowPage(pctChooseFile);
        if (m_familyFile.isEmpty() || !mdlKNVL::FileExists(m_familyFile)) {
            cmdNext->setEnabled(false);
        } else if (m_autoAdvance) {
            // The flag is cleared first so that it works once: coming Back to step 1 later, or a
            // file that fails to open, leaves the user on the page instead of opening the file
            // again.
            m_autoAdvance = false;
            // cmdNext_Click chooses by m_step, so the step must be set before the call. That call
            // may run SetStep(2) inside this one; returning straight after it keeps the lines at
            // the end from setting m_step back to 1.
            m_step = 1;
            cmdBack->setEnabled(false);
            cmdNext_Click();
            return;
        }
        break;
    case 2:
        ShowPage(pctWhatToImport);
        break;
    case 3:
        ShowPage(pctWhichIndividuals);
        break;
    case 4:
        ShowPage(pctImportFor);
        break;
    case 6:
        // Steps 6 and 7 share one page, so each sets the captions again and hides what the other,
        // or an earlier preview, left showing.
        lblPicturesCaption->setText(QStringLiteral("Multimedia Items found"));
        lblImportSpaceCaption->setText(QStringLiteral("Total space this import will take"));
        lblPreviewMessage->hide();
        pctProgress->hide();
        pctErrorProcessing->hide();
        lblPreviewTitle->setText(QStringLiteral("Preview"));
        ShowPage(pctPreview);
        break;
    case 7:
        lblPicturesCaption->setText(QStringLiteral("Multimedia Items imported"));
        lblImportSpaceCaption->setText(QStringLiteral("Total data imported"));
        lblPreviewTitle->setText(QStringLiteral("Processing"));
        lblPreviewMessage->hide();
        pctErrorProcessing->hide();
        pctProgress->show();
        // Starts the bar at zero, so nothing painted by an earlier pass shows when the page
        // appears.
        PaintProgress(0);
        ShowPage(pctPreview);
        break;
    // There is no step 5: the sequence goes from 4 to 6. An unknown number leaves the page, the
    // Back button and m_step as they were.
    default:
        return;
    }
    // Step 1 has nothing before it, and at step 7 the import is under way or over, so neither lets
    // the user go back.
    cmdBack->setEnabled(step != 1 && step != 7);
    m_step = step;
}

bool frmBrinmoor::LoadStuff()
{
    lblAnalyzing->show();
    // Opening the file blocks this thread, so the label gets its chance to be painted before the
    // call.
    QCoreApplication::processEvents();
    QString error;
    const bool ok = Import.LoadStuff(m_familyFile, &error);
    lblAnalyzing->hide();
    if (!ok) {
        lblError->setText(error);
        pctError->show();
    }
    return ok;
}

// Does what leaving the current step requires. A step whose condition fails, such as a file that
// does not open or no box ticked at step 2, leaves m_step alone and the user where he was.
void frmBrinmoor::cmdNext_Click()
{
    cmdNext->setText(kNextCaption);
    try {
        switch (m_step) {
        case 1:
            if (LoadStuff())
                SetStep(2);
            break;
        case 2:
            // Steps 3 and 4 only narrow down media, so with just the data file ticked the wizard
            // goes from 2 straight to the preview at 6. cmdBack_Click makes the same test to
            // return from 6 to 2.
            if (chkPictures->isChecked() || chkSound->isChecked() || chkVideo->isChecked()) {
                SetStep(3);
            } else if (chkBrinmoorDataFile->isChecked()) {
                SetStep(6);
                cmdPreview_Click();
            } else {
                cv::ShowMessage(
                    QStringLiteral("You need to check at least one of these boxes."), cv::PromptIcon::Exclamation);
            }
            break;
        case 3:
            SetStep(4);
            break;
        case 4:
            SetStep(6);
            cmdPreview_Click();
            break;
        case 6: {
            cmdNext->setText(kFinishCaption);
            SetStep(7);
            // The choices are stored here, when an import starts. A wizard cancelled earlier, even
            // after a preview, leaves the saved settings as they were.
            SaveBrinmoorImportSettings();
            Import.options = OptionsShown();
            // The figures count what this pass imports, from nothing: the
            // preview's stay no longer, even when the pass is cancelled at once.
            lblPictures->setText(QStringLiteral("0"));
            lblImportSpace->setText(QStringLiteral("0.0 MB"));
            // Must be set around the whole pass: closeEvent reads it to decide whether the
            // database may be closed at once or is still in use.
            m_running = true;
            const cv::importers::BrinmoorPassOutcome o = Import.ProcessStuff(false, *this);
            m_running = false;
            // The window was closed while the pass ran. closeEvent left the database open because
            // the pass was still reading it, so it is closed here, and the controls are not
            // touched any more.
            if (m_unloaded) {
                Import.CloseDatabase();
                return;
            }
            if (o.Ended)
                ApplyOutcome(o);
            cmdBack->setEnabled(false);
            cmdCancel->setEnabled(false);
            // This overrides a NextEnabled of false from the outcome. The button is now the way
            // out: m_step is 7, so its next click closes the window.
            cmdNext->setEnabled(true);
            cmdNext->setText(QStringLiteral("&Close"));
            break;
        }
        case 7:
            close();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Without this, closing the window after a failed pass would take the pass for still
        // running and leave the database for it to close.
        m_running = false;
        mdlImportsError::LogError(
            cv::ErrPathFileAccess, QString::fromUtf8(e.what()), QStringLiteral("cmdNext_Click"), QString(), false);
    }
}

void frmBrinmoor::cmdBack_Click()
{
    switch (m_step) {
    case 2:
        SetStep(1);
        break;
    case 3:
        SetStep(2);
        break;
    case 4:
        SetStep(3);
        break;
    case 6:
        SetStep(chkPictures->isChecked() || chkSound->isChecked() || chkVideo->isChecked() ? 4 : 2);
        break;
    case 7:
        SetStep(6);
        break;
    default:
        break;
    }
}

// Counts without importing. The choices and the Next and Back buttons are locked meanwhile, so the
// options the pass was given stay those on the pages; the wizard's Cancel button stays usable.
void frmBrinmoor::cmdPreview_Click()
{
    EnableStuff(false);
    lblPictures->setText(QStringLiteral("0"));
    lblImportSpace->setText(QStringLiteral("0.0 MB"));
    Import.options = OptionsShown();
    m_running = true;
    const cv::importers::BrinmoorPassOutcome o = Import.ProcessStuff(true, *this);
    m_running = false;
    if (m_unloaded) {
        Import.CloseDatabase();
        return;
    }
    // Kept apart because totalBytes holds the result of the last pass, and the import that follows
    // is a pass too.
    Import.estimateBytes = Import.totalBytes;
    // Comes before ApplyOutcome because it enables Next, which the outcome may then turn off
    // again. In the other order a NextEnabled of false would be lost.
    EnableStuff(true);
    if (o.Ended)
        ApplyOutcome(o);
    cmdNext->setText(kFinishCaption);
    // With nothing to import, Next stays off even if the outcome allowed it; Back still works, so
    // the choices can be changed.
    if (Import.totalBytes == 0)
        cmdNext->setEnabled(false);
}

// An empty text hides its label or pane. As the View Log link lies inside the error pane,
// ViewLogVisible shows nothing unless PaneText is set too.
void frmBrinmoor::ApplyOutcome(const cv::importers::BrinmoorPassOutcome& o)
{
    lblPreviewMessage->setText(o.PreviewMessage);
    lblPreviewMessage->setVisible(!o.PreviewMessage.isEmpty());
    lblErrorProcessing->setText(o.PaneText);
    lblViewLog->setVisible(o.ViewLogVisible);
    pctErrorProcessing->setVisible(!o.PaneText.isEmpty());
    cmdNext->setEnabled(o.NextEnabled);
}

// Choosing a file opens it at once, with no further click on Next. When the chooser is cancelled
// or the chosen file does not exist, the earlier choice stays.
void frmBrinmoor::cmdBrowse_Click()
{
    const QString chosen = cv::CurrentFileChooser().ChooseOpenFile(
        this, QStringLiteral("Select Brinmoor File to Import From"), QStringLiteral("Brinmoor (*.fdb);;All Files (*)"));
    if (chosen.isEmpty() || !mdlKNVL::FileExists(chosen))
        return;
    txtFilename->setText(chosen);
    m_familyFile = chosen;
    m_step = 1;
    cmdNext_Click();
}

void frmBrinmoor::cmdCancel_Click()
{
    if (cv::Ask(QStringLiteral("Are you sure you want to cancel?"), cv::PromptButtons::YesNo, cv::PromptIcon::Question,
            QStringLiteral("Cancel?"))
        != cv::PromptAnswer::No)
        close();
}

// The dialog's own way of being dismissed, such as the Escape key, gets the same question as the
// Cancel button. After an import that button is disabled, and this does nothing.
void frmBrinmoor::reject()
{
    if (cmdCancel->isEnabled())
        cmdCancel_Click();
}

// Only asks the pass to stop; it ends by itself and its outcome is still shown, since abandonFlag
// is not set as it is on a close. The button stays disabled until the next BeginPass, so one click
// is enough.
void frmBrinmoor::cmdCancelImport_Click()
{
    Import.cancelFlag = true;
    cmdCancelImport->setEnabled(false);
}

// The tag list can be used only with the tag option chosen and itself enabled, so it stays locked
// during a preview as well.
void frmBrinmoor::CheckEnables()
{
    cboTag->setEnabled(optImportTag->isChecked() && optImportTag->isEnabled());
}

void frmBrinmoor::EnableStuff(bool flag)
{
    for (QWidget* w : std::initializer_list<QWidget*> {optImportAll, optImportTag, cboTag, chkBrinmoorDataFile,
             chkPictures, chkSound, chkVideo, chkItemIndividual, chkItemIndividualEvents, chkItemMarriage,
             chkItemMarriageEvents, chkItemMailingAddress, chkItemSourceCitation, chkItemMasterSources, chkItemLocation,
             chkItemTemple, cmdNext, cmdBack})
        w->setEnabled(flag);
    // The loop has just enabled cboTag along with the rest, which is wrong while "Everybody" is
    // chosen; this puts it right.
    if (flag)
        CheckEnables();
}

cv::importers::BrinmoorOptions frmBrinmoor::OptionsShown() const
{
    cv::importers::BrinmoorOptions o;
    o.DataFile = chkBrinmoorDataFile->isChecked();
    o.Pictures = chkPictures->isChecked();
    o.Sound = chkSound->isChecked();
    o.Video = chkVideo->isChecked();
    o.ImportAll = !optImportTag->isChecked();
    // Qt gives -1 for a combo box with no current entry; it becomes 0, which means tag 1.
    o.TagIndex = std::max(0, cboTag->currentIndex());
    o.ItemIndividual = chkItemIndividual->isChecked();
    o.ItemIndividualEvents = chkItemIndividualEvents->isChecked();
    o.ItemMarriage = chkItemMarriage->isChecked();
    o.ItemMarriageEvents = chkItemMarriageEvents->isChecked();
    o.ItemMailingAddress = chkItemMailingAddress->isChecked();
    o.ItemSourceCitation = chkItemSourceCitation->isChecked();
    o.ItemMasterSources = chkItemMasterSources->isChecked();
    o.ItemLocation = chkItemLocation->isChecked();
    o.ItemTemple = chkItemTemple->isChecked();
    // These two have no control on the pages. They are carried from the loaded settings, so saving
    // writes them back unchanged instead of resetting them to the defaults.
    o.Subfolders = m_subfolders;
    o.SeparateMarriage = m_separateMarriage;
    return o;
}

void frmBrinmoor::LoadBrinmoorImportSettings()
{
    const cv::importers::BrinmoorOptions o = cv::importers::BrinmoorOptions::Load();
    optImportAll->setChecked(o.ImportAll);
    // Qt ignores unchecking the checked button of an exclusive pair, so for a saved tag choice it
    // is this line, by checking the other button, that makes the change.
    optImportTag->setChecked(!o.ImportAll);
    cboTag->setCurrentIndex(o.TagIndex);
    chkPictures->setChecked(o.Pictures);
    chkSound->setChecked(o.Sound);
    chkVideo->setChecked(o.Video);
    chkItemIndividual->setChecked(o.ItemIndividual);
    chkItemIndividualEvents->setChecked(o.ItemIndividualEvents);
    chkItemMarriage->setChecked(o.ItemMarriage);
    chkItemMarriageEvents->setChecked(o.ItemMarriageEvents);
    chkItemMailingAddress->setChecked(o.ItemMailingAddress);
    chkItemSourceCitation->setChecked(o.ItemSourceCitation);
    chkItemMasterSources->setChecked(o.ItemMasterSources);
    chkItemLocation->setChecked(o.ItemLocation);
    chkItemTemple->setChecked(o.ItemTemple);
    chkBrinmoorDataFile->setChecked(true);
    m_subfolders = o.Subfolders;
    m_separateMarriage = o.SeparateMarriage;
    // Needed although the radio buttons are connected: when the saved choice equals the current
    // one, nothing toggles and no signal comes.
    CheckEnables();
}

void frmBrinmoor::SaveBrinmoorImportSettings()
{
    OptionsShown().Save();
}

void frmBrinmoor::lblViewLog_Click()
{
    try {
        const QString path = Import.WriteViewLog();
        // When the report could not be written or opened, the user is told where to look.
        // Exceptions are swallowed because this runs inside eventFilter, and Qt does not support
        // exceptions leaving an event handler.
        if (path.isEmpty() || !mdlKNVL::RunFile(path))
            cv::ShowMessage(QStringLiteral("Look in ") + Import.projectFolder + QStringLiteral("/Brinmoor_error.txt"),
                cv::PromptIcon::Information);
    } catch (...) {
    }
}

void frmBrinmoor::imgHelpSmall_Click()
{
    mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
}

void frmBrinmoor::PaintProgress(float percent)
{
    mdlProgressPaint::PaintProgress(pctProgress, percent, false, false, false, false);
    pctProgress->update();
}

void frmBrinmoor::BeginPass()
{
    pctWorking->show();
    cmdCancelImport->setEnabled(true);
}

// Only the button goes off; the panel stays, so the last working text can still be read.
void frmBrinmoor::EndPass()
{
    cmdCancelImport->setEnabled(false);
}

void frmBrinmoor::ShowWorking(const QString& text)
{
    lblWorking->setText(text);
}

void frmBrinmoor::ShowCount(const QString& count)
{
    lblPictures->setText(count);
}

void frmBrinmoor::ShowSpace(const QString& space)
{
    lblImportSpace->setText(space);
}

void frmBrinmoor::ShowProgress(float percent)
{
    PaintProgress(percent);
}

// Any handler of this window can run inside this call, in the middle of a pass. A cancel or a
// close therefore shows up as changed flags once it returns.
void frmBrinmoor::ProcessEvents()
{
    QCoreApplication::processEvents();
}

// Runs its own part once, as m_unloaded turns later calls back. During a pass this is called from
// within ProcessEvents, with ProcessStuff still on the stack, so the window must outlive that pass
// even though Unloaded is emitted here.
void frmBrinmoor::closeEvent(QCloseEvent* event)
{
    ImportWizardFrame::closeEvent(event);
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Closed during a pass: it stops at once, and the main program is not
    // told to reload an import that did not end.
    if (m_running) {
        Import.abandonFlag = true;
        Import.cancelFlag = true;
    } else {
        Import.CloseDatabase();
    }
    Q_EMIT Unloaded();
}

// Gives the link and the help picture their clicks, on release of the left button. Events handled
// here go no further; the rest go to the frame's own filter.
bool frmBrinmoor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblViewLog) {
            lblViewLog_Click();
            return true;
        }
        if (watched == imgHelpSmall) {
            imgHelpSmall_Click();
            return true;
        }
    }
    return ImportWizardFrame::eventFilter(watched, event);
}
