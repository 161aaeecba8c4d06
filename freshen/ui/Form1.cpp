#include "Form1.h"

#include "Clock.h"
#include "FileSystem.h"
#include "ItemDownload.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "UpdateRun.h"
#include "mdlProgressPaint.h"
#include "Twips.h"
#include "UpdateCheck.h"
#include "UpdateQuery.h"
#include "frmDartFTP.h"
#include "frmEmail.h"
#include "frmWhatsNew.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLShell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using cv::TwipsToPixels;

namespace {

QLabel* NewLabel(const QString& name, const QString& text, const QRect& place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

QPushButton* NewButton(const QString& name, const QString& caption, const QRect& place, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

const QString kLinkColour = QStringLiteral("color: #C0CFCF; background: transparent;");
const QString kLinkHover = QStringLiteral("color: #FFFFFF; background: transparent;");

} // namespace

Form1::Form1(FreshenSetup setup, QWidget* parent)
        : QWidget(parent)
        , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Check for Updates"));
    dartFTP = new frmDartFTP(this);
    setFixedSize(TwipsToPixels(7455), TwipsToPixels(4440));

    Label1 = NewLabel(QStringLiteral("Label1"), QStringLiteral("Looking for updates..."), cv::TwipsToRect(840, 600, 6015, 615), this);
    // Three lines of the offering text fit above the list.
    QFont statusFont = Label1->font();
    statusFont.setPointSizeF(statusFont.pointSizeF() * 0.9);
    Label1->setFont(statusFont);
    lstUpdateInfo = new QListWidget(this);
    lstUpdateInfo->setObjectName(QStringLiteral("lstUpdateInfo"));
    lstUpdateInfo->setGeometry(cv::TwipsToRect(840, 1200, 6015, 1635));
    lstUpdateInfo->hide();
    lstUpdateInfo->viewport()->installEventFilter(this);
    Label2 = NewLabel(QStringLiteral("Label2"), QStringLiteral("Total Download Size"), cv::TwipsToRect(840, 2880, 1680, 255), this);
    Label2->setWordWrap(false);
    Label2->adjustSize();
    Label2->hide();
    lblTotalDownload = NewLabel(QStringLiteral("lblTotalDownload"), QString(), cv::TwipsToRect(2520, 2880, 1500, 255), this);
    // The total follows its caption, which the desktop's font may make wider.
    lblTotalDownload->move(std::max(lblTotalDownload->x(), Label2->geometry().right() + 8), lblTotalDownload->y());
    lblTotalDownload->hide();
    lblProjectsFolder
        = NewLabel(QStringLiteral("lblProjectsFolder"), QStringLiteral(" What's New?"), cv::TwipsToRect(5835, 2880, 1020, 255), this);
    lblProjectsFolder->setWordWrap(false);
    lblProjectsFolder->adjustSize();
    lblProjectsFolder->setToolTip(QStringLiteral(
        " Click here to find a list of the new features you will have if you download the update. "));
    lblProjectsFolder->setStyleSheet(kLinkColour);
    lblProjectsFolder->setCursor(Qt::PointingHandCursor);
    lblProjectsFolder->installEventFilter(this);
    lblProjectsFolder->hide();
    cmdOK = NewButton(QStringLiteral("cmdOK"), QStringLiteral("&Download"), cv::TwipsToRect(4680, 3840, 1200, 340), this);
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdOK->setEnabled(false);
    cmdCancel = NewButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), cv::TwipsToRect(6000, 3840, 1215, 340), this);
    lblMethod = NewLabel(QStringLiteral("lblMethod"), QString(), cv::TwipsToRect(585, 3045, 1200, 255), this);
    lblMethod->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    Command3 = NewButton(QStringLiteral("Command3"), QStringLiteral("LarkRide"), cv::TwipsToRect(6840, 120, 500, 340), this);
    Command3->hide();
    pctStatusBar = new QWidget(this);
    pctStatusBar->setObjectName(QStringLiteral("pctStatusBar"));
    pctStatusBar->setGeometry(cv::TwipsToRect(600, 1200, 6495, 1575));
    pctStatusBar->hide();
    pctProgress = new cv::PictureBox(pctStatusBar);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(cv::TwipsToRect(240, 240, 6015, 285));
    lblProgressPercent = NewLabel(QStringLiteral("lblProgressPercent"), QString(), cv::TwipsToRect(240, 720, 6015, 255), pctStatusBar);
    lblProgressBytes = NewLabel(QStringLiteral("lblProgressBytes"), QString(), cv::TwipsToRect(240, 1080, 6015, 255), pctStatusBar);
    lblProgressBytes->hide();
    connect(cmdOK, &QPushButton::clicked, this, &Form1::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Form1::cmdCancel_Click);
    dartFTP->ShowProgress = [this](qint64 bytes, const QString& method, bool force) { ShowProgress(bytes, method, force); };
    connect(lstUpdateInfo, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { lstUpdateInfo_ItemCheck(); });

    // Start-up: the folders, the lock, the look, the mode.
    QDir().mkpath(m_setup.folders.local);
    QDir().mkpath(m_setup.folders.appData);
    FirstTimeEnteringEmail = false;
    (void)m_lock.Take(m_setup.folders.appData + QStringLiteral("updating.lck"));
    setMouseTracking(true);
    mdlGeneralTheme::ApplyFormTheme(this);
    const freshen::RunMode mode = freshen::ModeOf(m_setup.commandLine);
    Command3->setVisible(mode == freshen::RunMode::Developer);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Timer1->start();
}

