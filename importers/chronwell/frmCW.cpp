/*
 * Runs the wizard window around ChronwellImport: step 1 picks the file, step 2 previews it, step 3
 * imports. SetStep() sets up the page and buttons, and cmdNext_Click() does the work that leads to
 * the next step. The form is also the import's host, so a running pass calls back into it to fill
 * labels and to handle events. Clicks and even closing the window can therefore arrive while a
 * pass is still on the call stack. m_running keeps the file open until then, and m_unloaded tells
 * the code after a pass to leave the pages alone.
 */
#include "frmCW.h"

#include "ChronwellFile.h"
#include "ErrorReport.h"
#include "FileChooser.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "JetError.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "SettingsStore.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlProgressPaint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using cv::importers::chronwell::ChronwellFile;
using cv::importers::chronwell::ChronwellImport;

namespace {

const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Chronwell Import");
const QString kKey = QStringLiteral("CW File");

QLabel* Wrapped(const QString& name, const QString& caption, const QRect& place, QWidget* page)
{
    QLabel* l = cv::importers::ImportWizardFrame::PageLabel(name, caption, place, page);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

// Import only stores the reference here, so it does not matter that the labels it reports to are
// not made yet; the first report comes with the first pass.
frmCW::frmCW(QWidget* parent) : ImportWizardFrame(parent), Import(static_cast<ChronwellHost&>(*this))
{
    setObjectName(QStringLiteral("frmCW"));
    setWindowTitle(QStringLiteral("Chronwell Import"));
    lblTitle->setText(QStringLiteral("Chronwell Import"));
    lblSubtitle->setText(QStringLiteral("The pictures of a Chronwell file."));
    AddHelpPicture();

    pctChooseFile = AddPage(QStringLiteral("pctChooseFile"));
    PageLabel(QStringLiteral("lblWelcome"), QStringLiteral("Welcome to the Corvanta"), Twips(360, 240, 5600, 300),
        pctChooseFile);
    PageHeading(QStringLiteral("lblCWImport"), QStringLiteral("Chronwell Import"), pctChooseFile, 540);
    Wrapped(QStringLiteral("lblIntro"),
        QStringLiteral("This import wizard will extract the pictures from your Chronwell file.  If you'd like to "
                       "include a PDF of your Chronwell project, create it from Chronwell and then import into "
                       "Corvanta as a regular file."),
        Twips(360, 1080, 5600, 960), pctChooseFile);
    PageLabel(QStringLiteral("lblBegin"), QStringLiteral("Begin by selecting your Chronwell file."),
        Twips(360, 2160, 5600, 300), pctChooseFile);
    txtFilename = new QLineEdit(pctChooseFile);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    txtFilename->setGeometry(Twips(360, 2580, 4900, 345));
    // The path comes only from Browse or from the stored setting, so it cannot be typed; dataFile,
    // not this text, is what gets opened.
    txtFilename->setReadOnly(true);
    txtFilename->setFocusPolicy(Qt::NoFocus);
    cmdBrowse = new QPushButton(QStringLiteral("..."), pctChooseFile);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(Twips(5340, 2565, 540, 375));
    StyleButton(cmdBrowse);

    pctPreview = AddPage(QStringLiteral("pctPreview"));
    PageHeading(QStringLiteral("lblPreviewTitle"), QStringLiteral("Preview"), pctPreview);
    lblPictures = ValueRow(QStringLiteral("lblPictures"), QStringLiteral("Pictures found"), QStringLiteral("0"), 780,
        pctPreview);
    lblPreviewMessage = Wrapped(QStringLiteral("lblPreviewMessage"), QStringLiteral("Generating preview..."),
        Twips(360, 1320, 5520, 1200), pctPreview);

    pctProcessing = AddPage(QStringLiteral("pctProcessing"));
    PageHeading(QStringLiteral("lblProcessingTitle"), QStringLiteral("Processing"), pctProcessing);
    lblFilesImported = ValueRow(QStringLiteral("lblFilesImported"), QStringLiteral("Files imported"),
        QStringLiteral("0"), 780, pctProcessing);
    pctProgress = new cv::PictureBox(pctProcessing);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(Twips(360, 1260, 5520, 225));
    lblProgressText = Wrapped(QStringLiteral("lblProgressText"), QString(), Twips(360, 1680, 5520, 1080), pctProcessing);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmCW::cmdBrowse_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmCW::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmCW::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCW::cmdCancel_Click);
    mdlKNVL::FormLoaded(this);
}

frmCW::~frmCW()
{
    mdlKNVL::FormUnloaded(this);
}

bool frmCW::Form_Load(const QString& programName)
{
    try {
        Import.passRunning = false;
        // An empty name makes the next import create a folder of its own instead of adding to an
        // earlier one.
        Import.targetFolder.clear();
        txtFilename->clear();
        const cv::importers::HandOff h = cv::importers::ReadHandOff(programName);
        if (!cv::importers::CheckProject(h, QStringLiteral("Chronwell Import")))
            return false;
        Import.projectFolder = h.ProjectFolder;
        SetStep(1);
        return true;
    } catch (const std::exception& e) {
        cv::ShowMessage(QStringLiteral("Error importing Chronwell file: \r\n\r\n") + QString::fromUtf8(e.what()),
            cv::PromptIcon::None);
        return false;
    }
}

void frmCW::SetStep(int step)
{
    // Set first and overridden below, so that going back from step 2 also takes "&Finish" off the
    // button.
    cmdNext->setText(QStringLiteral("&Next >"));
    m_step = step;
    switch (step) {
    case 1:
        ShowPage(pctChooseFile);
        // Read again whenever step 1 appears, so Back returns to the file last used. If that file
        // has gone, dataFile still holds its path, but the field stays empty and Next is disabled.
        dataFile = cv::Settings().read(kApp, kSection, kKey).value_or(QString());
        if (!dataFile.isEmpty() && mdlKNVL::FileExists(dataFile)) {
            txtFilename->setText(dataFile);
            cmdNext->setEnabled(true);
        } else {
            txtFilename->clear();
            cmdNext->setEnabled(false);
        }
        cmdBrowse->setFocus();
        break;
    case 2:
        // Whether Next is enabled is left to DoPreview(), which decides it by the verdict.
        cmdNext->setText(QStringLiteral("&Finish"));
        ShowPage(pctPreview);
        break;
    case 3:
        cmdNext->setText(QStringLiteral("&Finish"));
        ShowPage(pctProcessing);
        // Stays off until ProcessEverything() turns the button into "&Close"; otherwise a click
        // during the import would reach case 3 and close the window.
        cmdNext->setEnabled(false);
        break;
    default:
        break;
    }
    // This enables Back on step 3 too; ProcessEverything() turns it off again before the pass
    // starts.
    cmdBack->setEnabled(step != 1);
}

void frmCW::cmdBrowse_Click()
{
    try {
        const QString chosen = cv::CurrentFileChooser().ChooseOpenFile(
            this, QStringLiteral("Find the Chronwell Project"), QStringLiteral("Chronwell files (*.cwst)"));
        // Returning here keeps the earlier choice, in the field as well as in the settings.
        if (chosen.isEmpty() || !mdlKNVL::FileExists(chosen))
            return;
        txtFilename->setText(chosen);
        dataFile = chosen;
        cv::Settings().write(kApp, kSection, kKey, chosen);
        // Goes straight on to the preview, as if Next had been clicked; the step is still 1
        // because the Browse button sits on that page.
        cmdNext_Click();
    } catch (const std::exception& e) {
        mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), QStringLiteral("cmdBrowse_Click"),
            QString(), false);
    }
}

