#pragma once

#include "ScanSources.h"

namespace cv {

// SANE's local devices. SANE has no default device: the first one stands
// for it. Where SANE cannot start, scanning is not available.
class SaneScanSources final : public ScanSources {
public:
    ScanSession Open() override;
};

} // namespace cv
