/*
 * Runs the import wizard as ten pages in one window, with m_step naming the page shown.
 * cmdNext_Click and cmdBack_Click choose the next step from the options ticked, and SetStep shows
 * its page and sets the buttons. The reading, counting and copying are done by Import, which
 * receives the choices as a JqPafOptions value from OptionsShown and works with this window as its
 * host. Long runs let events through, so the window can be closed in the middle of one. m_running
 * and m_unloaded handle that case: closeEvent asks the run to stop, and the code that started the
 * run closes the files once it has returned.
 */
#include "frmJQPAF.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "FileChooser.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "JqPafNamesView.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {
constexpr qint32 kJqPafHelp = 1630; // the window's help topic
} // namespace

using cv::importers::JqPafBuild;
using cv::importers::JqPafDatabase;
using cv::importers::JqPafImport;

namespace {

const QString kNextCaption = QStringLiteral("&Next >");
const QString kFinishCaption = QStringLiteral("&Finish");
using Frame = cv::importers::ImportWizardFrame;

// Places a one-line option 300 twips high; a caption that needs two lines calls PageOption
// directly with a greater height.
QRadioButton* Option(const QString& name, const QString& caption, int left, int top, int width, QWidget* parent)
{
    return Frame::PageOption(name, caption, Frame::Twips(left, top, width, 300), parent);
}

} // namespace

