/*
 * Checks the task panel, whose groups hold items that are shown as button links. The tests follow
 * ids and flags from an item to its link, clicks from a link to the panel's signal, and the layout
 * of captions. The layout test builds a pane of fixed size in several states and measures the
 * links with the metrics of their own font. WrapCaption() is also tried by itself, with a width
 * taken from the font in use instead of a fixed number of pixels.
 */
#include "RaisedError.h"
#include "TaskPanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QToolButton>

#include <gtest/gtest.h>

using cv::TaskPanel;
using cv::TaskPanelItem;

TEST(TaskPanelTest, GroupsAndItemsKeepOrderIdsAndFlags)
{
    TaskPanel panel;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    panel.SetIcons({QPixmap(), red});
    auto* g1 = panel.AddGroup(1, QStringLiteral("One"));
    auto* g2 = panel.AddGroup(2, QStringLiteral("Two"));
    g2->AddItem(14, QStringLiteral("Add"), 1, 2);
    g2->AddItem(21, QStringLiteral("Edit"), 1, 1);
    // Groups are fetched by position, counted from 1, and a position past the end gives null.
    // Items have positions too, while Find() looks for the id: the second item here is ItemAt(2)
    // or Find(21).
    EXPECT_EQ(panel.GroupAt(1), g1);
    EXPECT_EQ(panel.GroupAt(2), g2);
    EXPECT_EQ(panel.GroupAt(3), nullptr);
    ASSERT_EQ(g2->ItemCount(), 2);
    EXPECT_EQ(g2->ItemAt(1)->Id(), 14);
    EXPECT_EQ(g2->ItemAt(2)->Id(), 21);
    EXPECT_EQ(g2->Find(21)->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(g2->Find(99), nullptr);
    // An id can occur once in a group, so a second 14 raises an error.
    EXPECT_THROW(g2->AddItem(14, QStringLiteral("Again"), 1, 1), cv::RaisedError);
    // New items are visible and enabled; flags reach the link.
    TaskPanelItem* add = g2->Find(14);
    EXPECT_TRUE(add->Visible());
    EXPECT_TRUE(add->Enabled());
    EXPECT_FALSE(add->Link()->icon().isNull());
    add->SetEnabled(false);
    add->SetToolTip(QStringLiteral("tip"));
    add->SetCaption(QStringLiteral("Tom & Jerry"));
    EXPECT_FALSE(add->Link()->isEnabled());
    EXPECT_EQ(add->Link()->toolTip(), QStringLiteral("tip"));
    // Qt takes a single & in a button's text as the mark of a shortcut letter; doubled, it is
    // shown as a plain character.
    EXPECT_EQ(add->Link()->text(), QStringLiteral("Tom && Jerry"));
    // isVisible() is false for the children of a window that isn't shown, so without this the
    // checks for hidden parts would prove nothing.
    panel.show();
    add->SetVisible(false);
    EXPECT_FALSE(add->Link()->isVisible());
    g1->SetVisible(false);
    EXPECT_FALSE(g1->Frame()->isVisible());
    EXPECT_TRUE(g2->Frame()->isVisible());
}

TEST(TaskPanelTest, ClickOnLinkRaisesItemClickWithItem)
{
    TaskPanel panel;
    auto* item = panel.AddGroup(1, QStringLiteral("Folders"))->AddItem(3, QStringLiteral("Delete"), 1, 1);
    QList<int> clicked;
    QObject::connect(&panel, &TaskPanel::ItemClick, [&](TaskPanelItem* i) { clicked << i->Id(); });
    // Two ways lead to the same signal, the link's own click and a direct call of Click(). Each
    // reports once, hence two 3s.
    item->Link()->click();
    panel.Click(item);
    EXPECT_EQ(clicked, (QList<int> {3, 3}));
}

namespace {

// Every shown link of the panel holds its whole caption: its lines, put
// together, are the caption, each fits the link's text room, the room is
// as high as the lines, and the link lies inside the panel, clear of the
// links beside it.
void ExpectEveryCaptionWhole(const TaskPanel& panel, const std::string& state)
{
    for (int g = 1; g <= panel.GroupCount(); ++g) {
        const cv::TaskPanelGroup* group = panel.GroupAt(g);
        if (!group->Visible())
            continue;
        // Starts empty for each group. An empty rectangle intersects nothing, so the first visible
        // link passes; each later one is compared with the visible link before it.
        QRect above;
        for (int i = 1; i <= group->ItemCount(); ++i) {
            const TaskPanelItem* item = group->ItemAt(i);
            if (!item->Visible())
                continue;
            const std::string name = state + ": " + item->Caption().toStdString();
            const QFontMetrics metrics(item->Link()->font());
            const QStringList lines = item->Lines();
            // A failing ASSERT leaves this helper only; the calling test goes on with its next
            // state.
            ASSERT_FALSE(lines.isEmpty()) << name;
            // The blank at a line break belongs to neither line, so blanks are removed on both
            // sides: "Open with" and "Default Application" are compared as
            // "OpenwithDefaultApplication".
            EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(item->Caption()).remove(QLatin1Char(' ')))
                << name;
            const QRect room = item->TextRect();
            for (const QString& line : lines)
                EXPECT_LE(metrics.horizontalAdvance(line), room.width()) << name << " / " << line.toStdString();
            // Three lines with a line spacing of 12, for example, need a room at least 36 high.
            EXPECT_GE(room.height(), int(lines.size()) * metrics.lineSpacing()) << name;
            // The link's position is relative to its own parent, so it is mapped to the panel
            // before it is compared with the panel and with other links.
            const QRect link(item->Link()->mapTo(&panel, QPoint(0, 0)), item->Link()->size());
            EXPECT_TRUE(panel.rect().contains(link)) << name << " at " << link.y() << "+" << link.height();
            EXPECT_FALSE(link.intersects(above)) << name;
            above = link;
        }
    }
}

} // namespace

