/*
 * Swaps itself in for the current drives while it lives, so nested fakes must be destroyed in
 * reverse order.
 */
#include "FakeDiscDrives.h"

namespace cv {

FakeDiscDrives::FakeDiscDrives() : m_previous(&CurrentDiscDrives())
{
    SetDiscDrives(this);
}

FakeDiscDrives::~FakeDiscDrives()
{
    SetDiscDrives(m_previous);
}

void FakeDiscDrives::AddDisc(const QString& folder)
{
    QString place = folder;
    // The size test keeps "/" from becoming empty.
    while (place.size() > 1 && place.endsWith(QLatin1Char('/')))
        place.chop(1);
    m_discs.append(MountedDisc {QStringLiteral("sr%1").arg(m_discs.size()), place});
}

} // namespace cv
