#pragma once

#include "WABSEvent.h"

// An LDS ordinance; the temple flag is set when it names a temple.
class WABSLDSEvent : public WABSEvent {
public:
    bool HasTemple() const { return m_templeFlag != 0; }

protected:
    qint32 m_reserved2 = 0;
    quint8 m_templeFlag = 0;
};
