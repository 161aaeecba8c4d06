/*
 * Drives the search window through its fields, buttons and result handlers against a fake
 * organizer and a temporary project folder, then checks the rows, messages and calls that come
 * out. The fixture writes one real item list to disk, so a search reads actual records, while the
 * fake supplies the folder tree and a separate grid of file names. Bringing up a result goes back
 * through the fake, which logs each request in order. Time moves only when a test advances the
 * fake clock.
 */
#include "FakeClock.h"
#include "Grid.h"
#include "SearchOrganizer.h"
#include "TestEnvironment.h"
#include "frmSearch.h"
#include "mdlFileFormat.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The organizer as the search sees it: a tree of folders over real item
// lists, an item grid of file names, and a record of what was brought up.
class FakeOrganizer final : public SearchOrganizer {
public:
    QList<ProjectSearch::Folder> folders;
    QString path;
    QMap<QString, QStringList> gridOf; // folder key -> the grid's file names once loaded
    QStringList grid;
    QStringList calls;
    int current = 0;

    QList<ProjectSearch::Folder> Folders() const override { return folders; }
    QString FolderPath() const override { return path; }
    // Loads the folder's file names into the grid and clears the current row. A key missing from
    // gridOf gives an empty grid but still returns true, and current stays 0 until a row is set.
    bool BringUpFolder(const QString& key) override
    {
        calls << QStringLiteral("folder ") + key;
        grid = gridOf.value(key);
        current = 0;
        return true;
    }
    int ItemRowCount() const override { return static_cast<int>(grid.size()); }
    // Rows count from 1, so row 1 reads index 0. A row past the end gives an empty string, because
    // QStringList::value does not fail on a bad index.
    QString ItemFileName(int row) const override { return grid.value(row - 1); }
    void SetCurrentItemRow(int row) override
    {
        calls << QStringLiteral("row %1").arg(row);
        current = row;
    }
    void FocusItemGrid() override { calls << QStringLiteral("focus"); }
    QPixmap Icon(const QString& key) const override
    {
        QPixmap p(24, 24);
        // The Hi test comes first, so a key such as HiFolder is yellow, not dark yellow. Plain
        // colours make the kinds easy to tell apart in the grabbed pictures.
        p.fill(key.startsWith(QLatin1String("Hi")) ? Qt::yellow : (key == QLatin1String("Folder") ? Qt::darkYellow : Qt::blue));
        return p;
    }
    int IconWidth() const override { return 24; }
};

class SearchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        organizer.path = cv::testing::MakeTempDir(QStringLiteral("searchui")) + QLatin1Char('/');
        using mdlFileFormat::BeginObject;
        using mdlFileFormat::EndObject;
        using mdlFileFormat::FieldLine;
        // The record writer's depth lives outside this fixture, so it is put back before the first
        // object is built and nothing carries over from an earlier test.
        mdlFileFormat::ResetDepth();
        auto item = [](const QString& file, const QString& title, const QString& description) -> QString {
            return BeginObject(QStringLiteral("Item")) + FieldLine(QStringLiteral("filename"), file)
                + FieldLine(QStringLiteral("title"), title) + FieldLine(QStringLiteral("description"), description)
                + EndObject(QStringLiteral("Item"));
        };
        const QString key = QStringLiteral("FILES00000001");
        QDir().mkpath(organizer.path + key);
        // A fatal failure here ends SetUp and keeps the test body from running against a missing
        // list.
        ASSERT_TRUE(mdlFileFormat::SaveFile(
            organizer.path + key + QStringLiteral("/Items.knvl"),
            item(QStringLiteral("reunion.jpg"), QStringLiteral("The reunion"), QStringLiteral("Everyone came"))
                + item(QStringLiteral("gone.jpg"), QStringLiteral("Reunion picture since deleted"), QString())
                + item(QStringLiteral("letter.rtf"), QStringLiteral("Letter about the reunion"),
                       QStringLiteral("{\\rtf1\\ansi Dear John,\\par see you\\par}"))));
        // The folder's own title holds the word too, so a search for it finds one folder and three
        // items, four rows in all.
        organizer.folders = {{key, QStringLiteral("Family Reunion 1945")}};
        // gone.jpg is in the stored list but not in this grid, which makes it the result that can
        // be found but not selected. The order differs from the stored one as well: letter.rtf is
        // row 1 here and the last result in the search.
        organizer.gridOf[key] = {QStringLiteral("letter.rtf"), QStringLiteral("reunion.jpg")};
    }
    // The text goes in before Return is pressed, since Return does nothing while Search is
    // disabled. The search has finished when this returns, so callers can check rows at once.
    void Type(frmSearch& w, const QString& text)
    {
        w.txtCriteria->setText(text);
        QTest::keyClick(w.txtCriteria, Qt::Key_Return);
    }
    // It is never handed to the window, yet advancing it fires the window's timer. As a fixture
    // member it exists before the window is made and outlives it.
    cv::FakeClock clock;
    FakeOrganizer organizer;
};

