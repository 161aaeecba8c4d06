/*
 * Runs the Brinmoor importer without its window, over the generated family, and checks what it
 * leaves behind: its counters, the log, the project's folders and item lists, and the texts meant
 * for the window. A test typically builds a Fixture, runs a preview pass, which measures, and then
 * an import pass, which copies, on the same importer. A recording host stands in for the window
 * and can act in the middle of a pass through its callbacks. The drive map and the settings store
 * are shared by the whole process, so whoever sets them has to reset them before the next test.
 * People are walked by surname, then given name: Jones, Mary comes before Smith, Ann and Smith,
 * John, and expected logs and folder numbers depend on it.
 */
#include "BrinmoorImport.h"
#include "BrinmoorFamily.h"
#include "DamagedJetFile.h"
#include "MdbTableSource.h"
#include "EllReg.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "ImportRecords.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

using cv::importers::BrinmoorImport;
using cv::importers::BrinmoorOptions;
using cv::importers::BrinmoorPassOutcome;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
using namespace brinmoortest;

namespace {

// Stands in for the window during a pass. It keeps the latest count, space and progress but the
// whole list of working texts, and its two callbacks let a test change the disk or set the cancel
// flag while the pass is running.
class RecordingHost final : public cv::importers::BrinmoorPassHost {
public:
    void ShowWorking(const QString& t) override
    {
        working.append(t);
        // Called from inside the pass, before the step that the text announces, so a test can
        // remove a file between "Copying ..." and the copy itself.
        if (onWorking)
            onWorking(t);
    }
    void ShowCount(const QString& c) override { count = c; }
    void ShowSpace(const QString& s) override { space = s; }
    void ShowProgress(float p) override { progress = p; }
    void ProcessEvents() override
    {
        ++pumps;
        // Looks for reload.txt at every pump, because afterwards nobody could tell when it was
        // written. If it shows up while the pass still pumps events, it was written too early.
        // With an empty project the check is off.
        if (!project.isEmpty() && QFile::exists(project + "/reload.txt"))
            reloadBeforeEnd = true;
        if (onPump)
            onPump();
    }

    QStringList working;
    QString count = "0";
    QString space = "0.0 MB";
    float progress = 0;
    int pumps = 0;
    QString project;
    bool reloadBeforeEnd = false;
    std::function<void()> onPump;
    std::function<void(const QString&)> onWorking;
};

// One importer with its family, media drive, project and host, ready for a pass. The tables go in
// through LoadSource, so smith.fdb on the drive can be 2048 filler bytes that are counted and
// copied but not read as a database.
struct Fixture {
    Fixture(QList<Table> tables = Family())
    {
        // A new store in memory for each fixture, so that settings written in one test don't reach
        // the next.
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        // Has to come before LoadSource and the passes: it maps "D:" to a temporary folder, and
        // the paths in the tables and in the log are all written with "D:".
        drive = MakeMediaDrive();
        project = MakeProject();
        import.projectFolder = project;
        host.project = project;
        QString error;
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and can't be
        // used in a constructor. A failed load is reported, but the test body still runs.
        EXPECT_TRUE(import.LoadSource(ToSource(tables), "D:\\Family\\smith.fdb", &error)) << error.toStdString();
    }
    // Puts the process-wide drive map and settings store back. A test with two fixtures alive at
    // once must use only the later one's drive after that one is built, as the map holds one "D:".
    ~Fixture()
    {
        cv::fs::SetDriveMap({});
        cv::SetSettingsStore(nullptr);
    }
    // Runs the measuring pass and then hands its total to estimateBytes, which the import pass
    // that follows expects. A test that uses its own importer has to do this step itself.
    BrinmoorPassOutcome Preview()
    {
        const BrinmoorPassOutcome o = import.ProcessStuff(true, host);
        import.estimateBytes = import.totalBytes;
        return o;
    }
    // The path belongs to the class and not to one importer, so this reads the log of whichever
    // importer ran last, also one that a test made beside the fixture's.
    QString Log() const { return QString::fromUtf8(ReadBytes(BrinmoorImport::ImportLogPath())); }

    // The clock and the prompt are declared before the importer, so they are built before it and
    // destroyed after it.
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    QString drive;
    QString project;
    BrinmoorImport import;
    RecordingHost host;
};

// One entry of Folders.knvl. The defaulted comparison covers name, title and parent, so comparing
// two lists checks the order and nesting of folders as well as their names.
struct FolderRow {
    QString name, title, parent;
    bool operator==(const FolderRow&) const = default;
};

// Reads the project's folder list in file order, which is the order in which the folders were
// made. The list is a record whose object bodies are records themselves, hence the second
// ParseRecord for each body.
QList<FolderRow> Folders(const QString& project)
{
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
    QList<FolderRow> rows;
    for (const QString& body : list.ObjectBodies) {
        const ParsedRecord r = mdlFileFormat::ParseRecord(body);
        rows.append({mdlFileFormat::GetField(r, "name", ""), mdlFileFormat::GetField(r, "title", ""),
            mdlFileFormat::GetField(r, "parent", "")});
    }
    return rows;
}

// The file names in a folder's Items.knvl, in the order they were added. Missing names come back
// as empty strings, so they show up in a comparison.
QStringList ItemNames(const QString& folder)
{
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(folder + "/Items.knvl"));
    QStringList names;
    for (const QString& body : list.ObjectBodies)
        names.append(mdlFileFormat::GetField(mdlFileFormat::ParseRecord(body), "filename", ""));
    return names;
}