Form1::~Form1()
{
    RemoveWorkingFiles();
}

void Form1::Timer1_Timer()
{
    StartItUp();
}

void Form1::StartItUp()
{
    const freshen::UpdateFolders& folders = m_setup.folders;
    installed = freshen::ReadInstalledVersion(folders.appData + QStringLiteral("currentpgm.knvl"));
    if (installed.program.contains(QLatin1String(".."))) {
        cv::CurrentPrompt().Ask(
            {QStringLiteral("Invalid path."), QString(), cv::PromptButtons::Ok, cv::PromptIcon::Exclamation});
        End(0);
        return;
    }
    // Without an update address nothing can be found: a timed check ends
    // unseen, a manual one says why, and nobody is asked for an address.
    if (m_setup.updateBase.isEmpty()) {
        if (freshen::ModeOf(m_setup.commandLine) == freshen::RunMode::Silent) {
            End(0);
            return;
        }
        QByteArray key;
        cv::fs::ReadWholeFile(PublicKeyPath(), key);
        Label1->setText(freshen::SourceStateText(freshen::SourceState(m_setup.updateBase, key)));
        cmdCancel->setText(QStringLiteral("&Close"));
        show();
        return;
    }
    if (freshen::ShouldAskForEmail(installed)) {
        if (m_setup.askEmail) {
            m_setup.askEmail();
        } else {
            frmEmail window(*this, this);
            window.exec();
        }
    }
    email = freshen::KeptEmail();
    ftpLoggedIn = freshen::TryFTP(dartFTP->Ftp1, m_setup.ftpAccount);

    const QString query = freshen::BuildUpdateQuery(
        m_setup.updateBase, installed, email, FirstTimeEnteringEmail, freshen::GetOSVersionParams());
    const freshen::QueryResult answer = freshen::RunUpdateQuery(query, folders);
    if (!answer.answered) {
        Label1->setText(QStringLiteral("There was a problem finding update information on the Internet.  It could be "
                                       "a problem with your Internet connection."));
        show();
        if (freshen::ModeOf(m_setup.commandLine) != freshen::RunMode::Silent) {
            raise();
            activateWindow();
        }
        cmdCancel->setText(QStringLiteral("&Close"));
        return;
    }
    ProcessUpdateInfo(answer.answerText);
}

