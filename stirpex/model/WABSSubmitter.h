/*
 * Declares the texts that a subclass must supply about a file's submitter. Copying is disabled,
 * and the virtual destructor lets an owner delete the object through this base.
 */
#pragma once

#include <QString>

// Who submitted the file.
class WABSSubmitter {
public:
    WABSSubmitter() = default;
    WABSSubmitter(const WABSSubmitter&) = delete;
    WABSSubmitter& operator=(const WABSSubmitter&) = delete;
    virtual ~WABSSubmitter() = default;

    virtual QString Name() = 0;
    virtual QString AddressLine1() = 0;
    virtual QString AddressLine2() = 0;
    virtual QString AddressLine3() = 0;
    virtual QString Country() = 0;
    virtual QString Phone() = 0;
    virtual QString Email() = 0;
    virtual QString RecordText() = 0;
};