// Found by GoogleTest through the argument's namespace. Without it a failed comparison would print
// the rows as raw bytes.
void PrintTo(const FolderRow& f, std::ostream* os)
{
    *os << f.name.toStdString() << " '" << f.title.toStdString() << "' <" << f.parent.toStdString();
}

} // namespace

// Three lines of the settings file hold folders: 344, 345 and 385. A file of 343 lines therefore
// gives none, one of 360 lines gives two, and one of 400 lines gives all three.
TEST(BrinmoorPaths, SettingsFileLinesAreFoldersForEveryInstallKeyTried)
{
    const QString c = cv::testing::MakeTempDir("c");
    cv::fs::SetDriveMap({{QLatin1Char('C'), c}});
    struct Case {
        int lines;
        int perKey;
    };
    for (const Case& k : {Case {343, 0}, Case {360, 2}, Case {400, 3}}) {
        QByteArray text;
        for (int n = 1; n <= k.lines; ++n)
            text += n == 345 ? QByteArray("\r\n") : "D:\\Line" + QByteArray::number(n) + "\r\n";
        WriteBytes(c + "/brinmoor/Brinmoor.usr", text);
        // A new importer for each case, so that defaultFolders holds only what this file gave.
        BrinmoorImport import;
        import.FindBrinmoorPaths();
        // No installation is registered here: all six keys fall back to the
        // same folder, read six times.
        EXPECT_EQ(import.defaultFolders.size(), 6 * k.perKey) << k.lines;
        if (k.perKey == 3) {
            EXPECT_EQ(import.defaultFolders.mid(0, 3), (QStringList {"D:\\Line344\\", "\\", "D:\\Line385\\"}));
        }
    }
    cv::fs::SetDriveMap({});
}

// Both pictures name folder 7, which has no row in tblBP. The first look then uses the bare name,
// the next the default folders, and the last every tblBP folder in turn, stopping at the first
// hit.
TEST(BrinmoorImport, AReferenceWithoutItsFolderRowTriesEveryPlaceInTurn)
{
    QList<Table> t = EmptySchema();
    TableOf(t, "tblIR").rows = {Person(1, "Smith", "John", 0)};
    TableOf(t, "tblBP").rows = {{1, "D:\\Pictures"}, {2, "D:\\Other"}};
    TableOf(t, "tblBR").rows = {Media(2, 1, 0, 0, "church.png", 7), Media(3, 1, 0, 0, "nowhere.png", 7)};
    Fixture f(t);
    f.import.defaultFolders = {"D:\\Family\\"};
    f.Preview();
    const QString log = f.Log();
    // The numbers and names after "item:" follow the media row: type 0, picture name, picture
    // folder 7, an empty sound name (hence two spaces) and sound folder 0.
    const QString expected = "   Attempting to import item: 0 church.png 7  0\r\n"
                             "      Looking for item (pass 1): church.png -- not found\r\n"
                             "      Looking for item (default paths): D:\\Family\\church.png -- not found\r\n"
                             "      Looking for item (all folders): D:\\Pictures\\church.png -- not found\r\n"
                             "      Looking for item (all folders): D:\\Other\\church.png -- found!\r\n"
                             "   Attempting to import item: 0 nowhere.png 7  0\r\n"
                             "      Looking for item (pass 1): nowhere.png -- not found\r\n"
                             "      Looking for item (default paths): D:\\Family\\nowhere.png -- not found\r\n"
                             "      Looking for item (all folders): D:\\Pictures\\nowhere.png -- not found\r\n"
                             "      Looking for item (all folders): D:\\Other\\nowhere.png -- not found\r\n"
                             "      Giving up looking for nowhere.png -- all available paths searched.\r\n";
    EXPECT_TRUE(log.contains(expected)) << log.toStdString();
    // Only media files are counted here. The family file adds to totalBytes but not to foundCount.
    EXPECT_EQ(f.import.foundCount, 1);
    // An entry is the folder number of the reference, then the name, so the user sees 7 even
    // though no such folder exists.
    EXPECT_EQ(f.import.missingList, "     7 nowhere.png\r\n");
}

