// The names list, the walks and the two passes over a database the test
// writes, into a project folder of the test.
#include "FennickImport.h"
#include "FennickDatabase.h"
#include "FennickFixtures.h"

#include "FakePrompt.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <gtest/gtest.h>

using namespace cv::importers::fennick;

namespace {

// Items sorts its result in the same way, so an expected list can be written in any order.
QStringList Sorted(QStringList l)
{
    l.sort();
    return l;
}

// Warnings pile up, while the other two callbacks keep only the latest value. A test that reads
// filesImported after a run sees the final count.
struct Host final : FennickHost {
    QStringList warnings;
    QString filesImported;
    float progress = -1;
    void Warn(const QString& w) override { warnings << w; }
    void ShowFilesImported(const QString& s) override { filesImported = s; }
    void ShowProgress(float p) override { progress = p; }
};

// A complete setup for one test: media files, the SQLite sample, an empty project and an importer
// whose people are loaded but which has not run a pass. Tests set the choices on im and then start
// DoPreview or call a single step directly.
struct Fixture {
    Fixture()
    {
        // Text formatted with the default locale would otherwise depend on the machine that runs
        // the tests.
        QLocale::setDefault(QLocale::c());
        dir = cv::testing::MakeTempDir("fennick");
        media = dir + "/media";
        project = dir + "/Project";
        QDir().mkpath(media);
        QDir().mkpath(project + "/Files");
        // Each file's content includes its own name, so a copy stored under the wrong name is
        // noticed when the bytes are compared. None is empty, which matters because a preview that
        // finds only empty files gets the verdict NotValid.
        for (const char* name :
            {"john.jpg", "john.wav", "christening.jpg", "wedding.jpg", "family.jpg", "census.pdf", "church.jpg"})
            cv::testing::WriteBytes(media + '/' + name, QByteArray("bytes of ") + name);
        cv::testing::WriteSampleFnkc(dir + "/tree.fnkc", media);
        db = OpenFennickDatabase(dir + "/tree.fnkc");
        im = std::make_unique<FennickImport>(*db, host);
        im->projectFolder = project;
        im->LoadPeople();
    }

    // Every item of the project as "folder path: filename|title|description|date",
    // the folder path made of the folders' titles.
    QStringList Items() const
    {
        struct F {
            QString title, parent;
        };
        // Keyed by the folder's "name", which is its directory under Files. The "parent" field
        // refers to such a name, while "title" is the text shown to the user.
        QMap<QString, F> folders;
        const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
        for (const QString& body : list.ObjectBodies) {
            const ParsedRecord f = mdlFileFormat::ParseRecord(body);
            folders.insert(mdlFileFormat::GetField(f, "name", ""),
                {mdlFileFormat::GetField(f, "title", ""), mdlFileFormat::GetField(f, "parent", "")});
        }
        QStringList out;
        for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
            QString path = it->title;
            // Climbs from parent to parent and puts each title in front, until a parent name is
            // not in the map. Brown, Anne in Ancestors in Smith, Paul becomes "Fennick
            // Import/Smith, Paul/Ancestors/Brown, Anne".
            for (QString p = it->parent; folders.contains(p); p = folders[p].parent)
                path = folders[p].title + '/' + path;
            const QString items = project + "/Files/" + it.key() + "/Items.knvl";
            // A folder without an item list still gives a line, its path and a colon, so that
            // tests can also see empty folders.
            if (!QFileInfo::exists(items)) {
                out << path + ":";
                continue;
            }
            for (const QString& body : mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(items)).ObjectBodies) {
                const ParsedRecord r = mdlFileFormat::ParseRecord(body);
                const QString file = mdlFileFormat::GetField(r, "filename", "");
                // The default for the date tells a missing field from an empty one. A line that
                // ends in a bare '|' means the field is there without a value.
                out << path + ": " + file + '|' + mdlFileFormat::GetField(r, "title", "") + '|'
                        + mdlFileFormat::GetField(r, "description", "") + '|'
                        + mdlFileFormat::GetField(r, "date", "<no date field>");
                // These checks run in every test that calls Items. They hold only for files taken
                // straight from the media folder under an unchanged name; a file renamed on
                // import, such as odd_name.jpg, would fail here.
                EXPECT_EQ(mdlFileFormat::GetField(r, "original filename", ""), media + '/' + file);
                EXPECT_EQ(cv::testing::ReadBytes(project + "/Files/" + it.key() + '/' + file),
                    cv::testing::ReadBytes(media + '/' + file));
            }
        }
        out.sort();
        return out;
    }

    cv::FakePrompt prompt;
    QString dir, media, project;
    Host host;
    // Members are destroyed in reverse order, so the importer goes before the database and the
    // host it was given. Keep this order when adding members.
    std::unique_ptr<FennickDatabase> db;
    std::unique_ptr<FennickImport> im;
};

