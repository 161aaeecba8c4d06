// The font list over the start-up's loader: the common names listed through
// their metric twins, an empty current font selecting Arial, Cancel leaving
// the caller's value.
#include "FontListBuilder.h"
#include "frmFonts.h"
#include "mdlKNVLFonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The font list lives in two process-wide strings, so the fixture keeps their values, empties both
// and registers the real loader. A test can then either let the window fill them or write its own
// list before the window is made. TearDown puts everything back, so no list carries over to
// another test.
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
    // The expected rows depend on fonts of the machine, so the test is skipped, not failed, where
    // they are absent.
    if (!QFontDatabase::families().contains("Liberation Sans"))
        GTEST_SKIP() << "the Liberation fonts are not installed";
    frmFonts list;
    // Both strings were empty before the window was made, so its construction ran the loader. The
    // delimiters on either side make this match a whole name and not part of a longer one.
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
    // The name is given in lower case and expected back as "Liberation Serif", so the row is found
    // without regard to case and OK answers with the grid's spelling.
    list.show();
    list.cmdOK_Click();
    EXPECT_EQ(list.SelectedFontName, "Liberation Serif");
}

// The kept list: loaded once, hidden by OK, Cancel, Esc and the close box,
// shown again without being built again.
TEST_F(FontListWindow, TheKeptListIsHiddenAndShownAgainUnbuilt)
{
    // Two names between three delimiters give the two rows expected below.
    mdlKNVL::InstalledFonts = "~@~Liberation Sans~@~Liberation Serif~@~";
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
    frmFonts::Load();
    frmFonts* list = frmFonts::Loaded();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->grid->rowCount(), 2);
    frmFonts::Load();
    EXPECT_EQ(frmFonts::Loaded(), list) << "loaded once";

    // Fonts listed later do not rebuild the shown list.
    mdlKNVL::InstalledFonts = "~@~Liberation Sans~@~Liberation Serif~@~Liberation Mono~@~";
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
    // The order matters: the first three answers refuse, and the one at index 3 accepts, which the
    // check after Choose relies on.
    const std::function<void(frmFonts*)> answers[] = {
        [](frmFonts* l) { l->cmdCancel_Click(); },
        [](frmFonts* l) { QTest::keyClick(l, Qt::Key_Escape); },
        [](frmFonts* l) { l->close(); },
        [](frmFonts* l) {
            // Row 0 is Liberation Sans while Choose is given Liberation Serif, so the answer can
            // only have come from the newly selected row.
            l->grid->setCurrentCell(0, 0);
            QTest::keyClick(l, Qt::Key_Return);
        },
    };
    int shown = 0;
    for (const auto& answer : answers) {
        // Choose does not return until the window is answered, so the step is queued beforehand
        // and runs from the event loop inside it. With list as context, the step is dropped if the
        // window is destroyed first.
        QTimer::singleShot(0, list, [&, list] {
            EXPECT_TRUE(list->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), list);
            EXPECT_EQ(list->grid->rowCount(), 2);
            ++shown;
            answer(list);
        });
        const std::optional<QString> chosen = frmFonts::Choose("Liberation Serif", nullptr);
        EXPECT_EQ(frmFonts::Loaded(), list);
        EXPECT_FALSE(list->isVisible());
        if (&answer == &answers[3])
            EXPECT_EQ(chosen, QString("Liberation Sans"));
        else
            EXPECT_FALSE(chosen);
    }
    // The checks inside the timer count only if it fired, so this proves that each of the four
    // answers ran.
    EXPECT_EQ(shown, 4);
    frmFonts::Unload();
    EXPECT_EQ(frmFonts::Loaded(), nullptr);
}

} // namespace