// A file referenced again is searched in the same places and logged as the
// first time; a name differing in case, or a folder row of its own, makes a
// search of its own.
TEST(BrinmoorImport, AFileReferencedAgainIsLoggedAsTheFirstTime)
{
    QList<Table> t = EmptySchema();
    TableOf(t, "tblIR").rows = {Person(1, "Smith", "John", 0), Person(2, "Jones", "Mary", 0)};
    TableOf(t, "tblBP").rows = {{1, "D:\\Pictures"}, {2, "D:\\Other"}};
    // John owns rows 2 and 3, but Mary is walked first, so her rows 4 to 7 make the first searches
    // and John's are the repeats.
    TableOf(t, "tblBR").rows
        = {Media(2, 1, 0, 0, "lost.png", 1), Media(3, 1, 0, 0, "church.png", 1), Media(4, 2, 0, 0, "lost.png", 1),
            Media(5, 2, 0, 0, "church.png", 1), Media(6, 2, 0, 0, "CHURCH.PNG", 2), Media(7, 2, 0, 0, "church.png", 7)};
    Fixture f(t);
    f.import.defaultFolders = {"D:\\Nowhere\\"};
    f.Preview();
    const QString lost = "   Attempting to import item: 0 lost.png 1  0\r\n"
                         "      Looking for item (pass 1): D:\\Pictures\\lost.png -- not found\r\n"
                         "      Looking for item (default paths): D:\\Nowhere\\lost.png -- not found\r\n"
                         "      Looking for item (all folders): D:\\Pictures\\lost.png -- not found\r\n"
                         "      Looking for item (all folders): D:\\Other\\lost.png -- not found\r\n"
                         "      Giving up looking for lost.png -- all available paths searched.\r\n";
    const QString church = "   Attempting to import item: 0 church.png 1  0\r\n"
                           "      Looking for item (pass 1): D:\\Pictures\\church.png -- not found\r\n"
                           "      Looking for item (default paths): D:\\Nowhere\\church.png -- not found\r\n"
                           "      Looking for item (all folders): D:\\Pictures\\church.png -- not found\r\n"
                           "      Looking for item (all folders): D:\\Other\\church.png -- found!\r\n";
    // Mary's part comes first and John's must repeat the same text for the same name and folder.
    // CHURCH.PNG is found in folder 2 although the file on disk is church.png, so the lookup has
    // to ignore case while the log keeps the name as it was referenced.
    const QString expected = "IMPORTING ITEMS FOR Mary Jones...\r\n" + lost + church
        + "   Attempting to import item: 0 CHURCH.PNG 2  0\r\n"
          "      Looking for item (pass 1): D:\\Other\\CHURCH.PNG -- found!\r\n"
          "   Attempting to import item: 0 church.png 7  0\r\n"
          "      Looking for item (pass 1): church.png -- not found\r\n"
          "      Looking for item (default paths): D:\\Nowhere\\church.png -- not found\r\n"
          "      Looking for item (all folders): D:\\Pictures\\church.png -- not found\r\n"
          "      Looking for item (all folders): D:\\Other\\church.png -- found!\r\n"
          "\r\n"
          "IMPORTING ITEMS FOR John Smith...\r\n"
        + lost + church;
    const QString log = f.Log();
    EXPECT_TRUE(log.contains(expected)) << log.toStdString();
    // Three hits for Mary (folders 1, 2 and 7) and one for John. All four are the same file, and
    // its size is counted four times below.
    EXPECT_EQ(f.import.foundCount, 4);
    // The same missing file is listed once per reference, not once per name.
    EXPECT_EQ(f.import.missingList, "     1 lost.png\r\n     1 lost.png\r\n");
    EXPECT_EQ(f.import.totalBytes,
        QFileInfo(f.drive + "/Family/smith.fdb").size() + 4 * QFileInfo(f.drive + "/Other/church.png").size());
}