TEST_F(SearchWindow, SearchListsResultsAndBringsThemUp)
{
    frmSearch w(organizer);
    w.show();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w.cmdSearch->isEnabled());
    EXPECT_TRUE(w.Picture3->isVisible());
    // Enter with Search disabled does nothing.
    QTest::keyClick(w.txtCriteria, Qt::Key_Return);
    EXPECT_EQ(w.lstResults->RowCount(), 0);
    EXPECT_FALSE(w.Searching());

    Type(w, QStringLiteral("reunion"));
    // Asserted, not just expected, because the cell checks below need these rows to exist.
    ASSERT_EQ(w.lstResults->RowCount(), 4);
    EXPECT_EQ(w.lstResults->CellText(1, 3), QStringLiteral("Folder"));
    // The stored description is RTF with a paragraph break; the list shows it as plain text on one
    // line, with the break turned into a space.
    EXPECT_EQ(w.lstResults->CellText(4, 5), QStringLiteral("Dear John, see you"));
    EXPECT_EQ(w.lblInstructions->text(), QStringLiteral("4 matches found.  Click on the items to bring them up in "
                                                        "the Project Builder, or enter a new search."));
    EXPECT_FALSE(w.Picture3->isVisible());
    EXPECT_EQ(w.cmdSearch->text(), QStringLiteral("&Search"));
    EXPECT_TRUE(w.txtCriteria->isEnabled());
    QDir().mkpath(QStringLiteral(CV_GRAB_DIR));
    w.grab().save(QStringLiteral(CV_GRAB_DIR "/search-results.png"));

    // A result whose item is still there becomes the grid's current row; one
    // that is gone loads its folder and selects nothing.
    w.lstResults_CurCellChange(2, 4);
    // The folder has to come first, because loading it fills the grid in which the row is looked
    // up. Result 2 is reunion.jpg, which is row 2 of that grid.
    EXPECT_EQ(organizer.calls, (QStringList{"folder FILES00000001", "row 2"}));
    organizer.calls.clear();
    w.lstResults_CurCellChange(3, 4);
    EXPECT_EQ(organizer.calls, QStringList{"folder FILES00000001"});
    EXPECT_EQ(organizer.current, 0);

    // A double click brings it up, focuses the grid and closes 200 ms later.
    organizer.calls.clear();
    bool unloaded = false;
    w.unloaded = [&] { unloaded = true; };
    w.lstResults_DblClick(4, 4);
    EXPECT_EQ(organizer.calls, (QStringList{"folder FILES00000001", "row 1", "focus"}));
    // Stopping at 199 ms and then adding 1 pins the delay exactly: a shorter one fails the first
    // check and a longer one the second.
    clock.Advance(199);
    EXPECT_TRUE(w.isVisible());
    clock.Advance(1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(unloaded);
}

TEST_F(SearchWindow, NothingFoundShowsThePlacardAndTheMessage)
{
    frmSearch w(organizer);
    w.show();
    Type(w, QStringLiteral("\"nobody here\""));
    EXPECT_EQ(w.lstResults->RowCount(), 0);
    EXPECT_TRUE(w.Picture3->isVisible());
    EXPECT_EQ(w.lblInstructions->text(), QStringLiteral("No matches found.  Enter a new search or close the window."));
    w.grab().save(QStringLiteral(CV_GRAB_DIR "/search-empty.png"));
    // A kind alone enables Search and lists every item of it.
    w.txtCriteria->clear();
    w.cboType->setCurrentIndex(1);
    // Called directly, so the check does not depend on which signal a change of index made in code
    // sends out.
    w.CheckEnables();
    EXPECT_TRUE(w.cmdSearch->isEnabled());
    w.cmdSearch_Click();
    EXPECT_EQ(w.lstResults->RowCount(), 2);
    // Only the leading number is compared, with its space so that a count such as 20 would not
    // pass.
    EXPECT_EQ(w.lblInstructions->text().left(2), QStringLiteral("2 "));
}

} // namespace
