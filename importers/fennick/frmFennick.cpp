/*
 * Drives the import as a wizard of seven pages: SetStep shows one page and sets m_step, and the
 * Next and Back handlers choose the following step from it. Form_Load picks and opens the
 * database, creates Import and starts Timer2, whose tick fills the names list and opens step 2.
 * The controls themselves hold the user's choices until ChoicesShown copies them into Import just
 * before a pass. Both passes run inside the Next click on this same thread and report back through
 * the FennickHost overrides, with the form as host. Since those overrides process events, the
 * window can close in mid-pass, so code that follows a pass checks m_unloaded before going on.
 */
#include "frmFennick.h"

#include "Clock.h"
#include "FileChooser.h"
#include "ImportFreeSpace.h"
#include "ImportHandOff.h"
#include "JqPafNamesView.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlProgressPaint.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace cv::importers::fennick;

namespace {

const QString kNextCaption = QStringLiteral("&Next >");
const QString kFinishCaption = QStringLiteral("&Finish");
using Frame = cv::importers::ImportWizardFrame;

// Places are given in twips, and the height is fixed at 300.
QRadioButton* Option(const QString& name, const QString& caption, int left, int top, int width, QWidget* parent)
{
    return Frame::PageOption(name, caption, Frame::Twips(left, top, width, 300), parent);
}

// The page's check boxes start ticked.
QCheckBox* Check(const QString& name, const QString& caption, const QRect& place, QWidget* parent)
{
    QCheckBox* c = Frame::PageCheck(name, caption, place, parent);
    c->setChecked(true);
    return c;
}

} // namespace