// Builds every page up front, with the wording chosen by build. The order matters in places: the
// names list must exist before Import is made, and Import before any handler can use it.
frmJQPAF::frmJQPAF(JqPafBuild build, QWidget* parent) : ImportWizardFrame(parent)
{
    const bool jq = build == JqPafBuild::Lindmark;
    setObjectName(jq ? QStringLiteral("frmJQ") : QStringLiteral("frmPAF"));
    setWindowTitle(jq ? QStringLiteral("Lindmark Import") : QStringLiteral("PAF Import"));
    lblTitle->setText(windowTitle());
    lblSubtitle->setText(jq ? QStringLiteral("The multimedia files of a Lindmark file, and the file itself.")
                            : QStringLiteral("The multimedia files of a PAF file, and the file itself."));
    imgHelpSmall = AddHelpPicture();
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kJqPafHelp);

    // Step 1.
    pctChooseFile = AddPage(QStringLiteral("pctChooseFile"));
    lblWelcome = PageLabel(QStringLiteral("lblWelcome"),
        jq ? QStringLiteral("Welcome to the Corvanta") : QStringLiteral("Welcome to the"), Twips(360, 240, 5600, 300),
        pctChooseFile);
    lblImportName = PageHeading(QStringLiteral("lblImportName"),
        jq ? QStringLiteral("Lindmark Import") : QStringLiteral("Corvanta PAF Import"), pctChooseFile, 540);
    Frame::WrappedLabel(QStringLiteral("lblIntro"),
        QStringLiteral("This import wizard will give you the options you need to import your data just how you want it."),
        Twips(360, 1080, 5600, 600), pctChooseFile);
    lblBegin = PageLabel(QStringLiteral("lblBegin"),
        jq ? QStringLiteral("Begin by selecting your Lindmark file.") : QStringLiteral("Begin by selecting your PAF file."),
        Twips(360, 1800, 5600, 300), pctChooseFile);
    txtFilename = new QLineEdit(pctChooseFile);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    txtFilename->setGeometry(Twips(360, 2220, 4900, 345));
    txtFilename->setReadOnly(true);
    // The box only displays the path. It can be neither typed into nor focused, so a path gets in
    // through cmdBrowse_Click alone.
    txtFilename->setFocusPolicy(Qt::NoFocus);
    cmdBrowse = new QPushButton(QStringLiteral("..."), pctChooseFile);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(Twips(5340, 2205, 540, 375));
    cmdBrowse->setToolTip(lblBegin->text());
    StyleButton(cmdBrowse);

    // Step 2.
    pctLoadingNames = AddPage(QStringLiteral("pctLoadingNames"));
    lblLoading = PageHeading(QStringLiteral("lblLoading"),
        jq ? QStringLiteral("Analyzing data...") : QStringLiteral("Loading..."), pctLoadingNames, 1800);
    pctLoadingProgress = new cv::PictureBox(pctLoadingNames);
    pctLoadingProgress->setObjectName(QStringLiteral("pctLoadingProgress"));
    pctLoadingProgress->setGeometry(Twips(360, 2280, 5520, 225));
    // Only the Lindmark build shows a loading bar; OpenDatabase sets it to 0 for that build alone.
    pctLoadingProgress->setVisible(jq);

    // Step 3.
    pctWelcome = AddPage(QStringLiteral("pctWelcome"));
    PageHeading(QStringLiteral("lblWhatItems"), QStringLiteral("What items would you like to import?  "), pctWelcome);
    optImportItems[0] = Option(QStringLiteral("optImportItems0"),
        jq ? QStringLiteral("The Lindmark file") : QStringLiteral("The PAF file"), 600, 840, 5600, pctWelcome);
    optImportItems[1] = Option(QStringLiteral("optImportItems1"), QStringLiteral("Multimedia files"), 600, 1200, 5600,
        pctWelcome);
    optImportItems[2] = Option(QStringLiteral("optImportItems2"), QStringLiteral("Both"), 600, 1560, 5600, pctWelcome);
    lblDescription = Frame::WrappedLabel(QStringLiteral("lblDescription"),
        QStringLiteral("Click on the options above to see a more detailed description here."),
        Twips(360, 2160, 5520, 1200), pctWelcome);

    // Step 4.
    pctPreserveLinks = AddPage(QStringLiteral("pctPreserveLinks"));
    PageHeading(QStringLiteral("lblPreserveTitle"), QStringLiteral("Preserve multimedia links?"), pctPreserveLinks);
    lblPreserveText = Frame::WrappedLabel(QStringLiteral("lblPreserveText"),
        QStringLiteral("There are two ways of importing this information.  \"Preserving multimedia links\" means that "
                       "when people launch the PAF file directly from your CD, then it will find all of your "
                       "multimedia files.  To accomplish this, the PAF file and all the multimedia files must be "
                       "placed in the same folder."),
        Twips(360, 720, 5520, 1320), pctPreserveLinks);
    // The text is written for PAF and turned to Lindmark here, so that ApplySourceName can later
    // find that word and put the source's own name in its place.
    if (jq)
        lblPreserveText->setText(lblPreserveText->text().replace(QStringLiteral("PAF"), QStringLiteral("Lindmark")));
    chkPreserveLinks = Frame::PageCheck(QStringLiteral("chkPreserveLinks"), QStringLiteral("Preserve multimedia links"),
        Twips(600, 2160, 5000, 300), pctPreserveLinks);
    lblOtherwise = Frame::WrappedLabel(QStringLiteral("lblOtherwise"),
        jq ? QStringLiteral("Otherwise, if you choose not to preserve the links, you will have more options as to how "
                            "to organize the multimedia file in folders.")
           : QStringLiteral("Otherwise, if you choose not to preserve the links, the multimedia files will be imported "
                            "into their respective \"Pictures\" or \"Audio/Video\" categories.  "),
        Twips(360, 2640, 5520, 900), pctPreserveLinks);

    // Step 5.
    pctPeopleSelection = AddPage(QStringLiteral("pctPeopleSelection"));
    PageHeading(QStringLiteral("lblSelectIndividuals"), QStringLiteral("Select Individuals"), pctPeopleSelection);
    Frame::WrappedLabel(QStringLiteral("lblWhatPeople"), QStringLiteral("What people would you like to import multimedia files for?"),
        Twips(360, 720, 5520, 300), pctPeopleSelection);
    optWho[0] = Option(QStringLiteral("optWho0"), QStringLiteral("Everyone"), 600, 1200, 5600, pctPeopleSelection);
    optWho[1] = Option(QStringLiteral("optWho1"), QStringLiteral("Select people from list"), 600, 1560, 5600,
        pctPeopleSelection);
    // The caption wraps to two lines, hence 480 twips of height instead of the 300 that Option
    // gives.
    optWho[2] = Frame::PageOption(QStringLiteral("optWho2"),
        QStringLiteral("Select one person and specify number of generations of ancestors and/or descendants"),
        Twips(600, 1920, 5400, 480), pctPeopleSelection);

    // Step 6.
    pctChooseNames = AddPage(QStringLiteral("pctChooseNames"));
    lblChooseNames = Frame::WrappedLabel(QStringLiteral("lblChooseNames"),
        QStringLiteral("Select the name(s) of people for whom you want to import multimedia files."),
        Twips(360, 120, 5520, 480), pctChooseNames);
    lstNames = new JqPafNamesView(pctChooseNames);
    lstNames->setGeometry(Twips(360, 660, 5520, 3240));
    lstNames->SetShowSortMark(jq);
    optSelectNames[0] = Option(QStringLiteral("optSelectNames0"), QStringLiteral("Select with checkboxes"), 360, 3990,
        2700, pctChooseNames);
    optSelectNames[1] = Option(QStringLiteral("optSelectNames1"), QStringLiteral("Select with Shift, Ctrl"), 3120, 3990,
        2700, pctChooseNames);
    // Matches the list's initial mode, Checks. The two must agree, because SetMode is first called
    // only when step 5 is left.
    optSelectNames[0]->setChecked(true);
    lblNamesTotal = PageLabel(QStringLiteral("lblNamesTotal"), QStringLiteral("Total: 0"), Twips(360, 4380, 2700, 300),
        pctChooseNames);
    lblNamesSelected = PageLabel(QStringLiteral("lblNamesSelected"), QStringLiteral("Selected: 0"),
        Twips(3120, 4380, 2700, 300), pctChooseNames);

    // Step 7.
    pctGenerations = AddPage(QStringLiteral("pctGenerations"));
    PageHeading(QStringLiteral("lblChooseGenerations"), QStringLiteral("Choose generations"), pctGenerations);
    lblSelectedPerson = PageLabel(QStringLiteral("lblSelectedPerson"), QStringLiteral("Selected Person: "),
        Twips(360, 660, 5520, 300), pctGenerations);
    // In all the paired arrays index 0 stands for ancestors and 1 for descendants, chkAncestors
    // included: chkAncestors[1] is the descendants box.
    for (int i = 0; i < 2; ++i) {
        // The rows start at 1080 and 2820 twips. Their frames start 150 lower and are 1500 high,
        // so they cover 1230 to 2730 and 2970 to 4470.
        const int top = 1080 + i * 1740;
        const QString n = QString::number(i);
        Frame::PageBox(QStringLiteral("fraGenerations") + n, Twips(360, top + 150, 5520, 1500), pctGenerations);
        chkAncestors[i] = Frame::PageCheck(QStringLiteral("chkAncestors") + n,
            i == 0 ? QStringLiteral("Include Ancestors") : QStringLiteral("Include Descendants"),
            Twips(480, top, 2400, 300), pctGenerations);
        chkAncestors[i]->setChecked(true);
        optAllGenerations[i] = Option(QStringLiteral("optAllGenerations") + n, QStringLiteral("All"), 720, top + 360,
            2400, pctGenerations);
        optNumberOfGenerations[i] = Option(QStringLiteral("optNumberOfGenerations") + n,
            QStringLiteral("Number of generations"), 720, top + 720, 2600, pctGenerations);
        optAllGenerations[i]->setChecked(true);
        // The two options of a row are one group.
        optAllGenerations[i]->setAutoExclusive(false);
        optNumberOfGenerations[i]->setAutoExclusive(false);
        txtNumberOfGenerations[i] = new QLineEdit(QStringLiteral("3"), pctGenerations);
        txtNumberOfGenerations[i]->setObjectName(QStringLiteral("txtNumberOfGenerations") + n);
        txtNumberOfGenerations[i]->setGeometry(Twips(3360, top + 690, 420, 330));
        txtNumberOfGenerations[i]->setMaxLength(1);
        txtNumberOfGenerations[i]->setAlignment(Qt::AlignCenter);
        scrNumberOfGenerations[i] = new QScrollBar(Qt::Vertical, pctGenerations);
        scrNumberOfGenerations[i]->setObjectName(QStringLiteral("scrNumberOfGenerations") + n);
        scrNumberOfGenerations[i]->setGeometry(Twips(3780, top + 690, 240, 330));
        scrNumberOfGenerations[i]->setRange(0, cv::importers::JqPafGenerationCount::kSpinMax);
        // Set before valueChanged is connected below, so the start value does not run
        // scrNumberOfGenerations_Change and overwrite the text in the box.
        scrNumberOfGenerations[i]->setValue(cv::importers::JqPafGenerationCount::kSpinStart);
        txtNumberOfGenerations[i]->installEventFilter(this);
        connect(chkAncestors[i], &QCheckBox::clicked, this, &frmJQPAF::CheckGenerationsEnabled);
        // Does by hand what the group no longer does. It also sets the clicked option again, since
        // a click on a checked button outside an exclusive group would switch it off. setChecked
        // does not raise clicked, so the two handlers cannot call each other.
        auto choose = [this, i](bool all) {
            optAllGenerations[i]->setChecked(all);
            optNumberOfGenerations[i]->setChecked(!all);
            CheckGenerationsEnabled();
        };
        connect(optAllGenerations[i], &QRadioButton::clicked, this, [choose] { choose(true); });
        connect(optNumberOfGenerations[i], &QRadioButton::clicked, this, [choose] { choose(false); });
        connect(scrNumberOfGenerations[i], &QScrollBar::valueChanged, this,
            [this, i] { scrNumberOfGenerations_Change(i); });
        connect(txtNumberOfGenerations[i], &QLineEdit::textChanged, this, [this, i] { txtNumberOfGenerations_Change(i); });
    }
    // At 1080 + 1740 + 1080 = 3900 twips it falls inside the second frame, under the descendants'
    // own options.
    chkIncludeSpouses = Frame::PageCheck(QStringLiteral("chkIncludeSpouses"), QStringLiteral("Include spouses of descendants"),
        Twips(720, 1080 + 1740 + 1080, 4200, 300), pctGenerations);
    chkIncludeSpouses->setChecked(true);

    // Step 8.
    pctChooseItems = AddPage(QStringLiteral("pctChooseItems"));
    Frame::PageBox(QStringLiteral("fraChooseItems"), Twips(360, 390, 5520, 1440), pctChooseItems);
    PageLabel(QStringLiteral("lblChooseItems"), QStringLiteral("Choose items to import"), Twips(480, 240, 2600, 300),
        pctChooseItems)
        ->setStyleSheet(QStringLiteral("color: white; background-color: rgb(61, 94, 109);"));
    chkPictures = Frame::PageCheck(QStringLiteral("chkPictures"), QStringLiteral("Pictures"), Twips(720, 600, 3000, 300), pctChooseItems);
    chkSound = Frame::PageCheck(QStringLiteral("chkSound"), QStringLiteral("Sound"), Twips(720, 960, 3000, 300), pctChooseItems);
    chkVideo = Frame::PageCheck(QStringLiteral("chkVideo"), QStringLiteral("Video"), Twips(720, 1320, 3000, 300), pctChooseItems);
    for (QCheckBox* c : {chkPictures, chkSound, chkVideo}) {
        c->setChecked(true);
        connect(c, &QCheckBox::clicked, this, &frmJQPAF::CheckEnablesChooseItems);
    }
    PageHeading(QStringLiteral("lblOtherSettings"), QStringLiteral("Other Settings"), pctChooseItems, 2040);
    Frame::PageBox(QStringLiteral("fraFolderCreation"), Twips(360, 2670, 5520, 1140), pctChooseItems);
    PageLabel(QStringLiteral("lblFolderCreation"), QStringLiteral("Folder Creation for Multimedia Files"),
        Twips(480, 2520, 3600, 300), pctChooseItems)
        ->setStyleSheet(QStringLiteral("color: white; background-color: rgb(61, 94, 109);"));
    optOneFolder = Option(QStringLiteral("optOneFolder"), QStringLiteral("Put all items into one folder"), 720, 2880,
        4800, pctChooseItems);
    optNewFolder = Option(QStringLiteral("optNewFolder"), QStringLiteral("Create new folder for each person"), 720,
        3240, 4800, pctChooseItems);
    optNewFolder->setChecked(true);

    // Step 9.
    pctPreview = AddPage(QStringLiteral("pctPreview"));
    PageHeading(QStringLiteral("lblPreviewTitle"), QStringLiteral("Preview"), pctPreview);
    lblPeople = ValueRow(QStringLiteral("lblPeople"), QStringLiteral("Selected people with multimedia files"),
        QStringLiteral("0"), 780, pctPreview);
    lblFilesFound = ValueRow(QStringLiteral("lblFilesFound"), QStringLiteral("Files found to be imported"),
        QStringLiteral("0"), 1140, pctPreview);
    lblFilesNotFound = ValueRow(QStringLiteral("lblFilesNotFound"), QStringLiteral("Files that could not be found"),
        QStringLiteral("0"), 1500, pctPreview);
    lblImportSpace = ValueRow(QStringLiteral("lblImportSpace"), QStringLiteral("Total space this import will take"),
        QStringLiteral("0 Kb"), 1860, pctPreview);
    lblDetails = PageLabel(QStringLiteral("lblDetails"), QStringLiteral("<u>Details</u>"), Twips(5940, 1500, 780, 300),
        pctPreview);
    lblDetails->setCursor(Qt::PointingHandCursor);
    lblDetails->setToolTip(QStringLiteral("View a list of which files couldn't be found"));
    lblDetails->installEventFilter(this);
    // Stays hidden until DoPreview has a list of missing files to offer.
    lblDetails->hide();
    lblPreviewMessage = Frame::WrappedLabel(QStringLiteral("lblPreviewMessage"), QStringLiteral("Generating preview..."),
        Twips(360, 2400, 5520, 1200), pctPreview);

    // Step 10.
    pctProcessing = AddPage(QStringLiteral("pctProcessing"));
    PageHeading(QStringLiteral("lblProcessingTitle"), QStringLiteral("Processing"), pctProcessing);
    lblFilesImported = ValueRow(QStringLiteral("lblFilesImported"), QStringLiteral("Files imported"),
        QStringLiteral("0"), 780, pctProcessing);
    pctProgress = new cv::PictureBox(pctProcessing);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(Twips(360, 1260, 5520, 225));
    lblProgressText = Frame::WrappedLabel(QStringLiteral("lblProgressText"), QStringLiteral("Generating preview..."),
        Twips(360, 1680, 5520, 1080), pctProcessing);
    lblDuplicates = Frame::WrappedLabel(QStringLiteral("lblDuplicates"), QString(), Twips(360, 2880, 5520, 1200), pctProcessing);
    lblDuplicates->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    lblDuplicates->hide();

    // Import is handed the list by reference, so rows it adds and choices it reads are those of
    // the widget on page 6. The window itself is passed as the host.
    Import = std::make_unique<JqPafImport>(build, *lstNames, static_cast<cv::importers::JqPafHost&>(*this));
    // A damaged record goes to the error log under the name of the procedure that met it; no
    // exception is raised from here.
    Import->db.reportError = [](const QString& procName) {
        mdlImportsError::LogError(cv::ErrInputPastEnd, QStringLiteral("The database holds a damaged record."),
            procName, QString(), false);
    };

    // Timer1 recounts the chosen names and Timer2 loads them. Both fire once per start, so whoever
    // needs them again must enable them again.
    Timer1 = cv::CurrentClock().CreateTimer();
    Timer1->SetInterval(10);
    Timer1->SetSingleShot(true);
    Timer1->OnTick([this] { Timer1_Timer(); });
    Timer2 = cv::CurrentClock().CreateTimer();
    Timer2->SetInterval(10);
    Timer2->SetSingleShot(true);
    Timer2->OnTick([this] { Timer2_Timer(); });

    for (int i = 0; i < 3; ++i)
        connect(optImportItems[i], &QRadioButton::clicked, this, &frmJQPAF::DisplayMessage);
    // Clicking any of the three is enough for step 5, since a radio button of an exclusive group
    // cannot be clicked off again.
    for (int i = 0; i < 3; ++i)
        connect(optWho[i], &QRadioButton::clicked, cmdNext, [this] { cmdNext->setEnabled(true); });
    for (int i = 0; i < 2; ++i)
        connect(optSelectNames[i], &QRadioButton::clicked, this, [this, i] { optSelectNames_Click(i); });
    // A burst of changes is counted once, 10 ms after the last of them.
    connect(lstNames, &JqPafNamesView::ChoiceChanged, this, [this] {
        Timer1->SetEnabled(false);
        Timer1->SetEnabled(true);
    });
    connect(cmdBrowse, &QPushButton::clicked, this, &frmJQPAF::cmdBrowse_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmJQPAF::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmJQPAF::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJQPAF::cmdCancel_Click);
    mdlKNVL::FormLoaded(this);
}

