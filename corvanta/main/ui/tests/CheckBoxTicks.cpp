// The check boxes and option buttons with white captions on the dark panels
// of Corvanta's windows: ticked, each shows a dark tick (or dot) in its box,
// unticked the box is still there. Each window is kept as a picture, ticked
// and unticked. (The import wizards' pages have a test of their own.)
#include "SettingsStore.h"
#include "TickMark.h"
#include "frmFrontPageSize.h"
#include "frmFrontPageStart.h"
#include "frmMessage.h"
#include "frmReader.h"
#include "frmTip.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

struct Shown {
    std::unique_ptr<QWidget> window;
    QAbstractButton* button = nullptr;
};

struct Case {
    const char* name;
    std::function<Shown()> make;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"tip_of_the_day",
        [] {
            auto w = std::make_unique<frmTip>();
            QAbstractButton* b = w->chkLoadTipsAtStartup;
            return Shown {std::move(w), b};
        }},
    {"reader",
        [] {
            auto w = std::make_unique<frmReader>();
            QAbstractButton* b = w->chkInclude;
            return Shown {std::move(w), b};
        }},
    {"message",
        [] {
            auto w = std::make_unique<frmMessage>();
            QAbstractButton* b = w->findChild<QCheckBox*>(QStringLiteral("chkDontShowAgain"));
            return Shown {std::move(w), b};
        }},
    {"menu_getting_started",
        [] {
            auto w = std::make_unique<cv::menu::frmFrontPageStart>(0);
            QAbstractButton* b = w->findChild<QRadioButton*>(QStringLiteral("optChoice2"));
            return Shown {std::move(w), b};
        }},
    {"menu_page_size",
        [] {
            auto w = std::make_unique<cv::menu::frmFrontPageSize>(QSize(720, 480), false, [](int, int) {});
            QAbstractButton* b = w->findChild<QRadioButton*>(QStringLiteral("optSize1"));
            return Shown {std::move(w), b};
        }},
};

class CheckBoxTicks : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>()); }
    void TearDown() override
    {
        cv::SetSettingsStore(nullptr);
        Preferences = PreferencesRecord();
    }
};

TEST_P(CheckBoxTicks, ATickedBoxShowsADarkTickInItsBox)
{
    Shown s = GetParam().make();
    ASSERT_TRUE(s.button);
    s.window->show();
    QApplication::processEvents();
    const QString folder = QStringLiteral(CV_GRAB_DIR "/check_box_ticks/");
    QDir().mkpath(folder);
    s.button->setChecked(true);
    s.window->grab().save(folder + GetParam().name + QStringLiteral("_ticked.png"));
    EXPECT_GT(cv::testing::TickDepth(*s.button), 300) << "the tick does not stand out from its box";
    s.button->setChecked(false);
    s.window->grab().save(folder + GetParam().name + QStringLiteral("_unticked.png"));
    // The caption stays white on its panel.
    EXPECT_EQ(s.button->palette().color(QPalette::WindowText), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Windows, CheckBoxTicks, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
