#pragma once

#include "WDate.h"

#include <memory>

// A date of a TMG project. A date code of exactly 30 characters that starts
// with "1" is structured (year, month, day, qualifier, second date at fixed
// places); any other code is a text date shown from its 2nd character on.
class WTMGDate final : public WDate {
public:
    explicit WTMGDate(const QString& code);
    // The audit date of a person ("LAST_EDIT"): 8 characters are yyyymmdd,
    // any other text is shown as it stands.
    static std::unique_ptr<WTMGDate> FromAuditText(const QString& text);

    QString RawCode;

private:
    WTMGDate() = default;
    void SetParts(int year, int month, int day);
};