frmJQPAF::~frmJQPAF()
{
    // Closes the files even if the window is destroyed without having been closed, for instance
    // when Form_Load returned false.
    Import->CloseFiles();
    mdlKNVL::FormUnloaded(this);
}

// The PAF build has a fixed name; the Lindmark build uses the one Form_Load took from the
// program's name.
QString frmJQPAF::SourceName() const
{
    return IsLindmark() ? m_sourceName : QStringLiteral("PAF");
}

// Replaces every "Lindmark" in the text, matching case, and returns text without the word
// unchanged.
QString frmJQPAF::Named(const QString& text) const
{
    QString t = text;
    return t.replace(QStringLiteral("Lindmark"), m_sourceName);
}

// Meant to run once. After "Lindmark Import" has become "ABC Import", the word to look for is
// gone, and a second call with another name would change nothing there.
void frmJQPAF::ApplySourceName()
{
    for (QLabel* l : {lblPreserveText, lblChooseNames, lblImportName, lblBegin})
        l->setText(Named(l->text()));
    optImportItems[0]->setText(Named(optImportItems[0]->text()));
    setWindowTitle(Named(windowTitle()));
    lblTitle->setText(Named(lblTitle->text()));
    lblSubtitle->setText(Named(lblSubtitle->text()));
    // Copied after lblBegin has been renamed above; earlier it would still carry the old name.
    cmdBrowse->setToolTip(lblBegin->text());
    Import->sourceName = m_sourceName;
}

