#pragma once

#include "WTMGSentence.h"

#include <QStringList>

#include <memory>

class WDate;
class WTMGCollection;
class WTMGIndividual;

// The sentence of an event: the first principal's own sentence for the
// event, else its tag type's. Role variables ("[R=Witness]") cut the
// template into sections, each shown on its own line after its label.
class WTMGEventSent : public WTMGSentence {
public:
    WTMGEventSent(WTMGCollection* collection, qint32 eventPosition, qint32 tagType);
    ~WTMGEventSent() override;

    QString VariableValue(const QString& name, bool optional, bool alone) override;
    bool UseSecondAlternative() override;
    QChar SexLetter() override;
    int PrincipalCount() override;
    // The template, two line breaks, the expanded sections.
    QString Text() override;

    const QString& Template() const { return m_template; }

protected:
    explicit WTMGEventSent(WTMGCollection* collection);

    // Values every sentence with principals shares: names, pronouns,
    // parents, ages, place pieces; the event's date and memo.
    QString PrincipalValue(const QString& name, bool optional, bool alone);
    static QString DateValue(const WDate* date, bool optional, bool alone);
    static QString MemoValue(const QString& memo, int part, bool optional);

    WTMGCollection* m_tmg;
    qint32 m_event = 0;
    qint32 m_principal1Id = 0;
    qint32 m_principal2Id = 0;
    std::unique_ptr<WTMGIndividual> m_principal1;
    std::unique_ptr<WTMGIndividual> m_principal2;
    QString m_template;

private:
    void BuildSections();
    QString AgeValue(WTMGIndividual* principal, bool exact, bool optional, bool alone);
    QString ParentsValue(WTMGIndividual* principal, bool optional);
    QString PlacePiece(int piece);

    QString m_text;
    bool m_built = false;
    QStringList m_sections;
    QStringList m_labels;
};
