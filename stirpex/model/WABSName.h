#pragma once

#include <QString>

#include <memory>

class WABSCitation;
class WABSNote;

// A person's name: surname, given names, prefix and suffix.
class WABSName {
public:
    WABSName() = default;
    WABSName(const WABSName&) = delete;
    WABSName& operator=(const WABSName&) = delete;
    virtual ~WABSName() = default;

    virtual QString Surname() = 0;
    virtual QString GivenNames() = 0;
    virtual QString Prefix() = 0;
    virtual QString Suffix() = 0;
    virtual std::unique_ptr<WABSCitation> Citation(qint32 index) = 0;
    virtual std::unique_ptr<WABSNote> Note() = 0;

    qint32 CitationCount() const { return m_citationCount; }
    QString CitationsText();
    QString NoteText();
    // The surname, upper-cased when option NameUpper is set.
    QString DisplaySurname();
    // Given names and the surname (between slashes with option NameSlash);
    // with the flag and option PreSuf also prefix and suffix.
    QString FormattedName(bool withPrefixSuffix);

protected:
    qint32 m_citationCount = 0;
};
