/*
 * Drives optical writers, and plain files posing as writers, through libburn. Short drive work
 * (scanning, grabbing, reading the medium) is queued with Post and runs on one drive thread, while
 * burning and erasing run as jobs. Both hold m_libburn, so they take turns at the library. What
 * the drive thread learns goes into m_drives and m_media under m_mutex, and the getters answer
 * from there without touching a drive. A burn makes an image in a temporary folder, writes it, and
 * reads it back if asked; a Video CD is handed to cdrdao instead.
 */
#include "LibburnDiscBurner.h"

#include "Clock.h"
#include "DiscImageMaker.h"
#include "ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <libburn/libburn.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>

namespace cv {

using namespace burn;

// One writer and its libburn handle. A null drive means it is not held at present, either because
// it could not be grabbed or because it is lent out; code that talks to the drive must test for
// that first.
struct LibburnDiscBurner::Drive {
    QString letter;
    QString address;
    QString vendor, product, revision;
    qint32 capabilities = 0;
    bool pseudo = false;
    QList<DeviceSpeed> speeds;
    burn_drive_info* info = nullptr; // the array it came in, owned here when single
    burn_drive* drive = nullptr;
    bool ownsInfo = false;
};

namespace {

// The library's setup is process-wide, so it is done once however many burners are created.
// "NEVER" for both severities keeps libburn from queuing or printing messages.
void InitLibburn()
{
    static std::once_flag once;
    std::call_once(once, [] {
        burn_initialize();
        burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                                 const_cast<char*>("corvanta: "));
    });
}

qint32 CapabilitiesOf(const burn_drive_info& info)
{
    qint32 caps = 0;
    if (info.write_cdr)
        caps |= CapWriteCdR;
    if (info.write_cdrw)
        caps |= CapWriteCdRw;
    if (info.write_dvdr)
        caps |= CapWriteDvdR;
    if (info.write_dvdram)
        caps |= CapWriteDvdRam;
    return caps;
}

// Lists the write speeds slowest first, each speed value once. An empty list is returned when
// libburn gives none.
QList<DeviceSpeed> SpeedsOf(burn_drive* d)
{
    QList<DeviceSpeed> speeds;
    burn_speed_descriptor* list = nullptr;
    if (burn_drive_get_speedlist(d, &list) <= 0 || !list)
        return speeds;
    for (burn_speed_descriptor* s = list; s; s = s->next) {
        if (s->source != 2 || s->write_speed <= 0)
            continue;
        // Profiles 0x08 to 0x0a are the CD ones; the rest are counted in DVD units. A write speed
        // of 7056 is 7056 / 176.4 = 40x on a CD, and 11080 is 11080 / 1385 = 8x on a DVD. The
        // factor is rounded to one decimal, while the exact value is kept beside it.
        const bool cd = s->profile_loaded >= 0x08 && s->profile_loaded <= 0x0a;
        const float factor = float(s->write_speed) / (cd ? 176.4f : 1385.0f);
        if (std::none_of(speeds.begin(), speeds.end(), [&](const DeviceSpeed& d2) { return d2.value == s->write_speed; }))
            speeds.append({std::round(factor * 10.0f) / 10.0f, s->write_speed});
    }
    burn_drive_free_speedlist(&list);
    std::sort(speeds.begin(), speeds.end(), [](const DeviceSpeed& a, const DeviceSpeed& b) { return a.value < b.value; });
    return speeds;
}

} // namespace

QString LibburnDiscBurner::ShortMediumType(const QString& profileName, int profileNumber)
{
    if (profileNumber == 0xffff || profileName.startsWith(QLatin1String("stdio"), Qt::CaseInsensitive))
        return QStringLiteral("DVD+RW"); // a file: written over like a DVD+RW
    // The first word is the type, so "DVD-RW sequential recording" becomes "DVD-RW". BD-RE alone
    // is renamed, to "BD-RW".
    QString name = profileName.section(QLatin1Char(' '), 0, 0).trimmed();
    if (name == QLatin1String("DVD-RW") || name == QLatin1String("DVD+RW") || name == QLatin1String("CD-RW")
        || name == QLatin1String("BD-RE"))
        return name == QLatin1String("BD-RE") ? QStringLiteral("BD-RW") : name;
    return name;
}

