#pragma once

#include "WTMGEventSent.h"

// The sentence of a person's other name: the name's own sentence, else its
// tag type's. The person is the only principal.
class WTMGNameSent final : public WTMGEventSent {
public:
    WTMGNameSent(WTMGCollection* collection, qint32 namePosition, qint32 tagType, qint32 individual);

    QString VariableValue(const QString& name, bool optional, bool alone) override;

private:
    qint32 m_name;
    qint32 m_individual;
};