TEST(BrinmoorImport, PreviewCountsTheFamilyWritesItsLogAndNothingInTheProject)
{
    Fixture f;
    const BrinmoorPassOutcome o = f.Preview();
    EXPECT_TRUE(o.Ended);
    EXPECT_EQ(o.WorkingText, "Finished.");
    EXPECT_EQ(o.PreviewMessage, "Click \"Finish\" to perform the import.");
    EXPECT_TRUE(o.NextEnabled);
    // Found: john, birth, register, both of the marriage (twice: once for
    // each spouse), mary twice, church and Ann's wedding; lost.png missing.
    EXPECT_EQ(f.import.foundCount, 11);
    EXPECT_EQ(f.import.missingCount, 1);
    EXPECT_EQ(f.import.duplicateCount, 0) << "a preview finds no duplicates: nothing is copied";
    EXPECT_EQ(f.host.count, "11");
    // The expected total is the family file plus each found file once per reference, so the
    // marriage's two files and mary.png stand in the list twice. John's row 1, skipped.png, exists
    // on the drive but adds nothing to the count or the total.
    EXPECT_EQ(
        f.import.totalBytes, QFileInfo(f.drive + "/Family/smith.fdb").size() + [&] {
            qint64 s = 0;
            for (const char* n : {"Pictures/john.png", "Pictures/birth.png", "Pictures/register.png",
                     "Pictures/wedding.png", "Other/vows.wav", "Pictures/wedding.png", "Other/vows.wav",
                     "Pictures/mary.png", "Pictures/mary.png", "Other/church.png", "Other/ann-wedding.png"})
                s += QFileInfo(f.drive + "/" + n).size();
            return s;
        }());
    EXPECT_EQ(f.host.space, BrinmoorImport::FormatMB(f.import.totalBytes));
    EXPECT_EQ(f.host.space, "0.1 MB");
    // MakeProject creates Files empty, and a preview must leave it so.
    EXPECT_EQ(QDir(f.project + "/Files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFile::exists(f.project + "/reload.txt"));
    // Compared byte for byte, so the order of people, the line ends and the spacing of the log are
    // all fixed by the stored file.
    EXPECT_EQ(f.Log().toUtf8(), ReadBytes(cv::testing::DataPath("ImportLog-preview.txt")));
}

// A pass looks at each path once, however often it is referenced; the next
// pass looks again.
TEST(BrinmoorImport, EachPassSeesTheDiskAsItIsThen)
{
    // What one pass learned about the disk must not survive into the next, or files that the user
    // adds or removes between preview and import would be misjudged.
    Fixture f;
    f.Preview();
    ASSERT_EQ(f.import.foundCount, 11);
    const qint64 before = f.import.totalBytes;
    // Taken before the file is removed, as QFileInfo gives size 0 for a file that is gone.
    const qint64 mary = QFileInfo(f.drive + "/Pictures/mary.png").size();
    ASSERT_TRUE(QFile::remove(f.drive + "/Pictures/mary.png"));
    // Plain text is enough here: a preview needs the file's presence and size, not a readable
    // picture. The 13 bytes are the 13 added to the total below.
    cv::testing::WriteBytes(f.drive + "/Pictures/lost.png", "found at last");
    f.Preview();
    EXPECT_EQ(f.import.foundCount, 11 - 2 + 1); // mary was referenced twice
    // Both references to mary.png are now missing, while lost.png no longer is: 1 - 1 + 2 = 2.
    EXPECT_EQ(f.import.missingCount, 2);
    EXPECT_EQ(f.import.totalBytes, before - 2 * mary + 13);
}

// Goes through LoadStuff and a real database file where the other tests hand over tables in
// memory. Getting the same log from both shows that the tables in memory are a fair substitute.
TEST(BrinmoorImport, AFamilyFileOnDiskReadsLikeItsTablesAndStaysUnchanged)
{
    Fixture f;
    const QString file = f.drive + "/Family/smith.fdb";
    ASSERT_TRUE(WriteFamilyFile(file, Family()));
    // Kept to show that neither reading nor importing changes the user's file, and that the copy
    // in the project is exact.
    const QByteArray before = ReadBytes(file);
    BrinmoorImport import;
    import.projectFolder = f.project;
    QString error;
    ASSERT_TRUE(import.LoadStuff("D:\\Family\\smith.fdb", &error)) << error.toStdString();
    import.ProcessStuff(true, f.host);
    // The log names the same files in the same order as the tables did.
    QByteArray expected = ReadBytes(cv::testing::DataPath("ImportLog-preview.txt"));
    EXPECT_EQ(f.Log().toUtf8(), expected);
    EXPECT_EQ(import.foundCount, 11);
    import.estimateBytes = import.totalBytes;
    import.ProcessStuff(false, f.host);
    import.CloseDatabase();
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(ReadBytes(f.project + "/Files/FILES00000001/smith.fdb"), before);
    // Loading again after CloseDatabase, with a file that doesn't exist, has to fail with a
    // message rather than keep the earlier success.
    EXPECT_FALSE(import.LoadStuff("D:\\Family\\missing.fdb", &error));
    EXPECT_TRUE(error.startsWith("There was a problem opening the Brinmoor file: "));
}

TEST(BrinmoorImport, ADamagedFamilyFileIsAProblemOpeningIt)
{
    Fixture f;
    BrinmoorImport import;
    import.projectFolder = f.project;
    QString error;
    const QString file = jet::testing::DamagedJetFile();
    EXPECT_FALSE(import.LoadStuff(file, &error));
    EXPECT_EQ(error, "There was a problem opening the Brinmoor file: " + jet::MdbTableSource::DamagedText(file));

    // A family file cut short: its catalog names tables whose pages are gone.
    const QString whole = f.drive + "/Family/whole.fdb";
    // Written table by table, so that cutting the end off takes away whole tables that the catalog
    // at the front still names.
    ASSERT_TRUE(WriteFamilyFile(whole, Family(), jet::testing::Jet4Layout::TableByTable));
    const QByteArray bytes = ReadBytes(whole);
    const QString cut = f.drive + "/Family/cut.fdb";
    // Half the size, rounded down to whole pages of 4096 bytes: 100000 bytes would give 50000,
    // then 12 pages, or 49152. The file thus ends on a page boundary and the fault is a lost page,
    // not a torn one.
    WriteBytes(cut, bytes.left(bytes.size() / 2 / 4096 * 4096));
    EXPECT_FALSE(import.LoadStuff(cut, &error));
    EXPECT_EQ(error, "There was a problem opening the Brinmoor file: " + jet::MdbTableSource::DamagedText(cut));
}

// The file is sound and opens as a database, but holds only an Orders table. The message has to
// differ from the one for damage, so that the user knows to pick another file.
TEST(BrinmoorImport, AnAccessDatabaseOfAnotherProgramIsSaidToBeOne)
{
    Fixture f;
    BrinmoorImport import;
    import.projectFolder = f.project;
    const QString file = f.drive + "/Family/orders.mdb";
    jet::testing::Jet4Table orders {"Orders", jet::testing::Jet4Columns({"ID", "Item"}, "LT"), {}, {{1, "tea"}}};
    ASSERT_TRUE(jet::testing::WriteJet4(file, {orders}));
    QString error;
    EXPECT_FALSE(import.LoadStuff(file, &error));
    EXPECT_EQ(error,
        "There was a problem opening the Brinmoor file: The file " + file
            + " is an Access database, but not a Brinmoor file.");
}

// The megabyte cases fit one rule, the size in megabytes plus 0.1: 0 gives 0.1, 5 GB gives 5120.1,
// and nine tenths of a megabyte gives 1.0. So even an empty total is never shown as 0.0.
TEST(BrinmoorImport, FormatsMegabytesAndCounts)
{
    EXPECT_EQ(BrinmoorImport::FormatMB(0), "0.1 MB");
    EXPECT_EQ(BrinmoorImport::FormatMB(5LL * 1024 * 1024 * 1024), "5120.1 MB") << "totals are 64-bit";
    EXPECT_EQ(BrinmoorImport::FormatMB(1024 * 1024 * 9 / 10), "1.0 MB");
    EXPECT_EQ(BrinmoorImport::FormatCount(1234567), "1,234,567");
    // The values sit on both sides of each new comma and end at the largest 64-bit number. QLocale
    // serves as the reference for the grouping.
    for (const qint64 n : {0LL, 7LL, 999LL, 1000LL, 65536LL, 999999LL, 1000000LL, 9223372036854775807LL})
        EXPECT_EQ(BrinmoorImport::FormatCount(n), QLocale(QLocale::English, QLocale::UnitedStates).toString(n));
}

TEST(BrinmoorImport, ImportMakesTheFoldersItemsDataFileAndReloadLast)
{
    Fixture f;
    f.Preview();
    const BrinmoorPassOutcome o = f.import.ProcessStuff(false, f.host);
    EXPECT_EQ(o.PreviewMessage, "Import complete!");
    EXPECT_EQ(o.PaneText, "1 multimedia file couldn't be found.");
    EXPECT_TRUE(o.ViewLogVisible);
    EXPECT_EQ(f.host.progress, 100);
    // The preview found 11; these 3 are references whose file is already in its target folder by
    // the time they come up again.
    EXPECT_EQ(f.import.duplicateCount, 3) << "mary.png again, and the marriage's two files for the second spouse";
    // reload.txt was not there at any pump, so it is written only after the folders, items and
    // copies are finished.
    EXPECT_FALSE(f.host.reloadBeforeEnd);

    const QList<FolderRow> folders = Folders(f.project);
    // The marriage has two folders with the same title because its picture and its sound are kept
    // apart. Ann has no folder of her own, as her only file belongs to her marriage, and that one
    // is titled for the husband, IDIR 99, who is not in the file.
    const QList<FolderRow> expected {
        {"FILES00000001", "Brinmoor Import", "(root)"},
        {"FILES00000002", "Locations", "FILES00000001"},
        {"FILES00000003", "Jones, Mary", "FILES00000001"},
        {"FILES00000004", "Marriage: Smith, John and Jones, Mary", "FILES00000001"},
        {"FILES00000005", "Marriage: Smith, John and Jones, Mary", "FILES00000001"},
        {"FILES00000006", "(husband not found)", "FILES00000001"},
        {"FILES00000007", "Smith, John", "FILES00000001"},
    };
    EXPECT_EQ(folders, expected);
    const QString files = f.project + "/Files/";
    EXPECT_EQ(ItemNames(files + "FILES00000001"), QStringList {"smith.fdb"});
    EXPECT_EQ(ItemNames(files + "FILES00000003"), QStringList {"mary.png"});
    EXPECT_EQ(ItemNames(files + "FILES00000004"), QStringList {"wedding.png"});
    EXPECT_EQ(ItemNames(files + "FILES00000005"), QStringList {"vows.wav"});
    EXPECT_EQ(ItemNames(files + "FILES00000006"), QStringList {"ann-wedding.png"});
    EXPECT_EQ(ItemNames(files + "FILES00000002"), QStringList {"church.png"});
    const QByteArray john = ReadBytes(files + "FILES00000007/Items.knvl");
    // The three items reach John by different ways: his own row, his birth event, and the master
    // source behind his citation. A missing caption or description becomes "(none)", while a
    // missing date stays an empty field.
    EXPECT_EQ(john,
        "!~{File\r\n\tfilename &{john.png}&\r\n\ttitle &{John Smith}&\r\n\tdescription &{At the farm}&\r\n"
        "\toriginal filename &{D:\\Pictures\\john.png}&\r\n\tdate &{1880}&\r\nFile}~!\r\n\r\n"
        "!~{File\r\n\tfilename &{birth.png}&\r\n\ttitle &{Birth}&\r\n\tdescription &{(none)}&\r\n"
        "\toriginal filename &{D:\\Pictures\\birth.png}&\r\n\tdate &{}&\r\nFile}~!\r\n\r\n"
        "!~{File\r\n\tfilename &{register.png}&\r\n\ttitle &{(none)}&\r\n\tdescription &{(none)}&\r\n"
        "\toriginal filename &{D:\\Pictures\\register.png}&\r\n\tdate &{}&\r\nFile}~!\r\n\r\n");
    // The family file's item has no date field at all, unlike the media items.
    EXPECT_EQ(ReadBytes(files + "FILES00000001/Items.knvl"),
        "!~{File\r\n\tfilename &{smith.fdb}&\r\n\ttitle &{smith}&\r\n\tdescription &{Brinmoor Data File}&\r\n"
        "\toriginal filename &{D:\\Family\\smith.fdb}&\r\nFile}~!\r\n\r\n");
    EXPECT_EQ(ReadBytes(files + "FILES00000007/john.png"), ReadBytes(f.drive + "/Pictures/john.png"));
    // The picture is 400 by 300, so the thumbnail is scaled by 0.45 on both sides and keeps its
    // shape.
    EXPECT_EQ(QImage(files + "FILES00000007/THUMBS/john.png.KNVL_LargeThumb.jpg").size(), QSize(180, 135));
    EXPECT_FALSE(QFile::exists(files + "FILES00000005/THUMBS")) << "a sound has no thumbnails";
    // The path is relative to the project's Files folder and uses a backslash on every platform.
    EXPECT_EQ(ReadBytes(f.project + "/Brinmoor_data.knvl"),
        "DataFile &{FILES00000001\\smith.fdb}&\r\nScrapbookFolder &{FILES00000001}&\r\n");
    EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "Brinmoor\r\n");
    EXPECT_EQ(ReadBytes(f.drive + "/Family/smith.fdb"), QByteArray(2048, 'f'));
}

// With all three media kinds off, people are not walked at all: the total is the 2048 bytes of the
// family file, and only the main folder is made.
TEST(BrinmoorImport, DataFileAloneGivesBothFields)
{
    Fixture f;
    f.import.options.Pictures = f.import.options.Sound = f.import.options.Video = false;
    f.Preview();
    EXPECT_EQ(f.import.totalBytes, 2048);
    f.import.ProcessStuff(false, f.host);
    EXPECT_EQ(Folders(f.project).size(), 1);
    EXPECT_EQ(ReadBytes(f.project + "/Brinmoor_data.knvl"),
        "DataFile &{FILES00000001\\smith.fdb}&\r\nScrapbookFolder &{FILES00000001}&\r\n");
    EXPECT_FALSE(f.Log().contains("IMPORTING ITEMS FOR"));
}

TEST(BrinmoorImport, TagSelectionSkipsEveryoneElseAndAllInTheMainFolderMakesDuplicates)
{
    Fixture f;
    f.import.options.ImportAll = false;
    // The index counts from 0, so 2 selects Tag3, the tag that John and Ann have.
    f.import.options.TagIndex = 2;
    f.import.options.DataFile = false;
    f.import.options.Subfolders = false;
    f.Preview();
    const QString log = f.Log();
    EXPECT_TRUE(log.contains("SKIPPING ITEMS FOR Mary Jones...\r\n"));
    EXPECT_TRUE(log.contains("SKIPPING ITEMS FOR Zed Young...\r\n"));
    EXPECT_TRUE(log.contains("\r\nIMPORTING ITEMS FOR Ann Smith...\r\n"));
    EXPECT_TRUE(log.contains("\r\nIMPORTING ITEMS FOR John Smith...\r\n"));
    f.import.ProcessStuff(false, f.host);
    // The master lists keep their own folders.
    EXPECT_EQ(Folders(f.project),
        (QList<FolderRow> {
            {"FILES00000001", "Brinmoor Import", "(root)"}, {"FILES00000002", "Locations", "FILES00000001"}}));
    // Ann's file comes first, then John's. The marriage's files are there once, through John,
    // since Mary has no tag and is skipped. church.png is absent because it went to Locations.
    EXPECT_EQ(ItemNames(f.project + "/Files/FILES00000001"),
        (QStringList {"ann-wedding.png", "john.png", "birth.png", "register.png", "wedding.png", "vows.wav"}));
}

TEST(BrinmoorImport, NamesFromTheFileStayInTheirFolderAndKeepRecordsWhole)
{
    QList<Table> t = EmptySchema();
    TableOf(t, "tblIR").rows = {Person(1, "Smith", "John", 0)};
    TableOf(t, "tblBP").rows = {{1, "D:\\Pictures\\deep"}};
    // The name climbs two folders up, from D:\Pictures\deep to D:\evil.png. The caption and
    // description hold the marks that end a field and open or close an object, plus a line break.
    TableOf(t, "tblBR").rows
        = {Media(2, 1, 0, 0, "..\\..\\evil.png", 1, "A }& caption\r\nover two lines", "desc }~! !~{x")};
    Fixture f(t);
    // The folder has to exist, since some file systems resolve ".." only through real folders and
    // the picture would not be found.
    QDir().mkpath(f.drive + "/Pictures/deep");
    WritePicture(f.drive + "/evil.png", 5, 5, Qt::red);
    f.import.options.DataFile = false;
    f.Preview();
    ASSERT_EQ(f.import.foundCount, 1);
    f.import.ProcessStuff(false, f.host);
    // Folder 1 is the main folder, so John's is number 2.
    const QString folder = f.project + "/Files/FILES00000002";
    EXPECT_EQ(ReadBytes(folder + "/evil.png"), ReadBytes(f.drive + "/evil.png"));
    EXPECT_FALSE(QFile::exists(f.project + "/evil.png"));
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(folder + "/Items.knvl"));
    // A single body shows that the marks inside the caption and description did not split the
    // record.
    ASSERT_EQ(list.ObjectBodies.size(), 1);
    const ParsedRecord item = mdlFileFormat::ParseRecord(list.ObjectBodies[0]);
    EXPECT_EQ(mdlFileFormat::GetField(item, "filename", ""), "evil.png");
    // The default "?" tells a date field that is present but empty from one that is absent.
    EXPECT_EQ(mdlFileFormat::GetField(item, "date", "?"), "");
    EXPECT_FALSE(mdlFileFormat::GetField(item, "title", "").contains('\n'));
    EXPECT_TRUE(mdlFileFormat::GetField(item, "title", "").startsWith("A "));
}

