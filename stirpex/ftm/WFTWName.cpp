/*
 * Puts a person's name together from the record and its text chain, then splits it into given
 * names and surname once, in the constructor. ParseName calls SplitName again as long as the last
 * word is a suffix and the text shrinks, then puts the suffixes behind the given names. Prefix and
 * Suffix stay empty.
 */
#include "WFTWName.h"

#include "WABSCitation.h"
#include "WABSNote.h"
#include "WFTWCollection.h"

#include <QByteArray>
#include <QStringList>

namespace {

bool IsSuffix(const QString& word)
{
    static const QStringList kSuffixes
        = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"), QStringLiteral("V"),
            QStringLiteral("VI"), QStringLiteral("VII"), QStringLiteral("VIII"), QStringLiteral("REV"),
            QStringLiteral("REV."), QStringLiteral("SR"), QStringLiteral("SR."), QStringLiteral("DR"),
            QStringLiteral("DR."), QStringLiteral("M.D."), QStringLiteral("JR"), QStringLiteral("JR.")};
    // The longest entries, such as VIII, have four characters, so longer words skip the
    // upper-casing and the list search.
    return word.size() >= 1 && word.size() <= 4 && kSuffixes.contains(word.toUpper());
}

// Given names and surname of one name text; the given names keep their value
// when the text is a single word.
void SplitName(const QString& name, QString& surname, QString& givenNames)
{
    if (name.isEmpty()) {
        surname.clear();
        givenNames.clear();
        return;
    }
    qsizetype first = -1;
    qsizetype second = -1;
    qsizetype lastBlank = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == QLatin1Char('\\')) {
            if (first < 0) {
                first = i;
            } else {
                second = i;
                break;
            }
        } else if (c == QLatin1Char(' ')) {
            lastBlank = i;
        }
    }
    // Two backslashes enclose the surname: "John \Smith\" has them at 5 and 11, so the surname is
    // the five characters from 6, and the given names keep their trailing blank.
    if (second >= 0) {
        givenNames = name.left(first);
        surname = name.mid(first + 1, second - first - 1);
    } else if (lastBlank < 0) {
        surname = name;
    } else {
        givenNames = name.left(lastBlank);
        surname = name.mid(lastBlank + 1);
    }
}

} // namespace

void WFTWName::ParseName(const QString& name, QString& surname, QString& givenNames)
{
    // A suffix sends the given names through the split again; each round
    // works on a shorter text, and a round that would not shrink it keeps the
    // word as the surname, so names like "Jr Jr" end.
    QStringList suffixes;
    QString text = name;
    SplitName(text, surname, givenNames);
    // "John Smith Jr III" takes two rounds: III comes off, then Jr, which is prepended to keep the
    // order. The result is surname Smith with given names "John Jr III".
    while (IsSuffix(surname) && givenNames.size() < text.size()) {
        suffixes.prepend(surname);
        // SplitName writes givenNames before it reads the surname from its input, so the input has
        // to be a separate copy.
        text = givenNames;
        SplitName(text, surname, givenNames);
    }
    for (const QString& s : suffixes)
        givenNames += QLatin1Char(' ') + s;
    surname.remove(QLatin1Char(','));
}

WFTWName::WFTWName(WFTWCollection* collection, qint64 individualRecord)
{
    QByteArray start;
    // The 19 two-byte characters fill offsets 86 to 123; a longer name continues in the chain
    // named at offset 24.
    for (int i = 0; i < 19; ++i) {
        const qint64 at = individualRecord + 86 + 2 * i;
        if (collection->ByteAt(at) == 0)
            break;
        const quint16 c = collection->Int16At(at);
        start.append(static_cast<char>(c & 0xFF));
        start.append(static_cast<char>(c >> 8));
    }
    m_fullName = WFTWCollection::FromUtf16(start);
    const qint32 more = collection->Int32At(individualRecord + 24);
    if (more > 0)
        m_fullName += collection->ConvertedTextChain(more);
    ParseName(m_fullName, m_surname, m_givenNames);
}

QString WFTWName::Surname()
{
    return m_surname;
}

QString WFTWName::GivenNames()
{
    return m_givenNames;
}

QString WFTWName::Prefix()
{
    return {};
}

QString WFTWName::Suffix()
{
    return {};
}

std::unique_ptr<WABSCitation> WFTWName::Citation(qint32)
{
    return nullptr;
}

std::unique_ptr<WABSNote> WFTWName::Note()
{
    return nullptr;
}
