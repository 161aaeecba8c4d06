/*
 * Leads the user through a folder import on three pages: choosing the folder, seeing the sizes and
 * free space, and copying. Form_Load has to succeed before the window is shown. The Next button
 * first runs GatherFiles and then, renamed to Finish, CopyFolders; both hand the work to Import
 * and put its results on the labels. During the copy Import calls back into this window for
 * captions, percentages and event handling, so a close can arrive in the middle, and m_unloaded
 * then tells the copy to stop. reload.txt is written at the end of the copy or, failing that, on
 * closing.
 */
#include "frmFolderImport.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "mdlFolderSelect.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlProgressPaint.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const QString kChooseFolder = QStringLiteral("Click to choose your folder");
const QString kNextCaption = QStringLiteral("&Next >");
const QString kFinishCaption = QStringLiteral("&Finish");

using Frame = cv::importers::ImportWizardFrame;

// Left edge and width are fixed so that the figures line up in one right-aligned column; callers
// vary the row through top (480, 960, 1440), matching the caption beside it.
QLabel* ValueLabel(const QString& name, int top, QWidget* page)
{
    QLabel* label = Frame::PageLabel(name, QStringLiteral("0 KB"), Frame::Twips(3720, top, 2700, 300), page);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

frmFolderImport::frmFolderImport(QWidget* parent) : ImportWizardFrame(parent)
{
    setObjectName(QStringLiteral("frmFolderImport"));
    setWindowTitle(QStringLiteral("Import From Folder"));
    setWindowFlag(Qt::Tool); // kept out of the task bar
    lblTitle->setText(QStringLiteral("Import from Folder"));
    lblSubtitle->setText(QStringLiteral("Import an existing folder with all its files."));

    // Choose folder.
    pctChooseFolder = AddPage(QStringLiteral("pctChooseFolder"));
    lblFolderToImport = PageLabel(QStringLiteral("lblFolderToImport"), QStringLiteral("Folder to Import"),
        Twips(360, 480, 4000, 300), pctChooseFolder);
    QFont bold = lblFolderToImport->font();
    bold.setBold(true);
    lblFolderToImport->setFont(bold);
    txtProjectsFolder = new QLineEdit(kChooseFolder, pctChooseFolder);
    txtProjectsFolder->setObjectName(QStringLiteral("txtProjectsFolder"));
    txtProjectsFolder->setGeometry(Twips(360, 840, 4800, 345));
    // The path cannot be typed, so a new one comes in through cmdBrowse_Click, which checks that
    // the folder exists. A click on the field reaches that method through eventFilter.
    txtProjectsFolder->setReadOnly(true);
    txtProjectsFolder->setFocusPolicy(Qt::NoFocus);
    txtProjectsFolder->setCursor(Qt::PointingHandCursor);
    txtProjectsFolder->installEventFilter(this);
    cmdBrowse = new QPushButton(QStringLiteral("&Browse..."), pctChooseFolder);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(Twips(5280, 825, 1140, 375));
    StyleButton(cmdBrowse);
    chkIncludeSubfolders = new QCheckBox(QStringLiteral("Include Subfolders"), pctChooseFolder);
    chkIncludeSubfolders->setObjectName(QStringLiteral("chkIncludeSubfolders"));
    chkIncludeSubfolders->setGeometry(Twips(360, 1440, 3600, 300));
    StyleCheckBox(chkIncludeSubfolders);
    // Subfolders are included by default; the box is read when GatherFiles runs, so changing it on
    // this page needs no handler.
    chkIncludeSubfolders->setChecked(true);

    // Information.
    pctInfo = AddPage(QStringLiteral("pctInfo"));
    lblAboutToImportCaption = PageLabel(QStringLiteral("lblAboutToImportCaption"), QStringLiteral("About to Import"),
        Twips(360, 480, 3300, 300), pctInfo);
    lblAboutToImport = ValueLabel(QStringLiteral("lblAboutToImport"), 480, pctInfo);
    lblProjectSizeCaption = PageLabel(QStringLiteral("lblProjectSizeCaption"),
        QStringLiteral("Project Size after Import"), Twips(360, 960, 3300, 300), pctInfo);
    lblProjectSize = ValueLabel(QStringLiteral("lblProjectSize"), 960, pctInfo);
    lblFreeSpaceCaption = PageLabel(QStringLiteral("lblFreeSpaceCaption"), QStringLiteral("Free Hard Drive Space"),
        Twips(360, 1440, 3300, 300), pctInfo);
    lblFreeSpace = ValueLabel(QStringLiteral("lblFreeSpace"), 1440, pctInfo);
    lblWarning = new QLabel(pctInfo);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setGeometry(Twips(360, 2280, 6060, 600));
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setWordWrap(true);
    lblWarning->setStyleSheet(QStringLiteral("color: white; background-color: rgb(170, 34, 37);"));
    lblWarning->hide();

    // Copying.
    pctCopying = AddPage(QStringLiteral("pctCopying"));
    lblCopying
        = PageLabel(QStringLiteral("lblCopying"), QStringLiteral("Copying..."), Twips(360, 480, 6060, 300), pctCopying);
    pctProgress = new cv::PictureBox(pctCopying);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(Twips(697, 1200, 5385, 225));
    lblPercent
        = PageLabel(QStringLiteral("lblPercent"), QStringLiteral("0 %"), Twips(360, 1560, 6060, 300), pctCopying);
    lblPercent->setAlignment(Qt::AlignCenter);
    lblPictures = PageLabel(QStringLiteral("lblPictures"), QString(), Twips(360, 2280, 6060, 900), pctCopying);
    lblPictures->setWordWrap(true);
    lblPictures->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPictures->hide();

    connect(cmdBrowse, &QPushButton::clicked, this, &frmFolderImport::cmdBrowse_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmFolderImport::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmFolderImport::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFolderImport::cmdCancel_Click);

    cmdBack->setEnabled(false);
    cmdNext->setEnabled(false);
    ShowPage(pctChooseFolder);
    // Paired with FormUnloaded in the destructor; keep the two calls balanced.
    mdlKNVL::FormLoaded(this);
}

frmFolderImport::~frmFolderImport()
{
    mdlKNVL::FormUnloaded(this);
}

bool frmFolderImport::Form_Load(const QString& programName)
{
    // On false nothing has been filled in, and the caller must end instead of showing the window.
    if (!Import.Start(programName))
        return false;
    // A folder handed over at the start may be missing by now, so Next is enabled only after this
    // check.
    if (Import.SourceFolderIsValid()) {
        txtProjectsFolder->setText(Import.sourceFolder);
        cmdNext->setEnabled(true);
    } else {
        txtProjectsFolder->setText(kChooseFolder);
        cmdNext->setEnabled(false);
    }
    ShowPage(pctChooseFolder);
    pctProgress_Paint();
    return true;
}

void frmFolderImport::cmdBrowse_Click()
{
    const QString chosen = mdlFolderSelect::BrowseForFolder(
        this, QStringLiteral("Please select the folder that you would like to import."));
    // A cancelled dialog keeps the earlier choice and the state of Next.
    if (chosen.isEmpty())
        return;
    // Next goes off first and comes back only for a folder that exists.
    cmdNext->setEnabled(false);
    if (mdlKNVL::FolderExists(chosen)) {
        txtProjectsFolder->setText(chosen);
        Import.sourceFolder = chosen;
        cmdNext->setEnabled(true);
    } else {
        cv::ShowMessage(QStringLiteral("Folder not valid."), cv::PromptIcon::Exclamation);
    }
}

void frmFolderImport::cmdNext_Click()
{
    // The current page decides what the button does, so the page must be switched together with
    // the caption. On the copying page neither branch applies.
    if (CurrentPage() == pctChooseFolder) {
        // Runs before the page is shown, so the labels already hold this folder's figures when it
        // appears.
        GatherFiles();
        ShowPage(pctInfo);
        cmdBack->setEnabled(true);
        cmdNext->setText(kFinishCaption);
    } else if (CurrentPage() == pctInfo) {
        CopyFolders();
    }
}

void frmFolderImport::cmdBack_Click()
{
    if (CurrentPage() != pctInfo)
        return;
    ShowPage(pctChooseFolder);
    cmdBack->setEnabled(false);
    cmdNext->setText(kNextCaption);
    // GatherFiles may have turned Next off for lack of space. That verdict belongs to the old
    // choice, so the button is set again from the folder alone.
    cmdNext->setEnabled(Import.SourceFolderIsValid());
}

void frmFolderImport::cmdCancel_Click()
{
    close();
}

bool frmFolderImport::GatherFiles()
{
    // Clears the figures of an earlier pass, so a failed gathering shows dashes and not the sizes
    // of another folder.
    const QString none = QStringLiteral("-");
    lblAboutToImport->setText(none);
    lblProjectSize->setText(none);
    lblFreeSpace->setText(none);
    lblWarning->hide();
    // Must be set before gathering, as the flag decides which files are counted; the copy later
    // follows the same flag, so sizes and copy agree.
    Import.includeSubfolders = chkIncludeSubfolders->isChecked();
    const cv::importers::GatherReport r = Import.GatherFiles();
    if (r.ok) {
        lblAboutToImport->setText(r.aboutToImport);
        lblProjectSize->setText(r.projectSizeAfter);
        lblFreeSpace->setText(r.freeSpace);
        cmdNext->setEnabled(r.finishEnabled);
    }
    // Tested apart from r.ok because a successful report can carry a warning too, for instance for
    // a very large import.
    if (!r.warning.isEmpty()) {
        lblWarning->setText(r.warning);
        lblWarning->show();
    }
    return r.ok;
}

void frmFolderImport::CopyFolders()
{
    ShowPage(pctCopying);
    // Events are handled while files are copied, so both buttons go off before the first one.
    // Cancel stays on and stops the copy by closing the window.
    cmdNext->setEnabled(false);
    cmdBack->setEnabled(false);
    Import.copiedBytes = 0;
    try {
        // Passes the window itself as the copy's host. The call returns when the tree is done or
        // when StopRequested has answered true.
        Import.CopyThisFolder(Import.sourceFolder, Import.topParent, 0, *this);
        if (m_unloaded)
            return; // closed during the copy: it wrote reload.txt as it closed
        // Set by hand because the last reported value can be lower: a folder holding only empty
        // files reports 0 for each of them.
        Import.percentDone = 100;
        lblPercent->setText(cv::importers::FolderImport::PercentText(100));
        pctProgress_Paint();
        // "Import Complete!" only when every entry made it.
        lblCopying->setText(Import.failedCount == 0
                ? QStringLiteral("Import Complete!")
                : QStringLiteral("Import finished: ") + QString::number(Import.failedCount)
                    + (Import.failedCount == 1 ? QStringLiteral(" entry") : QStringLiteral(" entries"))
                    + QStringLiteral(" could not be copied."));
        if (Import.pictureCount > 0) {
            lblPictures->setText(Import.PicturesMessage());
            lblPictures->show();
        }
        cmdCancel->setText(QStringLiteral("&Close"));
        if (Import.failedCount > 0)
            cv::ShowMessage(Import.FailuresMessage(), cv::PromptIcon::Exclamation);
        int number = 0;
        QString text;
        // Clears copyStarted once the file is written, so closing the window later does not write
        // it a second time.
        if (!Import.WriteReloadIfStarted(&number, &text))
            mdlImportsError::LogError(number, text, QStringLiteral("Next"), QString(), false);
    } catch (const std::exception& e) {
        // Entries that cannot be copied are counted in failedCount; an exception that gets this
        // far ends the whole run. It is logged, and the window stays open with Next and Back off.
        mdlImportsError::LogError(
            cv::ErrPathFileAccess, QString::fromLocal8Bit(e.what()), QStringLiteral("Next"), QString(), false);
    }
}

// The bar is drawn from Import.percentDone, so that value has to be set before the call, as
// CopyFolders does with 100.
void frmFolderImport::pctProgress_Paint()
{
    mdlProgressPaint::PaintProgress(pctProgress, Import.percentDone, false, false, false, false);
    pctProgress->update();
}

void frmFolderImport::ShowCopying(const QString& caption)
{
    lblCopying->setText(caption);
}

// The label uses the argument, while the bar reads Import.percentDone.
void frmFolderImport::ShowPercent(float percentDone)
{
    lblPercent->setText(cv::importers::FolderImport::PercentText(percentDone));
    pctProgress_Paint();
}

// Lets the window repaint and take clicks during the copy. closeEvent can therefore run inside
// this call, and the copy learns of it by asking StopRequested afterwards.
void frmFolderImport::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void frmFolderImport::closeEvent(QCloseEvent* event)
{
    ImportWizardFrame::closeEvent(event);
    // A second close event must neither write reload.txt nor announce the end again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Closed during the copy: everything written so far is complete on disk,
    // so the main program may reload now. Errors are ignored here.
    Import.WriteReloadIfStarted();
    // May be emitted from within ProcessEvents while CopyFolders is still on the stack, so a
    // receiver must not delete the window on the spot.
    Q_EMIT Unloaded();
}

bool frmFolderImport::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since the event is a QMouseEvent only for mouse types. A
    // left click is used up here; everything else goes on to the base class.
    if (watched == txtProjectsFolder && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        cmdBrowse_Click();
        return true;
    }
    return ImportWizardFrame::eventFilter(watched, event);
}