// Must succeed before the window is shown: on false the main program ends at once. It fails when
// the hand-off names no usable project or when an exception is thrown, which is shown to the user.
bool frmJQPAF::Form_Load(const QString& programName)
{
    try {
        if (IsLindmark()) {
            Import->loadingNames = false;
            m_sourceName = QStringLiteral("Lindmark");
            // "Pull ABC" gives the source name "ABC": the test ignores case, and mid(5) skips the
            // four letters and the space. A name without that prefix, or with nothing after it,
            // leaves "Lindmark".
            if (programName.toUpper().startsWith(QStringLiteral("PULL ")))
                m_sourceName = programName.mid(5).trimmed();
            if (m_sourceName.isEmpty())
                m_sourceName = QStringLiteral("Lindmark");
            ApplySourceName();
        }
        Import->walkRunning = false;
        Import->importFolderName.clear();
        txtFilename->clear();
        const cv::importers::HandOff h = cv::importers::ReadHandOff(programName);
        if (!cv::importers::CheckProject(h, QStringLiteral("Folder Import")))
            return false;
        // The project folder is taken only from a hand-off that passed CheckProject; reload.txt is
        // later written there.
        Import->projectFolder = h.ProjectFolder;
        SetStep(1);
        return true;
    } catch (const std::exception& e) {
        cv::ShowMessage(QStringLiteral("Error importing PAF file: \r\n\r\n") + QString::fromUtf8(e.what()),
            cv::PromptIcon::None);
        Import->CloseFiles();
        return false;
    }
}

// The handlers catch their exceptions and end up here, because Qt does not support exceptions
// passing through its event loop.
void frmJQPAF::ReportError(const QString& procName, const std::exception& e)
{
    mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), procName, QString(), false);
}

