// Every window of Corvanta that can be opened on its own, at the size it is
// built with (the settings window, which asks the scanners, has this check
// in its own test with the scanners faked): no caption cut, clipped by its panel or drawn over another,
// no help given as a plain question mark, and no letter tile among its
// pictures. Each window is kept as a picture.
#include "Grid.h"
#include "SettingsStore.h"
#include "WindowLook.h"
#include "frmAddToSoundLibrary.h"
#include "frmCopyFrontPage.h"
#include "frmEditItem.h"
#include "frmFonts.h"
#include "frmFrontPageSize.h"
#include "frmFrontPageStart.h"
#include "frmGenericImport.h"
#include "frmGrabTrack.h"
#include "frmImportProject.h"
#include "frmMessage.h"
#include "frmPackage.h"
#include "frmPicEdit.h"
#include "frmPrepareDVD.h"
#include "frmPrepareDVDMenu.h"
#include "frmPrepareMovie.h"
#include "frmProjectDetails.h"
#include "frmProjects.h"
#include "frmReader.h"
#include "frmRichText.h"
#include "frmSaveOrPrintImage.h"
#include "frmSelectDVDMovie.h"
#include "frmShapes.h"
#include "frmShellCopy.h"
#include "frmSoundLibrary.h"
#include "frmTip.h"
#include "frmTransitions.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace cv;

struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    // A window that fills itself on its first timer tick is looked at after
    // it has run.
    int fillsItselfMs = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

template<class T, class... A> std::function<std::unique_ptr<QWidget>()> Make(A... args)
{
    return [=] { return std::unique_ptr<QWidget>(std::make_unique<T>(args...)); };
}

const Case kCases[] = {
    {"tip_of_the_day", Make<frmTip>()},
    {"getting_started", Make<cv::menu::frmFrontPageStart>(0)},
    {"page_size", [] {
         return std::unique_ptr<QWidget>(
             std::make_unique<cv::menu::frmFrontPageSize>(QSize(720, 480), false, [](int, int) {}));
     }},
    {"transitions", Make<frmTransitions>()},
    {"project_manager", Make<frmProjects>()},
    {"project_details", Make<frmProjectDetails>()},
    {"reader", Make<frmReader>()},
    {"message", Make<frmMessage>()},
    {"shell_copy", Make<frmShellCopy>()},
    {"import_project", Make<frmImportProject>()},
    {"generic_import", Make<frmGenericImport>()},
    {"sound_library", Make<frmSoundLibrary>()},
    {"add_to_sound_library", Make<frmAddToSoundLibrary>()},
    {"grab_track", Make<frmGrabTrack>()},
    {"fonts", Make<frmFonts>()},
    {"picture_editor", Make<frmPicEdit>()},
    {"save_or_print_image", Make<frmSaveOrPrintImage>()},
    {"rich_text", Make<frmRichText>()},
    {"item_editor", Make<frmEditItem>()},
    {"prepare_dvd", Make<frmPrepareDVD>()},
    {"prepare_dvd_menu", Make<frmPrepareDVDMenu>()},
    {"prepare_movie", Make<frmPrepareMovie>()},
    {"select_dvd_movie", Make<frmSelectDVDMovie>(), 100},
    {"package", Make<frmPackage>()},
    {"shapes", Make<cv::menu::frmShapes>(0)},
    {"copy_page", Make<cv::menu::frmCopyFrontPage>(0)},
};

class WindowLooks : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>()); }
    void TearDown() override
    {
        cv::SetSettingsStore(nullptr);
        Preferences = PreferencesRecord();
    }
};

TEST_P(WindowLooks, ShowsEveryCaptionWholeAndNoLetterTile)
{
    std::unique_ptr<QWidget> window = GetParam().make();
    window->show();
    QApplication::processEvents();
    QApplication::processEvents();
    QElapsedTimer filling;
    filling.start();
    while (filling.elapsed() < GetParam().fillsItselfMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const QString folder = QStringLiteral(CV_GRAB_DIR "/window_looks/");
    QDir().mkpath(folder);
    window->grab().save(folder + GetParam().name + QStringLiteral(".png"));
    cv::testing::LookSkips skips;
    skips.cell = [](const QAbstractItemView* view, const QModelIndex& i) {
        // A grid's cells the window draws itself have their own tests.
        const auto* grid = qobject_cast<const cv::Grid*>(view);
        return grid && grid->CellOwnerDraw(i.row() + 1, i.column() + 1);
    };
    const QStringList faults = cv::testing::CaptionFaults(*window, skips);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cv::testing::LetterTiles(*window), QStringList());
    window->hide();
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLooks, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