TEST(FennickNames, DisplayNamesAndKeys)
{
    // Blanks around each part are trimmed and the prefix "Dr" does not appear. The comma comes
    // with the given name: a surname alone has none, while a given name alone starts with one.
    EXPECT_EQ(DisplayName({1, " Smith ", " John ", "Dr", " Jr ", " Jack "}), "Smith, John Jr (\"Jack\")");
    EXPECT_EQ(DisplayName({1, "Smith", "", "", "", ""}), "Smith");
    EXPECT_EQ(DisplayName({1, "", "Ann", "", "", "Nan"}), ", Ann (\"Nan\")");
    Fixture f;
    // Persons 1 to 6 have a primary name. The second name of person 1 and the only name of person
    // 7 are not primary and add no entry.
    ASSERT_EQ(f.im->names.size(), 6u);
    // John comes first although "Brown, Anne" would precede him in the alphabet, so the list is
    // not in alphabetical order.
    EXPECT_EQ(f.im->names[0].text, "Smith, John Jr (\"Jack\")");
    EXPECT_EQ(f.im->NameOf(4), "Brown, Anne");
    EXPECT_THROW(f.im->NameOf(7), FennickError) << "no primary name";
    EXPECT_EQ(Grouped(1234567), "1,234,567");
    EXPECT_EQ(Grouped(0), "0");
}

TEST(FennickPass, PreviewCountsThenImportPutsEverythingIntoOneFolder)
{
    Fixture f;
    f.im->choices.families = f.im->choices.sources = f.im->choices.places = true;
    EXPECT_EQ(f.im->DoPreview(), FennickImport::Verdict::Good);
    EXPECT_EQ(f.im->peopleWithMedia, 1);
    // John has three files: his sound, his picture and the one of his event. Family 20 adds its
    // picture and that of its event, and the source and the place add one each: 3 + 2 + 1 + 1 = 7.
    // John is also the only person with media, hence the 1 above.
    EXPECT_EQ(f.im->filesFound, 7);
    EXPECT_EQ(f.im->filesMissing, 0);
    // The import follows a preview on the same object, as in the other tests that run the whole
    // import.
    EXPECT_TRUE(f.im->ProcessEverything());
    EXPECT_EQ(f.host.filesImported, "7 / 7");
    EXPECT_EQ(f.Items(),
        Sorted({
            "Fennick Import: census.pdf|Census|(none)|",
            "Fennick Import: christening.jpg|Christening|(none)|",
            "Fennick Import: church.jpg|Church|(none)|",
            "Fennick Import: family.jpg|Family|(none)|",
            "Fennick Import: john.jpg|John|John at ten|After Mar 3, 1900",
            "Fennick Import: john.wav|John's voice|(none)|",
            "Fennick Import: wedding.jpg|Wedding|(none)|",
        }));
    EXPECT_EQ(cv::testing::ReadBytes(f.project + "/reload.txt"), "Fennick\r\n");
    EXPECT_TRUE(f.host.warnings.isEmpty()) << f.host.warnings.join('\n').toStdString();
}

