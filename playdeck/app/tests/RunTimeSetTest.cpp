// The files a disc gets for its player and its genealogy viewer, read as the
// loader of another desktop would read them: what each one needs must be on
// the disc or in the desktop base set, in versions that the oldest desktop
// we start on (glibc 2.35, the C++ library of GCC 12) has, and the disc
// carries no debug information.
#include "mdlRaredoAutoRunFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QVersionNumber>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kBin = QStringLiteral(CV_BIN_DIR "/");

// The newest symbol version of each library that a carried file may need.
const QHash<QString, QVersionNumber> kNewestAllowed {
    {QStringLiteral("GLIBC"), QVersionNumber(2, 35)},
    {QStringLiteral("GLIBCXX"), QVersionNumber(3, 4, 30)},
};

// A needed symbol version ("GLIBC_2.36") that the oldest desktop lacks;
// other version names are not ours to judge.
bool TooNew(const QString& version)
{
    const qsizetype cut = version.lastIndexOf(QLatin1Char('_'));
    const auto limit = kNewestAllowed.constFind(version.left(cut));
    if (cut < 0 || limit == kNewestAllowed.constEnd())
        return false;
    return QVersionNumber::fromString(version.mid(cut + 1)) > *limit;
}

struct ElfFile {
    QString path;
    QStringList needed;
    QStringList sections;
    QSet<QString> defined;   // "name@VERSION"
    QStringList undefined;   // "name@VERSION"
};

// readelf's dynamic section, section headers and dynamic symbols of path.
ElfFile ReadElf(const QString& path)
{
    ElfFile elf {path, {}, {}, {}, {}};
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {"-W", "-d", "-S", "--dyn-syms", path});
    if (!readelf.waitForFinished(120000) || readelf.exitCode() != 0)
        return elf;
    static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
    static const QRegularExpression section(QStringLiteral(R"(^\s*\[\s*\d+\]\s+(\S+))"));
    static const QRegularExpression symbol(
        QStringLiteral(R"(^\s*\d+:\s+[0-9a-f]+\s+\S+\s+\S+\s+\S+\s+\S+\s+(\S+)\s+(\S+?@@?[^\s(]+))"));
    for (const QByteArray& raw : readelf.readAllStandardOutput().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QRegularExpressionMatch library = needed.match(line);
        const QRegularExpressionMatch header = section.match(line);
        const QRegularExpressionMatch entry = symbol.match(line);
        if (library.hasMatch()) {
            elf.needed << library.captured(1);
        } else if (entry.hasMatch()) {
            QString name = entry.captured(2);
            name.replace(QStringLiteral("@@"), QStringLiteral("@"));
            if (entry.captured(1) == QLatin1String("UND"))
                elf.undefined << name;
            else
                elf.defined.insert(name);
        } else if (header.hasMatch()) {
            elf.sections << header.captured(1);
        }
    }
    return elf;
}

bool IsElf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("\x7f" "ELF", 4);
}

// The names of the desktop base set's list.
QSet<QString> BaseNames()
{
    QSet<QString> names;
    QFile list(QStringLiteral(CV_DESKTOP_BASE_LIST));
    if (!list.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& raw : list.readAll().split('\n')) {
        const qsizetype comment = raw.indexOf('#');
        const QString name = QString::fromUtf8(comment < 0 ? raw : raw.left(comment)).trimmed();
        if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

class RunTimeSet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files = new QList<ElfFile>;
        // What the start-up lists and copies for discs, from where it takes
        // each file, and the installation's reader programs.
        QStringList paths;
        for (const QString& name : mdlRaredo::PlayerRunTimeFileNames(kBin))
            paths << mdlRaredo::RunTimeFileSource(kBin, name);
        for (const QString& name : mdlRaredo::InstalledReaderProgramNames())
            paths << mdlRaredo::ReaderProgramSource(kBin, name);
        for (const QString& path : paths)
            if (QFileInfo(path).isFile() && IsElf(path))
                files->append(ReadElf(path));
    }
    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("readelf").isEmpty())
            GTEST_SKIP() << "needs readelf (Debian binutils)";
        if (!QFileInfo::exists(kBin + "PrjFiles/lib"))
            GTEST_SKIP() << "the build collected no run-time set (needs patchelf)";
        // The player, the viewer, Qt's libraries and plugins at the least.
        ASSERT_GT(files->size(), 30);
    }
    static QList<ElfFile>* files;
};

