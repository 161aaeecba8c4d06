#pragma once

#include "Clock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The tip of the day: the list of tips, the random choice, and the check a
// start makes before it shows one.
namespace TipOfTheDay {

// The tips in their order, positions 1 to Tips().size(), the program's title
// in them where they name it.
QStringList Tips();
// A position 1 .. count from r in [0, 1): the integer part of r * count + 1.
int PositionFor(double r, int count);

// Whether a start shows a tip: "Show Tips" on, an empty command line, and no
// import hand-off waiting (Import.Brinmoor in the program or data folder,
// launchCVImport.dat, launchWRFImport.dat in the data folder). Any failure
// while looking means no tip.
bool ShouldShowAtStart(bool showTips, const QString& commandLine, const QString& programFolder,
                       const QString& dataFolder);

// The main window's start-up tick: 500 ms after Start it stops itself and,
// when the check passes, calls show (which shows the tip window modally).
class StartupTip final {
public:
    struct Inputs {
        std::function<bool()> showTips;
        std::function<QString()> commandLine;
        QString programFolder;
        QString dataFolder;
    };
    StartupTip(Inputs inputs, std::function<void()> show);
    void Start();
    bool Enabled() const;

private:
    void Tick();
    Inputs m_inputs;
    std::function<void()> m_show;
    std::unique_ptr<cv::Timer> m_timer;
};

} // namespace TipOfTheDay