// Shows the page of a step and puts the buttons in the state that step needs. It does no import
// work itself, so callers start the preview or the processing after it.
void frmJQPAF::SetStep(int step)
{
    try {
        cmdNext->setText(kNextCaption);
        // Must be set before the switch: in step 6 CountSelectedNames changes Next only if m_step
        // is already 6.
        m_step = step;
        cv::PictureBox* page = nullptr;
        switch (step) {
        case 1:
            page = pctChooseFile;
            // Next stays off on this page; choosing a file calls cmdNext_Click directly.
            cmdNext->setEnabled(false);
            break;
        case 2:
            page = pctLoadingNames;
            cmdNext->setEnabled(false);
            break;
        case 3:
            page = pctWelcome;
            DisplayMessage();
            break;
        case 4:
            page = pctPreserveLinks;
            break;
        case 5:
            page = pctPeopleSelection;
            // Coming back to this page, an earlier choice still counts, so Next is worked out from
            // the options instead of being switched off.
            cmdNext->setEnabled(optWho[0]->isChecked() || optWho[1]->isChecked() || optWho[2]->isChecked());
            break;
        case 6:
            page = pctChooseNames;
            CountSelectedNames();
            break;
        case 7:
            page = pctGenerations;
            CheckGenerationsEnabled();
            break;
        case 8:
            page = pctChooseItems;
            CheckEnablesChooseItems();
            break;
        case 9:
            cmdNext->setText(kFinishCaption);
            page = pctPreview;
            break;
        case 10:
            cmdNext->setText(kFinishCaption);
            page = pctProcessing;
            cmdNext->setEnabled(false);
            break;
        default:
            break;
        }
        ShowPage(page);
        // Back is off while names load, on the first page after loading, and while files are
        // processed. cmdBack_Click has no case for these steps either.
        cmdBack->setEnabled(step != 2 && step != 3 && step != 10);
        Frame::FocusFirstControl(page);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("SetStep"), e);
    }
}

// Opens the chosen file and, if that works, moves to the loading page and starts the timers. An
// empty message afterwards means success; on any failure the wizard stays on step 1, where another
// file can be chosen.
void frmJQPAF::OpenDatabase()
{
    const QString name = mdlKNVL::GetFileNamePart(Import->databasePath);
    optImportItems[0]->setText(QStringLiteral("The ") + SourceName() + QStringLiteral(" file itself: ") + name);
    optImportItems[1]->setText(QStringLiteral("Multimedia files referenced in ") + name);
    QString message;
    switch (Import->db.Open(Import->databasePath)) {
    case JqPafDatabase::OpenResult::Opened:
        break;
    case JqPafDatabase::OpenResult::CannotOpen:
        message = QStringLiteral("The file could not be opened: ") + Import->databasePath;
        break;
    case JqPafDatabase::OpenResult::WrongSignature:
        message = QStringLiteral("Not a ") + SourceName() + QStringLiteral(" file!");
        break;
    case JqPafDatabase::OpenResult::TooOld:
        message = QStringLiteral("The database format is too old for Corvanta to read.");
        break;
    case JqPafDatabase::OpenResult::MapBlocksFailed:
        message = QStringLiteral("Error loading map blocks.");
        break;
    case JqPafDatabase::OpenResult::DbMapFailed:
        message = QStringLiteral("Error loading db map.");
        break;
    }
    if (!message.isEmpty()) {
        cv::ShowMessage(message, cv::PromptIcon::Exclamation);
        return;
    }
    Import->loadingMedia = false;
    SetStep(2);
    if (IsLindmark())
        ShowLoading(0);
    Timer1->SetEnabled(true);
    // The names are loaded from the timer, so this method and the click that led here return
    // first, with page 2 already in place.
    Timer2->SetEnabled(true);
}

// Moves forward from the current step. Depending on the choices the way is 3, 5, 8, 9, 10 for
// everyone, with 6 after 5 for a list of people, and 6 and 7 for one person's generations.
// Importing both puts 4 after 3.
void frmJQPAF::cmdNext_Click()
{
    try {
        switch (m_step) {
        case 1:
            OpenDatabase();
            break;
        case 3:
            // Copying only the database needs no further pages: OptionZero does the work and
            // closes the window.
            if (optImportItems[0]->isChecked())
                OptionZero();
            else if (optImportItems[1]->isChecked())
                SetStep(5);
            else if (optImportItems[2]->isChecked())
                SetStep(4);
            break;
        case 4:
            // Keeping the links needs all the media files in one folder beside the database, so
            // everything else is decided here: all three kinds, everyone, one folder. The pages
            // asking about these are skipped, and the preview starts from the values just set.
            if (chkPreserveLinks->isChecked()) {
                chkPictures->setChecked(true);
                chkSound->setChecked(true);
                chkVideo->setChecked(true);
                optWho[0]->setChecked(true);
                optOneFolder->setChecked(true);
                SetStep(9);
                DoPreview();
            } else {
                SetStep(5);
            }
            break;
        case 5:
            if (optWho[0]->isChecked()) {
                SetStep(8);
            } else if (optWho[1]->isChecked()) {
                optSelectNames[0]->show();
                optSelectNames[1]->show();
                lblNamesSelected->show();
                lblChooseNames->setText(
                    QStringLiteral("Select the name(s) of people for whom you want to import multimedia files."));
                // The mode must be set before SetStep(6), which counts the chosen rows at once,
                // and what counts as chosen, ticked or selected, depends on the mode.
                lstNames->SetMode(optSelectNames[0]->isChecked() ? JqPafNamesView::Mode::Checks
                                                                 : JqPafNamesView::Mode::ShiftCtrl);
                SetStep(6);
            } else if (optWho[2]->isChecked()) {
                optSelectNames[0]->hide();
                optSelectNames[1]->hide();
                lblNamesSelected->hide();
                lblChooseNames->setText(QStringLiteral("First select the person to start the generations from."));
                // Rows selected earlier for the list would otherwise count as the starting person.
                // After clearing, the count is 0 and Next stays off until one person is selected.
                lstNames->ClearSelectedRows();
                lstNames->SetMode(JqPafNamesView::Mode::StartingPerson);
                SetStep(6);
            }
            break;
        case 6:
            if (optWho[1]->isChecked()) {
                SetStep(8);
            } else {
                // SelectedRow gives -1 when nothing is selected; the wizard then stays on the
                // names page.
                const int row = lstNames->SelectedRow();
                if (row < 0)
                    return;
                lblSelectedPerson->setText(QStringLiteral("Selected Person: ") + lstNames->Name(row));
                SetStep(7);
            }
            break;
        case 7:
            SetStep(8);
            break;
        case 8:
            SetStep(9);
            DoPreview();
            break;
        case 9:
            SetStep(10);
            ProcessEverything();
            // The window may have been closed during the run. The import was then asked to stop,
            // and no reload file is written.
            if (m_unloaded)
                return;
            {
                // A failure to write the file is only logged; the files already imported stay as
                // they are.
                const cv::importers::AppendResult r
                    = cv::importers::WriteReloadFile(Import->projectFolder, Import->ReloadText());
                if (!r.ok)
                    mdlImportsError::LogError(r.errorNumber, r.message, QStringLiteral("cmdNext_Click"),
                        Import->projectFolder + QStringLiteral("/reload.txt"), false);
            }
            break;
        // By now the button reads "Close", and clicking it just ends the program.
        case 10:
            AbortPAF();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("cmdNext_Click"), e);
    }
}