QList<ElfFile>* RunTimeSet::files = nullptr;

TEST(RunTimeSetVersions, NewerThanTheOldestDesktopIsJudgedByNumber)
{
    const struct {
        const char* version;
        bool tooNew;
    } cases[] = {
        {"GLIBC_2.2.5", false}, {"GLIBC_2.4", false}, {"GLIBC_2.35", false}, {"GLIBC_2.36", true},
        {"GLIBC_2.38", true}, {"GLIBCXX_3.4.9", false}, {"GLIBCXX_3.4.30", false}, {"GLIBCXX_3.4.31", true},
        {"GLIBC_PRIVATE", false}, {"CXXABI_1.3.15", false}, {"Qt_6.4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TooNew(QString::fromLatin1(c.version)), c.tooNew) << c.version;
}

TEST_F(RunTimeSet, NoFileNeedsMoreThanGlibc235OrTheCppLibraryOfGcc12)
{
    for (const ElfFile& elf : *files) {
        for (const QString& symbol : elf.undefined) {
            const QString version = symbol.mid(symbol.indexOf(QLatin1Char('@')) + 1);
            EXPECT_FALSE(TooNew(version)) << elf.path.toStdString() << " needs " << symbol.toStdString();
        }
    }
}

TEST_F(RunTimeSet, TheDiscsCopiesHoldNoDebugInformation)
{
    bool player = false;
    for (const ElfFile& elf : *files) {
        player = player || QFileInfo(elf.path).fileName() == QLatin1String("Playdeck");
        for (const QString& section : elf.sections)
            EXPECT_FALSE(section.startsWith(QLatin1String(".debug_")) || section.startsWith(QLatin1String(".zdebug")))
                << elf.path.toStdString() << " holds " << section.toStdString();
    }
    EXPECT_TRUE(player);
}

// Every library a file needs travels on the disc or is in the base set, so
// the loader finds it on any desktop (the plugins a test never loads too).
TEST_F(RunTimeSet, EveryLibraryNeededIsCarriedOrInTheBaseSet)
{
    const QSet<QString> base = BaseNames();
    ASSERT_TRUE(base.contains("libc.so.6"));
    QSet<QString> carried;
    for (const ElfFile& elf : *files)
        carried.insert(QFileInfo(elf.path).fileName());
    for (const ElfFile& elf : *files)
        for (const QString& name : elf.needed)
            EXPECT_TRUE(carried.contains(name) || base.contains(name))
                << elf.path.toStdString() << " needs " << name.toStdString();
    for (const char* left : {"libstdc++.so.6", "libgcc_s.so.1", "libxcb.so.1", "libfreetype.so.6"})
        EXPECT_FALSE(carried.contains(left)) << left << " is the desktop's own";
}

// A library the disc carries in the place of this machine's (its FFmpeg)
// must define every versioned symbol that the others take from it.
TEST_F(RunTimeSet, EverySymbolTakenFromACarriedLibraryIsDefinedThere)
{
    // The carried files that define each version name (Qt's libraries
    // share theirs).
    auto versionOf = [](const QString& symbol) { return symbol.mid(symbol.indexOf(QLatin1Char('@')) + 1); };
    QHash<QString, QList<const ElfFile*>> byVersion;
    for (const ElfFile& elf : *files) {
        QSet<QString> versions;
        for (const QString& symbol : elf.defined)
            versions.insert(versionOf(symbol));
        for (const QString& version : versions)
            byVersion[version] << &elf;
    }
    int checked = 0;
    for (const ElfFile& elf : *files) {
        for (const QString& symbol : elf.undefined) {
            const auto from = byVersion.constFind(versionOf(symbol));
            if (from == byVersion.constEnd())
                continue;
            ++checked;
            EXPECT_TRUE(std::any_of(from->begin(), from->end(), [&](const ElfFile* f) { return f->defined.contains(symbol); }))
                << elf.path.toStdString() << " takes " << symbol.toStdString() << ", which "
                << from->first()->path.toStdString() << " lacks";
        }
    }
    EXPECT_GT(checked, 1000);
}

} // namespace
