/*
 * Writes the two drawing calls down as text, flags as 1 or 0, for tests to compare.
 */
#include "FakeRenderHost.h"

namespace cv::menu {

void FakeRenderHost::SetHighlight(bool visible)
{
    calls << QStringLiteral("SetHighlight %1").arg(visible ? 1 : 0);
}

void FakeRenderHost::PositionButtonStuff(int index, bool evenIfAdding)
{
    calls << QStringLiteral("PositionButtonStuff %1 %2").arg(index).arg(evenIfAdding ? 1 : 0);
}

} // namespace cv::menu
