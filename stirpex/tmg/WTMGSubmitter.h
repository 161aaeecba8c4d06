/*
 * Answers each text request with a null QString, for which isEmpty() is true; the class holds no
 * data of its own and reads none.
 */
#pragma once

#include "WABSSubmitter.h"

// A project names no submitter: every text is empty.
class WTMGSubmitter final : public WABSSubmitter {
public:
    QString Name() override { return {}; }
    QString AddressLine1() override { return {}; }
    QString AddressLine2() override { return {}; }
    QString AddressLine3() override { return {}; }
    QString Country() override { return {}; }
    QString Phone() override { return {}; }
    QString Email() override { return {}; }
    QString RecordText() override { return {}; }
};
