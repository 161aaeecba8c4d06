/*
 * Checks how a list of installed fonts is filtered into rows and a marker-separated string, and
 * how the mode switches narrow it. Most cases feed BuildFontList from an in-memory source, so
 * names and heights are fixed and the expected rows can be worked out by hand. The last two use
 * the real system fonts: one through SystemFontSource, the other through LoadInstalledFonts, which
 * writes global strings that the test must put back.
 */
#include "FontListBuilder.h"
#include "FontListProgress.h"
#include "mdlKNVLFonts.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

struct FakeFont {
    QString name, reported;
    int height;
};

class FakeFontSource final : public FontSource {
public:
    explicit FakeFontSource(QList<FakeFont> fonts) : m_fonts(std::move(fonts)) { }
    int Count() const override { return int(m_fonts.size()); }
    QString Name(int index) const override { return m_fonts[index].name; }
    // Stored names are compared trimmed but case-sensitively, and the first match wins. An empty
    // reported name means the font answers to the name asked for; an unknown name gets height 0.
    Measure MeasureAt15(const QString& name) const override
    {
        for (const FakeFont& f : m_fonts) {
            if (f.name.trimmed() == name)
                return {f.reported.isEmpty() ? name : f.reported, f.height};
        }
        return {name, 0};
    }

private:
    QList<FakeFont> m_fonts;
};

QStringList Names(const FontList& list)
{
    QStringList names;
    for (const FontListRow& r : list.rows)
        names << r.name;
    return names;
}

// Heights 4 and 100 are dropped while 5 and 99 stay, so both limits are exclusive. The blank name
// is skipped, and the lower-case twin gives way to the spelling met first.
TEST(FontListBuilder, FiltersTrimsAndListsCaseTwinsOnce)
{
    const FakeFontSource source({{"  Liberation Sans ", "", 23}, {"   ", "", 23}, {"Tiny", "", 4}, {"Small", "", 5},
        {"Tall", "", 99}, {"Symbols", "", 100}, {"liberation sans", "", 23}, {"Liberation Serif", "", 24}});
    QList<double> progress;
    const FontList list = BuildFontList(source, {}, [&](double share) { progress << share; });
    EXPECT_EQ(Names(list), (QStringList {"Liberation Sans", "Small", "Tall", "Liberation Serif"}));
    EXPECT_EQ(list.installedFonts, "~@~Liberation Sans~@~Small~@~Tall~@~Liberation Serif~@~");
    EXPECT_EQ(list.rows[0].height, 33);
    // One step per non-empty name, then the whole bar.
    EXPECT_EQ(progress, (QList<double> {1 / 8.0, 3 / 8.0, 4 / 8.0, 5 / 8.0, 6 / 8.0, 7 / 8.0, 1.0, 1.0}));
}

TEST(FontListBuilder, FastModeOffersOnlyTheSixNamedFonts)
{
    const FakeFontSource source({{"Arial", "Arial", 23}, {"Liberation Sans", "", 23}, {"Courier", "", 20},
        {"Times New Roman", "", 23}, {"Calligraphy", "Liberation Serif", 23}});
    FontListOptions fast;
    fast.fastMode = true;
    EXPECT_EQ(Names(BuildFontList(source, fast)), (QStringList {"Arial", "Courier", "Times New Roman"}));
}

// The limit counts fonts looked at, not rows kept: "Font 03" is 200 high and drops out, yet it
// uses one of the 36 places, so the list ends at "Font 36" with 35 rows.
TEST(FontListBuilder, DeveloperModeConsidersTheFirst36)
{
    QList<FakeFont> fonts;
    for (int i = 1; i <= 50; ++i)
        fonts.append({QStringLiteral("Font %1").arg(i, 2, 10, QLatin1Char('0')), "", i == 3 ? 200 : 20});
    const FakeFontSource source(fonts);
    FontListOptions developer;
    developer.developerMode = true;
    const FontList list = BuildFontList(source, developer);
    EXPECT_EQ(list.rows.size(), 35); // 36 considered, one too tall
    EXPECT_EQ(list.rows.last().name, "Font 36");
    EXPECT_EQ(BuildFontList(source, {}).rows.size(), 49);
}

TEST(FontListBuilder, CommandLineWordTurnsDeveloperModeOn)
{
    // The word is found inside a longer command line, but only in this exact case.
    EXPECT_TRUE(CurrentFontListOptions("x OpenUpWide y").developerMode);
    EXPECT_FALSE(CurrentFontListOptions("openupwide").developerMode);
    EXPECT_FALSE(CurrentFontListOptions("").fastMode);
}

TEST(FontListBuilder, TheSystemListsTheCommonNamesThroughTheirMetricTwins)
{
    if (!QFontDatabase::families().contains("Liberation Sans"))
        GTEST_SKIP() << "the Liberation fonts are not installed";
    const SystemFontSource source;
    const FontList list = BuildFontList(source, {});
    // The name is searched for with its markers on both sides, so "Courier New" cannot be
    // satisfied by a longer name that contains it.
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "Liberation Serif"})
        EXPECT_TRUE(list.installedFonts.contains(QStringLiteral("~@~%1~@~").arg(name))) << name;
    const FontSource::Measure arial = source.MeasureAt15("Arial");
    EXPECT_EQ(arial.reportedName, "Arial");
    EXPECT_GT(arial.height, 4);
    EXPECT_LT(arial.height, 100);
    EXPECT_EQ(SystemFontSource::MetricTwin("arial"), "Liberation Sans");
    EXPECT_EQ(SystemFontSource::MetricTwin("Comic Sans MS"), "");
}

TEST(FontListBuilder, LoadingFillsBothGlobalListsAndDrivesTheProgressSink)
{
    // Both strings are process-wide, so they are saved here and restored at the end to keep later
    // tests independent of this one.
    const QString saved = mdlKNVL::InstalledFonts, savedUpper = mdlKNVL::InstalledFontsUpper;
    double last = 0;
    int steps = 0;
    mdlKNVL::SetFontListProgress([&](double share) {
        last = share;
        ++steps;
    });
    LoadInstalledFonts();
    // The sink captures locals by reference and must be cleared before they go out of scope.
    mdlKNVL::SetFontListProgress({});
    EXPECT_TRUE(mdlKNVL::InstalledFonts.startsWith("~@~"));
    EXPECT_EQ(mdlKNVL::InstalledFontsUpper, mdlKNVL::InstalledFonts.toUpper());
    EXPECT_EQ(LoadedFontList().installedFonts, mdlKNVL::InstalledFonts);
    EXPECT_EQ(last, 1.0);
    EXPECT_GT(steps, 1);
    mdlKNVL::InstalledFonts = saved;
    mdlKNVL::InstalledFontsUpper = savedUpper;
}

} // namespace
