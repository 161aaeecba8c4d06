#pragma once

// The common base of every index the viewer builds.
class WABSIndex {
public:
    WABSIndex() = default;
    WABSIndex(const WABSIndex&) = delete;
    WABSIndex& operator=(const WABSIndex&) = delete;
    virtual ~WABSIndex() = default;
};