TEST(BrinmoorImport, PanesSayDuplicatesMissingOrErrorsAndErrorsWin)
{
    // One duplicate only: Mary's picture, twice.
    {
        QList<Table> t = EmptySchema();
        TableOf(t, "tblIR").rows = {Person(2, "Jones", "Mary", 0)};
        TableOf(t, "tblBP").rows = {{1, "D:\\Pictures"}};
        TableOf(t, "tblBR").rows = {Media(6, 2, 0, 0, "mary.png", 1), Media(7, 2, 0, 0, "mary.png", 1)};
        Fixture f(t);
        f.Preview();
        const BrinmoorPassOutcome o = f.import.ProcessStuff(false, f.host);
        EXPECT_EQ(o.PaneText, "There was 1 duplicate file found.");
        EXPECT_FALSE(o.ViewLogVisible);
        // After an import the count leaves the duplicate out, where a preview of the same rows
        // would give 2.
        EXPECT_EQ(f.import.foundCount, 1);
    }
    // Three missing, and then a file that goes away before its copy.
    QList<Table> t = EmptySchema();
    TableOf(t, "tblIR").rows = {Person(2, "Jones", "Mary", 0)};
    TableOf(t, "tblBP").rows = {{1, "D:\\Pictures"}};
    // None of a.png, b.png and c.png is on the drive, which also gives the plural text. mary.png
    // is there, so the import has something to copy.
    TableOf(t, "tblBR").rows = {Media(3, 2, 0, 0, "a.png", 1), Media(4, 2, 0, 0, "b.png", 1),
        Media(5, 2, 0, 0, "c.png", 1), Media(6, 2, 0, 0, "mary.png", 1)};
    Fixture f(t);
    f.Preview();
    BrinmoorPassOutcome o = f.import.ProcessStuff(false, f.host);
    EXPECT_EQ(o.PaneText, "3 multimedia files couldn't be found.");
    EXPECT_TRUE(o.ViewLogVisible);
    const QString view = f.import.ViewLogText();
    EXPECT_TRUE(view.startsWith("The following files couldn't be found to import:\r\n     1 a.png\r\n"));

    Fixture g(t);
    // Removes the picture once its copy is announced, after the search has found it. This makes a
    // copy error rather than a fourth missing file.
    g.host.onWorking = [&](const QString& text) {
        if (text.endsWith("Copying mary.png"))
            QFile::remove(g.drive + "/Pictures/mary.png");
    };
    g.Preview();
    o = g.import.ProcessStuff(false, g.host);
    // Three files are still missing, but the error takes the pane and also leads the log text.
    EXPECT_EQ(o.PaneText, "1 error message");
    EXPECT_TRUE(o.ViewLogVisible);
    EXPECT_TRUE(g.import.ViewLogText().startsWith("The following errors occurred:\r\n     Error importing mary.png: "));
    // One failed copy does not stop the import: it still finishes and signals a reload.
    EXPECT_EQ(ReadBytes(g.project + "/reload.txt"), "Brinmoor\r\n");
}

