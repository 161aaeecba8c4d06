/*
 * Passes colour requests to the installed chooser, held as an unowned pointer; while it is null, a
 * local object answers them with nullopt.
 */
#include "ColorChooser.h"

namespace cv {

namespace {

class NoColorChooser final : public ColorChooser {
public:
    std::optional<qint32> ChooseColor(QWidget*, qint32) override { return std::nullopt; }
};

ColorChooser*& Installed()
{
    static ColorChooser* chooser = nullptr;
    return chooser;
}

} // namespace

void SetColorChooser(ColorChooser* chooser)
{
    Installed() = chooser;
}

ColorChooser& CurrentColorChooser()
{
    static NoColorChooser none;
    if (Installed())
        return *Installed();
    return none;
}

} // namespace cv
