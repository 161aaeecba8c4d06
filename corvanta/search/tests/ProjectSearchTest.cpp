/*
 * Checks the project search at two levels: the term, kind and message helpers on plain values, and
 * whole runs over small projects written to a temporary folder. The SearchRun fixture holds the
 * folder path and the folder list, and its Search helper hands both to Run and gathers the rows
 * through the callbacks. SetUp writes its lists anew before each test, so a test may overwrite a
 * list or replace the folder list without disturbing the others.
 */
#include "ProjectSearch.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace ProjectSearch;

namespace {

TEST(SearchTerms, SplitAtQuotesAndBlanks)
{
    // The cases cover, in turn, words around a phrase, a quote left open, blanks kept inside a
    // phrase, a tab that does not split while two blanks do, quotes around nothing but blanks, and
    // empty input.
    const struct {
        const char* criteria;
        QStringList terms;
    } cases[] = {
        {"john \"family reunion\" 1945", {"JOHN", "FAMILY REUNION", "1945"}},
        {"\"smith ", {"SMITH "}},
        {"\" smith \"", {" SMITH "}},
        {"a\tb  c", {"A\tB", "C"}},
        {"\"\" \"  \"", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetCriteria(QString::fromUtf8(c.criteria)), c.terms) << c.criteria;
}

TEST(SearchTerms, MatchingIgnoresCaseAndWordEdges)
{
    // ANN is found in the middle of JOANNE: a term need not be a whole word.
    EXPECT_TRUE(MatchesCriteria(QStringLiteral("Joanne and the cousins"), {QStringLiteral("ANN")}));
    EXPECT_TRUE(MatchesCriteria(QStringLiteral("anything"), {}));
    const QStringList all = SetCriteria(QStringLiteral("john \"family reunion\" 1945"));
    // The terms may stand in any order, and JOHN is found inside JOHNNY.
    EXPECT_TRUE(MatchesCriteria(QStringLiteral("1945: Johnny at the Family Reunion"), all));
    // Only 1945 is missing here, and one missing term is enough to fail the text.
    EXPECT_FALSE(MatchesCriteria(QStringLiteral("Johnny at the Family Reunion"), all));
    // A phrase with a blank at each end misses the word at the text's ends.
    const QStringList spaced = SetCriteria(QStringLiteral("\" smith \""));
    EXPECT_FALSE(MatchesCriteria(QStringLiteral("Smith"), spaced));
    EXPECT_FALSE(MatchesCriteria(QStringLiteral("Anna Smith"), spaced));
    EXPECT_TRUE(MatchesCriteria(QStringLiteral("Anna Smith here"), spaced));
}

TEST(SearchTerms, EnablingKindsAndMessages)
{
    // Something is typed, but only quotes and blanks, which SetCriteria would turn into no terms
    // at all.
    EXPECT_FALSE(SearchEnabled(QStringLiteral(" \" \" "), ItemType::Any));
    EXPECT_TRUE(SearchEnabled(QString(), ItemType::Pictures));
    EXPECT_TRUE(SearchEnabled(QStringLiteral("x"), ItemType::Any));
    using FC = mdlKNVL::FileClass;
    // TextDocument, OtherSound and GenealogyFile are each one of two classes that their kind
    // accepts.
    EXPECT_TRUE(PassesType(ItemType::Documents, FC::TextDocument));
    EXPECT_TRUE(PassesType(ItemType::Sounds, FC::OtherSound));
    EXPECT_TRUE(PassesType(ItemType::Other, FC::GenealogyFile));
    EXPECT_FALSE(PassesType(ItemType::Pictures, FC::Video));
    EXPECT_EQ(ResultMessage(0), QStringLiteral("No matches found.  Enter a new search or close the window."));
    EXPECT_EQ(ResultMessage(1), QStringLiteral("1 match found.  Click on the item to bring it up in the project "
                                               "organizer, or enter a new search."));
    EXPECT_EQ(ResultMessage(2), QStringLiteral("2 matches found.  Click on the items to bring them up in the "
                                               "Project Builder, or enter a new search."));
    // Six characters take in the five digits and the blank after them, so a thousands separator in
    // the number would fail this.
    EXPECT_EQ(ResultMessage(40000).left(6), QStringLiteral("40000 "));
}

// A project of three folders: two with item lists, one without.
class SearchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The closing "/" is needed because Write and Run append the folder key directly.
        files = cv::testing::MakeTempDir(QStringLiteral("search")) + QLatin1Char('/');
        mdlKNVL::SetSoundTypesForFormat(0); // as the start-up sets them
        using mdlFileFormat::BeginObject;
        using mdlFileFormat::EndObject;
        using mdlFileFormat::FieldLine;
        // The stated return type makes the lambda hand back a finished QString even where Qt's +
        // yields a QStringBuilder expression that refers to its operands.
        auto item = [](const QString& file, const QString& title, const QString& description) -> QString {
            return BeginObject(QStringLiteral("Item")) + FieldLine(QStringLiteral("filename"), file)
                + FieldLine(QStringLiteral("title"), title) + FieldLine(QStringLiteral("description"), description)
                + EndObject(QStringLiteral("Item"));
        };
        mdlFileFormat::ResetDepth();
        // The word "reunion" stands in a folder title, an item title and another item's
        // description, so one search reaches all three places. letter.rtf supplies the markup for
        // the plain text test.
        Write(QStringLiteral("FILES00000001"),
              item(QStringLiteral("reunion.jpg"), QStringLiteral("The reunion"), QStringLiteral("Everyone came"))
                  + item(QStringLiteral("letter.rtf"), QStringLiteral("A letter"),
                         QStringLiteral("{\\rtf1\\ansi Dear John,\\par see you\\par}"))
                  + item(QStringLiteral("song.ogg"), QStringLiteral("Song"), QString()));
        Write(QStringLiteral("FILES00000002"),
              item(QStringLiteral("lake.jpg"), QStringLiteral("Lake"), QStringLiteral("reunion at the lake")));
        // This folder exists but has no Items.knvl, so SearchItems returns 0 for it while its
        // title can still match.
        QDir().mkpath(files + QStringLiteral("FILES00000003"));
        // The third key stands before the second on purpose of order: results must follow this
        // list, not the sorted keys.
        folders = {{QStringLiteral("FILES00000001"), QStringLiteral("Reunion 1945")},
                   {QStringLiteral("FILES00000003"), QStringLiteral("Empty")},
                   {QStringLiteral("FILES00000002"), QStringLiteral("Summer")}};
    }
    void Write(const QString& key, const QString& list)
    {
        QDir().mkpath(files + key);
        // A failed ASSERT_TRUE leaves only Write; the calling test goes on with its next line.
        ASSERT_TRUE(mdlFileFormat::SaveFile(files + key + QStringLiteral("/Items.knvl"), list));
    }
    QList<Row> Search(const QString& criteria, ItemType type, int stopBefore = -1)
    {
        QList<Row> rows;
        int visited = 0;
        Callbacks c;
        // visited counts from 0, so stopBefore 1 lets the first folder through and ends the run
        // before the second. The default -1 never equals the count, so nothing stops.
        c.beforeFolder = [&](const Folder&) { return visited++ != stopBefore; };
        c.type = [type] { return type; };
        c.add = [&](const Row& r) { rows << r; };
        const qint32 count = ProjectSearch::Run(files, folders, SetCriteria(criteria), c);
        // Checked on each search: Run's count must equal the calls to add, folder rows included.
        // An ASSERT would not compile here because the function returns a value.
        EXPECT_EQ(count, rows.size());
        return rows;
    }
    static QStringList Titles(const QList<Row>& rows)
    {
        QStringList t;
        for (const Row& r : rows)
            t << r.title;
        return t;
    }
    QString files;
    QList<Folder> folders;
};

