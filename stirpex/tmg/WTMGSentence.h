#pragma once

#include <QChar>
#include <QString>

// A sentence template of a TMG project expanded into text. Templates mix
// plain text with bracketed variables ("[P]", "[D]"), optional groups in
// angle brackets (dropped when none of their variables has a value),
// alternatives for a living and a deceased principal ("a||b") and for one
// and two principals ("a|b"). A repeated "[P]" becomes "He" or "She".
class WTMGSentence {
public:
    WTMGSentence() = default;
    WTMGSentence(const WTMGSentence&) = delete;
    WTMGSentence& operator=(const WTMGSentence&) = delete;
    virtual ~WTMGSentence();

    // The value of a variable; optional inside a group (no "unknown"
    // phrases then), alone when it is the whole text being expanded.
    virtual QString VariableValue(const QString& name, bool optional, bool alone) = 0;
    virtual bool UseSecondAlternative();
    virtual QChar SexLetter();
    virtual int PrincipalCount();
    virtual QString Text() = 0;

    QString Expand(const QString& text);

private:
    QString ExpandPart(const QString& text, bool optional, bool& hasContent);
    QString ValueWithPronoun(const QString& name, bool optional, bool alone);

    bool m_firstP = false;
};