// libburn must be ready before the thread that calls it starts. The scan is only queued, so
// DeviceCount can still be 0 right after construction.
LibburnDiscBurner::LibburnDiscBurner(bool scanSystemDrives, QObject* parent)
    : DiscBurner(parent)
{
    InitLibburn();
    m_thread = std::thread([this] { DriveThread(); });
    if (scanSystemDrives)
        Post([this] { Scan(); });
}

// The order matters: running work is told to stop, then the drive thread is joined and the job
// waited for, and only then are the drives released and deleted, since either thread may be using
// a handle until it ends.
LibburnDiscBurner::~LibburnDiscBurner()
{
    m_aborted = true;
    for (Drive* d : m_drives)
        if (d->drive && Busy())
            burn_drive_cancel(d->drive);
    {
        std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_queueWake.notify_all();
    m_thread.join();
    WaitForJob();
    for (Drive* d : m_drives) {
        if (d->drive)
            burn_drive_release(d->drive, 0);
        if (d->info)
            burn_drive_info_free(d->info);
        delete d;
    }
}

// m_pending counts the task from here until it has finished, not just until it leaves the queue,
// so WaitForDriveThread also covers the one being run.
void LibburnDiscBurner::Post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(task));
        ++m_pending;
    }
    m_queueWake.notify_all();
}

void LibburnDiscBurner::DriveThread()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueWake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // Reached with an empty queue only when stopping. Tasks still queued at that point are
            // run first, so nobody waiting for one is left hanging.
            if (m_queue.empty())
                return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        {
            // A burn or erase job holds this mutex for its whole length, so queued tasks wait
            // until it is over. The queue mutex is not held meanwhile, and Post stays quick.
            std::lock_guard burnLock(m_libburn);
            task();
        }
        {
            std::lock_guard lock(m_queueMutex);
            --m_pending;
        }
        m_idle.notify_all();
    }
}

// Must not be called from a task on the drive thread: that task is itself pending, so the wait
// would never end. During a burn it blocks until the job lets go of m_libburn.
void LibburnDiscBurner::WaitForDriveThread()
{
    std::unique_lock lock(m_queueMutex);
    m_idle.wait(lock, [this] { return m_pending == 0; });
}

void LibburnDiscBurner::Scan()
{
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    if (burn_drive_scan(&infos, &count) <= 0 || !infos)
        return;
    QList<std::pair<QString, unsigned int>> order;
    for (unsigned int i = 0; i < count; ++i) {
        char adr[BURN_DRIVE_ADR_LEN] = {};
        burn_drive_d_get_adr(infos[i].drive, adr);
        order.append({QString::fromLocal8Bit(adr), i});
    }
    // Sorting by address makes the letters follow the addresses and not the order in which libburn
    // found the drives.
    std::sort(order.begin(), order.end());
    QList<Drive*> found;
    for (const auto& [adr, i] : order) {
        // Each drive is grabbed by its own address, so that it can be
        // released and freed on its own.
        auto* d = new Drive;
        d->address = adr;
        d->vendor = QString::fromLatin1(infos[i].vendor);
        d->product = QString::fromLatin1(infos[i].product).trimmed();
        d->revision = QString::fromLatin1(infos[i].revision).trimmed();
        d->capabilities = CapabilitiesOf(infos[i]);
        found.append(d);
    }
    burn_drive_info_free(infos);
    // Grabbing can be slow, so it is done before m_mutex is taken and the getters are not held up.
    // A drive that cannot be grabbed is still listed, with a null handle, and Burn and Erase
    // answer BurnerNoDevice for it.
    for (Drive* d : found) {
        burn_drive_info* one = nullptr;
        const QByteArray adr = d->address.toLocal8Bit();
        if (burn_drive_scan_and_grab(&one, const_cast<char*>(adr.constData()), 1) == 1 && one) {
            d->info = one;
            d->drive = one[0].drive;
            d->speeds = SpeedsOf(d->drive);
        }
    }
    QMutexLocker lock(&m_mutex);
    for (Drive* d : found) {
        // Letters run on from E by the number of drives already listed: the first is E, the second
        // F. Pseudo drives continue the same row.
        d->letter = QString(QChar(char16_t(u'E' + m_drives.size())));
        m_drives.append(d);
    }
}

