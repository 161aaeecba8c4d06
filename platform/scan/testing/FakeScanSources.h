#pragma once

#include "ScanSources.h"

namespace cv {

// Scanning sources for tests: answers the session it holds and counts the
// lookups. Constructing it installs it; destroying it puts the previous
// one back.
class FakeScanSources final : public ScanSources {
public:
    FakeScanSources();
    ~FakeScanSources() override;
    FakeScanSources(const FakeScanSources&) = delete;
    FakeScanSources& operator=(const FakeScanSources&) = delete;

    ScanSession Open() override
    {
        ++opened;
        return session;
    }

    ScanSession session;
    int opened = 0;

private:
    ScanSources* m_previous;
};

} // namespace cv
