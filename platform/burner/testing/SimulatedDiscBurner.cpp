/*
 * Stands in for a disc drive while producing real image files. The queries answer from two stores:
 * the device list, searched by the chosen letter, and a table of media keyed by upper-case letter.
 * Burn and Erase copy what they need on the caller's thread and hand a lambda to RunJob; the
 * lambda waits out the call delay, does the work and stores the changed medium as its last effect,
 * so a failed or stopped job leaves the medium as it was. A burn needs a successful PrepareToBurn
 * before it. The media table is reached from the worker as well as from the queries and is
 * therefore locked.
 */
#include "SimulatedDiscBurner.h"

#include "DiscImageMaker.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimer>

#include <chrono>
#include <thread>

namespace cv {

SimulatedDiscBurner::SimulatedDiscBurner(QObject* parent)
    : DiscBurner(parent)
    , m_imageFolder(QDir::tempPath())
{
}

// The flag is raised before the wait so that a job sitting in Wait() gives up within about 10 ms
// instead of using up its delay. The wait itself is needed because the job lambdas use this
// object's members.
SimulatedDiscBurner::~SimulatedDiscBurner()
{
    m_aborted = true;
    WaitForJob();
}

void SimulatedDiscBurner::AddDevice(const SimulatedDevice& device)
{
    m_devices.append(device);
}

void SimulatedDiscBurner::SetMedium(const QString& letter, const SimulatedMedium& medium)
{
    if (m_delayMs <= 0)
        return CommitMedium(letter, medium);
    // The letter and medium are captured by value because the caller's references may be gone when
    // the timer fires. With this object as context the call is dropped if the burner is destroyed
    // first; it also needs a running event loop to happen at all.
    QTimer::singleShot(m_delayMs.load(), this, [this, letter, medium] { CommitMedium(letter, medium); });
}

void SimulatedDiscBurner::CommitMedium(const QString& letter, const SimulatedMedium& medium)
{
    QMutexLocker lock(&m_mutex);
    m_media.insert(letter.toUpper(), medium);
}

// Returns a copy, so the caller can use it without the lock. A letter with no entry gives a
// default medium: MediumNotReady, an empty type and zero sizes.
SimulatedMedium SimulatedDiscBurner::MediumOf(const QString& letter) const
{
    QMutexLocker lock(&m_mutex);
    return m_media.value(letter.toUpper());
}

QString SimulatedDiscBurner::ImagePath(const QString& letter, const QString& extension) const
{
    return m_imageFolder + QLatin1Char('/') + letter.toUpper() + extension;
}

// The pointer leads into m_devices and must not be kept across AddDevice, which may move the
// elements. It is null when no listed drive has the chosen letter.
const SimulatedDevice* SimulatedDiscBurner::Current() const
{
    for (const SimulatedDevice& d : m_devices)
        if (d.letter.compare(m_device, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

int SimulatedDiscBurner::DeviceCount()
{
    return int(m_devices.size());
}

QString SimulatedDiscBurner::DeviceName(int index)
{
    if (index < 0 || index >= m_devices.size())
        return {};
    const SimulatedDevice& d = m_devices[index];
    return d.letter + QStringLiteral(": ") + d.vendor.trimmed() + QLatin1Char(' ') + d.product;
}

void SimulatedDiscBurner::SetDevice(const QString& letter)
{
    // Current() searches by m_device, so the base call has to come first. An unknown letter then
    // ends as no drive chosen: capabilities 0, no speeds and MediumNotReady.
    DiscBurner::SetDevice(letter);
    if (!Current())
        m_device.clear();
}

qint32 SimulatedDiscBurner::GetDeviceCapabilities()
{
    const SimulatedDevice* d = Current();
    return d ? d->capabilities : 0;
}

QString SimulatedDiscBurner::GetDeviceInformationVendorID()
{
    const SimulatedDevice* d = Current();
    return d ? d->vendor : QString();
}

QString SimulatedDiscBurner::GetDeviceInformationProductID()
{
    const SimulatedDevice* d = Current();
    return d ? d->product : QString();
}

QList<DeviceSpeed> SimulatedDiscBurner::Speeds()
{
    const SimulatedDevice* d = Current();
    return d ? d->speeds : QList<DeviceSpeed>();
}

// The number is the place in the order of AddDevice calls: the first drive is "/dev/sr0", the
// second "/dev/sr1". An unknown letter gives an empty string.
QString SimulatedDiscBurner::DeviceAddress(const QString& letter)
{
    for (int i = 0; i < m_devices.size(); ++i)
        if (m_devices[i].letter.compare(letter, Qt::CaseInsensitive) == 0)
            return QStringLiteral("/dev/sr") + QString::number(i);
    return {};
}

int SimulatedDiscBurner::GetMediumInfoStatus()
{
    return Current() ? MediumOf(m_device).status : MediumNotReady;
}

QString SimulatedDiscBurner::GetMediumInfoType()
{
    return Current() ? MediumOf(m_device).type : QString();
}

double SimulatedDiscBurner::GetMediumInfoFreeSize()
{
    return Current() ? MediumOf(m_device).free : 0;
}

double SimulatedDiscBurner::GetMediumInfoSize()
{
    return Current() ? MediumOf(m_device).size : 0;
}

double SimulatedDiscBurner::GetMediumInfoUsedSize()
{
    return Current() ? MediumOf(m_device).used : 0;
}

void SimulatedDiscBurner::PrepareToBurn()
{
    if (m_failPrepare != 0) {
        // Taking the code also resets it to 0, so only one prepare fails. With m_prepared false, a
        // following Burn() ends in BurnerNotPrepared.
        SetLastError(std::exchange(m_failPrepare, 0));
        m_prepared = false;
        return;
    }
    DiscBurner::PrepareToBurn();
}

// Sleeps in 10 ms steps so that an abort is noticed early. With a delay of 0 the loop is skipped
// and the result just tells whether the job was already aborted.
bool SimulatedDiscBurner::Wait(std::atomic<bool>& aborted) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_delayMs.load());
    while (std::chrono::steady_clock::now() < end) {
        if (aborted)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !aborted;
}

void SimulatedDiscBurner::Burn()
{
    if (!m_prepared)
        return SetLastError(BurnerNotPrepared);
    const SimulatedMedium medium = MediumOf(m_device);
    if (medium.status == MediumNotReady || medium.status == MediumUnknown)
        return SetLastError(BurnerNoMedium);
    // Each burn uses up its preparation. This comes after the medium check, so a burn refused for
    // want of a disc can be repeated without preparing again.
    m_prepared = false;
    const QString letter = m_device;
    const DiscProject project = Project();
    ImageJob job;
    job.volumeLabel = Options().volumeLabel;
    job.joliet = Options().joliet != 0;
    job.time = m_imageTime;
    const QString failText = std::exchange(m_failText, QString());
    // "RW" has to start after the first character: "DVD-RW" and "CD-RW" match, "DVD+R" does not.
    const bool rewritable = medium.type.mid(1).contains(QLatin1String("RW"), Qt::CaseInsensitive);
    const bool finalize = Options().finalize != 0;
    const QString iso = ImagePath(letter);
    const QString vcdBase = ImagePath(letter, QString());
    const bool ran = RunJob([this, letter, project, job, failText, medium, rewritable, finalize, iso,
                             vcdBase](std::atomic<bool>& aborted) mutable -> QString {
        job.aborted = &aborted;
        // Image making is scaled to 98 percent, so a reported 50 goes out as 49. The 100 is sent
        // only once the image is known to fit.
        job.progress = [this](float p) { Q_EMIT ProcessEvent(p * 0.98f); };
        if (!Wait(aborted))
            return QStringLiteral("The burn was stopped.");
        if (!failText.isEmpty())
            return failText;
        QString error;
        QString written = iso;
        if (project.Type() == ProjectVideoCd || project.Type() == ProjectSuperVideoCd) {
            error = WriteVideoCdImage(project, job, vcdBase);
            written = vcdBase + QStringLiteral(".bin");
        } else if (project.Type() == ProjectUdf || project.Type() == ProjectUdfIso) {
            error = WriteUdfImage(project, job, iso);
        } else {
            error = WriteIsoImage(project, job, iso);
        }
        // An image writer may return without an error although the abort came meanwhile; without
        // this the stopped burn would be stored on the medium as a finished one.
        if (aborted && error.isEmpty())
            error = QStringLiteral("The burn was stopped.");
        if (!error.isEmpty())
            return error;
        const double bytes = double(QFileInfo(written).size());
        // The image's size is known only after it is made, so the fit is checked here. A blank
        // disc offers its free size, any other what lies between size and used.
        const double room = medium.status == MediumBlank ? medium.free : medium.size - medium.used;
        if (bytes > room) {
            QFile::remove(written);
            return QStringLiteral("The disc is full: %1 bytes are needed, %2 are free.")
                .arg(qint64(bytes))
                .arg(qint64(room));
        }
        Q_EMIT FinalizeEvent();
        Q_EMIT ProcessEvent(100);
        SimulatedMedium after = medium;
        after.used = (medium.status == MediumBlank ? 0 : medium.used) + bytes;
        // Example: 1e9 bytes on a blank 4.7e9 DVD-R leave 3.7e9 free and MediumAppendable, or 0
        // free and MediumClosed when finalized. A rewritable disc keeps the 3.7e9 even when
        // closed.
        after.free = finalize && !rewritable ? 0 : qMax(0.0, after.size - after.used);
        after.status = finalize ? MediumClosed : MediumAppendable;
        CommitMedium(letter, after);
        ++m_burns;
        return {};
    });
    if (ran)
        SetLastError(BurnerOk);
}

void SimulatedDiscBurner::Erase(int /*fast*/)
{
    const SimulatedMedium medium = MediumOf(m_device);
    if (!Current() || !medium.type.mid(1).contains(QLatin1String("RW"), Qt::CaseInsensitive))
        return SetLastError(BurnerNoMedium);
    const QString letter = m_device;
    if (RunJob([this, letter, medium](std::atomic<bool>& aborted) -> QString {
            if (!Wait(aborted))
                return QStringLiteral("The erase was stopped.");
            // Only the medium's record is reset, with the whole size free again; the image file of
            // an earlier burn stays in the folder.
            SimulatedMedium blank = medium;
            blank.status = MediumBlank;
            blank.used = 0;
            blank.free = medium.size;
            CommitMedium(letter, blank);
            return {};
        }, false))
        SetLastError(BurnerOk);
}

} // namespace cv
