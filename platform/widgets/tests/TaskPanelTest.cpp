#include "RaisedError.h"
#include "TaskPanel.h"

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
    EXPECT_EQ(panel.GroupAt(1), g1);
    EXPECT_EQ(panel.GroupAt(2), g2);
    EXPECT_EQ(panel.GroupAt(3), nullptr);
    ASSERT_EQ(g2->ItemCount(), 2);
    EXPECT_EQ(g2->ItemAt(1)->Id(), 14);
    EXPECT_EQ(g2->ItemAt(2)->Id(), 21);
    EXPECT_EQ(g2->Find(21)->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(g2->Find(99), nullptr);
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
    EXPECT_EQ(add->Link()->text(), QStringLiteral("Tom && Jerry"));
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
    item->Link()->click();
    panel.Click(item);
    EXPECT_EQ(clicked, (QList<int> {3, 3}));
}
