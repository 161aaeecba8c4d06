// A page opened from the bitmaps its last save cached paints as the same
// page rendered again, and gives every object the layers rendering gives it.
#include "CanvasFixture.h"
#include "ErrorReport.h"
#include "HeadlessPage.h"
#include "PageWriter.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// A bitmap's colours with its alpha (255 without a plane), whatever depth
// holds them: a cache holds every layer at 32 bits per pixel.
QImage Argb(const cv::ImageBitmap& b)
{
    QImage out = b.color.convertToFormat(QImage::Format_ARGB32);
    if (!b.alpha.isNull())
        for (int y = 0; y < out.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            const uchar* a = b.alpha.constScanLine(y);
            for (int x = 0; x < out.width(); ++x)
                row[x] = (row[x] & 0x00ffffffu) | (QRgb(a[x]) << 24);
        }
    return out;
}

struct Layers {
    QList<QImage> layers;
    QImage composed;
};

// Every picture, shape and text object's layers and composed bitmap.
QMap<QString, Layers> ObjectBitmaps(MenuPage& page)
{
    QMap<QString, Layers> out;
    for (const FrontPageItemType kind : {ItemPicture, ItemShape, ItemText})
        for (int i = 0; i < kObjectSlots; ++i) {
            cv::ImageControl* layers = page.Layers(kind, i);
            cv::ImageControl* composed = page.Composed(kind, i);
            if (!layers || !composed)
                continue;
            Layers l;
            const int current = layers->LayerIndex();
            for (int n = 0; n < layers->LayerCount(); ++n) {
                layers->SetLayerIndex(n);
                l.layers << Argb(layers->ImageHandle());
            }
            layers->SetLayerIndex(current);
            l.composed = Argb(composed->ImageHandle());
            out.insert(QStringLiteral("%1 %2").arg(int(kind)).arg(i), l);
        }
    return out;
}

class QuickLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedState = ProjectState;
        savedQuickLoad = Preferences.ImageQuickLoad;
        cv::menu::testing::UseFreshSampleProject();
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { reports << r.procedure + QStringLiteral(": ") + r.description; });
    }
    void TearDown() override
    {
        cv::SetErrorReporter({});
        ProjectState = savedState;
        Preferences.ImageQuickLoad = savedQuickLoad;
    }

    ProjectStateRecord savedState;
    bool savedQuickLoad = true;
    QStringList reports;
};

TEST_F(QuickLoad, TheCachedPagePaintsAsRenderedAndItsObjectsKeepEveryLayer)
{
    // The sample menu: pictures, shapes with shadows, texts and buttons.
    const QString source = QStringLiteral(CV_SHIPPED_FIRST_RUN "/Sample Project/FrontPg/");
    const QString page = cv::testing::MakeTempDir(QStringLiteral("page")) + QLatin1Char('/');
    QImage rendered;
    QMap<QString, Layers> renderedBitmaps;
    {
        Preferences.ImageQuickLoad = false;
        const QString working = cv::testing::MakeTempDir(QStringLiteral("rendering")) + QLatin1Char('/');
        HeadlessPage h(working);
        ASSERT_TRUE(h.Open(source));
        rendered = h.Picture().convertToFormat(QImage::Format_RGB32);
        renderedBitmaps = ObjectBitmaps(h.page);
        // Saved as the designer saves: the page file and its caches.
        Preferences.ImageQuickLoad = true;
        PageWriter(h.page).SaveFrontPageKNVL(working + QStringLiteral("Image.knvl"), false);
        for (const QString& name : QDir(working).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(working + name, page + name)) << name.toStdString();
    }
    ASSERT_FALSE(QDir(page).entryList({QStringLiteral("*.cache.png")}, QDir::Files).isEmpty());
    ASSERT_FALSE(renderedBitmaps.isEmpty());

    Preferences.ImageQuickLoad = true;
    HeadlessPage h(cv::testing::MakeTempDir(QStringLiteral("quick")) + QLatin1Char('/'));
    ASSERT_TRUE(h.Open(page));
    EXPECT_EQ(h.Picture().convertToFormat(QImage::Format_RGB32), rendered);
    // Painting left the layers past the base undecoded, and counted them.
    int deferred = 0;
    for (const FrontPageItemType kind : {ItemPicture, ItemShape, ItemText})
        for (int i = 0; i < kObjectSlots; ++i)
            if (const cv::ImageControl* painted = h.page.LayersAsPainted(kind, i))
                deferred += h.page.LayerCount(kind, i) - painted->LayerCount();
    EXPECT_GT(deferred, 0);

    const QMap<QString, Layers> quick = ObjectBitmaps(h.page);
    ASSERT_EQ(quick.keys(), renderedBitmaps.keys());
    for (auto it = renderedBitmaps.cbegin(); it != renderedBitmaps.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const Layers& r = it.value();
        const Layers& q = quick[it.key()];
        ASSERT_EQ(q.layers.size(), r.layers.size());
        for (qsizetype n = 0; n < r.layers.size(); ++n)
            EXPECT_TRUE(q.layers[n] == r.layers[n]) << "layer " << n;
        EXPECT_TRUE(q.composed == r.composed);
    }
    // Painted again with every layer decoded: the same page.
    h.compositor.StartPainting();
    EXPECT_EQ(h.Picture().convertToFormat(QImage::Format_RGB32), rendered);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
