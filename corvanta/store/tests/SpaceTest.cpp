/*
 * Tests how project size becomes a percentage, a bar and a coloured label, first in the pure
 * calculation and then through the store. Store tests change the byte count with CDAdd or
 * CDSubtract and read what the fake host was shown. Time is moved by the test clock, so the flash
 * runs without waiting.
 */
#include "StoreFixture.h"

#include "SpaceFigures.h"

namespace {
constexpr double kMB = 1048576.0;
// The size that shows "used" megabytes: used counts whole megabytes plus one.
double SizeForUsed(int used) { return (used - 1) * kMB; }
} // namespace

TEST(SpaceFiguresTest, PercentagesAndBarFollowTheCapacity)
{
    // The percentage is the whole part plus one: 578 of 650 is 88.9 and shows 89, while 611 of 650
    // is exactly 94 and shows 95. The bar stops at the capacity, so 700 gives 650.
    const struct {
        int used;
        qint64 capacity;
        qint64 percent;
        qint64 bar;
    } cases[] = {
        {1, 650, 1, 1}, {578, 650, 89, 578}, {579, 650, 90, 579}, {611, 650, 95, 611}, {650, 650, 101, 650},
        {700, 650, 108, 650}, {4183, 4700, 90, 4183}, {4418, 4700, 95, 4418},
    };
    for (const auto& c : cases) {
        const SpaceFigures f = ComputeSpaceFigures(SizeForUsed(c.used), c.capacity, c.capacity);
        EXPECT_EQ(f.used, c.used);
        EXPECT_EQ(f.percent, c.percent) << c.used;
        EXPECT_EQ(f.barValue, c.bar) << c.used;
    }
    EXPECT_EQ(ComputeSpaceFigures(0, 650, 650).toolTip, "  1 of 650 MB   (Click to change project size)  ");
    // Exactly one megabyte already counts as 2, because one is added to the whole megabytes.
    EXPECT_EQ(ComputeSpaceFigures(1048576, 650, 650).used, 2);
    // A negative size is shown like an empty project.
    EXPECT_EQ(ComputeSpaceFigures(-5e9, 650, 650).caption, "1 %");
    const SpaceFigures none = ComputeSpaceFigures(SizeForUsed(10), 0, 0);
    EXPECT_FALSE(none.hasCapacity);
    EXPECT_EQ(none.caption, "") << "no percentage without a capacity";
}

TEST_F(StoreFixture, TheLabelColourAndFlashFollowThePercentage)
{
    store->InitSpaceBar();
    struct Step {
        int used;
        QString caption;
        QColor colour;
        bool red;
        bool flashes; // back to black and normal after one tick
    };
    // The steps share one store and run upwards. The warning colour starts at 90; at 89 and 90 it
    // fades after a tick, from 95 it stays.
    const Step steps[] = {
        {578, "89 %", SpaceNormalColor(), false, true},
        {579, "90 %", SpaceWarningColor(), true, true},
        {611, "95 %", SpaceWarningColor(), true, false},
        {650, "101 %", SpaceWarningColor(), true, false},
    };
    for (const Step& s : steps) {
        host.spaces.clear();
        // Starts 100 bytes short so that CDAdd lands exactly on the wanted size. For 578 that is
        // 577 megabytes, and size.dat must hold 605028352.
        ProjectState.ProjectSizeBytes = SizeForUsed(s.used) - 100;
        store->CDAdd(100);
        ASSERT_FALSE(host.spaces.isEmpty());
        // Kept as a copy, to compare with the last view after the tick.
        const StoreHost::SpaceView v = host.spaces.last();
        EXPECT_EQ(v.caption, s.caption);
        EXPECT_EQ(v.captionColor, s.colour) << s.used;
        EXPECT_EQ(v.red, s.red) << s.used;
        EXPECT_EQ(Read(ProjectState.ProjectsFolder + "KVP00001/size.dat"),
            QByteArray::number(static_cast<qint64>(SizeForUsed(s.used))) + "\r\n");
        clock.Advance(1000);
        if (s.flashes) {
            EXPECT_EQ(host.spaces.last().captionColor, QColor(Qt::black)) << s.used;
            EXPECT_FALSE(host.spaces.last().red) << s.used;
        } else {
            EXPECT_EQ(host.spaces.last(), v) << s.used;
        }
    }
    EXPECT_EQ(store->pgbCDSpaceValue, 650);
    // An unchanged percentage neither recolours nor starts the flash.
    host.spaces.clear();
    store->SetCDBar(false);
    clock.Advance(2000);
    // One view comes from the call itself; a running flash would have added more within the two
    // seconds.
    EXPECT_EQ(host.spaces.size(), 1);
}

TEST_F(StoreFixture, SubtractingMoreThanWasCountedShowsOneMegabyte)
{
    ProjectState.ProjectSizeBytes = 1000;
    store->CDSubtract(5000);
    EXPECT_EQ(host.spaces.last().caption, "1 %");
    // The total stops at zero: 1000 less 5000 does not go negative.
    EXPECT_EQ(ProjectState.ProjectSizeBytes, 0);
    EXPECT_TRUE(store->SpaceAvailable(1e12));
}

TEST_F(StoreFixture, TheRightButtonOpensRefreshOthersTheSettings)
{
    int settings = 0;
    // Both clicks share one counter and one call log, so the final values show that button 2
    // opened just the menu and button 1 just the settings.
    store->SpaceLabel_MouseUp(2, {10, 20}, [&] { ++settings; });
    store->SpaceLabel_MouseUp(1, {10, 20}, [&] { ++settings; });
    EXPECT_EQ(host.calls, QStringList({"ShowRefreshMenu 10,20"}));
    EXPECT_EQ(settings, 1);
}
