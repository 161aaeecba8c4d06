/*
 * Composes a person's name from the parts a subclass reads, while global options decide on upper
 * case, slashes and affixes.
 */
#include "WABSName.h"

#include "TextHelpers.h"
#include "WABSCitation.h"
#include "WABSNote.h"
#include "WOptions.h"

QString WABSName::CitationsText()
{
    return sx::NumberedCitations(CitationCount(), [this](qint32 i) { return Citation(i); });
}

QString WABSName::NoteText()
{
    std::unique_ptr<WABSNote> note = Note();
    return note ? note->JoinedText(QStringLiteral("\r\n")) : QString();
}

QString WABSName::DisplaySurname()
{
    const QString s = Surname();
    return WOptions::GetBool(WOpt::NameUpper) ? sx::UpperCaseText(s) : s;
}

// With NameUpper and NameSlash set, "Ann" and "Lee" become "Ann /LEE/".
QString WABSName::FormattedName(bool withPrefixSuffix)
{
    // The caller's flag and option PreSuf must both be set; otherwise Prefix() and Suffix() are
    // not even read.
    const bool affixes = withPrefixSuffix && WOptions::GetBool(WOpt::PreSuf);
    QString s;
    if (affixes) {
        s += Prefix();
        if (!s.isEmpty())
            s += QLatin1Char(' ');
    }
    s += GivenNames();
    if (!s.isEmpty())
        s += QLatin1Char(' ');
    if (WOptions::GetBool(WOpt::NameSlash))
        s += QLatin1Char('/') + DisplaySurname() + QLatin1Char('/');
    else
        s += DisplaySurname();
    if (affixes) {
        const QString suffix = Suffix();
        if (!suffix.isEmpty()) {
            // The blank is added only between texts, so a suffix standing alone gets none in
            // front.
            if (!s.isEmpty())
                s += QLatin1Char(' ');
            s += suffix;
        }
    }
    return s;
}