// Retraces the way cmdNext_Click took by looking at the same options, as no list of visited pages
// is kept.
void frmJQPAF::cmdBack_Click()
{
    try {
        const bool linked = chkPreserveLinks->isChecked() && optImportItems[2]->isChecked();
        switch (m_step) {
        case 4:
            SetStep(3);
            break;
        case 5:
            // Page 4 is only visited when both the file and the media are imported; otherwise page
            // 5 was reached from page 3.
            SetStep(optImportItems[2]->isChecked() ? 4 : 3);
            break;
        case 6:
            SetStep(5);
            break;
        case 7:
            SetStep(6);
            break;
        case 8:
            if (optImportItems[0]->isChecked() || linked)
                SetStep(3);
            else
                SetStep(optWho[0]->isChecked() ? 5 : optWho[1]->isChecked() ? 6 : 7);
            break;
        case 9:
            // With links preserved the wizard jumped from 4 to 9, so Back must jump the same way.
            SetStep(linked ? 4 : 8);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("cmdBack_Click"), e);
    }
}

void frmJQPAF::cmdBrowse_Click()
{
    try {
        const QString title = IsLindmark() ? QString(QStringLiteral("Find the ") + m_sourceName + QStringLiteral(" File"))
                                           : QStringLiteral("Find the PAF File");
        const QString filter = IsLindmark() ? QStringLiteral("*.jq (*.jq);;*.* (*)") : QStringLiteral("*.paf (*.paf)");
        const QString chosen = cv::CurrentFileChooser().ChooseOpenFile(this, title, filter);
        // A cancelled dialog gives an empty path. Returning here keeps the file name and path from
        // an earlier choice.
        if (chosen.isEmpty() || !mdlKNVL::FileExists(chosen))
            return;
        txtFilename->setText(chosen);
        Import->databasePath = chosen;
        // Goes on at once, as if Next had been clicked. m_step is 1 here, so this opens the
        // database; databasePath must therefore be set first.
        cmdNext_Click();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("cmdBrowse_Click"), e);
    }
}

// Asks for confirmation only while Import->walkRunning is set. Answering No leaves the run going;
// in every other case the window closes, and closeEvent stops whatever is still running.
void frmJQPAF::cmdCancel_Click()
{
    if (IsLindmark() && Import->loadingNames)
        Import->loadingNames = false;
    if (Import->walkRunning
        && cv::Ask(QStringLiteral("Are you sure you want to cancel at this point?"), cv::PromptButtons::YesNo,
               cv::PromptIcon::Question, QStringLiteral("Cancel?"))
            == cv::PromptAnswer::No)
        return;
    AbortPAF();
}

// Also the normal way out: the Close button of the last page and a finished copy of the database
// end here as well. Stopping runs and closing files is left to closeEvent.
void frmJQPAF::AbortPAF()
{
    close();
}

// Called both on a click and by SetStep(3), so Next and the description fit the options on every
// visit. With no option chosen Next is off and the description keeps its text.
void frmJQPAF::DisplayMessage()
{
    cmdNext->setEnabled(optImportItems[0]->isChecked() || optImportItems[1]->isChecked() || optImportItems[2]->isChecked());
    const QString name = SourceName();
    if (optImportItems[0]->isChecked())
        lblDescription->setText(QStringLiteral("Click \"Next\" to import the ") + name
            + QStringLiteral(" file as-is.  No attention will be made to pictures and other media files."));
    else if (optImportItems[1]->isChecked())
        lblDescription->setText(
            QStringLiteral("This option allows you to select what types of multimedia files to import.  You also "
                           "have some options to choose which people you'd like to import multimedia files for, and "
                           "how to store them."));
    else if (optImportItems[2]->isChecked())
        lblDescription->setText(QStringLiteral("This option adds the ") + name
            + QStringLiteral(" file to your project as well as the multimedia files."));
}

// At least one kind of media must be ticked before the wizard can go on.
void frmJQPAF::CheckEnablesChooseItems()
{
    cmdNext->setEnabled(chkPictures->isChecked() || chkSound->isChecked() || chkVideo->isChecked());
}

// Derives the state of the whole page from its check boxes and options, so it can be called after
// any change. With ancestors ticked and "All" chosen, for example, both options are enabled but
// the number box and its scroll bar are not.
void frmJQPAF::CheckGenerationsEnabled()
{
    for (int i = 0; i < 2; ++i) {
        const bool e = chkAncestors[i]->isChecked();
        optAllGenerations[i]->setEnabled(e);
        optNumberOfGenerations[i]->setEnabled(e);
        txtNumberOfGenerations[i]->setEnabled(e && optNumberOfGenerations[i]->isChecked());
        scrNumberOfGenerations[i]->setEnabled(txtNumberOfGenerations[i]->isEnabled());
    }
    // Spouses are only offered for descendants, so the box follows the second row alone.
    chkIncludeSpouses->setEnabled(chkAncestors[1]->isChecked());
    // With neither direction ticked there would be nobody to look up beyond the person, so Next is
    // off.
    cmdNext->setEnabled(chkAncestors[0]->isChecked() || chkAncestors[1]->isChecked());
}