void Form1::ProcessUpdateInfo(const QString& text)
{
    WhatsNewText.clear();
    lblProjectsFolder->hide();
    freshen::AnswerContext context;
    context.folders = m_setup.folders;
    context.canDoZip = true;
    context.openAddress = m_setup.openAddress ? m_setup.openAddress
                                              : [](const QString& url) { mdlKNVL::RunFile(url, {}, false); };
    const freshen::UpdateAnswer answer = freshen::ProcessUpdateInfo(text, context);
    WhatsNewText = answer.whatsNewText;
    updateItems = answer.items;
    if (answer.outcome == freshen::AnswerOutcome::NoObjects) {
        EndNothingToShow(QStringLiteral("Can't check for updates at this time.  Please try again later."));
        return;
    }
    if (answer.outcome == freshen::AnswerOutcome::UpToDate) {
        EndNothingToShow(QStringLiteral("Your software is already up-to-date."));
        return;
    }
    m_entries = answer.entries;
    {
        const QSignalBlocker quiet(lstUpdateInfo);
        lstUpdateInfo->clear();
        for (const freshen::UpdateEntry& entry : m_entries) {
            auto* row = new QListWidgetItem(entry.Text(), lstUpdateInfo);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            row->setCheckState(Qt::Checked);
        }
        lstUpdateInfo->setCurrentRow(-1);
    }
    lblProjectsFolder->setVisible(answer.hasFeatures);
    lstUpdateInfo->show();
    Label1->setText(QStringLiteral("Some updates were found!  Select the item(s) that you wish to download.\r\n"
                                   "You may keep using the software while it's downloading."));
    cmdOK->setEnabled(true);
    lstUpdateInfo_ItemCheck();
    const bool several = m_entries.size() >= 2;
    Label2->setVisible(several);
    lblTotalDownload->setVisible(several);
    showNormal();
    raise();
    activateWindow();
}

void Form1::lstUpdateInfo_ItemCheck()
{
    for (int i = 0; i < lstUpdateInfo->count() && i < m_entries.size(); ++i)
        m_entries[i].ticked = lstUpdateInfo->item(i)->checkState() == Qt::Checked;
    bytesToDownload = freshen::TickedBytes(m_entries);
    bool anyTicked = false;
    for (const freshen::UpdateEntry& e : m_entries)
        anyTicked = anyTicked || e.ticked;
    cmdOK->setEnabled(anyTicked);
    lblTotalDownload->setText(freshen::TotalSizeText(bytesToDownload));
}

void Form1::EndNothingToShow(const QString& message)
{
    Label1->setText(message);
    lblProjectsFolder->hide();
    cmdOK->setEnabled(false);
    cmdCancel->setText(QStringLiteral("&Close"));
    cmdCancel->setEnabled(true);
    lstUpdateInfo->hide();
    if (freshen::ModeOf(m_setup.commandLine) == freshen::RunMode::Silent)
        End(0);
}

void Form1::ShowWhatsNew()
{
    if (!m_whatsNew)
        m_whatsNew = new frmWhatsNew(WhatsNewText, this);
    m_whatsNew->exec();
}