// Uses the fixture only for its media files, project folder and host; the local db and im stand in
// for the fixture's own. The expected items match those of the SQLite sample except for the date,
// which has the day before the month here.
TEST(FennickPass, TheOlderGenerationImportsAlike)
{
    Fixture f;
    cv::testing::WriteSampleFoxPro(f.dir, "tree", f.media);
    const std::unique_ptr<FennickDatabase> db = OpenFennickDatabase(f.dir + "/tree.fnk");
    FennickImport im(*db, f.host);
    im.projectFolder = f.project;
    im.LoadPeople();
    // One more than in the SQLite sample, because person 7's name is part of the person row and
    // there is no primary mark to leave it out. The deleted row of person 9 must not count.
    EXPECT_EQ(im.names.size(), 7u);
    im.choices.families = im.choices.sources = im.choices.places = true;
    ASSERT_EQ(im.DoPreview(), FennickImport::Verdict::Good);
    EXPECT_EQ(im.filesFound, 7);
    ASSERT_TRUE(im.ProcessEverything());
    EXPECT_EQ(f.Items(),
        Sorted({
            "Fennick Import: census.pdf|Census|(none)|",
            "Fennick Import: christening.jpg|Christening|(none)|",
            "Fennick Import: church.jpg|Church|(none)|",
            "Fennick Import: family.jpg|Family|(none)|",
            "Fennick Import: john.jpg|John|John at ten|After 3 Mar 1900",
            "Fennick Import: john.wav|John's voice|(none)|",
            "Fennick Import: wedding.jpg|Wedding|(none)|",
        }));
    EXPECT_TRUE(f.host.warnings.isEmpty()) << f.host.warnings.join('\n').toStdString();
}

// Without the single folder, the seven files spread over one person folder and three shared ones,
// and the top folder stays empty. People without media, such as Robert, get no folder of their own
// here.
TEST(FennickPass, NewFoldersForPeopleFamiliesSourcesAndPlaces)
{
    Fixture f;
    f.im->choices.oneFolder = false;
    f.im->choices.families = f.im->choices.sources = f.im->choices.places = true;
    ASSERT_EQ(f.im->DoPreview(), FennickImport::Verdict::Good);
    ASSERT_TRUE(f.im->ProcessEverything());
    // The family event's picture goes to "Families"; the person's event's
    // picture stays with the person.
    EXPECT_EQ(f.Items(),
        Sorted({
            "Fennick Import:",
            "Fennick Import/Families: family.jpg|Family|(none)|",
            "Fennick Import/Families: wedding.jpg|Wedding|(none)|",
            "Fennick Import/Places: church.jpg|Church|(none)|",
            "Fennick Import/Smith, John Jr (\"Jack\"): christening.jpg|Christening|(none)|",
            "Fennick Import/Smith, John Jr (\"Jack\"): john.jpg|John|John at ten|After Mar 3, 1900",
            "Fennick Import/Smith, John Jr (\"Jack\"): john.wav|John's voice|(none)|",
            "Fennick Import/Sources: census.pdf|Census|(none)|",
        }));
}

TEST(FennickPass, Verdicts)
{
    {
        Fixture f;
        f.im->choices.pictures = f.im->choices.sound = false;
        // Individuals ticked and nobody with a file: that verdict wins even
        // though the sources gave one.
        f.im->choices.sources = true;
        EXPECT_EQ(f.im->DoPreview(), FennickImport::Verdict::NoPeople);
        // The one file is the source's census.pdf, whose kind is neither picture nor sound and so
        // passes the filter.
        EXPECT_EQ(f.im->filesFound, 1);
        f.im->choices.individuals = false;
        f.im->choices.sources = false;
        f.im->choices.places = true;
        // The place has only church.jpg, a picture, and pictures are still unticked. The file
        // counted by the first preview must not carry over into this one.
        EXPECT_EQ(f.im->DoPreview(), FennickImport::Verdict::NoFiles);
    }
    {
        Fixture f;
        // Empties every media file but leaves it in place. With the default choices only John's
        // three files are looked at; they count as found, yet without any content the verdict is
        // NotValid.
        for (const QString& name : QDir(f.media).entryList(QDir::Files))
            cv::testing::WriteBytes(f.media + '/' + name, QByteArray());
        EXPECT_EQ(f.im->DoPreview(), FennickImport::Verdict::NotValid);
        EXPECT_EQ(f.im->filesFound, 3);
        EXPECT_EQ(FennickImport::VerdictText(FennickImport::Verdict::NotValid),
            "Files found weren't valid.  Maybe click the \"Back\" button and try some different import options.");
    }
}

