#pragma once

#include "WDate.h"

#include <QByteArrayView>

class WPAFMMF;

// A date decoded from a PAF date field into the fields of WDate: the 6-byte
// form of PAF 3 and 4, or the 12-byte form of PAF 5, whose text dates name a
// text record of the mapping. Bytes that fit no form give an empty date.
class WPafDate final : public WDate {
public:
    // PAF 3 and 4: 6 bytes.
    explicit WPafDate(QByteArrayView field);
    // PAF 5: 12 bytes; without a mapping a text date stays empty.
    WPafDate(QByteArrayView field, const WPAFMMF* mapping);

private:
    void DecodePaf5Part(QByteArrayView part, int form, WDatePart& into, const WPAFMMF* mapping);
    void FinishText();

    bool m_statusText = false;
};
