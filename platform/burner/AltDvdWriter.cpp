/*
 * Writes a DVD-Video folder to disc by running growisofs on a worker thread and turning its output
 * into numbered messages. Obj_Input must name the folder before Write, which picks the drive and
 * starts the worker. The worker borrows the drive from the burner, passes each output line to
 * Interpret and sends the resulting codes and percentages through Post. Abort and the destructor
 * set m_stop under the mutex Post also takes, which silences the worker. WriteDone follows when
 * the worker ends.
 */
#include "AltDvdWriter.h"

#include "DiscBurner.h"
#include "ProcessRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cmath>

namespace cv {

namespace {

constexpr int kTesting = 7020;
constexpr int kUnitFails = 7045; // a failure nothing nearer names
constexpr int kFormatting = 7350;
constexpr int kLayerBreak = 7840;
constexpr int kFinalizing = 7900;
constexpr int kCompleted = 9000;
constexpr int kAborting = 9010;
constexpr int kNoVideoTs = 7710;
constexpr int kNoDevice = 7025;

// A write of a full single-layer disc at the slowest speed takes about an
// hour; a growisofs still running after three is stuck.
constexpr int kWriteLimitMs = 3 * 60 * 60 * 1000;

// A piece of text to look for in a complaint, in any letter case, and the status code it leads to.
struct Failure {
    const char* words;
    int code;
};

// growisofs's and genisoimage's complaints, the nearest status code first
// found wins; the SCSI command names are those growisofs prints.
const Failure kFailures[] = {
    {"no medium", 7660},
    {"not recognized as recordable", 7600},
    {"not recordable", 7600},
    {"not blank", 7075},
    {"not appendable", 7075},
    {"already carries", 7075},
    {"too small", 7850},
    {"exceeds", 7850},
    {"no room", 7850},
    {"to be written", 7850},
    {"busy", 7043},
    {"mount", 7043}, // the disc is mounted
    {"unable to open", kNoDevice},
    {"open64", kNoDevice},
    {"FLUSH CACHE", 7315},
    {"CLOSE TRACK", 7325},
    {"CLOSE SESSION", 7325},
    {"RESERVE TRACK", 7365},
    {"SET STREAMING", 7455},
    {"READ DISC INFORMATION", 7185},
    {"READ TRACK INFORMATION", 7435},
    {"READ DVD STRUCTURE", 7225},
    {"GET CONFIGURATION", 7235},
    {"FORMAT UNIT", 7195},
    {"BLANK", 7215},
    {"MODE SENSE", 7105},
    {"MODE SELECT", 7115},
    {"DVD-Video", kNoVideoTs},
    {"VIDEO_TS", kNoVideoTs},
    {"No such file", 7415},
    {"can't open", 7415},
    {"cannot open", 7415},
};

// Whole percent, halves to even.
int WholePercent(double value)
{
    // Clamped to 0 to 100 first; under the default rounding mode 42.5 gives 42 and 43.5 gives 44.
    return int(std::nearbyint(qBound(0.0, value, 100.0)));
}

} // namespace

AltDvdWriter::AltDvdWriter(DiscBurner& burner, QObject* parent) : QObject(parent), m_burner(burner) { }

AltDvdWriter::~AltDvdWriter()
{
    {
        // Taking the lock waits for a message being sent, and none follows it. It is released
        // before Join, since a worker waiting for it in Post could never end.
        QMutexLocker lock(&m_sendMutex);
        m_stop = true;
    }
    Join();
}

void AltDvdWriter::Join()
{
    // A thread that has finished still counts as joinable until joined, and assigning a new one
    // over it would end the program.
    if (m_thread.joinable())
        m_thread.join();
}

// Fills the list up to MaxDevices entries with blanks of 260 characters, then puts drive names
// over the first ones. A drive without a name leaves its entry as it was. The count in extra is
// the full number of drives, even beyond MaxDevices.
void AltDvdWriter::GetDevice(QStringList& buffers, QString& extra)
{
    while (buffers.size() < MaxDevices)
        buffers << QString(260, QLatin1Char(' '));
    const int count = m_burner.DeviceCount();
    for (int i = 0; i < qMin(count, int(MaxDevices)); ++i) {
        const QString name = m_burner.DeviceName(i);
        if (!name.trimmed().isEmpty())
            buffers[i] = name;
    }
    extra = QString::number(count);
}

// Only the first letter counts, so " d:" selects "D". An empty text returns empty and leaves the
// burner's drive alone.
QString AltDvdWriter::ChooseDevice(const QString& device)
{
    const QString letter = device.trimmed().left(1).toUpper();
    if (!letter.isEmpty() && m_burner.Device() != letter)
        m_burner.SetDevice(letter);
    return letter;
}

QString AltDvdWriter::GetDiscStatus(const QString& device)
{
    // The second check covers a burner that has no drive even after one was asked for.
    if (ChooseDevice(device).isEmpty() || m_burner.Device().isEmpty())
        return QStringLiteral("No device");
    const int status = m_burner.GetMediumInfoStatus();
    const QString type = m_burner.GetMediumInfoType().trimmed();
    const QString megabytes = QString::number(qint64(m_burner.GetMediumInfoFreeSize() / 1024 / 1024));
    switch (status) {
    case MediumBlank:
        return type + QStringLiteral(" - blank, ") + megabytes + QStringLiteral(" MB free");
    case MediumAppendable:
        return type + QStringLiteral(" - holds data, ") + megabytes + QStringLiteral(" MB free");
    case MediumClosed:
        return type + QStringLiteral(" - closed, nothing can be added");
    case MediumUnknown:
        return (type.isEmpty() ? QStringLiteral("Unknown disc") : type) + QStringLiteral(" - cannot be written");
    default:
        return QStringLiteral("No disc");
    }
}

void AltDvdWriter::Obj_Input(int reserved, const QString& folder)
{
    Q_UNUSED(reserved);
    m_input = folder;
}

// DVD+RW has to be tested first because it also starts with "DVD+R". Other types, and an empty
// one, get the last code.
int AltDvdWriter::WritingCode(const QString& mediumType)
{
    const QString t = mediumType.trimmed().toUpper();
    if (t.startsWith(QLatin1String("DVD+RW")))
        return 7380;
    if (t.startsWith(QLatin1String("DVD+R")))
        return 7410;
    return 7330;
}

// Progress is tried first, then complaints, then the stages of a write. Write ignores a code of 0
// and a negative percentage, so a line that matches nothing has no effect.
AltDvdWriter::LineMeaning AltDvdWriter::Interpret(const QString& line, int writingCode)
{
    LineMeaning m;
    // Uses the percentage as printed, not the quotient: "1048576/8388608 (12.5%)" gives 12.
    static const QRegularExpression progress(QStringLiteral("^\\s*\\d+/\\d+\\s*\\(\\s*(\\d+(?:\\.\\d+)?)%\\)"));
    const QString text = line.trimmed();
    if (const QRegularExpressionMatch p = progress.match(text); p.hasMatch()) {
        m.code = writingCode;
        m.percent = WholePercent(p.captured(1).toDouble());
        return m;
    }
    if (text.startsWith(QLatin1String(":-(")) || text.startsWith(QLatin1String(":-["))
        || text.startsWith(QLatin1String("genisoimage:")) || text.startsWith(QLatin1String("mkisofs:"))) {
        // A warning of genisoimage's counts only if the run fails.
        m.failure = true;
        // The order of the table matters: "not blank" stands before "BLANK", and "no medium"
        // before "mount", so the more exact words decide. A complaint that matches nothing keeps
        // its failure mark without a code.
        for (const Failure& f : kFailures)
            if (text.contains(QLatin1String(f.words), Qt::CaseInsensitive)) {
                m.code = f.code;
                break;
            }
        return m;
    }
    // The word "format" counts only in a line that starts with a slash, as a device path does.
    if (text.contains(QLatin1String("Current Write Speed"), Qt::CaseInsensitive))
        m.code = writingCode;
    else if (text.contains(QLatin1String("splitting layer break"), Qt::CaseInsensitive))
        m.code = kLayerBreak;
    else if (text.contains(QLatin1String("format"), Qt::CaseInsensitive) && text.startsWith(QLatin1Char('/')))
        m.code = kFormatting;
    else if (text.contains(QLatin1String("flushing cache"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("closing track"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("closing session"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("closing disc"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("writing lead-out"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("updating RMA"), Qt::CaseInsensitive))
        m.code = kFinalizing;
    return m;
}

// The signal is sent with the lock held, so a directly connected receiver runs on the worker
// thread and holds up Abort and the destructor until it returns.
void AltDvdWriter::Post(int message, int wParam, int lParam)
{
    QMutexLocker lock(&m_sendMutex);
    if (m_stop)
        return;
    Q_EMIT Message(message, wParam, lParam);
}

// True means only that the worker was started; the outcome arrives as messages. False means an
// earlier write is still going on.
bool AltDvdWriter::Write(int reserved, const QString& device, int mode, const QString& unused, const QString& volumeId,
    const QString& publisher, const QString& preparer)
{
    Q_UNUSED(reserved);
    Q_UNUSED(mode);
    Q_UNUSED(unused);
    if (m_writing)
        return false;
    // The earlier worker clears m_writing shortly before it ends, so it may still be running here.
    // m_stop is reset only after it is gone.
    Join();
    m_stop = false;
    m_writing = true;
    const QString letter = ChooseDevice(device);
    // The disc type is read now, before the worker borrows the drive.
    const int writingCode = WritingCode(m_burner.Device().isEmpty() ? QString() : m_burner.GetMediumInfoType());
    // Also drops a trailing slash, on which the parent folder below depends: "/films/a/VIDEO_TS/"
    // must lead to "/films/a", not back to the folder itself.
    const QString input = QDir::cleanPath(m_input);
    m_thread = std::thread([this, letter, writingCode, input, volumeId, publisher, preparer] {
        Post(StatusMessage, kTesting, 0);
        int failure = 0;
        bool ran = false;
        ProcessOutcome out;
        if (input.isEmpty() || !QFileInfo(input).isDir()) {
            failure = kNoVideoTs;
        } else {
            // The callback works on local variables by reference, and they are read right
            // afterwards, so it has to finish before LendDevice returns.
            m_burner.LendDevice(letter, [&](const QString& address) {
                if (address.isEmpty()) {
                    failure = kNoDevice;
                    return;
                }
                RunRequest run;
                run.process.program = QStringLiteral("growisofs");
                // growisofs gets the parent of the input folder, the one that contains VIDEO_TS.
                run.process.arguments = {QStringLiteral("-dvd-compat"), QStringLiteral("-Z"), address,
                    QStringLiteral("-dvd-video"), QStringLiteral("-V"), volumeId, QStringLiteral("-publisher"),
                    publisher, QStringLiteral("-p"), preparer, QFileInfo(input).path()};
                run.timeoutMs = kWriteLimitMs;
                // Starts at the code already sent above, so it isn't sent twice.
                int lastCode = kTesting;
                ran = true;
                out = CurrentProcessRunner().Run(
                    run,
                    [&](const QString& line) {
                        if (m_stop)
                            return false;
                        const LineMeaning m = Interpret(line, writingCode);
                        if (m.failure) {
                            // The first complaint with a code is kept, as later ones often just
                            // follow from it. It is reported only if the run fails.
                            if (failure == 0 && m.code != 0)
                                failure = m.code;
                            return true;
                        }
                        // Each progress line carries the same writing code, so the status goes out
                        // only when it changes.
                        if (m.code != 0 && m.code != lastCode) {
                            lastCode = m.code;
                            Post(StatusMessage, m.code, 0);
                        }
                        if (m.percent >= 0)
                            Post(ProgressMessage, 0, m.percent);
                        return true;
                    },
                    &m_stop);
            });
        }
        // After an abort no result is sent; Abort has queued its own message.
        if (!m_stop) {
            // The exit code decides: a complaint noted on the way doesn't spoil a run that ends
            // with 0.
            if (ran && out.started && out.finished && out.exitCode == 0) {
                // The last progress line may have stopped short of 100.
                Post(ProgressMessage, 0, 100);
                Post(StatusMessage, kCompleted, 0);
            } else {
                Post(StatusMessage, failure != 0 ? failure : kUnitFails, 0);
            }
        }
        // Cleared before WriteDone is queued, so a receiver can start the next write at once.
        m_writing = false;
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT WriteDone(); }, Qt::QueuedConnection);
    });
    return true;
}

// Doesn't wait for the worker: Write keeps returning false until it has ended. A second call does
// nothing.
void AltDvdWriter::Abort()
{
    if (!m_writing)
        return;
    QMutexLocker lock(&m_sendMutex);
    if (m_stop)
        return;
    // From here on Post drops everything, so the abort message below is sent without it.
    m_stop = true;
    // Queued behind what the worker has already sent.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT Message(StatusMessage, kAborting, 0); }, Qt::QueuedConnection);
}

} // namespace cv
