// The item rows publishing adds to the quick-load pack: the viewer builds
// from them exactly the rows that parsing the lists gives, and reads the
// lists themselves whenever the rows are missing, damaged or do not fit.
#include "FileSystem.h"
#include "FolderGrid.h"
#include "PackedItemRows.h"
#include "PlayerStartup.h"
#include "ProjectLoader.h"
#include "TestEnvironment.h"
#include "ViewerFixture.h"
#include "mdlFileFormat.h"
#include "mdlRaredoDiscStaging.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

// Named: the test files are built together.
namespace packedrows {

// The kind opens and closes the block, so the two lines always match; lists with faults in them
// are made by adding or cutting text by hand.
QByteArray Item(const QByteArray& kind, const QByteArray& fields)
{
    return "!~{" + kind + "\r\n" + fields + kind + "}~!\r\n";
}

QByteArray Field(const QByteArray& name, const QByteArray& value)
{
    return "\t" + name + " &{" + value + "}&\r\n";
}

// The title goes before the file name, and further fields after both. Callers that need another
// order use Item directly.
QByteArray Picture(const QByteArray& title, const QByteArray& file, const QByteArray& more = {})
{
    return Item("Picture", Field("title", title) + Field("filename", file) + more);
}

// Both blocks are called Face Labels, but just this one holds a label; the next has a font alone.
// That tells a test for the block from a test for a label in it.
const QByteArray kFaceLabels = "\t!~{Face Labels\r\n\t\t!~{Face Label\r\n\t\t\ttext &{Olof}&\r\n\t\tFace Label}~!\r\n"
                               "\tFace Labels}~!\r\n";
const QByteArray kNoFaceLabels = "\t!~{Face Labels\r\n\t\tfont &{Arial}&\r\n\tFace Labels}~!\r\n";

// The bytes are kept raw, not as a QString, because the lists come in different encodings and some
// break off in the middle.
struct List {
    const char* what;
    QByteArray bytes;
    bool packedRows; // publishing gives it rows
};

// Item lists as the main program writes them, and as it might find them.
QList<List> Lists()
{
    // Each list has its own difficulty: the song has its file name before its title, an inner
    // title and filename must not be taken for the item's own, and two pictures share one name.
    // The list with a second closing line still has items to load, but gets no packed rows.
    return {
        {"plain", Picture("Grandma", "grandma.jpg", Field("description", "On the jetty, 1964") + kNoFaceLabels)
                + Item("File", Field("title", "Her letter") + Field("filename", "letter.rtf"))
                + Item("File", Field("filename", "song.wav") + Field("title", "Tractor song")),
            true},
        {"UTF-8", Picture("Gro\xC3\x9Fmutter \xE4\xB8\xAD", "caf\xC3\xA9.jpg"), true},
        {"Windows-1252", Picture("Gro\xDFmutter", "caf\xE9.jpg"), true},
        {"a title of two lines", Picture("First line\r\nsecond line", "two.jpg"), true},
        {"fields of the same names in a sub-object first",
            Item("Picture",
                "\t!~{Face Labels\r\n\t\ttitle &{inner}&\r\n\t\tfilename &{inner.jpg}&\r\n\tFace Labels}~!\r\n"
                    + Field("title", "outer") + Field("filename", "outer.jpg")),
            true},
        {"face labels", Picture("Empty labels", "e.jpg", kNoFaceLabels) + Picture("Labelled", "l.jpg", kFaceLabels),
            true},
        {"names that are no bare file names, twins, no title",
            Picture("Up", "..\\x.jpg") + Picture("Down", "a/b.jpg") + Picture("None", "") + Picture("One", "same.jpg")
                + Picture("Twin", "same.jpg") + Item("Picture", Field("filename", "untitled.jpg")),
            true},
        {"cut short", Picture("Whole", "whole.jpg") + "!~{Picture\r\n" + Field("title", "Cut") + "\tfilename &{cu",
            true},
        {"a closing line twice", Picture("Once", "once.jpg") + "Picture}~!\r\n" + Picture("After", "after.jpg"), false},
        {"empty", QByteArray(), false},
        {"blank lines", "\r\n   \r\n", false},
    };
}

// Publishes a small project into a temporary folder and loads it again. A test calls Publish
// first; then it may read the entries with Pack, change them and put them back with WritePack,
// before LoadBothWays compares the results.
class PackedRows : public ::testing::Test {
protected:
    PackedRows()
    {
        PlayerStartup::SetSoundTypes();
        project = cv::testing::MakeTempDir("project") + "/";
    }

