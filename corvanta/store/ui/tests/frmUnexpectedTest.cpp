/*
 * Checks frmUnexpected on a ProjectStore whose findings are set by hand, with nothing loaded from
 * disk. The test opens two windows on the same store in turn: the first shows and uses up the
 * folder findings, the second gets to the item findings. The first window is then widened to check
 * its anchors and column width.
 */
#include "FakeStoreHost.h"
#include "ProjectStore.h"
#include "TestEnvironment.h"
#include "frmUnexpected.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {
// A cell without an item gives an empty text, so positions in the result match the list's row
// numbers.
QStringList Rows(const QTableWidget& list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << (list.item(r, 0) ? list.item(r, 0)->text() : QString());
    return out;
}
} // namespace

TEST(frmUnexpectedTest, AFolderReportShowsItsRowsAndIsConsumed)
{
    FakeStoreHost host;
    ProjectStore store(host);
    store.tvFolders.AddNode({}, FolderTree::Relation::TopLevel, "FILES00000001", "Unexpected 1", 1, 2, {});
    // The label above the list quotes the selected node's text, so a node has to be selected.
    store.tvFolders.Select(store.tvFolders.Node(1));
    store.FolderIndexFound = false;
    store.UnexpectedFoldersFound = QStringList {"FILES00000001", "FILES00000002", "FILES00000003"};
    // Set alongside the folder findings: the first window must leave it out of its rows.
    store.UnexpectedItemsFound = QStringList {"extra.png"};
    store.IndexFound = true;

    frmUnexpected window(store);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Unexpected");
    EXPECT_EQ(Rows(*window.lstUnexpected),
        QStringList({"", "Index file not found.  A new one was generated with the following folders.", "FILES00000001",
            "FILES00000002", "FILES00000003"}));
    EXPECT_EQ(window.lstUnexpected->rowHeight(1), 25);
    EXPECT_TRUE(window.lstUnexpected->item(1, 0)->font().bold());
    EXPECT_TRUE(window.lblItemsTitle->text().startsWith("Unexpected things found while loading folder \"Unexpected 1\""));
    EXPECT_TRUE(store.UnexpectedFoldersFound.isEmpty());
    EXPECT_GE(window.width(), 700);
    EXPECT_GE(window.height(), 307);
    // A person looks at it: CV_SCREENSHOT_DIR keeps the picture.
    const QString dir = qEnvironmentVariable("CV_SCREENSHOT_DIR", cv::testing::TestHome());
    ASSERT_TRUE(window.grab().save(dir + "/frmUnexpected.png"));

    // The next showing is the item report.
    frmUnexpected again(store);
    // The rows are there without show(), as the constructor loads them. One item gets the singular
    // wording; value(1) gives an empty text, not a crash, should the row be missing.
    EXPECT_EQ(Rows(*again.lstUnexpected).value(1), "The following unexpected item was found and was added to your list.");
    EXPECT_EQ(store.UnexpectedItemsFound.size(), 1) << "item entries last until the next load";

    // Wider: the list and the OK button follow the edges.
    const int okRight = window.width() - window.cmdOK->geometry().right();
    window.resize(window.width() + 100, window.height() + 40);
    EXPECT_EQ(window.width() - window.cmdOK->geometry().right(), okRight);
    EXPECT_EQ(window.lstUnexpected->columnWidth(0), window.lstUnexpected->width() - 10);
}
