// The font list over the start-up's loader: the common names listed through
// their metric twins, an empty current font selecting Arial, Cancel leaving
// the caller's value.
#include "FontListBuilder.h"
#include "frmFonts.h"
#include "mdlKNVLFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class FontListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = mdlKNVL::InstalledFonts;
        savedUpper = mdlKNVL::InstalledFontsUpper;
        mdlKNVL::InstalledFonts.clear();
        mdlKNVL::InstalledFontsUpper.clear();
        mdlKNVL::SetFontListLoader(&cv::menu::LoadInstalledFonts);
    }
    void TearDown() override
    {
        mdlKNVL::SetFontListLoader(nullptr);
        mdlKNVL::InstalledFonts = saved;
        mdlKNVL::InstalledFontsUpper = savedUpper;
    }
    QString saved, savedUpper;
};

TEST_F(FontListWindow, EmptyCurrentSelectsArialAndCancelLeavesIt)
{
    if (!QFontDatabase::families().contains("Liberation Sans"))
        GTEST_SKIP() << "the Liberation fonts are not installed";
    frmFonts list;
    EXPECT_TRUE(mdlKNVL::InstalledFonts.contains("~@~Times New Roman~@~"));
    list.SelectedFontName = "";
    list.show();
    const int row = list.grid->currentRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.grid->item(row, 0)->text(), "Arial");
    const QString folder = QDir::tempPath() + "/corvanta-screenshots/";
    QDir().mkpath(folder);
    list.grab().save(folder + "menu-designer-font-list.png");
    list.cmdCancel_Click();
    EXPECT_EQ(list.SelectedFontName, "");

    // Chosen: the row's name comes back.
    list.SelectedFontName = "liberation serif";
    list.show();
    list.cmdOK_Click();
    EXPECT_EQ(list.SelectedFontName, "Liberation Serif");
}

} // namespace
