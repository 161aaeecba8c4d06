/*
 * Checks duplicating, moving and removing selected rows through the document's own commands. The
 * fixture fills the picture list with five rows titled 1 to 5, so the order of titles shows at
 * once what a command did, while the Sort values show that the rows were numbered again from 1.
 * Commands take a list index, 0 for pictures and 1 for music, and act on the selection that Select
 * sets up beforehand.
 */
#include "DocumentFixture.h"

namespace {

// The titles of the slide rows in order, and their Sort values.
QStringList Titles(const SlideshowList& list)
{
    QStringList t;
    for (int r = 1; r <= list.RowCount(); ++r)
        t << list.CellText(r, QStringLiteral("Title"));
    return t;
}
std::vector<int> Sorts(const SlideshowList& list)
{
    std::vector<int> s;
    for (int r = 1; r <= list.RowCount(); ++r)
        s.push_back(list.CellValue(r, QStringLiteral("Sort")).toInt());
    return s;
}
// Replaces the selection: older marks are cleared first, then the given rows are marked across
// their full width. Rows count from 1.
void Select(SlideshowList& list, std::initializer_list<int> rows)
{
    list.ClearSelection();
    for (int r : rows)
        for (int c = 1; c <= list.ColCount(); ++c)
            list.SetCellSelected(r, c, true);
}

} // namespace

class EditingFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        for (const char* t : {"1", "2", "3", "4", "5"}) {
            // With no current row the next picture is appended, which keeps the titles in the
            // order 1 to 5.
            doc->lstPictures.SetCurCell(0, 0);
            AddPicture(QStringLiteral("FILES00000001\\%1.jpg").arg(QLatin1String(t)), QLatin1String(t));
        }
        // Adding the pictures marked the slideshow changed; clearing the mark lets a test see
        // whether its own command sets it.
        doc->StuffChanged = false;
    }
};

TEST_F(EditingFixture, DuplicatesFollowTheLastSelectedRowInTheirOrder)
{
    SlideshowList& list = doc->lstPictures;
    // Gives the source row a thumbnail tag, so that the empty tag on its copy further down proves
    // that the tag is not carried over.
    list.SetRowTag(2, QStringLiteral("7"));
    Select(list, {2, 4});
    int wanted = 0;
    QObject::connect(doc.get(), &SlideshowDocument::thumbnailsWanted, [&] { ++wanted; });
    doc->DuplicateSelected(0);
    // Row 4 is the last one selected, so the copies of 2 and 4 land in rows 5 and 6 and the old
    // row 5 becomes row 7. Both copies together ask for thumbnails once.
    EXPECT_EQ(Titles(list), (QStringList{"1", "2", "3", "4", "2", "4", "5"}));
    EXPECT_EQ(Sorts(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list.CellText(5, QStringLiteral("folderFilename")), "FILES00000001\\2.jpg");
    EXPECT_EQ(list.RowTag(5), ""); // its thumbnail is made anew
    EXPECT_EQ(wanted, 1);
    EXPECT_TRUE(doc->StuffChanged);
    EXPECT_EQ(doc->lblPictureCount, "7");

    list.ClearSelection();
    doc->DuplicateSelected(0);
    EXPECT_EQ(prompt.Texts(), QStringList{"Need to select one or more items to duplicate."});
    EXPECT_EQ(list.RowCount(), 7);
}

TEST_F(EditingFixture, MovesTakeEverySelectedRowOnePlaceAndStopAtTheEnds)
{
    SlideshowList& list = doc->lstPictures;
    Select(list, {2, 3});
    ASSERT_TRUE(doc->CanMoveSelected(0, true));
    // True moves down. Rows 2 and 3 move as a block, so title 4 steps over them to row 2, and the
    // selection follows to rows 3 and 4.
    doc->MoveSelected(0, true);
    EXPECT_EQ(Titles(list), (QStringList{"1", "4", "2", "3", "5"}));
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ(Sorts(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(doc->StuffChanged);
    // Two moves up take the block from rows 3 and 4 to rows 1 and 2, where it can rise no further.
    doc->MoveSelected(0, false);
    doc->MoveSelected(0, false);
    EXPECT_EQ(Titles(list), (QStringList{"2", "3", "1", "4", "5"}));
    // The first row cannot go up, nor the last down: nothing moves.
    EXPECT_FALSE(doc->CanMoveSelected(0, false));
    doc->MoveSelected(0, false);
    EXPECT_EQ(Titles(list), (QStringList{"2", "3", "1", "4", "5"}));
    Select(list, {1, 5});
    // Row 1 could go down, but row 5 is already last, and one blocked row blocks the whole
    // selection.
    EXPECT_FALSE(doc->CanMoveSelected(0, true));
    list.ClearSelection();
    EXPECT_FALSE(doc->CanMoveSelected(0, true));
}

TEST_F(EditingFixture, RemovingAsksWithTheCountAndRemovesOnlyOnYes)
{
    SlideshowList& list = doc->lstPictures;
    list.ClearSelection();
    doc->RemoveSelected(0);
    EXPECT_EQ(prompt.Texts(), QStringList{"No items selected."});

    // The cases share one list and build on each other: the last one starts from the titles 1 and
    // 4 that the second one left, so their order matters.
    struct Case {
        std::initializer_list<int> rows;
        cv::PromptAnswer answer;
        const char* question;
        QStringList left;
    } cases[] = {
        {{2, 3, 5}, cv::PromptAnswer::No, "Remove these 3 items from slideshow?", {"1", "2", "3", "4", "5"}},
        {{2, 3, 5}, cv::PromptAnswer::Yes, "Remove these 3 items from slideshow?", {"1", "4"}},
        {{1}, cv::PromptAnswer::Yes, "Remove this item from slideshow?", {"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        prompt.Reset();
        Select(list, c.rows);
        prompt.QueueAnswer(c.answer);
        doc->RemoveSelected(0);
        EXPECT_EQ(prompt.Texts(), QStringList{QString::fromLatin1(c.question)});
        EXPECT_EQ(Titles(list), c.left);
        // The last Sort value equals the row count only if the remaining rows were renumbered.
        // back() needs a row to be left, which holds in these cases.
        EXPECT_EQ(Sorts(list).back(), list.RowCount());
    }
    EXPECT_EQ(doc->lblPictureCount, "1");
}

TEST_F(EditingFixture, RemoveAllEmptiesTheListAndRestartsTheThumbnails)
{
    int cleared = 0;
    QObject::connect(doc.get(), &SlideshowDocument::thumbnailsCleared, [&] { ++cleared; });
    prompt.QueueAnswer(cv::PromptAnswer::No);
    doc->RemoveAll(0);
    EXPECT_EQ(doc->lstPictures.RowCount(), 5);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    doc->RemoveAll(0);
    EXPECT_EQ(prompt.Texts(), (QStringList{"Remove ALL pictures from slideshow?", "Remove ALL pictures from slideshow?"}));
    EXPECT_EQ(doc->lstPictures.RowCount(), 0);
    // Only the confirmed removal emits the signal; the refused one before it left the list and the
    // count alone.
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(doc->lblPictureCount, "0");
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    // The music list is empty here, yet the question is still asked, with the wording for music.
    doc->RemoveAll(1);
    EXPECT_EQ(prompt.Texts(), QStringList{"Remove ALL music files from slideshow?"});
}