// Calls LoadMedia directly on one row that is changed from step to step, so the counters build up
// through the test. The picture has to be tried before the sound, because the sound leaves
// mediaSeen set.
TEST(FennickPass, KindFilterAndMissingFiles)
{
    Fixture f;
    FennickImport& im = *f.im;
    im.previewing = true;
    im.choices.pictures = false;
    FennickMediaRow row {MediaPicture, f.media + "/john.jpg", "", "", "", 'P'};
    EXPECT_FALSE(im.LoadMedia(row));
    EXPECT_FALSE(im.mediaSeen) << "an unticked picture leaves it as it was";
    EXPECT_EQ(im.filesMissing, 0);
    im.choices.sound = false;
    row.kind = MediaSound;
    EXPECT_FALSE(im.LoadMedia(row));
    EXPECT_TRUE(im.mediaSeen) << "an unticked sound sets it first";
    row.kind = 2;
    EXPECT_TRUE(im.LoadMedia(row)) << "a kind outside the four passes";
    // Makes the bare name "a.j" resolve to a file that exists. The refusal is then due to the
    // length of the path and not to a missing file, though it is counted in filesMissing all the
    // same.
    QDir::setCurrent(f.media);
    row.text = "a.j";
    cv::testing::WriteBytes(f.media + "/a.j", "x");
    EXPECT_FALSE(im.LoadMedia(row)) << "three characters are too short";
    EXPECT_EQ(im.filesMissing, 1);
    row.text = f.media + "/gone.jpg";
    EXPECT_FALSE(im.LoadMedia(row));
    EXPECT_EQ(im.filesMissing, 2);
}

// One file of 3 GiB is already past the 2,147,483,647 that a signed 32-bit number can hold, and
// two together, 6,442,450,944 bytes, are past the unsigned limit too. Only a preview is run, so
// nothing of that size is copied. Loading the same row twice counts it twice.
TEST(FennickPass, SizesPastTwoGigabytesCount)
{
    Fixture f;
    FennickImport& im = *f.im;
    QFile big(f.media + "/big.avi");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The LL makes the whole product 64 bits wide; in plain int it would overflow before resize is
    // called.
    ASSERT_TRUE(big.resize(3LL * 1024 * 1024 * 1024)); // sparse
    big.close();
    im.previewing = true;
    const FennickMediaRow row {MediaVideo, f.media + "/big.avi", "", "", "", 'P'};
    EXPECT_TRUE(im.LoadMedia(row));
    EXPECT_TRUE(im.LoadMedia(row));
    EXPECT_EQ(im.importBytes, 6LL * 1024 * 1024 * 1024);
    EXPECT_EQ(im.filesFound, 2);
}

// No preview runs here, so the test sets the total and its suffix by hand. The second load of the
// same file still returns true and adds a duplicate, but the handled count stops at the total of
// 1, which keeps the text at "1 / 1" instead of "2 / 1".
TEST(FennickPass, DuplicatesAreCountedAndHandledCountIsCapped)
{
    Fixture f;
    FennickImport& im = *f.im;
    im.previewing = false;
    im.progressTotal = 1;
    im.progressSuffix = " / 1";
    im.choices.oneFolder = true;
    const FennickMediaRow row {MediaPicture, f.media + "/john.jpg", "", "", "", 'S'};
    EXPECT_TRUE(im.LoadMedia(row));
    EXPECT_TRUE(im.LoadMedia(row));
    EXPECT_EQ(im.duplicates, 1);
    EXPECT_EQ(im.progressDone, 1);
    EXPECT_EQ(f.host.filesImported, "1 / 1");
    EXPECT_EQ(f.Items(), QStringList {"Fennick Import: john.jpg|john.jpg|(none)|"}) << "title falls back to the name";
    EXPECT_EQ(im.DuplicatesNote(),
        "NOTE: 1 duplicate files were found.  This means that files attempted to be imported in a folder that "
        "already had a file of that same name.  If you count the imported files, there will be 1 less than what "
        "appeared to have been imported.");
}