void Form1::cmdOK_Click()
{
    cmdOK->setEnabled(false);
    bytesDownloaded = 0;
    bytesShown = 0;
    Label1->setText(QStringLiteral("Preparing to Download..."));
    lstUpdateInfo->hide();
    Label2->hide();
    lblTotalDownload->hide();
    lblProgressPercent->setText(QStringLiteral("0% Complete"));
    setWindowTitle(QStringLiteral("0% Complete"));
    pctStatusBar->show();
    pctStatusBar->raise();
    lblProgressBytes->clear();
    downloadCanceled = false;
    ProgressPaint(0);
    QCoreApplication::processEvents();

    const QString work = m_setup.folders.appData;
    const QString updates = work + QStringLiteral("Updates/");
    freshen::NetTransport transport(ftpLoggedIn ? &dartFTP->Ftp1 : nullptr, [this](qint64 bytes, const QString& method) {
        m_transferring = true;
        ShowProgress(bytes, method, false);
        return !downloadCanceled;
    });
    // Nothing is fetched unless the update's list is signed by our key.
    QByteArray key;
    cv::fs::ReadWholeFile(PublicKeyPath(), key);
    const freshen::ManifestFetch fetch = freshen::FetchManifest(m_setup.updateBase, work, key, transport);
    m_transferring = false;
    lblMethod->clear();
    if (downloadCanceled)
        return;
    if (!fetch.manifest.ok) {
        EndRefused(QStringLiteral("The update could not be verified, so nothing was downloaded.  Try again later.\r\n")
            + fetch.manifest.error);
        return;
    }
    if (const QString older
        = freshen::ReleaseRefusal(fetch.manifest, fetch.bytes, freshen::ReadInstalledRelease(m_setup.folders.program));
        !older.isEmpty()) {
        EndRefused(QStringLiteral("The update was refused, so nothing was downloaded.  Try again later.\r\n") + older);
        return;
    }
    freshen::DownloadContext context;
    context.appData = work;
    context.base = m_setup.updateBase;
    context.ftpLoggedIn = ftpLoggedIn;
    context.manifest = &fetch.manifest;
    context.status = [this](const QString& text) { Label1->setText(text); };
    context.message = [](const QString& text) { cv::ShowMessage(text, cv::PromptIcon::Exclamation); };
    context.opened = [this](const QString& path) {
        if (m_setup.openAddress)
            m_setup.openAddress(path);
        else
            mdlKNVL::RunFile(path, {}, false);
    };
    // The update goes in whole or not at all: one file that does not arrive
    // exactly as the signed list says (refused, longer, shorter, cut off,
    // stalled) ends the run, what it fetched goes again and nothing is
    // installed.
    bool failed = false;
    for (const freshen::UpdateEntry& entry : m_entries) {
        if (!entry.ticked)
            continue;
        for (const freshen::UpdateItem& item : updateItems) {
            if (item.category.isEmpty() || item.category != entry.category)
                continue;
            context.bytesDownloaded = bytesDownloaded;
            failed = !freshen::DownloadThisFile(item, context, transport);
            bytesDownloaded = context.bytesDownloaded;
            m_transferring = false;
            lblMethod->clear();
            if (downloadCanceled)
                return;
            if (failed)
                break;
        }
        if (failed)
            break;
    }
    if (failed) {
        for (const QString& placed : context.placed)
            cv::fs::RemoveFile(placed);
        EndRefused(
            QStringLiteral("The update was refused, so nothing was installed.  Try again later.\r\n") + context.error);
        return;
    }
    // The labels end where the bar ends.
    ShowProgress(0, QString(), true);
    lblMethod->clear();
    bytesShown = bytesDownloaded;
    ProgressPaint(bytesToDownload > 0 ? float(double(bytesShown) / double(bytesToDownload) * 100.0) : 0.0f);
    raise();
    if (context.placed.isEmpty()) {
        Label1->setText(QStringLiteral("Nothing was successfully downloaded.  Try again later."));
        return;
    }
    Label1->setText(QStringLiteral("Download complete!  Updating system..."));
    freshen::PlaceManifest(updates, fetch);
    cmdCancel->setEnabled(false);
    QCoreApplication::processEvents();
    const int before = int(freshen::WaitingFiles(updates).size());
    if (m_setup.applyUpdates)
        m_setup.applyUpdates(updates);
    const int after = int(freshen::WaitingFiles(updates).size());
    cmdCancel->setText(QStringLiteral("&Close"));
    cmdCancel->setEnabled(true);
    Label1->setText(freshen::InstallReport(before, after));
}