// Builds the seven pages once; later steps only show, hide or enable what is made here. Next and
// Back start disabled and stay so until SetStep(2), after the names have been loaded.
frmFennick::frmFennick(QWidget* parent) : ImportWizardFrame(parent)
{
    setObjectName(QStringLiteral("frmFennick"));
    setWindowTitle(QStringLiteral("Fennick 4 Import"));
    lblTitle->setText(windowTitle());
    lblSubtitle->setText(QStringLiteral("The multimedia files of a Fennick database."));
    AddHelpPicture();

    // Step 1.
    pctLoadingNames = AddPage(QStringLiteral("pctLoadingNames"));
    PageHeading(QStringLiteral("lblLoading"), QStringLiteral("Loading..."), pctLoadingNames, 1800);

    // Step 2.
    pctPeopleSelection = AddPage(QStringLiteral("pctPeopleSelection"));
    PageHeading(QStringLiteral("lblSelectItems"), QStringLiteral("Select Items"), pctPeopleSelection);
    Frame::WrappedLabel(QStringLiteral("lblWhatThings"),
        QStringLiteral("What things would you like to import multimedia files for?"), Twips(360, 720, 5520, 300),
        pctPeopleSelection);
    chkIndividuals = Check(QStringLiteral("chkIndividuals"), QStringLiteral("Individuals and their events"),
        Twips(600, 1140, 5000, 300), pctPeopleSelection);
    cboWho = new QComboBox(pctPeopleSelection);
    cboWho->setObjectName(QStringLiteral("cboWho"));
    cboWho->setGeometry(Twips(960, 1500, 4920, 330));
    // The order of the entries is fixed by code elsewhere: ChoicesShown casts the index to
    // FennickWho, and the Next and Back handlers test for 0 and 1. A new entry in the middle would
    // shift those meanings.
    cboWho->addItems({QStringLiteral("Everyone"), QStringLiteral("Select people from list:"),
        QStringLiteral("Select one person and specify ancestors and/or descendants!")});
    chkFamilies = Check(QStringLiteral("chkFamilies"), QStringLiteral("Families (all) and their events"),
        Twips(600, 2040, 5000, 300), pctPeopleSelection);
    chkSources = Check(
        QStringLiteral("chkSources"), QStringLiteral("Sources (all)"), Twips(600, 2400, 5000, 300), pctPeopleSelection);
    chkPlaces = Check(
        QStringLiteral("chkPlaces"), QStringLiteral("Places (all)"), Twips(600, 2760, 5000, 300), pctPeopleSelection);
    // The clicked signal comes from the user and not from setChecked, so ticking the boxes in
    // Check runs no handler.
    for (QCheckBox* c : {chkIndividuals, chkFamilies, chkSources, chkPlaces})
        connect(c, &QCheckBox::clicked, this, &frmFennick::CheckSelectItemsEnables);

    // Step 3.
    pctChooseNames = AddPage(QStringLiteral("pctChooseNames"));
    lblChooseNames = Frame::WrappedLabel(QStringLiteral("lblChooseNames"),
        QStringLiteral("Select the name(s) of people for whom you want to import multimedia files."),
        Twips(360, 120, 5520, 480), pctChooseNames);
    lstNames = new JqPafNamesView(pctChooseNames);
    lstNames->setObjectName(QStringLiteral("lstNames"));
    lstNames->setGeometry(Twips(360, 660, 5520, 3240));
    lstNames->setColumnHidden(1, true); // one column, "Name"
    optSelectNames[0] = Option(
        QStringLiteral("optSelectNames0"), QStringLiteral("Select with checkboxes"), 360, 3990, 2700, pctChooseNames);
    optSelectNames[1] = Option(
        QStringLiteral("optSelectNames1"), QStringLiteral("Select with Shift, Ctrl"), 3120, 3990, 2700, pctChooseNames);
    optSelectNames[0]->setChecked(true);
    lblNamesTotal = PageLabel(
        QStringLiteral("lblNamesTotal"), QStringLiteral("Total: 0"), Twips(360, 4380, 2700, 300), pctChooseNames);
    lblNamesSelected = PageLabel(QStringLiteral("lblNamesSelected"), QStringLiteral("Selected: 0"),
        Twips(3120, 4380, 2700, 300), pctChooseNames);

    // Step 4.
    pctGenerations = AddPage(QStringLiteral("pctGenerations"));
    PageHeading(QStringLiteral("lblChooseGenerations"), QStringLiteral("Choose generations"), pctGenerations);
    lblSelectedPerson = PageLabel(QStringLiteral("lblSelectedPerson"), QStringLiteral("Selected Person: "),
        Twips(360, 660, 5520, 300), pctGenerations);
    // Index 0 is the ancestors group and index 1 the descendants group, here and in the
    // generations array. The second group sits 1740 twips lower: top is 1080 for the first and
    // 2820 for the second.
    for (int i = 0; i < 2; ++i) {
        const int top = 1080 + i * 1740;
        const QString n = QString::number(i);
        Frame::PageBox(QStringLiteral("fraGenerations") + n, Twips(360, top + 150, 5520, 1500), pctGenerations);
        chkAncestors[i] = Check(QStringLiteral("chkAncestors") + n,
            i == 0 ? QStringLiteral("Include Ancestors") : QStringLiteral("Include Descendants"),
            Twips(480, top, 2400, 300), pctGenerations);
        optAllGenerations[i] = Option(
            QStringLiteral("optAllGenerations") + n, QStringLiteral("All"), 720, top + 360, 2400, pctGenerations);
        optNumberOfGenerations[i] = Option(QStringLiteral("optNumberOfGenerations") + n,
            QStringLiteral("Number of generations"), 720, top + 720, 2600, pctGenerations);
        optAllGenerations[i]->setChecked(true);
        // The four option buttons share one parent, and Qt would treat them as a single exclusive
        // group: choosing "All" for descendants would clear the choice made for ancestors. With
        // that turned off, the choose lambda keeps each pair exclusive by itself.
        optAllGenerations[i]->setAutoExclusive(false);
        optNumberOfGenerations[i]->setAutoExclusive(false);
        txtNumberOfGenerations[i] = new QLineEdit(QStringLiteral("3"), pctGenerations);
        txtNumberOfGenerations[i]->setObjectName(QStringLiteral("txtNumberOfGenerations") + n);
        txtNumberOfGenerations[i]->setGeometry(Twips(3360, top + 690, 420, 330));
        // One character at most, so a typed count is a single digit.
        txtNumberOfGenerations[i]->setMaxLength(1);
        txtNumberOfGenerations[i]->setAlignment(Qt::AlignCenter);
        scrNumberOfGenerations[i] = new QScrollBar(Qt::Vertical, pctGenerations);
        scrNumberOfGenerations[i]->setObjectName(QStringLiteral("scrNumberOfGenerations") + n);
        scrNumberOfGenerations[i]->setGeometry(Twips(3780, top + 690, 240, 330));
        scrNumberOfGenerations[i]->setRange(1, cv::importers::JqPafGenerationCount::kSpinMax);
        // The bar and the box get their first values before their signals are connected, so
        // neither handler runs here and generations[i] keeps the count it was created with until
        // the user changes something.
        scrNumberOfGenerations[i]->setValue(cv::importers::JqPafGenerationCount::kSpinStart);
        // Sends the box's focus and key events through eventFilter below.
        txtNumberOfGenerations[i]->installEventFilter(this);
        connect(chkAncestors[i], &QCheckBox::clicked, this, &frmFennick::CheckGenerationsEnabled);
        // Sets both buttons of the pair outright. This also covers a click on the button already
        // chosen, which without auto-exclusion would untick itself and leave the pair with no
        // choice.
        auto choose = [this, i](bool all) {
            optAllGenerations[i]->setChecked(all);
            optNumberOfGenerations[i]->setChecked(!all);
            CheckGenerationsEnabled();
        };
        connect(optAllGenerations[i], &QRadioButton::clicked, this, [choose] { choose(true); });
        connect(optNumberOfGenerations[i], &QRadioButton::clicked, this, [choose] { choose(false); });
        connect(scrNumberOfGenerations[i], &QScrollBar::valueChanged, this,
            [this, i] { scrNumberOfGenerations_Change(i); });
        connect(
            txtNumberOfGenerations[i], &QLineEdit::textChanged, this, [this, i] { txtNumberOfGenerations_Change(i); });
    }
    // The top comes to 3900, which is 1080 below the start of the descendants group at 2820 and so
    // inside its box, which runs from 2970 to 4470.
    chkIncludeSpouses = Check(QStringLiteral("chkIncludeSpouses"), QStringLiteral("Include spouses of descendants"),
        Twips(720, 1080 + 1740 + 1080, 4200, 300), pctGenerations);

    // Step 5.
    pctChooseItems = AddPage(QStringLiteral("pctChooseItems"));
    PageHeading(QStringLiteral("lblOtherSettings"), QStringLiteral("Other Settings"), pctChooseItems, 120);
    Frame::PageBox(QStringLiteral("fraChooseItems"), Twips(360, 690, 5520, 1800), pctChooseItems);
    PageLabel(QStringLiteral("lblChooseItems"), QStringLiteral("Choose items to import"), Twips(480, 540, 2600, 300),
        pctChooseItems)
        ->setStyleSheet(QStringLiteral("color: white; background-color: rgb(61, 94, 109);"));
    chkPictures
        = Check(QStringLiteral("chkPictures"), QStringLiteral("Pictures"), Twips(720, 900, 4800, 300), pctChooseItems);
    chkSound = Check(QStringLiteral("chkSound"), QStringLiteral("Sound"), Twips(720, 1260, 4800, 300), pctChooseItems);
    chkVideo = Check(QStringLiteral("chkVideo"), QStringLiteral("Video"), Twips(720, 1620, 4800, 300), pctChooseItems);
    chkOtherFiles = Check(QStringLiteral("chkOtherFiles"),
        QStringLiteral("Other files (will go in \"Other\" category)"), Twips(720, 1980, 4800, 300), pctChooseItems);
    for (QCheckBox* c : {chkPictures, chkSound, chkVideo, chkOtherFiles})
        connect(c, &QCheckBox::clicked, this, &frmFennick::CheckEnablesChooseItems);
    fraFolderCreation = Frame::PageBox(QStringLiteral("fraFolderCreation"), Twips(360, 2820, 5520, 1140), pctChooseItems);
    PageLabel(QStringLiteral("lblFolderCreation"), QStringLiteral("Folder Creation for Multimedia Files"),
        Twips(480, 2670, 3600, 300), pctChooseItems)
        ->setStyleSheet(QStringLiteral("color: white; background-color: rgb(61, 94, 109);"));
    optNewFolder = Option(QStringLiteral("optNewFolder"), QStringLiteral("Create new folder for each person/family"),
        720, 3030, 4800, pctChooseItems);
    optOneFolder = Option(QStringLiteral("optOneFolder"), QStringLiteral("Put all items into one folder"), 720, 3390,
        4800, pctChooseItems);
    // These two are the option buttons of this page and keep Qt's auto-exclusion, so ticking one
    // clears the other. ChoicesShown therefore needs to read just optOneFolder.
    optNewFolder->setChecked(true);

    // Step 6.
    pctPreview = AddPage(QStringLiteral("pctPreview"));
    PageHeading(QStringLiteral("lblPreviewTitle"), QStringLiteral("Preview"), pctPreview);
    lblFilesFound = ValueRow(QStringLiteral("lblFilesFound"), QStringLiteral("Files found to be imported"),
        QStringLiteral("0"), 780, pctPreview);
    lblPeople = ValueRow(QStringLiteral("lblPeople"), QStringLiteral("Selected people with multimedia files"),
        QStringLiteral("0"), 1140, pctPreview);
    lblImportSpace = ValueRow(QStringLiteral("lblImportSpace"), QStringLiteral("Total space this import will take"),
        QStringLiteral("0 Kb"), 1500, pctPreview);
    lblSpaceLeft = ValueRow(QStringLiteral("lblSpaceLeft"), QStringLiteral("Space left in your project"),
        QStringLiteral("0 Kb"), 1860, pctPreview);
    lblFilesNotFound = ValueRow(QStringLiteral("lblFilesNotFound"), QStringLiteral("Files that could not be found"),
        QStringLiteral("0"), 2220, pctPreview);
    lblPreviewMessage = Frame::WrappedLabel(QStringLiteral("lblPreviewMessage"), QStringLiteral("Generating preview..."),
        Twips(360, 2760, 5520, 1200), pctPreview);

    // Step 7.
    pctProcessing = AddPage(QStringLiteral("pctProcessing"));
    PageHeading(QStringLiteral("lblProcessingTitle"), QStringLiteral("Processing"), pctProcessing);
    lblFilesImported = ValueRow(
        QStringLiteral("lblFilesImported"), QStringLiteral("Files imported"), QStringLiteral("0"), 780, pctProcessing);
    pctProgress = new cv::PictureBox(pctProcessing);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(Twips(360, 1260, 5520, 225));
    lblProgressText
        = Frame::WrappedLabel(QStringLiteral("lblProgressText"), QString(), Twips(360, 1680, 5520, 1080), pctProcessing);
    lblDuplicates = Frame::WrappedLabel(QStringLiteral("lblDuplicates"), QString(), Twips(360, 2880, 5520, 1200), pctProcessing);
    lblDuplicates->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    lblDuplicates->hide();

    // Both timers are single-shot and wait for SetEnabled(true). Timer1 delays the recount of
    // chosen names; Timer2 moves the loading of names out of Form_Load.
    Timer1 = cv::CurrentClock().CreateTimer();
    Timer1->SetInterval(10);
    Timer1->SetSingleShot(true);
    Timer1->OnTick([this] { Timer1_Timer(); });
    Timer2 = cv::CurrentClock().CreateTimer();
    Timer2->SetInterval(10);
    Timer2->SetSingleShot(true);
    Timer2->OnTick([this] { Timer2_Timer(); });

    for (int i = 0; i < 2; ++i)
        connect(optSelectNames[i], &QRadioButton::clicked, this, [this, i] { optSelectNames_Click(i); });
    // Off and on again restarts the 10 ms wait, so a burst of changes, such as a Shift selection
    // over many rows, ends in one recount instead of one for each change.
    connect(lstNames, &JqPafNamesView::ChoiceChanged, this, [this] {
        Timer1->SetEnabled(false);
        Timer1->SetEnabled(true);
    });
    connect(cmdNext, &QPushButton::clicked, this, &frmFennick::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmFennick::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFennick::cmdCancel_Click);
    cmdNext->setEnabled(false);
    cmdBack->setEnabled(false);
    mdlKNVL::FormLoaded(this);
}

