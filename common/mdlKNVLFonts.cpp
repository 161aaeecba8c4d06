/*
 * Holds the font names in one delimited string with an upper-case copy, and picks a usable name
 * from them. GetValidFontName only searches these strings, so LoadFontList has to run before it
 * for an installed name to be recognized.
 */
#include "mdlKNVLFonts.h"

#include <QFontDatabase>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cmath>

namespace mdlKNVL {

QString InstalledFonts;
QString InstalledFontsUpper;

namespace {
void (*g_fontListLoader)() = nullptr;
}

void SetFontListLoader(void (*loader)())
{
    g_fontListLoader = loader;
}

void LoadFontList()
{
    if (!InstalledFonts.isEmpty())
        return;
    if (g_fontListLoader) {
        // The loader has to fill both strings itself, as nothing is added after it returns.
        g_fontListLoader();
        return;
    }
    QString list = QStringLiteral("~@~");
    // The font database needs the GUI application; without one there are no fonts to list.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QString& family : QFontDatabase::families())
            list += family + QStringLiteral("~@~");
    }
    // Even without fonts the list is "~@~", not empty, so later calls return early.
    InstalledFonts = list;
    InstalledFontsUpper = list.toUpper();
}

QString GetValidFontName(QString& fontName)
{
    if (fontName.isEmpty())
        fontName = QStringLiteral("ARIAL");
    if (InstalledFontsUpper.contains(QStringLiteral("~@~") + fontName.toUpper() + QStringLiteral("~@~")))
        return fontName;
    if (InstalledFontsUpper.contains(QLatin1String("~ARIAL~")))
        return QStringLiteral("Arial");
    // The first installed font of the list.
    const QStringList fonts = InstalledFonts.split(QStringLiteral("~@~"), Qt::SkipEmptyParts);
    return fonts.isEmpty() ? QStringLiteral("Arial") : fonts.first();
}

long DarkenColor(long color)
{
    const long r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    // A channel of 255 becomes 102; red sits in the lowest byte.
    auto dark = [](long c) { return long(std::lround(double(c) / 2.5)); };
    return dark(r) + 256 * dark(g) + 65536 * dark(b);
}

} // namespace mdlKNVL
