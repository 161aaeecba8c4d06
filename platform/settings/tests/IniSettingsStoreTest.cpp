/*
 * Checks the INI store against real files in a temporary folder: failed writes, odd text and
 * damaged content. Two process-wide hooks stand in for the outside world: a write fault that plays
 * the full disk, and an error reporter that collects the entries in a list. The tests compare the
 * bytes on disk as well as the values read, since the store promises both that values survive and
 * that files are never left half-written.
 */
#include "IniSettingsStore.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

class IniStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp does not make this subfolder itself, so the first write has to.
        folder = MakeTempDir("ini") + "/Corvanta/";
        ini = folder + "Corvanta.ini";
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { reports.append(r); });
    }
    void TearDown() override
    {
        // Both hooks outlive the test unless they are cleared, and the reporter holds a pointer to
        // this fixture.
        cv::SetWriteFaultForTesting({});
        cv::SetErrorReporter({});
    }
    QString folder;
    QString ini;
    QList<cv::ErrorReport> reports;
};

TEST_F(IniStore, AFailedWriteKeepsTheOldFileWholeAndIsLoggedOnce)
{
    cv::IniSettingsStore store(folder);
    ASSERT_TRUE(store.write("Corvanta", "Corvanta", "MachineID", "1234"));
    ASSERT_TRUE(store.writeSecret("Corvanta", "Corvanta", "FTP Pass", "secret"));
    // Taken after both files were written, so that the failed calls below can be compared byte for
    // byte.
    const QByteArray before = ReadBytes(ini);
    const QByteArray secretBefore = ReadBytes(folder + "Corvanta.protected");
    ASSERT_FALSE(before.isEmpty());

    // The disk fills up: every write of the two files fails half-way.
    cv::SetWriteFaultForTesting([](const QString& path) { return path.contains("Corvanta."); });
    // The fault matches Corvanta.ini and Corvanta.protected but not ".mask". The first three calls
    // fail on the INI file, removeSection() on both files and writeSecret() on the protected one:
    // six failures, yet two reports.
    EXPECT_FALSE(store.write("Corvanta", "Corvanta", "InstalledPath", "/opt/corvanta"));
    EXPECT_FALSE(store.write("Corvanta", "Corvanta", "Show Tips", "true"));
    EXPECT_FALSE(store.removeKey("Corvanta", "Corvanta", "MachineID"));
    EXPECT_FALSE(store.removeSection("Corvanta", "Corvanta"));
    EXPECT_FALSE(store.writeSecret("Corvanta", "Corvanta", "FTP Pass", "other"));
    EXPECT_EQ(ReadBytes(ini), before);
    EXPECT_EQ(ReadBytes(folder + "Corvanta.protected"), secretBefore);
    // The whole listing is compared, so a temporary file left by a failed write would show. The
    // ".mask" file comes from the first writeSecret().
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList {".mask", "Corvanta.ini", "Corvanta.protected"}));
    // One entry for each file, logged only.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].number, cv::ErrDiskFull);
    EXPECT_EQ(reports[0].extra, ini);
    EXPECT_TRUE(reports[0].silent);
    EXPECT_EQ(reports[1].extra, folder + "Corvanta.protected");
    EXPECT_EQ(store.read("Corvanta", "Corvanta", "MachineID"), QStringLiteral("1234"));
    EXPECT_EQ(store.readSecret("Corvanta", "Corvanta", "FTP Pass"), QStringLiteral("secret"));

    // Space again: the write goes through; a later failure is logged anew.
    cv::SetWriteFaultForTesting({});
    EXPECT_TRUE(store.write("Corvanta", "Corvanta", "Show Tips", "true"));
    EXPECT_EQ(store.read("Corvanta", "Corvanta", "Show Tips"), QStringLiteral("true"));
    cv::SetWriteFaultForTesting([](const QString&) { return true; });
    EXPECT_FALSE(store.write("Corvanta", "Corvanta", "Show Tips", "false"));
    // The good write before it cleared the mark for the INI file, so this failure adds the third
    // entry.
    EXPECT_EQ(reports.size(), 3);
    EXPECT_EQ(store.read("Corvanta", "Corvanta", "Show Tips"), QStringLiteral("true"));
}