// Lists a file as a drive through libburn's "stdio:" addresses. The task writes to a local by
// reference, which is sound only because the call waits for it; the letter comes back empty when
// the file cannot be grabbed.
QString LibburnDiscBurner::AddPseudoDrive(const QString& path)
{
    QString letter;
    Post([&] {
        const QByteArray adr = (QStringLiteral("stdio:") + path).toLocal8Bit();
        burn_drive_info* one = nullptr;
        if (burn_drive_scan_and_grab(&one, const_cast<char*>(adr.constData()), 1) != 1 || !one)
            return;
        auto* d = new Drive;
        d->address = QString::fromLocal8Bit(adr);
        d->vendor = QString::fromLatin1(one[0].vendor);
        d->product = QString::fromLatin1(one[0].product).trimmed();
        d->revision = QString::fromLatin1(one[0].revision).trimmed();
        d->capabilities = CapabilitiesOf(one[0]);
        if (d->capabilities == 0)
            d->capabilities = CapWriteDvdR | CapWriteDvdRam; // a writable file
        d->pseudo = true;
        d->info = one;
        d->drive = one[0].drive;
        QMutexLocker lock(&m_mutex);
        d->letter = QString(QChar(char16_t(u'E' + m_drives.size())));
        letter = d->letter;
        m_drives.append(d);
    });
    WaitForDriveThread();
    return letter;
}

