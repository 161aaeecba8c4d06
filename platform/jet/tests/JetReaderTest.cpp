#include "Jet4Writer.h"
#include "JetError.h"
#include "JetReaderLimits.h"
#include "JetReaderProtocol.h"
#include "MdbTableSource.h"

#include "TestEnvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

constexpr int kJetPage = 4096;
// The first table's definition is the page after the catalog's.
constexpr int kFirstTable = 3 * kJetPage;
// Where a Jet 4 table definition keeps the page it goes on at and its
// counts of indexes.
constexpr int kNextPage = 4;
constexpr int kIndexCount = 47;
constexpr int kRealIndexCount = 51;

void PutCount(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

struct Change {
    int offset;
    quint32 value;
};

// A family file of one table with one index, then values of its table
// definition changed.
QString FamilyWith(std::initializer_list<Change> changes)
{
    jet::testing::Jet4Table people {QStringLiteral("tblIR"),
        jet::testing::Jet4Columns({"IDIR", "Surname"}, "LT"), {{QStringLiteral("IDIR"), {QStringLiteral("IDIR")}, true}},
        {{1, QStringLiteral("Lind")}, {2, QStringLiteral("Berg")}}};
    const QString path = MakeTempDir("jet") + QStringLiteral("/family.fdb");
    QString error;
    if (!jet::testing::WriteJet4(path, {people}, &error))
        return QString();
    QByteArray bytes = ReadBytes(path);
    for (const Change& c : changes)
        PutCount(bytes, kFirstTable + c.offset, c.value);
    WriteBytes(path, bytes);
    return path;
}

QString ReaderProgram()
{
    return QStringLiteral(CV_BIN_DIR "/JetReader");
}

QByteArray TableRequest(const QByteArray& name)
{
    QByteArray r(1, char(jet::reader::OpenTable));
    const quint32 n = quint32(name.size());
    for (int i = 0; i < 4; ++i)
        r.append(char((n >> (8 * i)) & 0xFF));
    return r + name;
}

qint64 PeakKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct ReaderRun {
    bool endedByItself = false;
    bool cleanEnd = false; // exit code 0, no signal
    qint64 peakKilobytes = 0;
    QByteArray output;
};

// Starts the reader on the file, asks for the table and waits until the
// reader ends. A reader that grows past its own bound (with room for the
// sanitizers' bookkeeping) is stopped here, so that a missing limit fails
// the test instead of filling the machine.
ReaderRun RunReader(const QString& file, const QByteArray& table)
{
    ReaderRun run;
    QProcess p;
    p.setProgram(ReaderProgram());
    p.setArguments({file});
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(60000))
        return run;
    p.write(TableRequest(table));
    p.closeWriteChannel();
    const qint64 cap = qint64(jet::reader::MemoryLimitBytes(quint64(QFile(file).size())) / 1024) + 512 * 1024;
    QDeadlineTimer bound(std::chrono::minutes(5));
    while (p.state() != QProcess::NotRunning && !bound.hasExpired()) {
        run.peakKilobytes = std::max(run.peakKilobytes, PeakKilobytes(p.processId()));
        if (run.peakKilobytes > cap)
            break;
        p.waitForFinished(20);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(60000);
        return run;
    }
    run.endedByItself = true;
    run.cleanEnd = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    run.output = p.readAllStandardOutput();
    return run;
}

QString OpenTableMessage(const QString& path)
{
    try {
        jet::MdbTableSource db(path);
        db.OpenTable(QStringLiteral("tblIR"));
    } catch (const jet::JetError& e) {
        return e.message();
    }
    return QStringLiteral("(read to its end)");
}

} // namespace

TEST(JetReader, ATableWhoseColumnsRunOffTheFileIsDamagedAndTheReaderEndsCleanly)
{
    // So many index entries before the columns that their list starts beyond
    // the file: libmdb gives no column list.
    const QString path = FamilyWith({{kRealIndexCount, 0x00100000}});
    ASSERT_FALSE(path.isEmpty());
    const ReaderRun run = RunReader(path, "tblIR");
    ASSERT_TRUE(run.endedByItself);
    EXPECT_TRUE(run.cleanEnd) << "the reader crashed";
    // After the table names, the table's answer: Damaged and no bytes.
    ASSERT_GE(run.output.size(), 5);
    EXPECT_EQ(run.output.right(5), QByteArray("\x04\0\0\0\0", 5));
    EXPECT_EQ(OpenTableMessage(path), jet::MdbTableSource::DamagedText(path));
}

TEST(JetReader, AFileThatNeedsMoreMemoryThanTheReaderMayTakeIsDamaged)
{
    // Two thousand million indexes on a definition that goes on at itself:
    // libmdb reads an entry for each, round and round the one page, and
    // keeps them all.
    const QString path = FamilyWith({{kNextPage, 3}, {kIndexCount, 0x7FFFFFFF}});
    ASSERT_FALSE(path.isEmpty());
    const ReaderRun run = RunReader(path, "tblIR");
    ASSERT_TRUE(run.endedByItself) << "the reader grew past its limit (" << run.peakKilobytes << " KB)";
    EXPECT_FALSE(run.cleanEnd);
    EXPECT_EQ(OpenTableMessage(path), jet::MdbTableSource::DamagedText(path));
}

// A fault inside libmdb on a damaged catalog ends the reader with its own
// exit code, not a crash (a sanitized build keeps the sanitizer's handler,
// which reports and ends the process itself).
TEST(JetReader, AFaultInsideLibmdbEndsTheReaderAsDamageNotAsACrash)
{
    const QString path = cv::testing::DataPath(QStringLiteral("damaged-catalog.fdb"));
    QProcess p;
    p.start(ReaderProgram(), {path});
    ASSERT_TRUE(p.waitForStarted());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own handler ends a sanitized reader";
#else
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "the reader crashed";
    EXPECT_EQ(p.exitCode(), 70);
    EXPECT_TRUE(p.readAllStandardError().contains("damaged"));
#endif
}