TEST(BrinmoorImport, CancelMidImportStillTellsTheMainProgram)
{
    Fixture f;
    f.Preview();
    int copies = 0;
    f.host.onWorking = [&](const QString& text) {
        // Cancels at the second copy, so the project already holds something when the pass stops.
        if (text.contains("Copying") && ++copies == 2)
            f.import.cancelFlag = true;
    };
    const BrinmoorPassOutcome o = f.import.ProcessStuff(false, f.host);
    EXPECT_EQ(o.WorkingText, "Canceled.");
    EXPECT_EQ(o.PreviewMessage, "Import Canceled.");
    EXPECT_LT(f.host.progress, 100);
    // What was copied before the cancel stays in the project, so the reload signal and the data
    // file are still needed.
    EXPECT_EQ(ReadBytes(f.project + "/reload.txt"), "Brinmoor\r\n");
    EXPECT_TRUE(ReadBytes(f.project + "/Brinmoor_data.knvl").endsWith("ScrapbookFolder &{FILES00000001}&\r\n"));
    // The preview had logged John too, so this holds only because each pass starts its log anew.
    EXPECT_FALSE(f.Log().contains("John Smith...")) << "the walk stopped at Mary";
}

TEST(BrinmoorImport, NothingFoundKeepsNextDisabledAndWritesNothing)
{
    // These options leave nothing to find: sound is still on, but the family's only sound belongs
    // to the marriage, which is switched off.
    Fixture f;
    f.import.options.DataFile = false;
    f.import.options.Pictures = false;
    f.import.options.Video = false;
    f.import.options.ItemMarriage = false;
    f.import.options.ItemLocation = false;
    f.import.options.ItemTemple = false;
    const BrinmoorPassOutcome o = f.Preview();
    EXPECT_EQ(o.PaneText,
        "Nothing found to import with the selected options.\r\nClick \"Back\" to change options and try again.");
    EXPECT_FALSE(o.NextEnabled);
    EXPECT_FALSE(o.ViewLogVisible);
    // Even if the import pass is run regardless, it must not signal a reload.
    f.import.ProcessStuff(false, f.host);
    EXPECT_FALSE(QFile::exists(f.project + "/reload.txt"));
}

