// The people walks, the preview and the import pass over writer-made
// databases.
#include "JqPafFixtures.h"

#include "FakePrompt.h"
#include "ImportRecords.h"
#include "mdlFileFormat.h"

#include <QDirIterator>

#include <gtest/gtest.h>

using namespace jqpaftest;
using cv::importers::JqPafBuild;
using cv::importers::JqPafImport;
using cv::importers::MemoryNamesList;

namespace {

// The list and the host are declared before import, so they outlive the object that was built with
// them.
struct Stage {
    Scene scene;
    MemoryNamesList names;
    cv::importers::JqPafHost host;
    std::unique_ptr<JqPafImport> import;

    // An ASSERT that fails in here ends this method and not the calling test, so the test's next
    // check still runs.
    void Open(Writer& w, JqPafBuild build)
    {
        const QString path = scene.Write(w, build == JqPafBuild::Paf ? QStringLiteral("family.paf") : QStringLiteral("family.jq"));
        import = std::make_unique<JqPafImport>(build, names, host);
        import->projectFolder = scene.project;
        import->databasePath = path;
        ASSERT_EQ(import->db.Open(path), cv::importers::JqPafDatabase::OpenResult::Opened);
        ASSERT_TRUE(import->LoadPeopleIntoList());
    }
    // Every item of the project: its copy -> the record's original file.
    QMap<QString, QString> Items() const
    {
        QMap<QString, QString> items;
        // Each folder that holds items has its own Items.knvl. The map is keyed by folder path
        // plus file name, so copies with the same name in different folders stay apart.
        QDirIterator it(scene.project + QStringLiteral("/Files"), {QStringLiteral("Items.knvl")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString list = it.next();
            const ParsedRecord r = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(list));
            for (const QString& body : r.ObjectBodies) {
                const ParsedRecord item = mdlFileFormat::ParseRecord(body);
                const QString name = mdlFileFormat::GetField(item, QStringLiteral("filename"), QString());
                items.insert(QFileInfo(list).absolutePath() + QLatin1Char('/') + name,
                    mdlFileFormat::GetField(item, QStringLiteral("original filename"), QString()));
            }
        }
        return items;
    }
};

class JqPafPass : public ::testing::TestWithParam<int> {
protected:
    // Version 5 is the PAF build; the other two parameters, 3000 and 3500, both run the Lindmark
    // build on different database versions.
    JqPafBuild Build() const { return GetParam() == 5 ? JqPafBuild::Paf : JqPafBuild::Lindmark; }
};

TEST_P(JqPafPass, EveryoneIsPreviewedThenImportedByteForByte)
{
    cv::FakePrompt prompt;
    Stage run;
    Writer w(GetParam());
    w.people = {Named("John", "Smith"), Named("Mary", "Jones"), Named("Ann", "Smith")};
    // John has two files on disk and one path that leads nowhere. Ann's file has the same name as
    // John's picture but other bytes, which sets up the clash when everyone shares one folder.
    // Mary has no media.
    w.people[0].media = {{run.scene.MediaPath("a.jpg", "AAAA"), "Portrait", "", 'P'},
        {run.scene.MediaPath("b.wav", "BB"), "", "A voice", 'S'}, {"/nowhere/c.jpg", "Gone", "", 'P'}};
    w.people[2].media = {{run.scene.MediaPath("x/a.jpg", "other"), "Same name", "", 'X'}};
    run.Open(w, Build());
    ASSERT_EQ(run.names.RowCount(), 3);
    // The number is padded to nine places, which is why other tests trim it before comparing.
    EXPECT_EQ(run.names.rows[0].rinText.size(), 9);
    JqPafImport& im = *run.import;
    im.options.importItems = 1;
    im.options.who = 0;
    im.options.newFolderPerPerson = false;
    EXPECT_EQ(im.DoPreview(), JqPafImport::Verdict::Good);
    EXPECT_EQ(im.peopleWithMedia, 2);
    EXPECT_EQ(im.filesFound, 3);
    EXPECT_EQ(im.filesNotFound, 1);
    // 4 bytes of AAAA, 2 of BB and 5 of other make 11; the missing file adds nothing.
    EXPECT_EQ(im.bytesFound, 11);
    if (Build() == JqPafBuild::Paf) {
        EXPECT_EQ(im.notFoundList, QStringLiteral("/nowhere/c.jpg\r\n"));
        const QString report = im.WriteNotFoundFile();
        EXPECT_EQ(ReadFile(report),
            "The following is a list of files that your PAF file referenced but couldn't be found\r\n"
                + QByteArray(84, '=') + "\r\n\r\n/nowhere/c.jpg\r\n\r\n");
    }
    im.ProcessEverything();
    // One folder for all: the second a.jpg is a duplicate.
    EXPECT_EQ(im.duplicateCount, 1);
    // Progress counts the duplicate too: three found files are gone through, although two end up
    // as items.
    EXPECT_EQ(im.progressCount, 3);
    const QMap<QString, QString> items = run.Items();
    ASSERT_EQ(items.size(), 2);
    for (auto it = items.begin(); it != items.end(); ++it)
        EXPECT_EQ(ReadFile(it.key()), ReadFile(it.value()));
    // The note for a single duplicate is worded differently in the two builds, so the expected
    // text depends on the build.
    EXPECT_NE(im.DuplicateNote().indexOf(Build() == JqPafBuild::Paf ? QStringLiteral("files were")
                                                                    : QStringLiteral("file was")),
        -1);
}

TEST_P(JqPafPass, GenerationWalksVisitParentsAndChildren)
{
    cv::FakePrompt prompt;
    Stage run;
    Writer w(GetParam());
    // 1+2 parents of 3; 3+4 parents of 5 and 6; 7+8 parents of 1.
    for (int i = 1; i <= 8; ++i) {
        Person p = Named(QByteArray::number(i), "P");
        // One file per person makes peopleWithMedia equal to the number of people the walk
        // reached.
        p.media = {{run.scene.MediaPath(QStringLiteral("m%1.jpg").arg(i), "x"), "", "", 'P'}};
        w.people.append(p);
    }
    auto family = [](qint32 h, qint32 wife, QList<qint32> children) {
        Family f;
        f.husband = h;
        f.wife = wife;
        f.children = children;
        return f;
    };
    w.families = {family(3, 4, {5, 6}), family(1, 2, {3}), family(7, 8, {1})};
    run.Open(w, Build());
    JqPafImport& im = *run.import;
    im.options.importItems = 1;
    im.options.who = 2;
    // The starting person is found by number, because the rows need not stand in the order the
    // people were added.
    for (int r = 0; r < run.names.RowCount(); ++r)
        if (run.names.rows[r].rinText.trimmed() == QStringLiteral("3"))
            run.names.selectedRow = r;
    struct Case {
        bool ancestors, descendants, all;
        int generations;
        int people;
    };
    // The start is person 3. One generation up gives 3, 1 and 2; a second adds 7 and 8, making 5,
    // which is also the whole line. Down gives 3, 5 and 6. Both ways together make 5 + 3 - 1 = 7,
    // since the starting person is counted once.
    for (const Case& c : {Case {true, false, false, 1, 3}, Case {true, false, false, 2, 5},
             Case {true, false, true, 0, 5}, Case {false, true, true, 0, 3}, Case {true, true, true, 0, 7}}) {
        im.options.ancestors = c.ancestors;
        im.options.descendants = c.descendants;
        im.options.allAncestors = im.options.allDescendants = c.all;
        im.options.ancestorGenerations = im.options.descendantGenerations = c.generations;
        im.DoPreview();
        EXPECT_EQ(im.peopleWithMedia, c.people) << c.generations;
    }
    // Descendants with spouses: 4 is the starting person's spouse and is
    // never loaded; 5 and 6 have none.
    im.options.ancestors = false;
    im.options.descendants = true;
    im.DoPreview();
    // The all-generations flags are still set from the last case, so the walk goes down the whole
    // line: 3, 5 and 6.
    EXPECT_EQ(im.peopleWithMedia, 3);

    im.options.ancestors = true;
    im.options.descendants = true;
    im.options.newFolderPerPerson = true;
    im.DoPreview();
    im.ProcessEverything();
    // Seven people with one file each give seven items: 1, 2, 3, 5, 6, 7 and 8. A folder per
    // person is used here, and nobody's file may be copied twice although 3 lies on both walks.
    EXPECT_EQ(run.Items().size(), 7);
}

TEST_P(JqPafPass, ARingOfParentLinksEnds)
{
    cv::FakePrompt prompt;
    Stage run;
    Writer w(GetParam());
    for (int i = 1; i <= 3; ++i)
        w.people.append(Named(QByteArray::number(i), "P"));
    Family f;
    f.husband = 1;
    f.wife = 2;
    f.children = {3};
    w.families = {f};
    // Scene::Write would build and write in one go. Here the link has to be changed in between, so
    // the steps are done by hand.
    w.Build();
    // Person 1 is made the child of its own marriage.
    const int childLink = w.IsLindmark() ? (w.OlderLindmark() ? 256 : 368) + 20 : 8;
    w.PokeI32(w.AddressOf(2, 1) + childLink, w.ChildLinkOf(1, 0));
    const QString path = run.scene.dir.filePath(QStringLiteral("ring"));
    w.Write(path);
    run.import = std::make_unique<JqPafImport>(Build(), run.names, run.host);
    run.import->projectFolder = run.scene.project;
    ASSERT_EQ(run.import->db.Open(path), cv::importers::JqPafDatabase::OpenResult::Opened);
    ASSERT_TRUE(run.import->LoadPeopleIntoList());
    // Both the row's own flag and selectedRow are set, so the list is in the same state as after a
    // single choice.
    for (int r = 0; r < run.names.RowCount(); ++r)
        run.names.rows[r].selected = run.names.rows[r].rinText.trimmed() == QStringLiteral("3");
    for (int r = 0; r < run.names.RowCount(); ++r)
        if (run.names.rows[r].selected)
            run.names.selectedRow = r;
    run.import->options.who = 2;
    run.import->options.importItems = 1;
    // From 3 the walk goes to 1 and 2, and from 1 back to 1 and 2, so without a stop this call
    // would not return. Nobody has media, hence NoPeople, while ancestorsFound shows that the walk
    // did get past the starting person.
    EXPECT_EQ(run.import->DoPreview(), JqPafImport::Verdict::NoPeople);
    EXPECT_TRUE(run.import->ancestorsFound);
}

INSTANTIATE_TEST_SUITE_P(Builds, JqPafPass, ::testing::Values(3000, 3500, 5));

TEST(JqPafCopy, TheDatabaseAloneGoesIntoItsOwnFolder)
{
    cv::FakePrompt prompt;
    Stage run;
    Writer w(5);
    w.people = {Named("John", "Smith")};
    run.Open(w, JqPafBuild::Paf);
    ASSERT_TRUE(run.import->JustCopyPAF());
    const QMap<QString, QString> items = run.Items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(QFileInfo(items.firstKey()).fileName(), QStringLiteral("family.paf"));
    EXPECT_EQ(ReadFile(items.firstKey()), ReadFile(run.import->databasePath));
    // Copying must leave the source database open.
    EXPECT_TRUE(run.import->db.IsOpen());
}

TEST(JqPafCopy, PreservedLinksNameTheFilesBesideTheCopy)
{
    cv::FakePrompt prompt;
    Stage run;
    Writer w(5);
    w.people = {Named("John", "Smith"), Named("Ann", "Smith")};
    const QByteArray a = run.scene.MediaPath("a.jpg", "AAAA");
    w.people[0].media = {{a, "One", "", 'P'}};
    w.people[1].media = {{run.scene.MediaPath("x/a.jpg", "other"), "Two", "", 'P'}};
    run.Open(w, JqPafBuild::Paf);
    JqPafImport& im = *run.import;
    // Value 2 takes both the database and the media. Together with a single folder, this puts the
    // media files beside the database copy, where a link can be a bare file name.
    im.options.importItems = 2;
    im.options.preserveLinks = true;
    im.options.who = 0;
    im.options.newFolderPerPerson = false;
    EXPECT_EQ(im.DoPreview(), JqPafImport::Verdict::Good);
    im.ProcessEverything();
    const QString folder = QFileInfo(im.databaseCopy).absolutePath();
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/a.jpg")), "AAAA");
    const QByteArray copy = ReadFile(im.databaseCopy);
    // The four-byte number at 12 in the media record gives the place of its text, and the path
    // starts 13 bytes into that. The offsets are taken from the writer's image and hold for the
    // copy as well, because links are rewritten in place.
    const qint64 first = w.PeekI32(w.AddressOf(20, 1) + 12) + 13;
    const qint64 second = w.PeekI32(w.AddressOf(20, 2) + 12) + 13;
    // The length 6 is given so that the ending zero is compared too. The new name is shorter than
    // the old path, and the zero is what cuts off the rest of it.
    EXPECT_EQ(copy.mid(first, 6), QByteArray("a.jpg\0", 6));
    // The second a.jpg came from another file: its link is left alone.
    EXPECT_EQ(copy.mid(second, 5), run.scene.media.toUtf8().left(5));
    EXPECT_EQ(im.duplicateCount, 1);
}

TEST(JqPafProgress, CountNeverPassesTheTotal)
{
    MemoryNamesList names;
    cv::importers::JqPafHost host;
    JqPafImport im(JqPafBuild::Paf, names, host);
    im.filesFound = 10;
    im.progressTotal = 10;
    im.progressSuffix = QStringLiteral(" / 10");
    // Twelve steps against a total of ten: the last two must leave the count at 10.
    for (int i = 0; i < 12; ++i)
        im.IncrementProgress();
    EXPECT_EQ(im.progressCount, 10);
    // 57 gets seven blanks to fill nine places; a number of nine digits gets none.
    EXPECT_EQ(JqPafImport::PadRin(57), QStringLiteral("       57"));
    EXPECT_EQ(JqPafImport::PadRin(123456789), QStringLiteral("123456789"));
}

} // namespace

TEST(JqPafNamesLoading, AHugeLindmarkCountIsBoundedByTheFile)
{
    cv::FakePrompt prompt;
    Scene scene;
    Writer w(3000);
    w.people = {Named("John", "Smith"), Named("Mary", "Jones")};
    w.Build();
    // The count of individuals is at byte 16. It is overwritten after Build, so the file claims
    // 2147483647 people but holds two.
    w.PokeI32(16, 0x7fffffff);
    const QString path = scene.dir.filePath(QStringLiteral("huge.jq"));
    w.Write(path);
    MemoryNamesList names;
    cv::importers::JqPafHost host;
    JqPafImport im(JqPafBuild::Lindmark, names, host);
    ASSERT_EQ(im.db.Open(path), cv::importers::JqPafDatabase::OpenResult::Opened);
    // Opening keeps the stored count as it is; the limit is applied while the people are loaded,
    // which must end after the two real records.
    EXPECT_EQ(im.db.individualCount, 0x7fffffff);
    EXPECT_TRUE(im.LoadPeopleIntoList());
    EXPECT_EQ(names.RowCount(), 2);
}
