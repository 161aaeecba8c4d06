/*
 * Checks how WNavigator moves through the people of a file and keeps its back and forward history.
 * GoTo records a jump at once, while SetPosition just moves and leaves the recording to
 * UserScroll. The fixture starts each test at person 1 of 20 and counts the OnChange calls; the
 * tests outside it cover the scroll range, an empty file and the caption.
 */
#include "GedcomFixture.h"
#include "WNavigator.h"

#include <gtest/gtest.h>

namespace {

class Navigator : public ::testing::Test {
protected:
    void SetUp() override
    {
        collection = OpenGedcom(People(20));
        ASSERT_NE(collection, nullptr);
        // Connected before the collection is set, so changes may already be above 0 when a test
        // starts; tests compare it with an earlier value.
        nav.OnChange = [this] { ++changes; };
        nav.SetCollection(collection.get());
    }
    // Declared before nav, which receives its raw pointer, so that it is destroyed after nav.
    std::unique_ptr<WABSCollection> collection;
    WNavigator nav;
    int changes = 0;
};

} // namespace

TEST_F(Navigator, BackAndForwardRetraceGoTo)
{
    EXPECT_EQ(nav.Current(), 1);
    nav.Back(); // nothing recorded yet
    EXPECT_EQ(nav.Current(), 1);
    EXPECT_FALSE(nav.CanGoBack());

    // From 1 the path is 5, 9, 2. Two steps back give 9 and 5, and two forward give 9 and 2 again.
    for (qint32 n : {5, 9, 2})
        nav.GoTo(n);
    EXPECT_EQ(nav.Current(), 2);
    nav.Back();
    EXPECT_EQ(nav.Current(), 9);
    nav.Back();
    EXPECT_EQ(nav.Current(), 5);
    EXPECT_TRUE(nav.CanGoForward());
    nav.Forward();
    EXPECT_EQ(nav.Current(), 9);
    nav.Forward();
    EXPECT_EQ(nav.Current(), 2);
    EXPECT_FALSE(nav.CanGoForward());
    // Back again walks the same way.
    nav.Back();
    EXPECT_EQ(nav.Current(), 9);
}

TEST_F(Navigator, DraggingRecordsHistoryOnlyWhenTheDragEnds)
{
    nav.GoTo(4);
    const qint32 depth = nav.CanGoBack();
    // The thumb moves through 5..12 without scroll actions of its own.
    for (qint32 p = 5; p <= 12; ++p)
        nav.SetPosition(p);
    EXPECT_EQ(nav.LastRecorded(), 4);
    EXPECT_EQ(nav.CanGoBack(), depth);
    nav.UserScroll(); // the drag ends
    EXPECT_EQ(nav.LastRecorded(), 12);
    // The positions 5 to 11 were passed but not recorded, so one step back from 12 leads straight
    // to 4.
    nav.Back();
    EXPECT_EQ(nav.Current(), 4);
}

TEST_F(Navigator, UserScrollingClearsForwardButGoToDoesNot)
{
    nav.GoTo(5);
    nav.GoTo(9);
    nav.Back();
    ASSERT_TRUE(nav.CanGoForward());
    nav.GoTo(3);
    // After going back from 9 to 5, the jump to 3 leaves the way forward in place; scrolling by
    // the user removes it.
    EXPECT_TRUE(nav.CanGoForward());
    nav.UserScroll();
    nav.SetPosition(4);
    EXPECT_FALSE(nav.CanGoForward());
}

TEST_F(Navigator, IgnoresNumbersThatNameNoOne)
{
    nav.GoTo(6);
    const int before = changes;
    nav.GoTo(0);
    nav.GoTo(-3);
    EXPECT_EQ(nav.Current(), 6);
    // A refused number must not report a change either, or listeners would redraw for nothing.
    EXPECT_EQ(changes, before);
    nav.GoTo(500); // past the end: the last one
    EXPECT_EQ(nav.Current(), 20);
}

TEST_F(Navigator, ANewFileResetsTheHistory)
{
    nav.GoTo(7);
    nav.GoTo(8);
    auto other = OpenGedcom(People(3));
    nav.SetCollection(other.get());
    EXPECT_EQ(nav.Current(), 1);
    EXPECT_FALSE(nav.CanGoBack());
    EXPECT_FALSE(nav.CanGoForward());
    // Also detaches nav from other, which is destroyed before nav at the end of the test.
    nav.SetCollection(nullptr);
    EXPECT_FALSE(nav.ScrollEnabled());
}

TEST(NavigatorRange, LargeChangeIsAHundredthAtLeastOne)
{
    // 250 / 100 gives 2 in whole numbers, 1000 gives 10, and 50 would give 0 and is raised to 1.
    for (const auto& [people, step] : {std::pair {250, 2}, std::pair {50, 1}, std::pair {1000, 10}}) {
        auto c = OpenGedcom(People(people));
        WNavigator nav;
        nav.SetCollection(c.get());
        EXPECT_EQ(nav.LargeChange(), step) << people;
        EXPECT_EQ(nav.Maximum(), people);
    }
}

TEST(NavigatorRange, AFileWithoutIndividualsDisablesScrolling)
{
    auto c = OpenGedcom(QByteArray());
    WNavigator nav;
    int changes = 0;
    nav.OnChange = [&] { ++changes; };
    nav.SetCollection(c.get());
    EXPECT_FALSE(nav.ScrollEnabled());
    // With no one in the file the current number is 0, not the usual first person, and OnChange is
    // not called.
    EXPECT_EQ(nav.Current(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sx::NavigatorCaption(c.get(), nav.Current()), QString());
}

TEST(NavigatorCaption, NamesTheCurrentIndividualWithBirth)
{
    auto c = OpenGedcom("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1 MAY 1900\n2 PLAC Leeds\n");
    EXPECT_EQ(sx::NavigatorCaption(c.get(), 1), QStringLiteral(" 1 - Ann /Lee/ [1], 1 May 1900, Leeds"));
    EXPECT_EQ(sx::NavigatorCaption(c.get(), 2), QString());
}
