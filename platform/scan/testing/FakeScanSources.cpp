/*
 * Saves the current sources before installing itself, so nested fakes must end in reverse order.
 */
#include "FakeScanSources.h"

namespace cv {

FakeScanSources::FakeScanSources() : m_previous(&CurrentScanSources())
{
    SetScanSources(this);
}

FakeScanSources::~FakeScanSources()
{
    SetScanSources(m_previous);
}

} // namespace cv
