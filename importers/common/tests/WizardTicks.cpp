// The check boxes and option buttons with white captions on the import
// wizards' pages: ticked, each shows a dark tick (or dot) in its box,
// unticked the box is still there. Each page is kept as a picture, ticked
// and unticked.
#include "ImportWizardFrame.h"
#include "TickMark.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

struct Shown {
    std::unique_ptr<QWidget> page;
    QAbstractButton* button = nullptr;
};

// An import wizard's page: the panel colour with the page's own boxes.
std::unique_ptr<QWidget> ImportPage()
{
    auto page = std::make_unique<QWidget>();
    page->resize(420, 200);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, cv::importers::ImportWizardFrame::PageColor());
    page->setPalette(pal);
    page->setAutoFillBackground(true);
    return page;
}

struct Case {
    const char* name;
    std::function<Shown()> make;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"import_page_check",
        [] {
            auto page = ImportPage();
            QAbstractButton* b = cv::importers::ImportWizardFrame::PageCheck(
                QStringLiteral("chk"), QStringLiteral("Include pictures"), QRect(20, 20, 300, 24), page.get());
            return Shown {std::move(page), b};
        }},
    {"import_styled_check",
        [] {
            auto page = ImportPage();
            auto* b = new QCheckBox(QStringLiteral("Include subfolders"), page.get());
            b->setGeometry(20, 20, 300, 24);
            cv::importers::ImportWizardFrame::StyleCheckBox(b);
            return Shown {std::move(page), b};
        }},
    {"import_page_option",
        [] {
            auto page = ImportPage();
            QAbstractButton* b = cv::importers::ImportWizardFrame::PageOption(
                QStringLiteral("opt"), QStringLiteral("All people"), QRect(20, 20, 300, 24), page.get());
            return Shown {std::move(page), b};
        }},
};

class WizardTicks : public ::testing::TestWithParam<Case> { };

TEST_P(WizardTicks, ATickedBoxShowsADarkTickInItsBox)
{
    Shown s = GetParam().make();
    ASSERT_TRUE(s.button);
    s.page->show();
    QApplication::processEvents();
    const QString folder = QStringLiteral(CV_GRAB_DIR "/check_box_ticks/");
    QDir().mkpath(folder);
    s.button->setChecked(true);
    s.page->grab().save(folder + GetParam().name + QStringLiteral("_ticked.png"));
    EXPECT_GT(cv::testing::TickDepth(*s.button), 300) << "the tick does not stand out from its box";
    s.button->setChecked(false);
    s.page->grab().save(folder + GetParam().name + QStringLiteral("_unticked.png"));
    // The caption stays white on its panel.
    EXPECT_EQ(s.button->palette().color(QPalette::WindowText), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Pages, WizardTicks, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
