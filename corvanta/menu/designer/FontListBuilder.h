#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The installed fonts the program's font list offers, chosen without a
// window: names trimmed, blanks skipped, fonts whose name measures 4 pixels or
// less, or 100 or more, at 15 points left out, case twins listed once; in fast
// mode only six named fonts; in developer mode only the first 36 considered.
namespace cv::menu {

// The installed screen fonts, in the system's order.
class FontSource {
public:
    virtual ~FontSource() = default;
    virtual int Count() const = 0;
    virtual QString Name(int index) const = 0; // 0-based
    struct Measure {
        QString reportedName; // the family a font of that name turns out to be
        int height = 0; // the name's height in that font at 15 points, pixels
    };
    virtual Measure MeasureAt15(const QString& name) const = 0;
};

// The fonts of the font database (fontconfig): its families, and "Arial",
// "Times New Roman" and "Courier New" where fontconfig maps them to an
// installed family of the same metrics. Text is measured at 96 dpi.
class SystemFontSource final : public FontSource {
public:
    SystemFontSource();
    int Count() const override { return int(m_names.size()); }
    QString Name(int index) const override { return m_names.value(index); }
    Measure MeasureAt15(const QString& name) const override;
    // The three common names and the families fontconfig answers for them.
    static QString MetricTwin(const QString& alias);

private:
    QStringList m_names;
};

struct FontListOptions {
    bool fastMode = false; // the marker file exists: six fonts only
    bool developerMode = false; // "OpenUpWide" on the command line: 36 fonts at most
};

struct FontListRow {
    QString name;
    int height = 0; // the row's height: the name's height plus 10
};

struct FontList {
    QList<FontListRow> rows; // in the source's order (the window sorts them)
    QString installedFonts; // "~@~" + each listed name + "~@~"
};

// progress gets k / n after each non-empty name and 1 at the end.
FontList BuildFontList(const FontSource& source, const FontListOptions& options,
    const std::function<void(double)>& progress = {});

// The options of this run: the marker file "c:\fastfonts.txt" (through the
// drive map) and the developer word in the command line.
FontListOptions CurrentFontListOptions(const QString& commandLine);

// Builds mdlKNVL's two lists from the system's fonts (mdlKNVL's font-list
// loader); its progress goes to mdlKNVL::ReportFontListProgress.
void LoadInstalledFonts();
// The rows the last LoadInstalledFonts built.
const FontList& LoadedFontList();

} // namespace cv::menu