TEST_F(SearchRun, ResultsStandInTreeOrderWithTheFolderRowFirst)
{
    const QList<Row> rows = Search(QStringLiteral("reunion"), ItemType::Any);
    // "Lake" matches by its description. Its folder "Summer" does not match, so the item appears
    // without a folder row before it.
    EXPECT_EQ(Titles(rows), (QStringList{"Reunion 1945", "The reunion", "Lake"}));
    EXPECT_EQ(rows[0].icon, QStringLiteral("Folder"));
    EXPECT_TRUE(rows[0].filename.isEmpty());
    EXPECT_EQ(rows[1].folder, QStringLiteral("FILES00000001"));
    EXPECT_EQ(rows[1].icon, QStringLiteral("Picture"));
    // File names never match.
    EXPECT_TRUE(Search(QStringLiteral("jpg"), ItemType::Any).isEmpty());
}

TEST_F(SearchRun, KindsFoldersAndRichTextDescriptions)
{
    // Empty criteria give no terms, so the kind alone decides, and a kind other than Any or
    // Folders adds no folder rows.
    EXPECT_EQ(Titles(Search(QString(), ItemType::Pictures)), (QStringList{"The reunion", "Lake"}));
    EXPECT_EQ(Titles(Search(QString(), ItemType::Folders)), (QStringList{"Reunion 1945", "Empty", "Summer"}));
    EXPECT_EQ(Titles(Search(QString(), ItemType::Sounds)), QStringList{"Song"});
    // The stored markup takes part in the match; the row shows plain text on one line.
    const QList<Row> par = Search(QStringLiteral("par"), ItemType::Documents);
    // In RTF the blank after \par only ends the control word, so the blank expected between
    // "John," and "see" stands for the line break. The size is asserted first because the next
    // line reads row 0.
    ASSERT_EQ(par.size(), 1);
    EXPECT_EQ(par[0].description, QStringLiteral("Dear John, see you"));
}