// A control character in the file name becomes an underscore, and one in the title becomes " - ".
// The folder must hold just the item list and the copy under its changed name.
TEST(FennickPass, AFileNameWithSeparatorsStaysInItsFolder)
{
    Fixture f;
    FennickImport& im = *f.im;
    im.previewing = false;
    // A hex escape takes in all hex digits that follow it. It ends after 01 here because n is not
    // one; a name going on with a letter from a to f would change the character.
    cv::testing::WriteBytes(f.media + "/odd\x01name.jpg", "odd");
    const FennickMediaRow row {MediaPicture, f.media + "/odd\x01name.jpg", "Odd\x02title", "", "", 'P'};
    // No walk has chosen a person before this direct call, so the test fills in the person and the
    // name itself.
    im.currentPerson = 1;
    im.currentName = "Smith, John";
    EXPECT_TRUE(im.LoadMedia(row));
    const QString root = im.rootFolder;
    const QStringList files = QDir(f.project + "/Files/" + root).entryList(QDir::Files);
    EXPECT_EQ(files, (QStringList {"Items.knvl", "odd_name.jpg"}));
    const QString items = mdlFileFormat::LoadFile(f.project + "/Files/" + root + "/Items.knvl");
    EXPECT_TRUE(items.contains("odd_name.jpg")) << items.toStdString();
    EXPECT_TRUE(items.contains("Odd - title")) << items.toStdString();
}

// One generation up from Paul is family 20, John and Anne. John's parents Robert and Mary are a
// second generation and must not appear. Unlike the run over everyone, this one also makes folders
// for people without files, here Paul and Anne.
TEST(FennickWalks, GenerationsWithFolders)
{
    Fixture f;
    FennickImport& im = *f.im;
    im.choices.who = FennickWho::Generations;
    im.choices.startPerson = 5; // Paul, child of John and Anne
    im.choices.ancestors = true;
    im.choices.ancestorGenerations = 1;
    im.choices.oneFolder = false;
    ASSERT_EQ(im.DoPreview(), FennickImport::Verdict::Good);
    EXPECT_TRUE(im.ancestorsFound);
    EXPECT_EQ(im.filesFound, 3);
    ASSERT_TRUE(im.ProcessEverything());
    EXPECT_EQ(f.Items(),
        Sorted({
            "Fennick Import:",
            "Fennick Import/Smith, Paul:",
            "Fennick Import/Smith, Paul/Ancestors:",
            "Fennick Import/Smith, Paul/Ancestors/Brown, Anne:",
            "Fennick Import/Smith, Paul/Ancestors/Smith, John Jr (\"Jack\"): christening.jpg|Christening|(none)|",
            "Fennick Import/Smith, Paul/Ancestors/Smith, John Jr (\"Jack\"): john.jpg|John|John at ten|After Mar 3, "
            "1900",
            "Fennick Import/Smith, Paul/Ancestors/Smith, John Jr (\"Jack\"): john.wav|John's voice|(none)|",
        }));
}

