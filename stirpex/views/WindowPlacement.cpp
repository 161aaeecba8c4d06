/*
 * Loads and saves the main window's placement as integers in the ini file, with a default for each
 * missing key. The flags are not saved; loading derives them from the minimised position and
 * restoreToMaximized.
 */
#include "WindowPlacement.h"

#include "IniFile.h"

namespace sx {

namespace {
const QString kGeneral = QStringLiteral("General");
int Read(const char* key, int defaultValue)
{
    return IniReadInteger(kGeneral, QLatin1String(key), defaultValue);
}
void Write(const char* key, int value)
{
    IniWriteInteger(kGeneral, QLatin1String(key), value);
}
} // namespace

WindowPlacement LoadWindowPlacement(QSize screen, bool restoreToMaximized)
{
    WindowPlacement p;
    p.showCmd = Read("ShowCmd", WindowPlacement::ShowMaximized);
    p.minPosition = QPoint(Read("MinX", -1), Read("MinY", -1));
    // The flag only matters with a minimised position to restore from.
    p.flags = (p.minPosition.x() == -1 || p.minPosition.y() == -1) ? 0 : (restoreToMaximized ? 2 : 1);
    p.maxPosition = QPoint(Read("MaxX", 0), Read("MaxY", 0));
    // Top and Left are read before Bottom and Right, whose defaults are seven times the values
    // just read, stored or not: a screen 800 high gives 100 and 700.
    p.top = Read("Top", screen.height() / 8);
    p.left = Read("Left", screen.width() / 8);
    p.bottom = Read("Bottom", 7 * p.top);
    p.right = Read("Right", 7 * p.left);
    return p;
}

void SaveWindowPlacement(const WindowPlacement& p)
{
    // Groups the nine writes into one batch, which IniEndBatch must close.
    IniBeginBatch();
    Write("ShowCmd", p.showCmd);
    Write("MinX", p.minPosition.x());
    Write("MinY", p.minPosition.y());
    Write("MaxX", p.maxPosition.x());
    Write("MaxY", p.maxPosition.y());
    Write("Top", p.top);
    Write("Left", p.left);
    Write("Bottom", p.bottom);
    Write("Right", p.right);
    IniEndBatch();
}

} // namespace sx
