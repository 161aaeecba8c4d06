#pragma once

#include "WABSRepo.h"

class WPAFCollection;

// A PAF 3 or PAF 4 repository record; texts are empty when the record cannot
// be addressed.
class WPAF34Repo final : public WABSRepo {
public:
    WPAF34Repo(WPAFCollection* collection, qint32 number);

    QString Name() override;
    std::unique_ptr<WABSAddress> Address() override;
    std::unique_ptr<WABSNote> ExtraInfo() override;

private:
    const char* m_record = nullptr;
};