frmFennick::~frmFennick()
{
    // Import keeps a reference to the database, so it has to go first.
    Import.reset();
    Database.reset();
    mdlKNVL::FormUnloaded(this);
}

// Returns false when no file is chosen, the file does not exist or the project check fails. An
// exception gives true all the same: the message is shown and the window stays open without a
// page. On success the names are not loaded yet when this returns.
bool frmFennick::Form_Load(const QString& programName)
{
    const QString chosen
        = cv::CurrentFileChooser().ChooseOpenFile(this, QStringLiteral("Find your Fennick data (an FNK file):"),
            QStringLiteral("Fennick (*.fnk *.fnkc);;All Files (*)"));
    if (chosen.isEmpty() || !mdlKNVL::FileExists(chosen))
        return false;
    try {
        dataFile = chosen;
        ChooseFennickFile(chosen); // "Invalid file." before the hand-off is read
        const cv::importers::HandOff h = cv::importers::ReadHandOff(programName);
        if (!cv::importers::CheckProject(h, QStringLiteral("Folder Import")))
            return false;
        cboWho->setCurrentIndex(0);
        SetStep(1);
        Database = OpenFennickDatabase(chosen);
        // The form is its own host, so the passes call straight back into the Show functions, Warn
        // and ProcessEvents below. Import must not outlive the form or Database.
        Import = std::make_unique<FennickImport>(*Database, static_cast<FennickHost&>(*this));
        Import->projectFolder = h.ProjectFolder;
        // The load starts from the event loop rather than here, which lets the caller go on and
        // the "Loading..." page appear first.
        Timer2->SetEnabled(true);
    } catch (const std::exception& e) {
        // A FennickError carries its own text; for other exceptions the what() bytes are read as
        // UTF-8.
        const auto* f = dynamic_cast<const FennickError*>(&e);
        cv::ShowMessage(QStringLiteral("Form_Load error: ") + (f ? f->Text() : QString::fromUtf8(e.what())),
            cv::PromptIcon::Exclamation);
        // The window stays with only Cancel and Escape of use.
        Import.reset();
        Database.reset();
        // Step 0 has no case in the Next and Back handlers, so a call to either would do nothing.
        m_step = 0;
        ShowPage(nullptr);
        cmdNext->setEnabled(false);
        cmdBack->setEnabled(false);
    }
    return true;
}

