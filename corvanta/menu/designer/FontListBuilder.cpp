/*
 * Builds the list of fonts the program offers. SystemFontSource gathers and measures the installed
 * families, BuildFontList filters any FontSource into rows and a searchable string, and
 * LoadInstalledFonts joins the two with this run's options and publishes the result. The latest
 * list lives in one static object that LoadedFontList hands out by reference, so its contents
 * change with the next load, and it is empty before the first.
 */
#include "FontListBuilder.h"

#include "FileSystem.h"
#include "FontListProgress.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoStartup.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QSet>

#include <cmath>

namespace cv::menu {

namespace {

const QStringList kFastFonts {QStringLiteral("Arial"), QStringLiteral("Spumoni"), QStringLiteral("Courier"),
    QStringLiteral("Roman"), QStringLiteral("Terminal"), QStringLiteral("Times New Roman")};

const QStringList kCommonNames {QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New")};

QFont FontAt15(const QString& name)
{
    QFont font(name);
    font.setPointSize(15);
    return font;
}

// A function-local static, so the list is created at its first use and does not depend on the
// order of start-up.
FontList& Loaded()
{
    static FontList list;
    return list;
}

} // namespace

SystemFontSource::SystemFontSource()
{
    m_names = QFontDatabase::families();
    QSet<QString> present;
    for (const QString& n : m_names)
        present.insert(n.toUpper());
    // The common names are added after the real families, and only when missing, so a name that is
    // really installed keeps its place and is not listed twice.
    for (const QString& alias : kCommonNames) {
        if (!present.contains(alias.toUpper()) && !MetricTwin(alias).isEmpty())
            m_names.append(alias);
    }
}

// Gives an empty string for a name outside the table, and also when the system answers the name
// with some other family, so a chance substitute does not pass as a match.
QString SystemFontSource::MetricTwin(const QString& alias)
{
    static const QHash<QString, QString> twins {{QStringLiteral("ARIAL"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("TIMES NEW ROMAN"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("COURIER NEW"), QStringLiteral("Liberation Mono")}};
    const QString twin = twins.value(alias.toUpper());
    if (twin.isEmpty())
        return QString();
    // Only when fontconfig really answers the name with that family.
    const QString resolved = QFontInfo(FontAt15(alias)).family();
    return resolved.compare(twin, Qt::CaseInsensitive) == 0 ? twin : QString();
}

FontSource::Measure SystemFontSource::MeasureAt15(const QString& name) const
{
    const QFont font = FontAt15(name);
    // The image is never drawn on; it only fixes the resolution. 3780 dots per metre is about 96
    // dpi, so 15 points come to 20 pixels whatever the screen.
    QImage surface(1, 1, QImage::Format_ARGB32);
    surface.setDotsPerMeterX(3780);
    surface.setDotsPerMeterY(3780);
    const QFontMetricsF metrics(font, &surface);
    // Without this, "Arial" served by Liberation Sans would report the latter's name and fail the
    // fast mode test in BuildFontList.
    Measure m;
    // A common name served by its metric twin counts as that name.
    m.reportedName = kCommonNames.contains(name, Qt::CaseInsensitive) && !MetricTwin(name).isEmpty()
        ? name
        : QFontInfo(font).family();
    // The height of a line of the name in that font.
    m.height = int(std::lround(metrics.height()));
    return m;
}

FontList BuildFontList(const FontSource& source, const FontListOptions& options,
    const std::function<void(double)>& progress)
{
    FontList list;
    // Opens with a separator so that each name has one on both sides, as in
    // "~@~Arial~@~Courier~@~", and can be searched for whole.
    list.installedFonts = QStringLiteral("~@~");
    QSet<QString> keys;
    const int n = source.Count();
    for (int k = 1; k <= n; ++k) {
        const QString name = source.Name(k - 1).trimmed();
        if (!name.isEmpty()) {
            const FontSource::Measure m = source.MeasureAt15(name);
            const bool allowed = !options.fastMode || kFastFonts.contains(m.reportedName);
            // Heights from 5 to 99 pass. A name is remembered only once it is listed, so a
            // rejected font does not shut out a later one that differs only in case.
            if (m.height > 4 && m.height < 100 && allowed && !keys.contains(name.toUpper())) {
                keys.insert(name.toUpper());
                list.rows.append({name, m.height + 10});
                list.installedFonts += name + QStringLiteral("~@~");
            }
            if (progress && n > 0)
                progress(double(k) / n);
        }
        // The count includes blank and rejected names. The test comes after the work, so the 36th
        // name is still handled before the loop ends.
        if (options.developerMode && k > 35)
            break;
    }
    // Brings the progress to its end also when the loop stopped early or the last names were
    // blank.
    if (progress)
        progress(1.0);
    return list;
}

FontListOptions CurrentFontListOptions(const QString& commandLine)
{
    FontListOptions options;
    // Only the file's existence counts; its contents are not read.
    options.fastMode = cv::fs::IsFile(QStringLiteral("c:\\fastfonts.txt"));
    options.developerMode = commandLine.contains(QLatin1String("OpenUpWide"));
    return options;
}

void LoadInstalledFonts()
{
    const SystemFontSource source;
    // The new list replaces the old one only when it is complete, so code called from the progress
    // report still sees the previous rows.
    Loaded() = BuildFontList(source, CurrentFontListOptions(mdlRaredo::CommandLine()),
        [](double share) { mdlKNVL::ReportFontListProgress(share); });
    mdlKNVL::InstalledFonts = Loaded().installedFonts;
    // Derived from the line above, so the two strings must be set together and in this order.
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
}

const FontList& LoadedFontList() { return Loaded(); }

} // namespace cv::menu