void frmCW::cmdNext_Click()
{
    try {
        switch (m_step) {
        case 1:
            cv::Settings().write(kApp, kSection, kKey, dataFile);
            // Let go before the new file is opened, so a failed open cannot leave an earlier
            // choice's file behind.
            m_file.reset();
            try {
                m_file = std::make_unique<ChronwellFile>(dataFile);
            } catch (const jet::JetError& e) {
                // A file that is no database at all gets the plain refusal; an
                // Access database of another program, or a damaged one, is
                // named as such.
                cv::ShowMessage(e.kind() == jet::JetError::Kind::NotJet ? cv::importers::chronwell::NotChronwellText()
                                                                        : e.message(),
                    cv::PromptIcon::Exclamation);
                // Still on step 1, so another file can be chosen at once.
                return;
            }
            cmdNext->setEnabled(true);
            SetStep(2);
            DoPreview();
            break;
        case 2: {
            // The step changes before the work starts, so the processing page is showing while the
            // pass reports to it.
            SetStep(3);
            ProcessEverything();
            // The window was closed during the import, so the rest of this step is left out.
            if (m_unloaded)
                return;
            // Written after a pass that stopped on an error as well, since pictures may already be
            // in the project by then.
            const cv::importers::AppendResult r = cv::importers::WriteReloadFile(Import.projectFolder, QStringLiteral("CW"));
            if (!r.ok)
                mdlImportsError::LogError(r.errorNumber, r.message, QStringLiteral("cmdNext_Click"),
                    Import.projectFolder + QStringLiteral("/reload.txt"), false);
            break;
        }
        case 3:
            AbortCW();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        mdlImportsError::LogError(cv::ErrPathFileAccess, QString::fromUtf8(e.what()), QStringLiteral("cmdNext_Click"),
            QString(), false);
    }
}

void frmCW::cmdBack_Click()
{
    if (m_step == 2)
        SetStep(1);
}

void frmCW::cmdCancel_Click()
{
    // The question comes up only during a pass, which waits beneath it on the call stack; No lets
    // the pass carry on. Otherwise there is nothing to interrupt and the window closes directly.
    if (Import.passRunning
        && cv::Ask(QStringLiteral("Are you sure you want to cancel?"), cv::PromptButtons::YesNo,
               cv::PromptIcon::Question, QStringLiteral("Cancel?"))
            == cv::PromptAnswer::No)
        return;
    AbortCW();
}

void frmCW::AbortCW()
{
    // Stopping a pass is left to closeEvent(), so the Cancel button and the window's own close
    // button end it in the same way.
    close();
}

void frmCW::DoPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pass handles events, so a click on Next or Back would otherwise start other work in the
    // middle of it. Cancel stays enabled.
    cmdBack->setEnabled(false);
    cmdNext->setEnabled(false);
    lblPictures->setText(QStringLiteral("0"));
    // Tells closeEvent() that m_file is in use. It must be counted down again right after the
    // pass, before the return for a closed window.
    ++m_running;
    const ChronwellImport::Verdict v = Import.DoPreview(*m_file);
    --m_running;
    // Comes before the m_unloaded check because the override cursor belongs to the whole
    // application and would outlast a closed window.
    QApplication::restoreOverrideCursor();
    if (m_unloaded)
        return;
    lblPreviewMessage->setText(ChronwellImport::VerdictText(v));
    // Only a Good verdict opens the way to the import; after the others, Back or Cancel remains.
    cmdNext->setEnabled(v == ChronwellImport::Verdict::Good);
    cmdBack->setEnabled(true);
}