// The scroll bar changes the count, and the count is written to the box. If that alters the text,
// txtNumberOfGenerations_Change runs and hands the same number to Typed.
void frmJQPAF::scrNumberOfGenerations_Change(int index)
{
    generations[index].Spin(scrNumberOfGenerations[index]->value());
    txtNumberOfGenerations[index]->setText(QString::number(generations[index].count));
}

// Takes the typed text into the count but does not write it back, so the user is not disturbed
// while typing.
void frmJQPAF::txtNumberOfGenerations_Change(int index)
{
    generations[index].Typed(txtNumberOfGenerations[index]->text());
}

// Puts the count in force back into the box, so what is shown on leaving matches what OptionsShown
// will pass on.
void frmJQPAF::txtNumberOfGenerations_LostFocus(int index)
{
    txtNumberOfGenerations[index]->setText(QString::number(generations[index].count));
}

// The label is updated on any page, Next only on page 6. Timer1 can also fire elsewhere:
// OpenDatabase starts it on the loading page, where Next must stay off.
void frmJQPAF::CountSelectedNames()
{
    const int n = lstNames->ChosenCount();
    lblNamesSelected->setText(QStringLiteral("Selected: ") + QString::number(n));
    if (m_step == 6)
        cmdNext->setEnabled(n != 0);
}

void frmJQPAF::optSelectNames_Click(int index)
{
    lstNames->SelectWithChecks(index == 0);
}

void frmJQPAF::Timer1_Timer()
{
    Timer1->SetEnabled(false);
    CountSelectedNames();
}

// Loads the people into the list and then opens step 3. Events are handled meanwhile, so the
// window may already be closed when the load returns.
void frmJQPAF::Timer2_Timer()
{
    Timer2->SetEnabled(false);
    bool any = false;
    // Tells closeEvent that a run is using the files. It has to be counted down again on both the
    // normal and the failing path, or the files would not be closed there later.
    ++m_running;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ProcessEvents();
        any = Import->LoadPeopleIntoList();
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        // Qt stacks override cursors, so each one set needs exactly one restore, here too.
        QApplication::restoreOverrideCursor();
        --m_running;
        ReportError(QStringLiteral("LoadPeopleIntoList"), e);
        return;
    }
    --m_running;
    // If the user closed the window during the load, closeEvent saw m_running at 1 and left the
    // files open; they are closed here, and no page is shown any more.
    if (m_unloaded) {
        Import->CloseFiles();
        return;
    }
    // Without people there is nothing to choose from, so the message is followed by the end of the
    // program.
    if (!any) {
        cv::ShowMessage(QStringLiteral("No people found."), cv::PromptIcon::Exclamation);
        AbortPAF();
        return;
    }
    lblNamesTotal->setText(QStringLiteral("Total: ") + QString::number(lstNames->RowCount()));
    ProcessEvents();
    SetStep(3);
}

// Takes a snapshot of the pages for Import. Later clicks do not reach it, which is why each run
// calls this again just before it starts. For importItems and who, -1 means that no option is
// chosen.
cv::importers::JqPafOptions frmJQPAF::OptionsShown() const
{
    cv::importers::JqPafOptions o;
    o.importItems = optImportItems[0]->isChecked() ? 0 : optImportItems[1]->isChecked() ? 1
        : optImportItems[2]->isChecked()                                               ? 2
                                                                                       : -1;
    o.preserveLinks = chkPreserveLinks->isChecked();
    o.pictures = chkPictures->isChecked();
    o.sound = chkSound->isChecked();
    o.video = chkVideo->isChecked();
    o.who = optWho[0]->isChecked() ? 0 : optWho[1]->isChecked() ? 1 : optWho[2]->isChecked() ? 2 : -1;
    // Tells Import whether ticks or selections are the choice, since the list keeps both.
    o.selectWithChecks = lstNames->ShowsCheckBoxes();
    o.ancestors = chkAncestors[0]->isChecked();
    o.descendants = chkAncestors[1]->isChecked();
    o.allAncestors = optAllGenerations[0]->isChecked();
    o.allDescendants = optAllGenerations[1]->isChecked();
    o.ancestorGenerations = generations[0].count;
    o.descendantGenerations = generations[1].count;
    o.includeSpouses = chkIncludeSpouses->isChecked();
    o.newFolderPerPerson = optNewFolder->isChecked();
    return o;
}

// Works out what the import would bring in and shows the figures on page 9. The step must already
// be 9, as only the buttons and labels are touched here.
void frmJQPAF::DoPreview()
{
    try {
        // Only the Lindmark build keeps a log: it is begun before the preview and written once the
        // verdict is shown.
        if (IsLindmark())
            Import->BeginLog(cv::CurrentClock().Now());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Both buttons are off during the run, because a click handled in the middle could leave
        // the page or start the import on unfinished figures.
        cmdBack->setEnabled(false);
        lblDetails->hide();
        lblPreviewMessage->setText(QStringLiteral("Generating preview..."));
        cmdNext->setEnabled(false);
        Import->options = OptionsShown();
        ++m_running;
        const JqPafImport::Verdict v = Import->DoPreview();
        --m_running;
        QApplication::restoreOverrideCursor();
        // After a close in mid-run the files are closed here, and the labels and buttons are left
        // alone.
        if (m_unloaded) {
            Import->CloseFiles();
            return;
        }
        lblPreviewMessage->setText(JqPafImport::VerdictText(v));
        if (!IsLindmark())
            lblDetails->setVisible(!Import->notFoundList.isEmpty());
        // Finish becomes available only for the verdict Good; with any other the user can read the
        // message and go back.
        cmdNext->setEnabled(v == JqPafImport::Verdict::Good);
        cmdBack->setEnabled(true);
        if (IsLindmark())
            Import->WriteLogFile();
    } catch (const std::exception& e) {
        m_running = 0;
        ReportError(QStringLiteral("DoPreview"), e);
    }
}