// Shows the page of a step and sets the buttons to match. The Next caption is put back first,
// because steps 6 and 7 change it and Back can lead from 6 to 5. An unknown step shows no page.
void frmFennick::SetStep(int step)
{
    cmdNext->setText(kNextCaption);
    cv::PictureBox* page = nullptr;
    bool back = true;
    switch (step) {
    case 1:
        page = pctLoadingNames;
        cmdNext->setEnabled(false);
        back = false;
        break;
    case 2:
        page = pctPeopleSelection;
        back = false;
        // Set early, ahead of the common assignment at the end: CheckSelectItemsEnables touches
        // Next only while m_step is 2. With the old step still in place, Next would stay disabled
        // after loading. Step 3 does the same for CountSelectedNames.
        m_step = step;
        CheckSelectItemsEnables();
        break;
    case 3:
        page = pctChooseNames;
        m_step = step;
        CountSelectedNames();
        break;
    case 4:
        page = pctGenerations;
        CheckGenerationsEnabled();
        break;
    case 5: {
        page = pctChooseItems;
        // Without individuals or families the folder choice is greyed out but not reset;
        // ChoicesShown still reads the button as it stands.
        const bool folders = chkIndividuals->isChecked() || chkFamilies->isChecked();
        fraFolderCreation->setEnabled(folders);
        optNewFolder->setEnabled(folders);
        optOneFolder->setEnabled(folders);
        CheckEnablesChooseItems();
        break;
    }
    case 6:
        page = pctPreview;
        cmdNext->setText(kFinishCaption);
        break;
    case 7:
        page = pctProcessing;
        cmdNext->setText(kFinishCaption);
        // Next and Back stay off for the whole import; ProcessEverything turns Next on again as
        // "Close" when the pass has ended.
        cmdNext->setEnabled(false);
        back = false;
        break;
    default:
        break;
    }
    ShowPage(page);
    cmdBack->setEnabled(back);
    m_step = step;
    Frame::FocusFirstControl(page);
}

