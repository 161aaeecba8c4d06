/*
 * Holds one unowned pointer to the installed chooser; while it is null, requests go to a built-in
 * chooser that answers as if cancelled.
 */
#include "AppChooser.h"

namespace cv {

namespace {

class NoAppChooser final : public AppChooser {
public:
    int ChooseApplication(const QString&, const QList<DesktopEntry>&, int) override { return -1; }
};

AppChooser*& Installed()
{
    static AppChooser* chooser = nullptr;
    return chooser;
}

} // namespace

void SetAppChooser(AppChooser* chooser)
{
    Installed() = chooser;
}

AppChooser& CurrentAppChooser()
{
    static NoAppChooser none;
    if (Installed())
        return *Installed();
    return none;
}

} // namespace cv