TEST(BrinmoorImport, AnErrorOfTheFileAsksWhetherToGoOn)
{
    Fixture f;
    f.import.options.Pictures = f.import.options.Sound = f.import.options.Video = false;
    f.Preview();
    QFile::remove(f.drive + "/Family/smith.fdb");
    // Queued before the pass, because the question comes up inside ProcessStuff.
    f.prompt.QueueAnswer(cv::PromptAnswer::No);
    const BrinmoorPassOutcome o = f.import.ProcessStuff(false, f.host);
    EXPECT_FALSE(o.Ended);
    ASSERT_EQ(f.prompt.Requests().size(), 1);
    EXPECT_TRUE(f.prompt.Texts().front().startsWith("An error occurred: "));
    EXPECT_TRUE(f.prompt.Texts().front().endsWith("\r\n\r\nAttempt to proceed?"));
    EXPECT_FALSE(QFile::exists(f.project + "/reload.txt"));
    EXPECT_FALSE(QFile::exists(f.project + "/Brinmoor_data.knvl"));
}

TEST(BrinmoorImport, EmptyViewLogSaysSo)
{
    const QString project = MakeProject();
    BrinmoorImport import;
    import.projectFolder = project;
    const QString path = import.WriteViewLog();
    EXPECT_EQ(ReadBytes(path), "(No informational messages.)\r\n");
}

