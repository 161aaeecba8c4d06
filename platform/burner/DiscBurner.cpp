/*
 * Keeps a disc project, its last error and its prepared state for a burner whose drive work is
 * left to derived classes. Edits to the project clear the prepared state, and a prepare call
 * checks the conditions and sets it again. WriteImage uses up that state and hands a copy of the
 * project to a job. Movie scans and jobs share one worker thread and one busy flag, and report
 * through signals.
 */
#include "DiscBurner.h"

#include "Clock.h"
#include "DiscImageMaker.h"

#include <QFileInfo>

#include <thread>

namespace cv {

// Assigning to a std::thread that is still joinable ends the program, so every start joins first,
// even when the previous work has long finished.
struct DiscBurner::Worker {
    std::thread thread;
    void Join()
    {
        if (thread.joinable())
            thread.join();
    }
};

DiscBurner::DiscBurner(QObject* parent)
    : QObject(parent)
    , m_worker(std::make_unique<Worker>())
{
}

DiscBurner::~DiscBurner()
{
    // Both flags are raised before the join because the thread may be running either a job or a
    // scan.
    m_aborted = true;
    m_scanAborted = true;
    m_worker->Join();
}

void DiscBurner::SetDevice(const QString& letter)
{
    // " e: vendor product" becomes "E"; an empty text leaves no device, which PrepareToBurn
    // refuses.
    m_device = letter.trimmed().left(1).toUpper();
}

qint32 DiscBurner::GetMaxBurnSpeed()
{
    // Stays 0 when the drive lists no speeds.
    qint32 best = 0;
    for (const DeviceSpeed& s : Speeds())
        best = qMax(best, s.value);
    return best;
}

QString DiscBurner::DeviceAddress(const QString& letter)
{
    Q_UNUSED(letter);
    return {};
}

void DiscBurner::LendDevice(const QString& letter, const std::function<void(const QString& address)>& use)
{
    // The base class holds no device open, so there is nothing to let go or take back.
    use(DeviceAddress(letter));
}

void DiscBurner::SetLastError(int code, const QString& detail)
{
    m_lastError = code;
    m_lastDetail = detail;
}

QString DiscBurner::ErrorText(int code) const
{
    QString text;
    switch (code) {
    case BurnerOk: return QStringLiteral("No error.");
    case BurnerNoDevice: text = QStringLiteral("No burning device is chosen."); break;
    case BurnerBadPath: text = QStringLiteral("The path on the disc is not valid."); break;
    case BurnerNoParent: text = QStringLiteral("The folder on the disc does not exist."); break;
    case BurnerSourceMissing: text = QStringLiteral("The file to be added does not exist."); break;
    case BurnerBusy: text = QStringLiteral("The burner is busy."); break;
    case BurnerNotPrepared: text = QStringLiteral("The project was not prepared."); break;
    case BurnerNoMedium: text = QStringLiteral("There is no writable disc in the drive."); break;
    case BurnerImageFailed: text = QStringLiteral("The disc image could not be made."); break;
    case BurnerDriveFailed: text = QStringLiteral("The drive reported an error."); break;
    case BurnerAlreadyExists: text = QStringLiteral("A file or folder of that name is already on the disc."); break;
    default: return QStringLiteral("Unknown error %1.").arg(code);
    }
    // The detail belongs to the latest error only: after code 4 with "/a.mpg", ErrorText(4) ends
    // in that path, while ErrorText(5) is the bare sentence.
    if (code == m_lastError && !m_lastDetail.isEmpty())
        text += QLatin1Char(' ') + m_lastDetail;
    return text;
}

void DiscBurner::ResetProject()
{
    m_project.Reset(ProjectNone);
    m_prepared = false;
    m_scanError.clear();
    SetLastError(BurnerOk);
}

void DiscBurner::SetProjectType(int type)
{
    m_project.Reset(type);
    m_prepared = false;
    m_scanError.clear();
}

void DiscBurner::CreateDir(const QString& name, const QString& parentPath)
{
    m_prepared = false;
    SetLastError(m_project.CreateDir(name, parentPath));
}

void DiscBurner::AddFile(const QString& sourcePath, const QString& discFolder, const QString& discName,
                         int movieFlag, int /*reserved*/, qint64 knownSize)
{
    m_prepared = false;
    const int rc = m_project.AddFile(sourcePath, discFolder, discName, movieFlag == 1, knownSize);
    SetLastError(rc, rc == BurnerOk ? QString() : sourcePath);
    if (rc == BurnerOk && movieFlag == 1)
        StartScan(sourcePath);
}

void DiscBurner::AddFolder(const QString& sourceFolder, const QString& discFolder, const QString& mask,
                           int /*attributes*/, int /*reserved*/, int recursion)
{
    m_prepared = false;
    const int rc = m_project.AddFolder(sourceFolder, discFolder, mask, recursion != 0);
    SetLastError(rc, rc == BurnerOk ? QString() : sourceFolder);
}

void DiscBurner::StartScan(const QString& path)
{
    // The type is read here, on the calling thread, so the worker needs no access to m_project.
    const int type = m_project.Type();
    m_scanAborted = false;
    m_worker->Join();
    m_busy = true;
    m_worker->thread = std::thread([this, path, type] {
        Q_EMIT ScanProgress(0);
        QString verdict;
        // Other project types skip the probe; their verdict stays empty, yet ScanDone still
        // follows.
        if (type == ProjectVideoCd || type == ProjectSuperVideoCd)
            verdict = ProbeVideoCdMovie(path, type);
        if (!m_scanAborted)
            Q_EMIT ScanProgress(100);
        // Written before m_busy is cleared: PrepareToBurn tests m_busy first, so once it sees
        // false the verdict is complete. A stopped scan leaves a text too, and so blocks the burn
        // just as a refusal does.
        m_scanError = m_scanAborted ? QStringLiteral("The examination of the movie was stopped.") : verdict;
        m_busy = false;
        Q_EMIT ScanDone();
    });
}

void DiscBurner::AbortScan()
{
    m_scanAborted = true;
}

void DiscBurner::PrepareToBurn()
{
    m_prepared = false;
    if (m_busy)
        return SetLastError(BurnerBusy);
    if (m_device.isEmpty())
        return SetLastError(BurnerNoDevice);
    if (!m_scanError.isEmpty())
        return SetLastError(BurnerImageFailed, m_scanError);
    // Sources are checked again here because files may have gone since they were added.
    for (const DiscProject::File& f : m_project.Files())
        if (!QFileInfo(f.source).isFile())
            return SetLastError(BurnerSourceMissing, f.source);
    m_imageTime = CurrentClock().Now();
    m_prepared = true;
    SetLastError(BurnerOk);
}

void DiscBurner::PrepareToWriteImage()
{
    // Needs neither a device nor a scan verdict, unlike PrepareToBurn.
    m_prepared = false;
    if (m_busy)
        return SetLastError(BurnerBusy);
    for (const DiscProject::File& f : m_project.Files())
        if (!QFileInfo(f.source).isFile())
            return SetLastError(BurnerSourceMissing, f.source);
    m_imageTime = CurrentClock().Now();
    m_prepared = true;
    SetLastError(BurnerOk);
}

void DiscBurner::WriteImage(const QString& imagePath)
{
    if (!m_prepared)
        return SetLastError(BurnerNotPrepared);
    if (m_project.Type() != ProjectData)
        return SetLastError(BurnerImageFailed, QStringLiteral("Only a data disc is written as an ISO file."));
    // The job works on its own copy, so later edits to the project do not reach a running write.
    const DiscProject project = m_project;
    ImageJob job;
    job.volumeLabel = m_options.volumeLabel;
    job.joliet = m_options.joliet != 0;
    job.time = m_imageTime;
    // One prepare serves one write; the next WriteImage needs a new one.
    m_prepared = false;
    if (!RunJob([this, project, job, imagePath](std::atomic<bool>& aborted) mutable {
            job.aborted = &aborted;
            job.progress = [this](float p) { Q_EMIT ProcessEvent(p); };
            return WriteIsoImage(project, job, imagePath);
        }))
        return;
    SetLastError(BurnerOk);
}

void DiscBurner::WaitForJob()
{
    m_worker->Join();
}

void DiscBurner::Abort()
{
    m_aborted = true;
}

bool DiscBurner::RunJob(std::function<QString(std::atomic<bool>& aborted)> job, bool reportDone)
{
    if (m_busy) {
        SetLastError(BurnerBusy);
        return false;
    }
    m_worker->Join();
    m_aborted = false;
    m_busy = true;
    m_worker->thread = std::thread([this, job = std::move(job), reportDone] {
        const QString error = job(m_aborted);
        // Cleared before the signal, so a slot answering BurnDoneEvent can start the next job;
        // RunJob then joins this thread's last steps.
        m_busy = false;
        if (reportDone)
            Q_EMIT BurnDoneEvent(error);
    });
    return true;
}

} // namespace cv