// Leads forward along one of three paths: 2, 5, 6, 7 for everyone; 2, 3, 5, 6, 7 for a list; 2, 3,
// 4, 5, 6, 7 for generations. cmdBack_Click walks the same paths the other way, so a change to the
// conditions here is needed there too.
void frmFennick::cmdNext_Click()
{
    // Who is chosen does not matter when individuals are unticked. With only Sources ticked and
    // the combo box left on the list entry, this is true and step 2 goes straight to 5.
    const bool everyone = cboWho->currentIndex() == 0 || !chkIndividuals->isChecked();
    switch (m_step) {
    case 2:
        if (everyone) {
            SetStep(5);
        } else if (cboWho->currentIndex() == 1) {
            // The names page serves both list and generation mode, so its view mode, buttons and
            // heading are set before SetStep(3), which already counts the chosen names.
            lstNames->SetMode(
                optSelectNames[0]->isChecked() ? JqPafNamesView::Mode::Checks : JqPafNamesView::Mode::ShiftCtrl);
            optSelectNames[0]->show();
            optSelectNames[1]->show();
            lblNamesSelected->show();
            lblChooseNames->setText(
                QStringLiteral("Select the name(s) of people for whom you want to import multimedia files."));
            SetStep(3);
        } else {
            optSelectNames[0]->hide();
            optSelectNames[1]->hide();
            lblNamesSelected->hide();
            lblChooseNames->setText(QStringLiteral("First select the person to start the generations from."));
            // Drops rows highlighted earlier, so a selection made in list mode is not taken as the
            // starting person. Coming back from step 4 does not pass here, and the person picked
            // stays selected.
            lstNames->ClearSelectedRows();
            lstNames->SetMode(JqPafNamesView::Mode::StartingPerson);
            SetStep(3);
        }
        break;
    case 3:
        if (cboWho->currentIndex() == 1) {
            SetStep(5);
        } else {
            const int row = lstNames->SelectedRow();
            // Without a highlighted row there is no person to start from, so the page stays.
            if (row < 0)
                return;
            lblSelectedPerson->setText(QStringLiteral("Selected Person: ") + lstNames->Name(row));
            SetStep(4);
        }
        break;
    case 4:
        SetStep(5);
        break;
    case 5:
        // The step is changed before the pass begins, so that its figures appear on the preview
        // page while it counts. Step 6 does likewise with the processing page.
        SetStep(6);
        DoPreview();
        break;
    case 6:
        SetStep(7);
        ProcessEverything();
        break;
    case 7:
        close();
        break;
    default:
        break;
    }
}