void Form1::EndRefused(const QString& text)
{
    pctStatusBar->hide();
    setWindowTitle(QStringLiteral("Check for Updates"));
    Label1->setText(text);
    cmdCancel->setText(QStringLiteral("&Close"));
}

void Form1::ShowProgress(qint64 theProgress, const QString& theMethod, bool force)
{
    if (bytesToDownload == 0)
        return;
    const qint64 now = cv::CurrentClock().MonotonicMs();
    if (now - m_lastProgressTick < 200 && !force)
        return;
    const qint64 shown = bytesDownloaded + theProgress;
    const QLocale c(QLocale::English);
    lblProgressBytes->setText(c.toString(double(shown) / 1024 / 1024, 'f', 2) + QStringLiteral(" MB of ")
        + c.toString(double(bytesToDownload) / 1024 / 1024, 'f', 2) + QStringLiteral(" MB downloaded"));
    lblProgressPercent->setText(QString::number(qint64(double(shown) / double(bytesToDownload) * 100))
        + QStringLiteral("% Complete"));
    if (isMinimized())
        setWindowTitle(lblProgressPercent->text());
    else if (windowTitle() != QLatin1String("Check for Updates"))
        setWindowTitle(QStringLiteral("Check for Updates"));
    lblProgressBytes->show();
    bytesShown = shown;
    m_lastProgressTick = now;
    ProgressPaint(float(double(bytesShown) / double(bytesToDownload) * 100.0));
    if (lblMethod->text() != theMethod)
        lblMethod->setText(theMethod);
    QCoreApplication::processEvents();
}

void Form1::ProgressPaint(float theValue)
{
    mdlProgressPaint::PaintProgress(pctProgress, theValue, false, false, false, false);
    pctProgress->update();
}

void Form1::cmdCancel_Click()
{
    if (m_transferring && !downloadCanceled) {
        // The running transfer ends at its next progress report.
        downloadCanceled = true;
        Label1->setText(QStringLiteral("Update Canceled!\r\nTo try again later, find the \"Help\" menu on the main "
                                       "window and \"Check for Updates\"."));
        cmdCancel->setText(QStringLiteral("&Close"));
        pctStatusBar->hide();
        setWindowTitle(QStringLiteral("Check for Updates"));
        return;
    }
    if (ftpLoggedIn && dartFTP->Ftp1.State() == cv::net::FtpSession::LoggedIn)
        dartFTP->Ftp1.LogOut();
    close();
}

QString Form1::PublicKeyPath() const
{
    return m_setup.publicKeyPath.isEmpty() ? m_setup.folders.program + QLatin1String(freshen::kPublicKeyName)
                                           : m_setup.publicKeyPath;
}

void Form1::End(int code)
{
    m_ended = true;
    hide();
    if (m_setup.endProcess)
        m_setup.endProcess(code);
    else
        QCoreApplication::exit(code);
}

void Form1::RemoveWorkingFiles()
{
    const QString data = m_setup.folders.appData;
    QFile::remove(data + QStringLiteral("update.temp"));
    for (int n = 1; n <= 100; ++n)
        QFile::remove(data + QStringLiteral("updatechunk") + QString::number(n) + QStringLiteral(".temp"));
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_lock.Release();
    RemoveWorkingFiles();
    End(0);
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblProjectsFolder) {
        if (event->type() == QEvent::MouseButtonRelease) {
            ShowWhatsNew();
            return true;
        }
        if (event->type() == QEvent::Enter)
            lblProjectsFolder->setStyleSheet(kLinkHover);
        if (event->type() == QEvent::Leave)
            lblProjectsFolder->setStyleSheet(kLinkColour);
    } else if (watched == lstUpdateInfo->viewport() && event->type() == QEvent::MouseMove) {
        lblProjectsFolder->setStyleSheet(kLinkColour);
    }
    return QWidget::eventFilter(watched, event);
}
