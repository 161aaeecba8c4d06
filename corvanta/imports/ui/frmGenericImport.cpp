/*
 * Runs one file import inside a modal dialog and shows how it goes. Showing the window arms a
 * single-shot timer, whose tick builds a GenericImportRun and runs it to its end on the window's
 * own thread. The run reports back through the View methods, which fill the labels, the progress
 * bar and the error pane. StatusChanged lets pending events through, so a Cancel click is handled
 * in the middle of the run. The caption of the single button records whether the run is still
 * going.
 */
#include "frmGenericImport.h"

#include "Clock.h"
#include "CommandButton.h"
#include "ControlTag.h"
#include "PictureBox.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "Twips.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoWait.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {
// The captions double as state: cmdCancel_Click compares the button's text with kOk to choose
// between closing and asking about a cancel.
const QString kCancel = QStringLiteral("&Cancel");
const QString kOk = QStringLiteral("&OK");
} // namespace

frmGenericImport::frmGenericImport(QWidget* parent, QString projectFolder)
        : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_projectFolder(std::move(projectFolder))
{
    setObjectName(QStringLiteral("frmGenericImport"));
    setWindowTitle(QStringLiteral("Import"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 220, 196));
    setPalette(pal);
    setFixedSize(cv::TwipsToPixels(6600), cv::TwipsToPixels(3480));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    picPanel = new QFrame(this);
    picPanel->setObjectName(QStringLiteral("picPanel"));
    picPanel->setGeometry(cv::TwipsToRect(240, 240, 6120, 2400));
    picPanel->setStyleSheet(QStringLiteral("QFrame#picPanel { background-color: rgb(61, 94, 109); }"));
    cv::SetTag(picPanel, QStringLiteral("NeedsShadow"));

    lblTitle = new QLabel(QStringLiteral("Corvanta Import"), picPanel);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(12);
    title.setBold(true);
    lblTitle->setFont(title);
    lblTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblTitle->setGeometry(cv::TwipsToRect(240, 180, 5640, 360));

    lblProgram = new QLabel(picPanel);
    lblProgram->setObjectName(QStringLiteral("lblProgram"));
    lblProgram->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblProgram->setGeometry(cv::TwipsToRect(240, 600, 5640, 255));
    lblProgram->hide();

    picProgressArea = new QFrame(picPanel);
    picProgressArea->setObjectName(QStringLiteral("picProgressArea"));
    picProgressArea->setStyleSheet(QStringLiteral("background: transparent;"));
    picProgressArea->setGeometry(cv::TwipsToRect(240, 1080, 5640, 900));
    lblStatus = new QLabel(picProgressArea);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblStatus->setGeometry(cv::TwipsToRect(0, 0, 5640, 255));
    picProgress = new cv::PictureBox(picProgressArea);
    picProgress->setObjectName(QStringLiteral("picProgress"));
    picProgress->setGeometry(cv::TwipsToRect(0, 360, 5640, 285));
    picProgressArea->hide();

    picError = new QFrame(picPanel);
    picError->setObjectName(QStringLiteral("picError"));
    picError->setStyleSheet(QStringLiteral("QFrame#picError { background-color: rgb(255, 255, 225); }"));
    // Covers the progress area completely: this pane spans 960 to 2160 twips from the top, the
    // progress area 1080 to 1980, with the same left edge and width. Raising it therefore hides
    // the bar.
    picError->setGeometry(cv::TwipsToRect(240, 960, 5640, 1200));
    imgError = new QLabel(picError);
    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    imgError->setGeometry(cv::TwipsToRect(120, 120, 480, 480));
    lblError = new QLabel(picError);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    lblError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblError->setGeometry(cv::TwipsToRect(720, 120, 4800, 960));
    // A QLabel has no click signal, so eventFilter turns a mouse release on it into
    // lblError_Click.
    lblError->installEventFilter(this);
    picError->hide();

    cmdCancel = new QPushButton(kCancel, this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(cv::TwipsToRect(5160, 2880, 1200, 340));
    // Otherwise QDialog could take Enter as a press of this button and bring up the cancel
    // question.
    cmdCancel->setAutoDefault(false);
    cv::StyleCommandButton(cmdCancel);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The import starts once the window is on screen.
    Timer1 = cv::CurrentClock().CreateTimer();
    Timer1->SetSingleShot(true);
    Timer1->SetInterval(10);
    Timer1->OnTick([this] { Timer1_Timer(); });

    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmGenericImport::~frmGenericImport()
{
    mdlKNVL::FormUnloaded(this);
}

void frmGenericImport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the window again after the run has begun must not arm the timer a second time.
    if (!m_started)
        Timer1->SetEnabled(true);
}

void frmGenericImport::Timer1_Timer()
{
    if (m_started)
        return;
    // Set before the run because the run lets events through: a tick arriving meanwhile would
    // otherwise start a second import. Switching the timer off also drops a pending tick when this
    // method is called directly.
    m_started = true;
    Timer1->SetEnabled(false);
    jumpstartData.clear();
    // A folder given to the constructor wins. The current project's folder is looked up at the
    // tick, not when the window is built.
    const QString project = m_projectFolder.isEmpty()
        ? mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject)
        : m_projectFolder;
    // View is a private base, so the conversion has to happen inside this class; make_unique could
    // not convert the pointer itself.
    GenericImportRun::View* view = this;
    m_run = std::make_unique<GenericImportRun>(importFilename, project, view);
    // An empty hook leaves the run's own thumbnail maker in place.
    if (createThumbnail)
        m_run->createThumbnail = createThumbnail;
    // Comes back only when the import has finished, failed or been cancelled, so the result is
    // read after it.
    m_run->Run();
    jumpstartData = m_run->JumpstartData();
}

