#pragma once

#include <QString>
#include <QStringList>

// A note: a list of text lines. Readers subclass it only to fill the lines.
class WABSNote {
public:
    WABSNote() = default;
    virtual ~WABSNote() = default;

    // Empty texts are not added.
    void AddLine(const QString& text);
    // The first line as it is, each further one trimmed and preceded by the
    // separator; empty for a note without lines.
    QString JoinedText(const QString& separator) const;
    const QStringList& Lines() const { return m_lines; }

protected:
    QStringList m_lines;
};
