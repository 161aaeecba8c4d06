#pragma once

#include "WDate.h"

#include <memory>

// A Brinmoor date code: empty, a one-letter word, ":" and a text, or an
// 18-character structured code (qualifier, era, day, month, year and a
// second date). Audit dates come from yyyymmdd integers.
class WBRNDate final : public WDate {
public:
    explicit WBRNDate(const QString& code);
    // From the integer columns "added" and "Updated".
    static std::unique_ptr<WBRNDate> FromAuditNumber(qint64 value);

    const QString& Code() const { return m_code; }

private:
    void SetText(const QString& text);

    QString m_code;
};
