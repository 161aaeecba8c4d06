#pragma once

#include "WTMGSentence.h"

#include <QStringList>

class WTMGCollection;

// A source's footnote: its type's template with the bracketed elements
// ("[AUTHOR]") replaced by the pieces of the source's information. It has
// no principals.
class WTMGSourceSent final : public WTMGSentence {
public:
    WTMGSourceSent(WTMGCollection* collection, QString footnoteTemplate, const QString& information);

    QString VariableValue(const QString& name, bool optional, bool alone) override;
    QString Text() override;

private:
    WTMGCollection* m_tmg;
    QStringList m_pieces;
    QString m_template;
    QString m_text;
    bool m_built = false;
};