// Carries out the import previewed before. It returns normally even if the window was closed on
// the way, so the caller has to look at m_unloaded afterwards.
void frmJQPAF::ProcessEverything()
{
    try {
        lblDuplicates->hide();
        // Read again instead of reusing the preview's copy; the options cannot have changed on
        // page 9, so both runs see the same choices.
        Import->options = OptionsShown();
        ++m_running;
        Import->ProcessEverything();
        --m_running;
        if (m_unloaded) {
            Import->CloseFiles();
            return;
        }
        if (Import->duplicateCount > 0) {
            lblDuplicates->setText(Import->DuplicateNote());
            lblDuplicates->show();
        }
        lblProgressText->setText(QStringLiteral("Import complete!\r\n\r\nClick on the 'Close' button below.  You can "
                                                "now go into your file organizer to see the items from this import."));
        // SetStep(10) had put "Finish" there and switched the button off. The step stays 10, so
        // the next click goes to AbortPAF.
        cmdNext->setText(QStringLiteral("&Close"));
        cmdNext->setEnabled(true);
        // Nothing is left to cancel, so Close is the one button that remains.
        cmdCancel->setEnabled(false);
        cmdBack->setEnabled(false);
    } catch (const std::exception& e) {
        m_running = 0;
        ReportError(QStringLiteral("ProcessEverything"), e);
    }
}

// Copies the database alone, straight from page 3, with no preview or progress page. The reload
// file is written only after a successful copy, and the window closes either way.
void frmJQPAF::OptionZero()
{
    try {
        Import->options = OptionsShown();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Import->progressTotal = 0;
        const bool copied = Import->JustCopyPAF();
        // Restored before the message, so the box does not appear under a wait cursor.
        QApplication::restoreOverrideCursor();
        if (!copied) {
            AbortPAF();
            return;
        }
        cv::ShowMessage(QStringLiteral("File successfully transfered!  Look for a \"") + Import->ImportTitle()
                + QStringLiteral("\" folder in your project.\r\n\r\nYou may rename and move this file where you like."),
            cv::PromptIcon::Information);
        const cv::importers::AppendResult r = cv::importers::WriteReloadFile(Import->projectFolder, Import->ReloadText());
        if (!r.ok)
            mdlImportsError::LogError(r.errorNumber, r.message, QStringLiteral("JustCopyPAF"),
                Import->projectFolder + QStringLiteral("/reload.txt"), false);
        AbortPAF();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("JustCopyPAF"), e);
    }
}

// The label is no button and has no click signal; eventFilter calls this. The list is written to a
// file on each click and then opened with RunFile.
void frmJQPAF::lblDetails_Click()
{
    try {
        const QString path = Import->WriteNotFoundFile();
        mdlKNVL::RunFile(path);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("lblDetails_Click"), e);
    }
}

// One of the host methods that put a figure or text supplied by the import on its page. A new text
// is painted once events are handled again.
void frmJQPAF::ShowPeople(const QString& text)
{
    lblPeople->setText(text);
}

void frmJQPAF::ShowFilesFound(const QString& text)
{
    lblFilesFound->setText(text);
}

void frmJQPAF::ShowFilesNotFound(const QString& text)
{
    lblFilesNotFound->setText(text);
}

void frmJQPAF::ShowSpace(const QString& text)
{
    lblImportSpace->setText(text);
}

void frmJQPAF::ShowProgressText(const QString& text)
{
    lblProgressText->setText(text);
}

void frmJQPAF::ShowFilesImported(const QString& text)
{
    lblFilesImported->setText(text);
}

void frmJQPAF::ShowProgress(float percent)
{
    // Draws the new state of the bar; update() below only queues a repaint, which shows when
    // events are next processed.
    mdlProgressPaint::PaintProgress(pctProgress, percent, false, false, false, false);
    pctProgress->update();
}

// The same as ShowProgress, but for the bar on the loading page, which is visible in the Lindmark
// build only.
void frmJQPAF::ShowLoading(float percent)
{
    mdlProgressPaint::PaintProgress(pctLoadingProgress, percent, false, false, false, false);
    pctLoadingProgress->update();
}

// Keeps the window alive during long runs. Any handler can run inside this call, closeEvent
// included, so code that continues after it must reckon with m_unloaded having become true.
void frmJQPAF::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void frmJQPAF::closeEvent(QCloseEvent* event)
{
    ImportWizardFrame::closeEvent(event);
    // A second close finds the flag set and does nothing more, so Unloaded is emitted once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A running loop stops first; the files close once it has returned.
    Import->loadingNames = false;
    // Only asks the run to stop. It is still on the call stack when the window is closed from
    // inside ProcessEvents, so it cannot be ended here.
    Import->stopRequested = true;
    // A timer still waiting would otherwise start loading, or count names, in a closed window.
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    // With no run active the files close now. During one, m_running is above 0, and Timer2_Timer,
    // DoPreview or ProcessEverything closes them when its run returns.
    if (m_running == 0)
        Import->CloseFiles();
    Q_EMIT Unloaded();
}

// Gives the help picture and the Details label their clicks and the two number boxes their focus
// and key handling. Returning true keeps the event from the widget.
bool frmJQPAF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        // The program's help, found beside the program the first time it is asked for.
        if (mdlRaredo::HelpFile.isEmpty())
            mdlRaredo::HelpFile = mdlRaredo::FindHelpFile();
        // The right button opens the topic by its number through ShowHelpID, any other button goes
        // through ShowHelp.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kJqPafHelp);
        else
            mdlRaredo::ShowHelp(kJqPafHelp, mdlRaredo::kOwnHelpContext);
        return true;
    }
    if (watched == lblDetails && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblDetails_Click();
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != txtNumberOfGenerations[i])
            continue;
        QLineEdit* box = txtNumberOfGenerations[i];
        if (event->type() == QEvent::FocusIn) {
            // Selects the old digit on entry, so typing replaces it; the box holds one character,
            // and a second would not fit.
            box->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            txtNumberOfGenerations_LostFocus(i);
        } else if (event->type() == QEvent::KeyPress) {
            // The answer decides whether the box still sees the key. Focus events are not held
            // back here and go on to the base class below.
            return GenerationBoxKeyPress(static_cast<QKeyEvent*>(event), scrNumberOfGenerations[i]);
        }
    }
    return ImportWizardFrame::eventFilter(watched, event);
}