void frmFennick::cmdBack_Click()
{
    switch (m_step) {
    case 3:
        SetStep(2);
        break;
    case 4:
        SetStep(3);
        break;
    case 5:
        // The same test as everyone in cmdNext_Click. If individuals are ticked, index 1 came from
        // the names list (3) and index 2 from the generations page (4).
        if (cboWho->currentIndex() == 0 || !chkIndividuals->isChecked())
            SetStep(2);
        else
            SetStep(cboWho->currentIndex() == 1 ? 3 : 4);
        break;
    case 6:
        SetStep(5);
        break;
    default:
        break;
    }
}

// Asks only while a pass is running. The click then arrives through the pass's own ProcessEvents
// call, and closing does not end the pass at once: closeEvent sets stopRequested and the pass
// stops by that.
void frmFennick::cmdCancel_Click()
{
    if (Import && Import->passRunning
        && cv::Ask(QStringLiteral("Are you sure you want to cancel at this point?"), cv::PromptButtons::YesNo,
               cv::PromptIcon::Question, QStringLiteral("Cancel?"))
            == cv::PromptAnswer::No)
        return;
    close();
}

// Step 2 needs at least one of the four groups ticked before Next is enabled. The combo box
// concerns individuals alone and follows their tick.
void frmFennick::CheckSelectItemsEnables()
{
    cboWho->setEnabled(chkIndividuals->isChecked());
    if (m_step == 2)
        cmdNext->setEnabled(chkIndividuals->isChecked() || chkFamilies->isChecked() || chkSources->isChecked()
            || chkPlaces->isChecked());
}

void frmFennick::CheckEnablesChooseItems()
{
    cmdNext->setEnabled(
        chkPictures->isChecked() || chkSound->isChecked() || chkVideo->isChecked() || chkOtherFiles->isChecked());
}

// The number box and its bar are usable only when their group is ticked and "Number of
// generations" is chosen. With ancestors ticked and "All" chosen, both option buttons are enabled
// but box and bar are not. Next needs at least one of the two groups.
void frmFennick::CheckGenerationsEnabled()
{
    for (int i = 0; i < 2; ++i) {
        const bool e = chkAncestors[i]->isChecked();
        optAllGenerations[i]->setEnabled(e);
        optNumberOfGenerations[i]->setEnabled(e);
        txtNumberOfGenerations[i]->setEnabled(e && optNumberOfGenerations[i]->isChecked());
        scrNumberOfGenerations[i]->setEnabled(txtNumberOfGenerations[i]->isEnabled());
    }
    chkIncludeSpouses->setEnabled(chkAncestors[1]->isChecked());
    cmdNext->setEnabled(chkAncestors[0]->isChecked() || chkAncestors[1]->isChecked());
}

// The bar's value goes through Spin and the resulting count is written to the box. If that changes
// the text, txtNumberOfGenerations_Change runs too, but it writes to neither control, so the two
// handlers cannot call each other in a circle.
void frmFennick::scrNumberOfGenerations_Change(int index)
{
    generations[index].Spin(scrNumberOfGenerations[index]->value());
    txtNumberOfGenerations[index]->setText(QString::number(generations[index].count));
}

// Typing updates the count but does not move the bar.
void frmFennick::txtNumberOfGenerations_Change(int index)
{
    generations[index].Typed(txtNumberOfGenerations[index]->text());
}

void frmFennick::CountSelectedNames()
{
    const int n = lstNames->ChosenCount();
    lblNamesSelected->setText(QStringLiteral("Selected: ") + QString::number(n));
    // Timer1 can tick up to 10 ms after the last change, when a quick click on Next may already
    // have led to another page. Without this test the count of names would then switch that page's
    // Next button.
    if (m_step == 3)
        cmdNext->setEnabled(n != 0);
}