void frmGenericImport::StatusChanged(const QString& text)
{
    lblStatus->setText(text);
    // Pending clicks and paints run here; this is where a cancel is seen.
    QApplication::processEvents();
    if (statusShown)
        statusShown(text);
}

void frmGenericImport::StatusLabel(const QString& text)
{
    // Lets no events through, unlike StatusChanged, so no cancel can come in at this point.
    lblStatus->setText(text);
}

void frmGenericImport::ProgramNameShown(const QString& name)
{
    lblProgram->setText(name);
    lblProgram->show();
    // Paints at once; a plain update would wait for the next time the run lets events through.
    lblProgram->repaint();
}

void frmGenericImport::ProgressAreaShown()
{
    picProgressArea->show();
    picProgressArea->raise();
    ProgressChanged(0);
}

void frmGenericImport::ProgressChanged(int percent)
{
    mdlProgressPaint::PaintProgress(picProgress, float(percent), false, false, false, false);
    picProgress->update();
}

void frmGenericImport::ErrorShown(const QString& text, bool viewDetails)
{
    mdlRaredo::HideWait(nullptr);
    lblError->setText(text);
    lblError->setCursor(viewDetails ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Kept on the label itself so that lblError_Click can later tell a missing-files notice from a
    // plain error.
    lblError->setProperty("viewDetails", viewDetails);
    picError->show();
    picError->raise();
    // From here the button closes the window. Finished sets the same caption, so it does not
    // matter whether one or both are called.
    cmdCancel->setText(kOk);
}

void frmGenericImport::Finished()
{
    cmdCancel->setText(kOk);
}

void frmGenericImport::cmdCancel_Click()
{
    // The run is over, so there is nothing to ask. Accepting ends the exec call in
    // RunGenericImportWindow.
    if (cmdCancel->text() == kOk) {
        hide();
        accept();
        return;
    }
    // During a run this is reached from inside StatusChanged, so the import stands still while the
    // question is open. Any answer but No counts as a cancel.
    if (cv::Ask(QStringLiteral("Cancel the import?"), cv::PromptButtons::YesNo, cv::PromptIcon::Question,
            QStringLiteral("Cancel?"))
        != cv::PromptAnswer::No) {
        // Only leaves a request: the run is still on the call stack below and has to stop by
        // itself. The window stays open until the run reports its end and the button reads OK.
        if (m_run)
            m_run->RequestCancel();
    }
}

void frmGenericImport::lblError_Click()
{
    if (!m_run || !lblError->property("viewDetails").toBool())
        return;
    const QString path = m_run->WriteLogFile();
    if (path.isEmpty() || !mdlKNVL::RunFile(path))
        cv::ShowMessage(QStringLiteral("Look in ") + path, cv::PromptIcon::Information);
}

void frmGenericImport::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close the window on Escape even in the middle of a run. Going through the
    // button's handler gives the key the same question, or the same OK, as a click.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmGenericImport::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

bool frmGenericImport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblError && event->type() == QEvent::MouseButtonRelease) {
        lblError_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString RunGenericImportWindow(const QString& file, QWidget* parent)
{
    // The window lives on the stack and exec blocks until it is closed, so the result is copied
    // out before the window is destroyed.
    frmGenericImport window(parent);
    window.importFilename = file;
    window.exec();
    return window.jumpstartData;
}