TEST(FennickWalks, OneFolderGenerationsAndNoAncestorsFolderWithoutParents)
{
    {
        Fixture f;
        FennickImport& im = *f.im;
        im.choices.who = FennickWho::Generations;
        im.choices.startPerson = 6;
        im.choices.ancestors = true;
        // With no limit the walk goes from Ruth to John and Anne and on to Robert and Mary. Anne
        // names parent family 99, which has no row, so her branch has to end there quietly. John's
        // three files are still the only ones.
        im.choices.allAncestorGenerations = true;
        ASSERT_EQ(im.DoPreview(), FennickImport::Verdict::Good);
        ASSERT_TRUE(im.ProcessEverything());
        const QStringList items = f.Items();
        EXPECT_EQ(items.size(), 3);
        for (const QString& line : items)
            EXPECT_TRUE(line.startsWith("Fennick Import: ")) << line.toStdString();
    }
    {
        Fixture f;
        FennickImport& im = *f.im;
        im.choices.who = FennickWho::Generations;
        // His ParentID is 0, so neither the walk nor the import may produce an "Ancestors" folder.
        // He has no media either, which leaves two empty folders.
        im.choices.startPerson = 2; // Robert: no parents
        im.choices.ancestors = true;
        im.choices.oneFolder = false;
        im.DoPreview();
        EXPECT_FALSE(im.ancestorsFound);
        im.ProcessEverything();
        EXPECT_EQ(f.Items(), Sorted({"Fennick Import:", "Fennick Import/Smith, Robert:"}));
    }
}

TEST(FennickWalks, DescendantsWithSpousesAndACycleEnds)
{
    const QString dir = cv::testing::MakeTempDir("fennick");
    {
        // The inner block destroys the writer, and so closes the database, before the importer
        // opens the file.
        cv::testing::FnkcWriter w(dir + "/loop.fnkc");
        // 1 and 2 have child 3; 3 is (wrongly) recorded as the parent of 1.
        w.Person(1, 30, 10);
        w.Person(2, 0, 10);
        w.Person(3, 10, 30);
        w.Person(4, 0, 30);
        for (int i = 1; i <= 4; ++i)
            w.Name(i, true, "P", QString::number(i));
        w.Family(10, 1, 2);
        w.Family(30, 3, 4);
        w.Child(10, 3, 1);
        w.Child(30, 1, 1);
    }
    // Overrides only Warn; the host's other callbacks have default bodies and can be left out.
    struct Loads final : FennickHost {
        QStringList warnings;
        void Warn(const QString& w) override { warnings << w; }
    } host;
    const auto db = OpenFennickDatabase(dir + "/loop.fnkc");
    FennickImport im(*db, host);
    im.LoadPeople();
    im.previewing = true;
    im.choices.startPerson = 2;
    im.choices.includeSpouses = true;
    // From 2 the walk reaches child 3 through family 10, then child 1 through family 30, and 1
    // leads back to family 10. A limit of a million generations is no practical stop, so the walk
    // itself has to notice the loop. Returning without a warning is the main thing tested.
    im.GetDescendants(2, 1000000);
    EXPECT_TRUE(im.descendantsFound);
    EXPECT_TRUE(host.warnings.isEmpty());
    im.choices.startPerson = 1;
    // The same loop upwards: 1 has parents 3 and 4, and 3 has parents 1 and 2.
    im.GetAncestors(1, 1000000);
    EXPECT_TRUE(im.ancestorsFound);
}

TEST(FennickWalks, AMissingNameEndsOnlyThatBranch)
{
    Fixture f;
    FennickImport& im = *f.im;
    im.previewing = true;
    im.choices.startPerson = 7;
    // Guards the next step, which relies on Ruth being the last entry in the list.
    ASSERT_EQ(im.names.back().personId, 6);
    im.names.pop_back(); // Ruth, the first child of John's family, has no entry
    // Ruth has order 1, so her missing name is met before Paul is reached. One warning, with Paul
    // as the current person at the end, shows that the loop over the children went on.
    im.GetDescendants(1, 1);
    EXPECT_TRUE(im.descendantsFound);
    ASSERT_EQ(f.host.warnings.size(), 1);
    EXPECT_TRUE(f.host.warnings[0].startsWith("GetDescendants Error: ")) << f.host.warnings[0].toStdString();
    EXPECT_EQ(im.currentPerson, 5) << "the next child is still loaded";
}

} // namespace
