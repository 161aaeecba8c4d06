#pragma once

#include "DiscDrives.h"

namespace cv {

// Drives for tests: each added folder is a mounted disc, in the order added.
// Constructing it installs it; destroying it puts the previous drives back.
class FakeDiscDrives final : public DiscDrives {
public:
    FakeDiscDrives();
    ~FakeDiscDrives() override;
    FakeDiscDrives(const FakeDiscDrives&) = delete;
    FakeDiscDrives& operator=(const FakeDiscDrives&) = delete;

    void AddDisc(const QString& folder);
    QList<MountedDisc> MountedDiscs() override { return m_discs; }

private:
    DiscDrives* m_previous;
    QList<MountedDisc> m_discs;
};

} // namespace cv