    // A project of one folder per list (the second inside the first), each
    // list written as it stands, and its pack as publishing writes it.
    void Publish(const QList<List>& lists)
    {
        ViewerFixture f;
        // Folder i + 1 belongs to list i, a numbering the tests rely on to find a list's entry.
        // The second folder lies inside the first, so that rows at two depths are compared.
        for (qsizetype i = 0; i < lists.size(); ++i)
            f.folders.append({ViewerFixture::Key(int(i) + 1), QString::fromLatin1(lists[i].what),
                i == 1 ? ViewerFixture::Key(1) : QStringLiteral("(root)"), {}});
        f.Write(project);
        // Replaces whatever the fixture wrote with the exact bytes of the list. This has to come
        // before the pack is made, or the pack would hold other text. A failed ASSERT leaves just
        // this function, not the test that called it.
        for (qsizetype i = 0; i < lists.size(); ++i)
            ASSERT_TRUE(cv::fs::WriteWholeFile(
                project + "Files/" + ViewerFixture::Key(int(i) + 1) + "/Items.knvl", lists[i].bytes).ok);
        mdlRaredo::CreateItemQuickLoadFile(project + "Files/");
        cv::fs::ForgetListings();
    }
    mdlFileFormat::PackReadResult Pack() const
    {
        // WithFolder gives entry names such as key\Items.knvl, which the tests compare.
        return mdlFileFormat::ReadPackFile(project + "Files/masteritems.cvx", mdlFileFormat::PackNames::WithFolder);
    }
    void WritePack(const QList<mdlFileFormat::PackEntry>& entries) const
    {
        // Entries are written in the order given, which matters: the rows refer to lists by their
        // place in the pack.
        QByteArray pack;
        for (const mdlFileFormat::PackEntry& e : entries)
            pack += ViewerFixture::PackEntry(e.name, e.data);
        ASSERT_TRUE(cv::fs::WriteWholeFile(project + "Files/masteritems.cvx", pack).ok);
        cv::fs::ForgetListings();
    }

    // A loading from the pack (a disc start) and one from the lists (a test
    // run) come out the same, row for row; the pack's outcome.
    ProjectLoadOutcome LoadBothWays(const QString& open)
    {
        FolderGrid fromPack;
        FolderGrid fromLists;
        // An empty third argument makes this loading use the pack; the next passes the project and
        // reads the lists in the folders.
        const ProjectLoadOutcome packed = ProjectLoader(fromPack, project, QString()).Load(open);
        const ProjectLoadOutcome parsed = ProjectLoader(fromLists, project, project).Load(open);
        // Makes sure the second loading really parsed its lists; otherwise the comparison would
        // set packed rows against packed rows.
        EXPECT_EQ(parsed.packedRowLists, 0);
        EXPECT_EQ(packed.failedStep, -1) << packed.error.toStdString();
        EXPECT_EQ(packed.needFolderList, parsed.needFolderList);
        EXPECT_EQ(packed.hasItems, parsed.hasItems);
        EXPECT_EQ(packed.hasPictures, parsed.hasPictures);
        EXPECT_EQ(packed.itemsHaveFaceLabels, parsed.itemsHaveFaceLabels);
        EXPECT_EQ(packed.fileClassesPresent, parsed.fileClassesPresent);
        EXPECT_EQ(packed.damagedItemLists, parsed.damagedItemLists);
        EXPECT_EQ(fromPack.RowCount(), fromLists.RowCount());
        // Rows count from 1. The smaller count is the limit, so a difference, already reported
        // above, does not lead past the end of the shorter grid.
        for (int row = 1; row <= std::min(fromPack.RowCount(), fromLists.RowCount()); ++row) {
            const FolderGridRow& a = fromPack.Row(row);
            const FolderGridRow& b = fromLists.Row(row);
            // Names the row in the message of a comparison that fails.
            SCOPED_TRACE(b.key.toStdString());
            EXPECT_EQ(a.key, b.key);
            EXPECT_EQ(a.main, b.main);
            EXPECT_EQ(a.data, b.data);
            EXPECT_EQ(a.parentFolder, b.parentFolder);
            EXPECT_EQ(a.filename, b.filename);
            EXPECT_EQ(a.indent, b.indent);
            EXPECT_EQ(a.expander, b.expander);
            EXPECT_EQ(a.icon, b.icon);
            EXPECT_EQ(a.heightPx, b.heightPx);
            EXPECT_EQ(a.visible, b.visible);
        }
        return packed;
    }