// The organizer's item panel: two groups side by side in a pane of fixed
// size, in the states a user meets, with the organizer's small font.
TEST(TaskPanelTest, GroupsSideBySideInAFixedPaneShowEveryCaptionWhole)
{
    struct State {
        const char* name;
        QStringList special;
        QStringList standard;
    };
    const QStringList everyStandard {"Add Item(s)", "Edit Item Details", "Open with Default Application",
        "Open with...", "Copy", "Paste", "Delete", "Rename (Title)", "Sort Items in this Folder", "Select All",
        "Update from Original File"};
    // The states differ in the number of special captions, from none to six, and one puts a longer
    // program name into a standard caption. That one works on a copy, because replaceInStrings()
    // changes the list it is called on.
    const State states[] = {
        {"a picture", {"Apply Maximum Size (1024x768)", "Rotate Right 90\u00B0", "Rotate Left 90\u00B0"},
            everyStandard},
        {"a picture, designer and slideshow open",
            {"Set as Menu Button Function", "Add Picture to Presentation Menu", "Add Item to Slideshow",
                "Apply Maximum Size (1024x768)", "Rotate Right 90\u00B0", "Rotate Left 90\u00B0"},
            everyStandard},
        {"a document with a long program name", {"Edit Document"},
            QStringList(everyStandard).replaceInStrings("Default Application", "GNU Image Manipulation Program")},
        {"a sound to convert", {"Convert to Playable Sound (OGG)", "Set as Menu Button Function"}, everyStandard},
        {"nothing special", {}, everyStandard},
    };
    for (const State& s : states) {
        TaskPanel panel;
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        panel.setFont(font);
        panel.SetHorizontal(true);
        auto* special = panel.AddGroup(1, QStringLiteral("Special Options"));
        for (int i = 0; i < s.special.size(); ++i)
            special->AddItem(i + 1, s.special[i], 1, 1);
        // With no special options the group is hidden but still exists, and the other group has to
        // take over its width.
        special->SetVisible(!s.special.isEmpty());
        auto* standard = panel.AddGroup(2, QStringLiteral("Standard Options"));
        for (int i = 0; i < s.standard.size(); ++i)
            standard->AddItem(i + 14, s.standard[i], 1, 1);
        panel.resize(288, 222);
        panel.show();
        // Lets pending layout events run, so that the links have their places before they are
        // measured.
        QApplication::processEvents();
        ExpectEveryCaptionWhole(panel, s.name);
        if (s.special.isEmpty())
            EXPECT_EQ(standard->Frame()->width(), 288 - 8) << "one group takes the whole pane";
    }
}

TEST(TaskPanelTest, ACaptionTakesMoreLinesOnlyWhereItsRoomEnds)
{
    const QFontMetrics metrics(QApplication::font());
    // Measured from the words themselves, so "Open with" just fits in any font and "Default" has
    // to go to the next line.
    const int room = metrics.horizontalAdvance(QStringLiteral("Open with"));
    EXPECT_EQ(TaskPanel::WrapCaption(metrics, QStringLiteral("Copy"), room), QStringList {"Copy"});
    EXPECT_EQ(TaskPanel::WrapCaption(metrics, QStringLiteral("Open with Default Application"), room).first(),
        QStringLiteral("Open with"));
    // A word wider than the room alone is broken between its letters.
    const QStringList parts = TaskPanel::WrapCaption(metrics, QStringLiteral("Supercalifragilistic"), room / 2);
    EXPECT_GT(parts.size(), 1);
    // Joined without a separator, the parts give the word back: no letter is lost and no hyphen is
    // added.
    EXPECT_EQ(parts.join(QString()), QStringLiteral("Supercalifragilistic"));
    for (const QString& part : parts)
        EXPECT_LE(metrics.horizontalAdvance(part), room / 2) << part.toStdString();
}