TEST_F(SearchRun, FoldersReadNoListAndStopEndsAtTheNextFolder)
{
    // A damaged list would be read by any kind but Folders.
    Write(QStringLiteral("FILES00000002"), QStringLiteral("!~{Item\r\nfilename &{x.jpg}&\r\ntitle &{Summer day"));
    // The damaged list holds "Summer day" as well; the single row is the folder's own.
    EXPECT_EQ(Search(QStringLiteral("summer"), ItemType::Folders).size(), 1);
    // Stopping before the second folder keeps both rows of the first and never reaches "Lake" in
    // the third.
    EXPECT_EQ(Titles(Search(QStringLiteral("reunion"), ItemType::Any, 1)), (QStringList{"Reunion 1945", "The reunion"}));
    // beforeFolder runs ahead of the title test, so stopping at 0 leaves out even the first
    // folder's own row.
    EXPECT_TRUE(Search(QStringLiteral("reunion"), ItemType::Any, 0).isEmpty());
}

TEST_F(SearchRun, EveryListReadsAsItsOwnTextWhateverCameBefore)
{
    // One search over lists of every kind of text, a short one after long
    // ones: each reads as the list file alone would.
    auto raw = [this](const QString& key, const QByteArray& bytes) {
        // Writes the bytes as given, so each list's encoding is set by the test itself.
        QDir().mkpath(files + key);
        QFile f(files + key + QStringLiteral("/Items.knvl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray open = "!~{Item\r\n\tfilename &{a.jpg}&\r\n\ttitle &{";
    const QByteArray close = "}&\r\nItem}~!\r\n";
    raw(QStringLiteral("FILES00000004"), open + QByteArray(3000, 'x') + " mutter long" + close);
    // The letter ß is the single byte DF here and the pair C3 9F in the next list; both must read
    // as the same title.
    raw(QStringLiteral("FILES00000005"), open + "Gro\xDFmutter" + close); // Windows-1252
    raw(QStringLiteral("FILES00000006"), open + "Gro\xC3\x9F" "mutter" + close); // UTF-8
    raw(QStringLiteral("FILES00000007"), open + "mutter" + close);
    // An empty file is there to be read but holds no objects, so five folders give four rows.
    raw(QStringLiteral("FILES00000008"), QByteArray());
    // The titles can stay empty because a search for Pictures adds no folder rows.
    folders = {{QStringLiteral("FILES00000004"), QString()}, {QStringLiteral("FILES00000005"), QString()},
               {QStringLiteral("FILES00000006"), QString()}, {QStringLiteral("FILES00000007"), QString()},
               {QStringLiteral("FILES00000008"), QString()}};
    const QList<Row> rows = Search(QStringLiteral("mutter"), ItemType::Pictures);
    ASSERT_EQ(rows.size(), 4);
    // 3000 times x plus the 12 characters of " mutter long".
    EXPECT_EQ(rows[0].title.size(), 3012);
    EXPECT_EQ(rows[1].title, QString::fromUtf8("Gro\xC3\x9Fmutter"));
    EXPECT_EQ(rows[2].title, QString::fromUtf8("Gro\xC3\x9Fmutter"));
    EXPECT_EQ(rows[3].title, QStringLiteral("mutter"));
    EXPECT_EQ(rows[3].folder, QStringLiteral("FILES00000007"));
}

} // namespace
