// The menu pages the program ships (library templates and the sample
// project's presentation menu) open and compose as they were saved.
#include "CanvasFixture.h"
#include "ErrorReport.h"
#include "HeadlessPage.h"
#include "PageTemplates.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "mdlRaredoFolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Mean absolute difference per channel of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    // Both pictures go to RGB32 so that qRed, qGreen and qBlue compare like with like. The loops
    // run over the first picture's size, so the two must be equally large, which the caller
    // asserts first. A single pixel off by 3, 0 and 6 gives 9 / 3 = 3.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

TEST(ShippedPages, SampleMenuAndLibraryTemplatesOpenAsSaved)
{
    QStringList reports;
    cv::SetErrorReporter([&](const cv::ErrorReport& r) { reports << r.procedure + QStringLiteral(": ") + r.description; });
    const ProjectStateRecord saved = ProjectState;
    cv::menu::testing::UseFreshSampleProject();

    const QString frontPg = QStringLiteral(CV_SHIPPED_FIRST_RUN "/Sample Project/FrontPg/");
    {
        // The inner block destroys this page before the templates are opened. The folder gets its
        // trailing slash here.
        HeadlessPage h(cv::testing::MakeTempDir(QStringLiteral("sample")) + QLatin1Char('/'));
        ASSERT_TRUE(h.Open(frontPg));
        EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QStringLiteral(" | ")).toStdString();
        const QImage shown(frontPg + QStringLiteral("FrontPage.jpg"));
        ASSERT_EQ(h.Picture().size(), shown.size());
        // The reference is a JPEG, which is lossy, so a small mean difference out of 255 is
        // allowed instead of asking for equal pixels.
        EXPECT_LT(MeanDifference(h.Picture(), shown), 3.0);
        int buttons = 0;
        // Every slot is looked at, so gaps between the loaded indexes do not matter.
        for (int b = 0; b < kObjectSlots; ++b)
            buttons += h.page.IsLoaded(ItemButton, b) ? 1 : 0;
        EXPECT_EQ(buttons, 4);
    }

    const QStringList templates = QDir(QStringLiteral(CV_SHIPPED_FIRST_RUN "/Templates")).entryList({QStringLiteral("*.fim")});
    // Without this count an empty folder would let the loop below pass without opening anything.
    EXPECT_EQ(templates.size(), 3);
    for (const QString& name : templates) {
        HeadlessPage h(cv::testing::MakeTempDir(QStringLiteral("template")) + QLatin1Char('/'));
        ASSERT_TRUE(h.ImportTemplate(QStringLiteral(CV_SHIPPED_FIRST_RUN "/Templates/") + name)) << name.toStdString();
        // The template is not opened from its own file: the import comes first, then the page
        // opens from the current project's temp folder.
        const QString temp = mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
        ASSERT_TRUE(h.Open(temp)) << name.toStdString();
        EXPECT_EQ(h.Picture().size(), QSize(720, 480));
        EXPECT_EQ(h.page.PaintButtonsOrder.size(), 3) << name.toStdString();
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QStringLiteral(" | ")).toStdString();
    ProjectState = saved;
    cv::SetErrorReporter({});
}

} // namespace