TEST_F(IniStore, ValuesKeepTheirTextAndTheFileItsForm)
{
    cv::IniSettingsStore store(folder);
    // Holds what the INI form gives a meaning to (comma, semicolon, equals sign, quotes,
    // backslash), a leading blank, a line break and letters beyond ASCII. The comma matters most:
    // unquoted, it would read back as a list.
    const QString odd = QStringLiteral(" a, b; c=d \"q\" \\ line\nnext ü €@");
    ASSERT_TRUE(store.write("Corvanta", "Projects Folder", "Projects Folder", "/home/a b/Projects/"));
    ASSERT_TRUE(store.write("Corvanta", "Corvanta", "Odd", odd));
    EXPECT_EQ(store.read("Corvanta", "Corvanta", "Odd"), odd);
    EXPECT_EQ(store.read("Corvanta", "Projects Folder", "Projects Folder"), QStringLiteral("/home/a b/Projects/"));
    EXPECT_EQ(store.sections("Corvanta"), (QStringList {"Corvanta", "Projects Folder"}));
    EXPECT_EQ(store.keys("Corvanta", "Corvanta"), QStringList {"Odd"});
    // Blanks in section and key names are stored as %20, while the value keeps its own.
    EXPECT_TRUE(ReadBytes(ini).contains("[Projects%20Folder]\nProjects%20Folder=/home/a b/Projects/\n"));
    EXPECT_EQ(QFileInfo(ini).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

TEST_F(IniStore, ADamagedFileReadsAsWhatCanBeReadAndIsKeptBesideBeforeItIsWritten)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(22);
    QByteArray junk(3000, '\0');
    for (char& c : junk)
        c = static_cast<char>(random.bounded(256));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* installedPath;  // what can still be read
    };
    // In the second case the line with the control character and broken UTF-8 is dropped, while
    // its neighbours stay. In the third the file ends inside "[Corv", which has no closing
    // bracket, so the lines before it are what remains.
    const Case cases[] = {
        {"random bytes", junk, nullptr},
        {"a damaged line among good ones",
         "[Corvanta]\nInstalledPath=/opt/c\n\x01\xff\xfe[broken\nShow%20Tips=true\n", "/opt/c"},
        {"cut in a section header", "[Corvanta]\nInstalledPath=/opt/d\n[Corv", "/opt/d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy kept by the case before must go, or the check that reading makes none would
        // fail.
        QDir(folder).removeRecursively();
        WriteBytes(ini, c.bytes);
        reports.clear();
        cv::IniSettingsStore store(folder);
        // Starts as false, so the check below proves that read() set it. Damage is not a read
        // failure: the key is absent, and ok is true.
        bool ok = false;
        EXPECT_EQ(store.read("Corvanta", "Corvanta", "MachineID", &ok), std::nullopt);
        EXPECT_TRUE(ok);
        EXPECT_EQ(store.read("Corvanta", "Corvanta", "InstalledPath"),
                  c.installedPath ? std::optional<QString>(c.installedPath) : std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(ini + ".damaged"));  // reading changes nothing

        ASSERT_TRUE(store.write("Corvanta", "Corvanta", "MachineID", "42"));
        EXPECT_EQ(ReadBytes(ini + ".damaged"), c.bytes);
        EXPECT_EQ(store.read("Corvanta", "Corvanta", "MachineID"), QStringLiteral("42"));
        EXPECT_EQ(store.read("Corvanta", "Corvanta", "InstalledPath"),
                  c.installedPath ? std::optional<QString>(c.installedPath) : std::nullopt);
        // The damage is reported by the write, not by the two reads before it.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].silent);
        EXPECT_TRUE(reports[0].description.contains("Corvanta.ini.damaged")) << reports[0].description.toStdString();

        // The new file reads whole: no second copy, no second report.
        ASSERT_TRUE(store.write("Corvanta", "Corvanta", "Show Tips", "false"));
        // A new store has no remembered bytes, so it has to check the file itself. That shows that
        // the rewritten file is whole on disk, not just in the first store's memory.
        cv::IniSettingsStore fresh(folder);
        EXPECT_EQ(fresh.read("Corvanta", "Corvanta", "MachineID"), QStringLiteral("42"));
        ASSERT_TRUE(fresh.write("Corvanta", "Corvanta", "MachineID", "43"));
        EXPECT_EQ(ReadBytes(ini + ".damaged"), c.bytes);
        EXPECT_EQ(reports.size(), 1);
    }
}

}  // namespace
