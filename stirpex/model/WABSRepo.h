#pragma once

#include <QString>

#include <memory>

class WABSAddress;
class WABSNote;

// A repository that holds sources.
class WABSRepo {
public:
    WABSRepo() = default;
    WABSRepo(const WABSRepo&) = delete;
    WABSRepo& operator=(const WABSRepo&) = delete;
    virtual ~WABSRepo() = default;

    virtual QString Name() = 0;
    virtual std::unique_ptr<WABSAddress> Address() = 0;
    // No reader has more to tell; none.
    virtual std::unique_ptr<WABSNote> ExtraInfo();
    virtual QString RecordText();
};