// Starts with an empty store, so the first Load shows the defaults: everyone, with the options
// checked here switched on.
TEST(BrinmoorOptions, LoadsAndSavesTheSettings)
{
    cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    BrinmoorOptions d = BrinmoorOptions::Load();
    EXPECT_TRUE(d.ImportAll && d.Pictures && d.Subfolders && d.SeparateMarriage && d.ItemTemple);
    EXPECT_EQ(d.TagIndex, 0);
    // "1" here means by tag, so ImportAll becomes false and Tag gives the index.
    cv::Settings().write("Corvanta", "Brinmoor Import", "IndividualsToImport", "1");
    cv::Settings().write("Corvanta", "Brinmoor Import", "Tag", "2");
    cv::Settings().write("Corvanta", "Brinmoor Import", "chkSound", "0");
    cv::Settings().write("Corvanta", "Brinmoor Import", "MainBrinmoorFolder", "-1");
    BrinmoorOptions o = BrinmoorOptions::Load();
    EXPECT_FALSE(o.ImportAll);
    EXPECT_EQ(o.TagIndex, 2);
    EXPECT_FALSE(o.Sound);
    EXPECT_TRUE(o.Subfolders) << "any value but 0 counts as set";
    o.SeparateMarriage = false;
    o.DataFile = false;
    o.Save();
    EXPECT_EQ(cv::Settings().read("Corvanta", "Brinmoor Import", "SeparateMarriageFolder"), "0");
    // The "-1" read above is written back as "1": saving brings set values to one form.
    EXPECT_EQ(cv::Settings().read("Corvanta", "Brinmoor Import", "MainBrinmoorFolder"), "1");
    // DataFile was changed before the save, yet no entry appears: this choice is not kept between
    // runs.
    EXPECT_FALSE(cv::Settings().read("Corvanta", "Brinmoor Import", "chkBrinmoorDataFile").has_value());
    cv::SetSettingsStore(nullptr);
}