void frmFennick::optSelectNames_Click(int index)
{
    lstNames->SelectWithChecks(index == 0);
}

void frmFennick::Timer1_Timer()
{
    Timer1->SetEnabled(false);
    CountSelectedNames();
}

// Fills the names list once and moves on to step 2. An error in LoadPeople is shown but does not
// end the wizard: names read before it are still listed, and the window closes only when there are
// none.
void frmFennick::Timer2_Timer()
{
    Timer2->SetEnabled(false);
    if (!Import)
        return;
    ++m_running;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the loading page paint before the thread is busy with the database. The user can also
    // close the window here, which is why m_unloaded is tested further down.
    ProcessEvents();
    try {
        Import->LoadPeople();
    } catch (const std::exception& e) {
        // An exception that is not a FennickError has no number of its own and is reported with 5.
        // The tracking number tells how far LoadPeople came.
        const auto* f = dynamic_cast<const FennickError*>(&e);
        cv::ShowMessage(QStringLiteral("Error loading people into list: ") + QString::number(f ? f->Number() : 5)
                + QStringLiteral("  ") + (f ? f->Text() : QString::fromUtf8(e.what()))
                + QStringLiteral("   Tracking number: ") + QString::number(Import->PeopleStep()),
            cv::PromptIcon::None);
    }
    // The id is stored behind a three-letter prefix, and ChoicesShown cuts it off again: person 12
    // becomes "KEY12", and mid(3) gives "12". Prefix and cut must change together.
    for (const FennickName& n : Import->names)
        lstNames->AddRow(QStringLiteral("KEY") + QString::number(n.personId), n.text, QString::number(n.personId));
    lstNames->Flush();
    // Override cursors are stacked, so this has to run once for the one set above, also when
    // loading failed or the window was closed.
    QApplication::restoreOverrideCursor();
    --m_running;
    if (m_unloaded)
        return;
    if (Import->names.empty()) {
        cv::ShowMessage(QStringLiteral("No people found."), cv::PromptIcon::Exclamation);
        close();
        return;
    }
    lblNamesTotal->setText(QStringLiteral("Total: ") + QString::number(lstNames->RowCount()));
    SetStep(2);
}

// Takes the state of all pages as it stands, including those the user's path skipped. The list and
// the starting person are filled whatever the mode, and it is the who field that tells which of
// them applies.
FennickChoices frmFennick::ChoicesShown() const
{
    FennickChoices c;
    c.individuals = chkIndividuals->isChecked();
    c.families = chkFamilies->isChecked();
    c.sources = chkSources->isChecked();
    c.places = chkPlaces->isChecked();
    // A combo box without a current entry gives -1, which becomes 0, Everyone.
    c.who = static_cast<FennickWho>(std::clamp(cboWho->currentIndex(), 0, 2));
    // Rows are taken from top to bottom, which gives the list order FennickChoices asks for,
    // whatever order they were picked in.
    for (int row = 0; row < lstNames->RowCount(); ++row) {
        const bool chosen = lstNames->ShowsCheckBoxes() ? lstNames->Checked(row) : lstNames->Selected(row);
        if (chosen)
            c.chosen.push_back(lstNames->Key(row).mid(3).toInt());
    }
    const int start = lstNames->SelectedRow();
    // 0 stands for no starting person.
    c.startPerson = start >= 0 ? lstNames->Key(start).mid(3).toInt() : 0;
    c.ancestors = chkAncestors[0]->isChecked();
    c.descendants = chkAncestors[1]->isChecked();
    c.allAncestorGenerations = optAllGenerations[0]->isChecked();
    c.allDescendantGenerations = optAllGenerations[1]->isChecked();
    // Read from generations rather than from the box, whose text can be empty while the user is
    // editing it.
    c.ancestorGenerations = generations[0].count;
    c.descendantGenerations = generations[1].count;
    c.includeSpouses = chkIncludeSpouses->isChecked();
    c.pictures = chkPictures->isChecked();
    c.sound = chkSound->isChecked();
    c.video = chkVideo->isChecked();
    c.otherFiles = chkOtherFiles->isChecked();
    c.oneFolder = optOneFolder->isChecked();
    return c;
}