    QString project;
};

TEST_F(PackedRows, PublishedRowsGiveTheRowsParsingTheListsGives)
{
    const QList<List> lists = Lists();
    Publish(lists);

    // The lists stay in the pack byte for byte; the rows follow them, for
    // the lists with items whose places could be told.
    const mdlFileFormat::PackReadResult pack = Pack();
    // Asserted, since the entries of a failed reading say nothing and last() needs at least one.
    ASSERT_TRUE(pack.ok) << pack.error.toStdString();
    ASSERT_FALSE(pack.entries.isEmpty());
    EXPECT_EQ(pack.entries.last().name, PackedItemRows::kEntryName);
    QSet<QString> expected;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const QString name = ViewerFixture::Key(int(i) + 1) + "\\Items.knvl";
        const auto entry = std::find_if(pack.entries.cbegin(), pack.entries.cend(),
            [&name](const mdlFileFormat::PackEntry& e) { return e.name == name; });
        ASSERT_NE(entry, pack.entries.cend()) << lists[i].what;
        EXPECT_EQ(entry->data, lists[i].bytes) << lists[i].what;
        if (lists[i].packedRows)
            expected.insert(name);
    }
    // The names of the lists that really have rows, to be compared as a set with those expected:
    // eight of the eleven.
    QSet<QString> indexed;
    // The rows entry is the last one and is no list, so the number of lists is one less than the
    // entries. The keys of the result are places in the pack.
    const QHash<qsizetype, PackedItemList> rows
        = PackedItemRows::Parse(pack.entries.last().data, pack.entries.size() - 1);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        indexed.insert(pack.entries[it.key()].name);
    EXPECT_EQ(indexed, expected);

    EXPECT_EQ(LoadBothWays("(root)").packedRowLists, expected.size());
    // One folder opened alone: its rows at the top, the others hidden.
    EXPECT_EQ(LoadBothWays(ViewerFixture::Key(2)).packedRowLists, expected.size());
}

