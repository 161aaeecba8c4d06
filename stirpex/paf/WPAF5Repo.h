#pragma once

#include "WABSRepo.h"

class WPAFCollection;

// A PAF 5 repository record; texts are empty when it cannot be addressed.
class WPAF5Repo final : public WABSRepo {
public:
    WPAF5Repo(WPAFCollection* collection, qint32 number);

    QString Name() override;
    std::unique_ptr<WABSAddress> Address() override;
    std::unique_ptr<WABSNote> ExtraInfo() override;

private:
    const char* m_record = nullptr;
};