// Runs the counting pass for step 6. The choices are read afresh at each visit, so going Back,
// changing a setting and coming forward again gives a new count.
void frmFennick::DoPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdBack->setEnabled(false);
    lblSpaceLeft->setText(QStringLiteral("0 Kb"));
    lblPreviewMessage->setText(QStringLiteral("Generating preview..."));
    ProcessEvents();
    cmdNext->setEnabled(false);
    lblSpaceLeft->setText(Grouped(mdlKNVL::FreeSpaceKB(Import->projectFolder)) + QStringLiteral(" Kb"));
    Import->choices = ChoicesShown();
    ++m_running;
    const FennickImport::Verdict v = Import->DoPreview();
    // The counter and the cursor are put back before the test for a closed window; returning
    // earlier would leave the wait cursor on for the rest of the program.
    --m_running;
    QApplication::restoreOverrideCursor();
    if (m_unloaded)
        return;
    lblPreviewMessage->setText(FennickImport::VerdictText(v));
    // Any verdict but Good blocks the import, while Back is enabled in each case so that the
    // choices can be changed.
    cmdNext->setEnabled(v == FennickImport::Verdict::Good);
    cmdBack->setEnabled(true);
}

// Runs the import for step 7, after SetStep has disabled Next and Back. Cancel stays usable during
// the pass, and is disabled at the end because Next has become the Close button.
void frmFennick::ProcessEverything()
{
    lblDuplicates->hide();
    Import->choices = ChoicesShown();
    ++m_running;
    const bool ok = Import->ProcessEverything();
    --m_running;
    if (m_unloaded)
        return;
    if (Import->duplicates > 0) {
        lblDuplicates->setText(Import->DuplicatesNote());
        lblDuplicates->show();
    }
    // A false result has two causes, an error or a stop request. This form requests a stop only in
    // closeEvent, which also sets m_unloaded, so that case has already returned and the text can
    // speak of an error.
    lblProgressText->setText(ok ? QStringLiteral("Import complete!\r\n\r\nClick on the 'Close' button below.  You can "
                                                 "now go into your file organizer to see the items from this import.")
                                : QStringLiteral("The import stopped after an error; the files imported so far are "
                                                 "in your project.\r\n\r\nClick on the 'Close' button below."));
    cmdNext->setText(QStringLiteral("&Close"));
    cmdNext->setEnabled(true);
    cmdCancel->setEnabled(false);
    cmdBack->setEnabled(false);
}

void frmFennick::Warn(const QString& text)
{
    cv::ShowMessage(text, cv::PromptIcon::Exclamation);
}

// Like the other label functions, this only sets the text; the new figure is painted when the pass
// next lets events through.
void frmFennick::ShowPeople(const QString& text)
{
    lblPeople->setText(text);
}

void frmFennick::ShowFilesFound(const QString& text)
{
    lblFilesFound->setText(text);
}

void frmFennick::ShowFilesNotFound(const QString& text)
{
    lblFilesNotFound->setText(text);
}

void frmFennick::ShowImportSpace(const QString& text)
{
    lblImportSpace->setText(text);
}

void frmFennick::ShowFilesImported(const QString& text)
{
    lblFilesImported->setText(text);
}

void frmFennick::ShowProgressText(const QString& text)
{
    lblProgressText->setText(text);
}

void frmFennick::ShowProgress(float percent)
{
    mdlProgressPaint::PaintProgress(pctProgress, percent, false, false, false, false);
    pctProgress->update();
}

// Besides painting, this lets clicks, timer ticks and a close request in while a pass is still on
// the call stack. After a call that may come here, the form can already be unloaded.
void frmFennick::ProcessEvents()
{
    QCoreApplication::processEvents();
}

// A pass may still be running below this call, so Import and Database are not released here but in
// the destructor; the pass is only asked to stop. The m_unloaded test makes a second close
// harmless: Unloaded is emitted once.
void frmFennick::closeEvent(QCloseEvent* event)
{
    ImportWizardFrame::closeEvent(event);
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (Import)
        Import->stopRequested = true;
    // Keeps a tick that is still due from working on the closed form.
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    Q_EMIT Unloaded();
}

bool frmFennick::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched != txtNumberOfGenerations[i])
            continue;
        QLineEdit* box = txtNumberOfGenerations[i];
        if (event->type() == QEvent::FocusIn) {
            // The box holds one character, so with its text unselected a new digit would be
            // refused; selected, the old digit is replaced. The event still goes on to the base
            // class.
            box->selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            // The result decides whether the box sees the key: true keeps it back. The bar is
            // passed along so that a key can act on it as well.
            return GenerationBoxKeyPress(static_cast<QKeyEvent*>(event), scrNumberOfGenerations[i]);
        }
    }
    return ImportWizardFrame::eventFilter(watched, event);
}