TEST_F(PackedRows, RowsThatDoNotFitThePackAreNotUsed)
{
    // The first three lists all get rows, so entries 0 to 2 are lists and entry 3 is the rows.
    QList<List> lists = Lists().mid(0, 3);
    Publish(lists);
    const mdlFileFormat::PackReadResult published = Pack();
    ASSERT_TRUE(published.ok);
    ASSERT_EQ(published.entries.size(), 4);
    // The starting point: all three lists are built from rows. Without it a lower count below
    // would prove nothing.
    ASSERT_EQ(LoadBothWays("(root)").packedRowLists, 3);

    struct Case {
        const char* what;
        std::function<void(QList<mdlFileFormat::PackEntry>&)> change;
        // How many lists are still built from rows after the change: 2 when one list no longer
        // fits, 0 when the rows as a whole are refused.
        int packedRowLists;
    };
    // A changed list costs just its own rows. In the second case the byte length still agrees, so
    // the number of characters has to tell the difference. In the last, byte 4 is the version,
    // right after the four letters of the mark.
    const Case cases[] = {
        {"a list of another length", [](QList<mdlFileFormat::PackEntry>& e) { e[1].data += "\r\n"; }, 2},
        {"a list of the same length in another encoding",
            [](QList<mdlFileFormat::PackEntry>& e) {
                // The same bytes but one: valid UTF-8 becomes Windows-1252, and
                // its text grows by a character.
                e[1].data.replace("\xC3\xA9", "\xE9!");
            },
            2},
        {"rows cut short", [](QList<mdlFileFormat::PackEntry>& e) { e[3].data.chop(1); }, 0},
        {"rows with more after them", [](QList<mdlFileFormat::PackEntry>& e) { e[3].data += '\0'; }, 0},
        {"rows not last", [](QList<mdlFileFormat::PackEntry>& e) { e.move(3, 0); }, 0},
        {"rows of another version", [](QList<mdlFileFormat::PackEntry>& e) { e[3].data[4] = 2; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that the changes do not add up.
        QList<mdlFileFormat::PackEntry> entries = published.entries;
        c.change(entries);
        WritePack(entries);
        // A changed list is the folder's own list as well, so both loadings
        // read the same text.
        for (const mdlFileFormat::PackEntry& e : entries) {
            // Searched by name, because one case moves the rows to the front and shifts the other
            // entries. Writing the file in each case also undoes the change of the case before.
            if (e.name == ViewerFixture::Key(2) + "\\Items.knvl") {
                ASSERT_TRUE(
                    cv::fs::WriteWholeFile(project + "Files/" + ViewerFixture::Key(2) + "/Items.knvl", e.data).ok);
            }
        }
        EXPECT_EQ(LoadBothWays("(root)").packedRowLists, c.packedRowLists);
    }
}

TEST_F(PackedRows, AnyByteOfTheRowsChangedStillLoadsWithinTheLists)
{
    // One picture has a face label and the others have none, so both values of that flag occur
    // among the bytes changed.
    Publish({{"two", Picture("Grandma", "grandma.jpg", kFaceLabels) + Picture("Olof", "olof.jpg"), true},
        {"one", Picture("Barn", "barn.jpg"), true}});
    const mdlFileFormat::PackReadResult published = Pack();
    ASSERT_TRUE(published.ok);
    ASSERT_EQ(published.entries.size(), 3);
    const QByteArray rows = published.entries[2].data;
    // Whatever the rows say, each row is a piece of its list: the sanitizers
    // watch every slice taken.
    for (qsizetype at = 0; at < rows.size(); ++at) {
        // Zero, the largest number that fits one byte, a byte that says more follow but adds no
        // value, and the neighbour of the original value.
        for (const char value : {char(0), char(0x7f), char(0x80), char(rows[at] + 1)}) {
            QList<mdlFileFormat::PackEntry> entries = published.entries;
            entries[2].data[at] = value;
            WritePack(entries);
            FolderGrid grid;
            const ProjectLoadOutcome out = ProjectLoader(grid, project, QString()).Load("(root)");
            ASSERT_EQ(out.failedStep, -1) << at;
            // Two folders and three pictures; damaged rows may not add any.
            ASSERT_LE(grid.RowCount(), 2 + 3) << at;
            for (int row = 1; row <= grid.RowCount(); ++row) {
                const FolderGridRow& r = grid.Row(row);
                // Folder rows do not come from the item lists, so there is no list to look for
                // their text in.
                if (r.IsFolder())
                    continue;
                const QString list = QString::fromUtf8(
                    published.entries[r.parentFolder == ViewerFixture::Key(1) ? 0 : 1].data);
                // Wrong rows may cut the text in the wrong place, but what they cut must still be
                // a piece of that folder's own list.
                EXPECT_TRUE(list.contains(r.data) && list.contains(r.main) && list.contains(r.filename)) << at;
            }
        }
    }
}

// Writes a number in groups of seven bits, lowest first, with the high bit set on each byte that
// has another after it: 120 is the single byte 0x78, 300 becomes 0xAC 0x02.
QByteArray Number(quint64 v)
{
    QByteArray out;
    // The loop runs at least once, so that 0 is written as one zero byte and not as nothing.
    do {
        const char low = char(v & 0x7f);
        v >>= 7;
        out.append(v ? char(low | 0x80) : low);
    } while (v);
    return out;
}

// "ROWS", version 1, the lists.
QByteArray Rows(std::initializer_list<quint64> numbers)
{
    // Just the mark is fixed. The version is the first of the numbers, so a test can write another
    // one.
    QByteArray out = "ROWS";
    for (const quint64 n : numbers)
        out += Number(n);
    return out;
}

TEST(PackedItemRowsParse, EveryNumberIsChecked)
{
    // One list (entry 0, 120 bytes, 100 characters, flags 0) of two items.
    const QByteArray good = Rows({1, 1, 0, 120, 100, 0, 2, 3, 40, 2, 5, 10, 8, 0, 4, 50, 1, 2, 3, 4, 1});
    // After the list's six numbers, the last of them the item count, come seven for each item: the
    // gap before the body, the body's length, start and length of the title, start and length of
    // the file name, and flags. Title and file name count from the body's start: 3 + 2 = 5 and 3 +
    // 10 = 13. The second body starts at 3 + 40 + 4 = 47.
    const QHash<qsizetype, PackedItemList> lists = PackedItemRows::Parse(good, 1);
    ASSERT_EQ(lists.size(), 1);
    const PackedItemList& l = lists[0];
    EXPECT_EQ(l.dataBytes, 120);
    EXPECT_EQ(l.textLength, 100);
    EXPECT_FALSE(l.damaged);
    ASSERT_EQ(l.items.size(), 2);
    EXPECT_EQ(l.items[0].bodyStart, 3);
    EXPECT_EQ(l.items[0].bodyLength, 40);
    EXPECT_EQ(l.items[0].titleStart, 5);
    EXPECT_EQ(l.items[0].titleLength, 5);
    EXPECT_EQ(l.items[0].fileStart, 13);
    EXPECT_EQ(l.items[0].fileLength, 8);
    EXPECT_FALSE(l.items[0].faceLabel);
    EXPECT_EQ(l.items[1].bodyStart, 47); // 4 after the first body's end
    EXPECT_EQ(l.items[1].titleStart, 48);
    EXPECT_EQ(l.items[1].fileStart, 50);
    EXPECT_TRUE(l.items[1].faceLabel);

    // Each case breaks one rule, often by the smallest step: 95 + 6 = 101 in a text of 100, or 8 +
    // 3 = 11 in a body of 10. "More lists than given" is parsed with two entries, so that the
    // number of entries is not what refuses it.
    const struct {
        const char* what;
        QByteArray data;
        qsizetype entries;
    } bad[] = {
        {"no mark", "ROWZ" + good.mid(4), 1},
        {"another version", Rows({2, 1, 0, 120, 100, 0, 0}), 1},
        {"an entry past the pack", Rows({1, 1, 1, 120, 100, 0, 0}), 1},
        {"an entry twice", Rows({1, 2, 0, 120, 100, 0, 0, 0, 120, 100, 0, 0}), 1},
        {"unknown list flags", Rows({1, 1, 0, 120, 100, 2, 0}), 1},
        {"unknown item flags", Rows({1, 1, 0, 120, 100, 0, 1, 0, 10, 0, 0, 0, 0, 2}), 1},
        {"a body past the text", Rows({1, 1, 0, 120, 100, 0, 1, 95, 6, 0, 0, 0, 0, 0}), 1},
        {"a title past its body", Rows({1, 1, 0, 120, 100, 0, 1, 0, 10, 8, 3, 0, 0, 0}), 1},
        {"a file name past its body", Rows({1, 1, 0, 120, 100, 0, 1, 0, 10, 0, 0, 10, 1, 0}), 1},
        {"more items than given", Rows({1, 1, 0, 120, 100, 0, 3, 0, 10, 0, 0, 0, 0, 0}), 1},
        {"more lists than given", Rows({1, 2, 0, 120, 100, 0, 0}), 2},
        {"a number past 32 bits", Rows({1, 1, 0, 120, 100, 0, 1, quint64(1) << 40, 1, 0, 0, 0, 0, 0}), 1},
        {"a number that never ends", QByteArray("ROWS\x01\x01") + QByteArray(12, '\xff'), 1},
        {"something after the lists", good + '\0', 1},
        {"nothing", QByteArray(), 1},
    };
    // A fault anywhere refuses the whole data: the result is empty, not the lists read up to that
    // point.
    for (const auto& b : bad)
        EXPECT_TRUE(PackedItemRows::Parse(b.data, b.entries).isEmpty()) << b.what;
}

} // namespace packedrows