void frmCW::ProcessEverything()
{
    cmdBack->setEnabled(false);
    ++m_running;
    const bool ok = Import.ProcessEverything(*m_file);
    --m_running;
    if (m_unloaded)
        return;
    // A pass stopped by an error says so.
    lblProgressText->setText(ok ? QStringLiteral("Import complete!\r\n\r\nClick on the 'Close' button below.  You can "
                                                 "now go into your file organizer to see the items from this import.")
                                : QStringLiteral("The import stopped after an error; the pictures imported so far are "
                                                 "in your project.\r\n\r\nClick on the 'Close' button below."));
    // The step is still 3, so the next click on this button runs AbortCW(). Cancel goes off
    // because no pass is left to stop.
    cmdNext->setText(QStringLiteral("&Close"));
    cmdNext->setEnabled(true);
    cmdCancel->setEnabled(false);
    cmdBack->setEnabled(false);
}

void frmCW::ShowPreviewMessage(const QString& text)
{
    lblPreviewMessage->setText(text);
}

void frmCW::ShowPictures(const QString& text)
{
    lblPictures->setText(text);
}

void frmCW::ShowFilesImported(const QString& text)
{
    lblFilesImported->setText(text);
}

void frmCW::ShowProgressText(const QString& text)
{
    lblProgressText->setText(text);
}

void frmCW::ShowProgress(float percent)
{
    mdlProgressPaint::PaintProgress(pctProgress, percent, false, false, false, false);
    pctProgress->update();
}

void frmCW::ProcessEvents()
{
    // Clicks and close events are delivered from inside the running pass here, which is why the
    // members it uses must stay alive until it returns.
    QCoreApplication::processEvents();
}

void frmCW::closeEvent(QCloseEvent* event)
{
    ImportWizardFrame::closeEvent(event);
    // A second close must not emit Unloaded() again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // A running pass stops first; the file closes once it has returned.
    Import.stopRequested = true;
    // A pass further down the call stack holds a reference to *m_file, so resetting it then would
    // leave that pass with a destroyed object.
    if (m_running == 0)
        m_file.reset();
    // During a pass this is emitted with the pass still on the stack, so a connected slot must not
    // delete the form at once; Import and m_file would go with it.
    Q_EMIT Unloaded();
}