// The pointer is used after the lock is gone. That holds because drives are only appended while
// the burner lives and are deleted in the destructor.
const LibburnDiscBurner::Drive* LibburnDiscBurner::Find(const QString& letter) const
{
    QMutexLocker lock(&m_mutex);
    for (const Drive* d : m_drives)
        if (d->letter.compare(letter, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

int LibburnDiscBurner::DeviceCount()
{
    QMutexLocker lock(&m_mutex);
    return int(m_drives.size());
}

// Gives "E: VENDOR MODEL", or an empty string when the index is out of range.
QString LibburnDiscBurner::DeviceName(int index)
{
    QMutexLocker lock(&m_mutex);
    if (index < 0 || index >= m_drives.size())
        return {};
    const Drive* d = m_drives[index];
    return d->letter + QStringLiteral(": ") + d->vendor.trimmed() + QLatin1Char(' ') + d->product;
}

void LibburnDiscBurner::SetDevice(const QString& letter)
{
    DiscBurner::SetDevice(letter);
    if (!Find(m_device)) {
        m_device.clear();
        return;
    }
    // Selecting a drive queues a reading at once and counts it as the latest, so the status polls
    // that follow do not queue a second one within the same second.
    m_lastRefreshMs = CurrentClock().MonotonicMs();
    m_refreshQueued = true;
    const QString l = m_device;
    Post([this, l] {
        // Cleared before the reading starts, so a request that arrives while it runs can queue
        // another instead of being lost.
        m_refreshQueued = false;
        Refresh(l);
    });
}

// This and the getters below answer from what was stored when the drive was found, so they need no
// drive access; without a selected drive they give 0 or an empty value.
qint32 LibburnDiscBurner::GetDeviceCapabilities()
{
    const Drive* d = Find(m_device);
    return d ? d->capabilities : 0;
}

QString LibburnDiscBurner::GetDeviceInformationVendorID()
{
    const Drive* d = Find(m_device);
    return d ? d->vendor : QString();
}

QString LibburnDiscBurner::GetDeviceInformationProductID()
{
    const Drive* d = Find(m_device);
    return d ? d->product : QString();
}

QString LibburnDiscBurner::GetDeviceInformationProductRev()
{
    const Drive* d = Find(m_device);
    return d ? d->revision : QString();
}

QList<DeviceSpeed> LibburnDiscBurner::Speeds()
{
    const Drive* d = Find(m_device);
    return d ? d->speeds : QList<DeviceSpeed>();
}

// Gives a path other programs can open: "stdio:/tmp/disc.iso" becomes "/tmp/disc.iso", and a real
// drive's address is returned as it is.
QString LibburnDiscBurner::DeviceAddress(const QString& letter)
{
    const Drive* d = Find(letter);
    if (!d)
        return {};
    const QString stdio = QStringLiteral("stdio:");
    return d->address.startsWith(stdio) ? d->address.mid(stdio.size()) : d->address;
}

// Calls use on the caller's thread, with an empty address when the letter is unknown. It waits for
// the drive thread twice, so it must not be called from there, and use must return before the
// drive is taken back.
void LibburnDiscBurner::LendDevice(const QString& letter, const std::function<void(const QString& address)>& use)
{
    Drive* d = const_cast<Drive*>(Find(letter));
    if (!d) {
        use({});
        return;
    }
    // Released and grabbed again on the drive thread, so that no medium
    // refresh touches the drive in between (it skips a drive without one).
    Post([d] {
        if (!d->drive)
            return;
        burn_drive_release(d->drive, 0);
        burn_drive_info_free(d->info);
        d->info = nullptr;
        d->drive = nullptr;
    });
    WaitForDriveThread();
    use(DeviceAddress(letter));
    Post([d] {
        // Skips a drive that is held already; grabbing it again would overwrite the info array it
        // owns.
        if (d->drive)
            return;
        burn_drive_info* one = nullptr;
        const QByteArray adr = d->address.toLocal8Bit();
        if (burn_drive_scan_and_grab(&one, const_cast<char*>(adr.constData()), 1) == 1 && one) {
            d->info = one;
            d->drive = one[0].drive;
        }
    });
    WaitForDriveThread();
}

// Runs on the drive thread.
void LibburnDiscBurner::Refresh(const QString& letter)
{
    const Drive* d = Find(letter);
    if (!d || !d->drive || Busy())
        return;
    Medium m;
    // Statuses not named here, such as an empty drive, count as not ready, and then no sizes are
    // read below.
    switch (burn_disc_get_status(d->drive)) {
    case BURN_DISC_BLANK: m.status = MediumBlank; break;
    case BURN_DISC_APPENDABLE: m.status = MediumAppendable; break;
    case BURN_DISC_FULL: m.status = MediumClosed; break;
    case BURN_DISC_UNSUITABLE: m.status = MediumUnknown; break;
    default: m.status = MediumNotReady; break;
    }
    int profile = 0;
    char name[80] = {};
    if (burn_disc_get_profile(d->drive, &profile, name) > 0)
        m.type = ShortMediumType(QString::fromLatin1(name), profile);
    if (m.status != MediumNotReady) {
        int capacity = 0;
        // The capacity comes in blocks of 2048 bytes, so 1000 blocks are 2,048,000 bytes written.
        // If it cannot be read, the used size is 0.
        const double written = burn_get_read_capacity(d->drive, &capacity, 0) > 0 ? double(capacity) * 2048.0 : 0.0;
        m.free = double(burn_disc_available_space(d->drive, nullptr));
        if (m.status == MediumBlank) {
            m.used = 0;
            m.size = m.free;
        } else {
            m.used = written;
            m.size = m.used + m.free;
            if (d->pseudo) {
                // A file is written over from its start.
                m.size = qMax(m.free, m.used);
            }
        }
    }
    // The whole reading is stored in one go, so a getter sees either the old medium or the new one
    // and no mix of them.
    QMutexLocker lock(&m_mutex);
    m_media.insert(letter, m);
}

// Limits polling to one reading a second and one in the queue: with the last at 4200 ms, a request
// at 5000 ms is dropped and one at 5200 ms goes through. While a job is running nothing is queued.
void LibburnDiscBurner::RequestRefresh()
{
    if (m_device.isEmpty() || m_refreshQueued || Busy())
        return;
    const qint64 now = CurrentClock().MonotonicMs();
    if (now - m_lastRefreshMs < 1000)
        return;
    m_lastRefreshMs = now;
    m_refreshQueued = true;
    const QString l = m_device;
    Post([this, l] {
        m_refreshQueued = false;
        Refresh(l);
    });
}

LibburnDiscBurner::Medium LibburnDiscBurner::MediumNow() const
{
    QMutexLocker lock(&m_mutex);
    // A drive that has not been read yet yields a default Medium.
    return m_media.value(m_device);
}

// The one getter that asks for a new reading. It does not wait for it, so the answer is the
// previous status; the type and size getters rely on the caller polling this one.
int LibburnDiscBurner::GetMediumInfoStatus()
{
    RequestRefresh();
    return m_device.isEmpty() ? MediumNotReady : MediumNow().status;
}

QString LibburnDiscBurner::GetMediumInfoType()
{
    return MediumNow().type;
}

double LibburnDiscBurner::GetMediumInfoFreeSize()
{
    return MediumNow().free;
}

double LibburnDiscBurner::GetMediumInfoSize()
{
    return MediumNow().size;
}

double LibburnDiscBurner::GetMediumInfoUsedSize()
{
    return MediumNow().used;
}

// Runs on the job thread, holding the drive.
QString LibburnDiscBurner::WriteImageToDrive(Drive& d, const QString& imagePath, std::atomic<bool>& aborted)
{
    // The libburn objects are all created up front and freed at the end, each only if it exists.
    // There is no early return in between, so that every failure passes through the frees.
    burn_write_opts* opts = burn_write_opts_new(d.drive);
    burn_disc* disc = burn_disc_create();
    burn_session* session = burn_session_create();
    burn_track* track = burn_track_create();
    const QByteArray path = QFile::encodeName(imagePath);
    burn_source* source = burn_file_source_new(path.constData(), nullptr);
    QString error;
    if (!opts || !disc || !session || !track || !source) {
        error = QStringLiteral("The burn could not be set up.");
    } else {
        burn_disc_add_session(disc, session, BURN_POS_END);
        burn_track_define_data(track, 0, 0, 0, BURN_MODE1);
        burn_track_set_source(track, source);
        burn_session_add_track(session, track, BURN_POS_END);
        burn_write_opts_set_perform_opc(opts, Options().performOpc);
        burn_write_opts_set_underrun_proof(opts, Options().underrunProtection);
        burn_write_opts_set_simulate(opts, Options().testBurn);
        // Without finalize the disc is left open, so that a further session can be added.
        burn_write_opts_set_multi(opts, Options().finalize ? 0 : 1);
        char reasons[BURN_REASONS_LEN] = {};
        // Has to follow the settings above, because libburn picks the write type from them
        // together with the disc layout and the medium. When none fits, reasons holds its
        // explanation.
        if (burn_write_opts_auto_write_type(opts, disc, reasons, 0) == BURN_WRITE_NONE) {
            error = QStringLiteral("The disc cannot be written: ") + QString::fromLatin1(reasons);
        } else {
            burn_drive_set_speed(d.drive, 0, Options().burnSpeed);
            burn_disc_write(opts, disc);
            burn_progress progress {};
            bool cancelled = false;
            // burn_disc_write returns at once and the writing goes on in a thread of libburn's
            // own. This loop sits out its start; the next one follows the progress until the drive
            // is idle.
            while (burn_drive_get_status(d.drive, &progress) == BURN_DRIVE_SPAWNING)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (burn_drive_get_status(d.drive, &progress) != BURN_DRIVE_IDLE) {
                // The cancel is sent once, but the loop still runs until the drive is idle, since
                // the source and track below must not be freed while libburn uses them.
                if (aborted && !cancelled) {
                    burn_drive_cancel(d.drive);
                    cancelled = true;
                }
                // Writing fills 30 to 99 percent of the bar, the part below 30 being the image.
                // Halfway through, this gives 30 + 69 * 0.5 = 64.5. The test avoids dividing by
                // zero before the total is known.
                if (progress.sectors > 0)
                    Q_EMIT ProcessEvent(30.0f + 69.0f * float(progress.sector) / float(progress.sectors));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            // Tested before the drive's own verdict, so a stop by the user is not reported as a
            // write error.
            if (cancelled)
                error = QStringLiteral("The burn was stopped.");
            else if (!burn_drive_wrote_well(d.drive))
                error = QStringLiteral("The drive reported a write error.");
        }
    }
    if (source)
        burn_source_free(source);
    if (track)
        burn_track_free(track);
    if (session)
        burn_session_free(session);
    if (disc)
        burn_disc_free(disc);
    if (opts)
        burn_write_opts_free(opts);
    return error;
}

// Runs on the job thread, holding the drive: reads the written data back
// block by block and compares it with the image. Each differing stretch is
// reported with where it lies; the answer is the burn's error text.
QString LibburnDiscBurner::VerifyDrive(Drive& d, const QString& imagePath, std::atomic<bool>& aborted)
{
    // Data is read in chunks of 64 KiB but compared in blocks of 2048 bytes, so a fault is pinned
    // to its block without a drive call for each one.
    constexpr qint64 kBlock = 2048;
    constexpr qint64 kChunk = 32 * kBlock;
    // Only the first few differences are told one by one.
    constexpr int kToldErrors = 10;
    Q_EMIT VerifyingData();
    QFile image(imagePath);
    if (!image.open(QIODevice::ReadOnly))
        return QStringLiteral("The disc image could not be read for verifying.");
    // The drive reads what is on the medium now, not what it has buffered.
    burn_drive_re_assess(d.drive, 0);
    Q_EMIT Verifying(QStringLiteral("Track 1"));
    const qint64 size = image.size();
    QByteArray expected(kChunk, Qt::Uninitialized);
    QByteArray read(kChunk, Qt::Uninitialized);
    int errors = 0;
    qint64 firstBad = -1;
    for (qint64 at = 0; at < size; at += kChunk) {
        if (aborted)
            return QStringLiteral("The burn was stopped.");
        // The last chunk, and the last block in it, may be shorter: an image of 100,000 bytes is
        // read as 65,536 and then 34,464.
        const qint64 want = std::min(kChunk, size - at);
        if (image.read(expected.data(), want) != want)
            return QStringLiteral("The disc image could not be read for verifying.");
        off_t count = 0;
        const int ok = burn_read_data(d.drive, off_t(at), read.data(), off_t(want), &count, 2);
        for (qint64 block = 0; block < want; block += kBlock) {
            const qint64 n = std::min(kBlock, want - block);
            // After a failed read the blocks that did arrive are still compared. With count at
            // 6144 the first three are, and the fourth, ending at 8192, is reported as unreadable.
            const bool readable = ok > 0 || block + n <= qint64(count);
            if (readable && std::memcmp(expected.constData() + block, read.constData() + block, size_t(n)) == 0)
                continue;
            ++errors;
            if (firstBad < 0)
                firstBad = at + block;
            if (errors <= kToldErrors) {
                // For a chunk at 65536 and a block 4096 into it, the address is 69632 / 2048 = 34,
                // told as bytes 69632 to 71679.
                const qint64 lba = (at + block) / kBlock;
                Q_EMIT VerifyErrorEvent(QStringLiteral("Block %1 (bytes %2 to %3)").arg(lba).arg(at + block).arg(at + block + n - 1),
                    readable ? QStringLiteral("the data on the disc differs from the image")
                             : QStringLiteral("the block could not be read"));
            }
        }
        Q_EMIT ProcessEvent(99.0f);
    }
    // The total includes the differences beyond the ones reported singly.
    Q_EMIT VerifyComplete(errors);
    if (errors == 0)
        return {};
    return QStringLiteral("Verifying found %1 block(s) that differ from the image, the first at byte %2.")
        .arg(errors)
        .arg(firstBad);
}

// Checks the state, then starts the job and returns; the outcome of the burn comes from the job's
// error text, where an empty one means success. SetLastError here only tells whether the burn
// could begin.
void LibburnDiscBurner::Burn()
{
    if (!m_prepared)
        return SetLastError(BurnerNotPrepared);
    Drive* d = const_cast<Drive*>(Find(m_device));
    if (!d || !d->drive)
        return SetLastError(BurnerNoDevice);
    const Medium medium = MediumNow();
    if (medium.status == MediumNotReady || medium.status == MediumUnknown)
        return SetLastError(BurnerNoMedium);
    // One preparation serves one burn. It is used up only after the checks above, so a missing
    // drive or medium does not cost it.
    m_prepared = false;
    // The job gets its own copy, so the project can be changed or reset while the burn runs.
    const DiscProject project = Project();
    ImageJob job;
    job.volumeLabel = Options().volumeLabel;
    job.joliet = Options().joliet != 0;
    job.time = m_imageTime;
    const QString tmpRoot = Options().tmpPath.isEmpty() ? QDir::tempPath() : Options().tmpPath;
    const QString letter = m_device;
    if (RunJob([this, d, project, job, tmpRoot, letter](std::atomic<bool>& aborted) mutable -> QString {
            std::lock_guard burnLock(m_libburn);
            // Declared inside the job so that the folder and the image in it are removed on
            // whichever return is taken.
            QTemporaryDir work(tmpRoot + QStringLiteral("/corvanta-burn-XXXXXX"));
            if (!work.isValid())
                return QStringLiteral("No room for the disc image in %1.").arg(tmpRoot);
            job.aborted = &aborted;
            // Making the image is the first 30 percent of the whole: half an image shows as 15.
            job.progress = [this](float p) { Q_EMIT ProcessEvent(p * 0.3f); };
            QString error;
            if (project.Type() == ProjectVideoCd || project.Type() == ProjectSuperVideoCd) {
                if (d->pseudo)
                    return QStringLiteral("A Video CD is burnt on a real drive only.");
                const QString base = work.path() + QStringLiteral("/videocd");
                error = WriteVideoCdImage(project, job, base);
                if (!error.isEmpty())
                    return error;
                // cdrdao needs the drive to itself.
                burn_drive_release(d->drive, 0);
                burn_drive_info_free(d->info);
                d->info = nullptr;
                d->drive = nullptr;
                ProcessRequest request{QStringLiteral("cdrdao"),
                                       {QStringLiteral("write"), QStringLiteral("--device"), d->address,
                                        QStringLiteral("-n"), base + QStringLiteral(".cue")}};
                RunRequest run{request, {}, {}, 2 * 60 * 60 * 1000};
                const ProcessOutcome out = CurrentProcessRunner().Run(run, {}, &aborted);
                burn_drive_info* one = nullptr;
                const QByteArray adr = d->address.toLocal8Bit();
                // The drive is taken back before the outcome of cdrdao is looked at, so a failed
                // run does not leave it released. If the grab fails, the handle stays null and the
                // next Burn answers BurnerNoDevice.
                if (burn_drive_scan_and_grab(&one, const_cast<char*>(adr.constData()), 1) == 1 && one) {
                    d->info = one;
                    d->drive = one[0].drive;
                }
                if (!out.started)
                    return QStringLiteral("cdrdao could not be started.");
                if (!out.finished || out.exitCode != 0)
                    return QString::fromLocal8Bit(out.errorOutput).trimmed().section(QLatin1Char('\n'), -1);
            } else {
                const QString image = work.path() + QStringLiteral("/disc.iso");
                error = project.Type() == ProjectUdf || project.Type() == ProjectUdfIso ? WriteUdfImage(project, job, image)
                                                                                        : WriteIsoImage(project, job, image);
                if (!error.isEmpty())
                    return error;
                const double room = MediumNow().status == MediumBlank ? MediumNow().free : MediumNow().size - MediumNow().used;
                // Tested before writing, so an image that is too large fails with the disc
                // untouched. A pseudo drive is exempt.
                if (!d->pseudo && double(QFileInfo(image).size()) > room)
                    return QStringLiteral("The disc is full.");
                error = WriteImageToDrive(*d, image, aborted);
                if (!error.isEmpty())
                    return error;
                if (Options().verifyAfterBurn) {
                    // Runs on the job thread between writing and reading back, with m_libburn
                    // held. The callback must not wait for the drive thread, through LendDevice
                    // for instance, as that thread needs the same mutex.
                    if (m_afterWrite)
                        m_afterWrite(DeviceAddress(letter));
                    error = VerifyDrive(*d, image, aborted);
                    if (!error.isEmpty())
                        return error;
                }
            }
            Q_EMIT FinalizeEvent();
            Q_EMIT ProcessEvent(100);
            return {};
        }))
        SetLastError(BurnerOk);
    // The medium changed: look again once the job is over.
    m_lastRefreshMs = 0;
}

// A fast of 0 asks libburn for its quick blanking, any other value for the full one. The job stays
// until the drive is idle, so m_libburn is not given up while the disc is still being erased.
void LibburnDiscBurner::Erase(int fast)
{
    Drive* d = const_cast<Drive*>(Find(m_device));
    if (!d || !d->drive)
        return SetLastError(BurnerNoDevice);
    if (RunJob([this, d, fast](std::atomic<bool>&) -> QString {
            std::lock_guard burnLock(m_libburn);
            if (!burn_disc_erasable(d->drive))
                return QStringLiteral("This disc cannot be erased.");
            burn_disc_erase(d->drive, fast == 0 ? 1 : 0);
            burn_progress progress {};
            while (burn_drive_get_status(d->drive, &progress) == BURN_DRIVE_SPAWNING)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (burn_drive_get_status(d->drive, &progress) != BURN_DRIVE_IDLE)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return {};
        }, false))
        SetLastError(BurnerOk);
    // As after a burn, zero ages the last reading so that the one-second spacing does not hold
    // back the next status poll.
    m_lastRefreshMs = 0;
}

// Adds nothing of its own: the drive is cancelled from the job thread, where WriteImageToDrive
// polls its aborted flag.
void LibburnDiscBurner::Abort()
{
    DiscBurner::Abort();
}

} // namespace cv
