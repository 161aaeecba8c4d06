/*
 * Checks the player's search from the typed text to the result line: SetCriteria splits the text,
 * MatchesCriteria tests a record, TypeKeeps filters by type, and DoSearch runs over the rows of a
 * loaded grid. The tests on plain strings need no project; those in SearchRows load a small one
 * first. Found rows may lie in closed folders, and MakeItemVisible then opens the way to them.
 */
#include "PlayerSearch.h"
#include "FileSystem.h"
#include "FolderGrid.h"
#include "PlayerStartup.h"
#include "ProjectLoader.h"
#include "TestEnvironment.h"
#include "ViewerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace PlayerSearch;

TEST(PlayerSearch, CriteriaAreWordsAndQuotedPhrases)
{
    // Criteria come out in capitals, and a phrase holding nothing but blanks is dropped, so a text
    // can yield no criteria at all.
    const QList<std::pair<QString, QStringList>> cases = {
        {"grandma farm", {"GRANDMA", "FARM"}},
        {"  two   blanks ", {"TWO", "BLANKS"}},
        {"\"olof andersson\" barn", {"OLOF ANDERSSON", "BARN"}},
        {"\" olof \"", {" OLOF "}}, // a phrase keeps its blanks
        {"barn \"built by", {"BARN", "BUILT BY"}}, // the rest is one phrase
        {"\"\" \"  \"", {}},
        {"", {}},
    };
    for (const auto& [text, criteria] : cases)
        EXPECT_EQ(SetCriteria(text), criteria) << text.toStdString();

    // The second argument is the chosen type's place in the list, where 0 stands for no choice.
    EXPECT_FALSE(CheckEnables("\"  \" \"", 0)); // only quotes: Search stays off
    EXPECT_TRUE(CheckEnables("\"  \" \"", 1)); // a type alone is enough
    EXPECT_TRUE(CheckEnables("x", 0));
}

TEST(PlayerSearch, RecordTextMatchesByItsValuesButNotByNamesOrColours)
{
    const QString body = ViewerFixture::Field("title", "Grandma")
        + ViewerFixture::Field("filename", "olof_portrait.jpg") + ViewerFixture::Field("description", "At the farm")
        + ViewerFixture::FaceLabels("Aunt Ingrid");
    EXPECT_TRUE(MatchesCriteria(body, SetCriteria("ingrid")));
    // The words may stand in different fields and in another order, and part of a word is enough:
    // "grand" is found in "Grandma". The quoted "the at" fails below because a phrase must occur
    // as written.
    EXPECT_TRUE(MatchesCriteria(body, SetCriteria("farm grand")));
    EXPECT_TRUE(MatchesCriteria(body, SetCriteria("\"at the\"")));
    EXPECT_FALSE(MatchesCriteria(body, SetCriteria("\"the at\"")));
    EXPECT_FALSE(MatchesCriteria(body, SetCriteria("portrait"))); // a file name is not searched
    EXPECT_FALSE(MatchesCriteria(body, SetCriteria("arial"))); // nor a font
    // Text without any field marks is searched as it stands. No criteria match everything, which
    // is what lets a search by type alone work.
    EXPECT_TRUE(MatchesCriteria("Plain Text", SetCriteria("plain")));
    EXPECT_TRUE(MatchesCriteria("anything", {}));
}

TEST(PlayerSearch, TheTypeListAndFilterFollowTheClassesPresent)
{
    PlayerStartup::SetSoundTypes();
    std::array<bool, 21> present {};
    EXPECT_EQ(TypeList(present), QStringList({"Any Type", "Folders"}));
    // The list keeps its own fixed order between "Any Type" and "Folders", which are there even
    // when no class is present.
    present[1] = present[10] = present[8] = present[7] = true;
    EXPECT_EQ(TypeList(present), QStringList({"Any Type", "Pictures", "Documents", "Sounds", "Other", "Folders"}));
    EXPECT_TRUE(TypeKeeps("Other", "FOLDER")); // folders have no extension
    EXPECT_TRUE(TypeKeeps("Folders", "FOLDER"));
    EXPECT_FALSE(TypeKeeps("Folders", "a.jpg"));
    EXPECT_TRUE(TypeKeeps("Documents", "a.txt"));
    EXPECT_TRUE(TypeKeeps("Sounds", "a.mp3"));
    EXPECT_FALSE(TypeKeeps("Pictures", "a.wav"));
}

class SearchRows : public ::testing::Test {
protected:
    // Each test gets a freshly written project and its own grid. The listings are dropped after
    // the write and before the load. The loader is a temporary: the searches need only the rows it
    // leaves in the grid.
    SearchRows()
    {
        PlayerStartup::SetSoundTypes();
        const QString project = cv::testing::MakeTempDir("project") + "/";
        ViewerFixture::Tree().Write(project);
        cv::fs::ForgetListings();
        ProjectLoader(grid, project, QString()).Load("(root)");
    }
    FolderGrid grid;
};

TEST_F(SearchRows, FindsInRowOrderAndOpensTheFoldersAboveAHit)
{
    // The hit comes from the name in the face label; the title itself does not contain it.
    QList<Match> found = DoSearch(grid, SetCriteria("ingrid"), "Any Type");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].title, "Grandma");
    EXPECT_EQ(found[0].icon, "picture");
    found = DoSearch(grid, {}, "Other");
    QStringList titles;
    for (const Match& m : found)
        titles << m.title + "/" + m.icon;
    // "Wedding" is found although its parent is still closed, and the matches carry the open icon
    // whatever state the folder has in the grid.
    EXPECT_EQ(titles, QStringList({"Albums & Letters/folderOpen", "Wedding/folderOpen", "Farm/folderOpen"}));

    // A hit deep in closed folders opens each folder above it.
    const qint32 couple = grid.ParentIndex("FILES00000002\\couple.jpg");
    EXPECT_FALSE(grid.Row(couple).visible);
    MakeItemVisible(grid, couple);
    EXPECT_TRUE(grid.Row(couple).visible);
    EXPECT_TRUE(grid.IsOpenFolder(grid.ParentIndex("FOLDER_FILES00000001")));
    // Farm is not above the hit and must stay closed.
    EXPECT_FALSE(grid.IsOpenFolder(grid.ParentIndex("FOLDER_FILES00000003")));
}

TEST_F(SearchRows, StopKeepsTheRowsFoundSoFar)
{
    int folders = 0;
    QList<Match> seen;
    const QList<Match> found = DoSearch(
        grid, {}, "Any Type", [&](const QString&) { return ++folders < 3; }, [&](const Match& m) { seen.append(m); });
    // Stopped at the third folder: the first two folders and their items.
    EXPECT_EQ(found.size(), 5);
    // The second callback has reported the same matches in the same order as the list returned, so
    // a window can fill its list during the search.
    EXPECT_EQ(found, seen);
    EXPECT_EQ(ResultText(qint32(found.size())).left(17), "5 matches found. ");
}

TEST(PlayerSearch, TheThreeResultTexts)
{
    EXPECT_EQ(ResultText(1),
        "1 match found.  Click on the item to bring it up in the project organizer, or enter a new search.");
    // 40000 lies above the 16-bit limit of 32767, so the count must be carried in a wider type.
    EXPECT_EQ(ResultText(40000),
        "40000 matches found.  Click on the items to bring them up in the file organizer, or enter a new search.");
    EXPECT_EQ(ResultText(0), "No matches found.  Enter a new search or close the window.");
}

} // namespace
