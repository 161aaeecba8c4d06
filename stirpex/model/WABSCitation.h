#pragma once

#include <QString>

#include <memory>

class WABSNote;
class WABSSource;

// A citation of a source: its detail (page) text, a note and the source.
class WABSCitation {
public:
    WABSCitation() = default;
    WABSCitation(const WABSCitation&) = delete;
    WABSCitation& operator=(const WABSCitation&) = delete;
    virtual ~WABSCitation() = default;

    virtual QString DetailText() = 0;
    virtual std::unique_ptr<WABSNote> Note() = 0;
    virtual std::unique_ptr<WABSSource> Source() = 0;

    // Detail, the note and the source's description with its note, joined
    // by ", ".
    QString CitationText();
};

namespace sx {

// "1) text", every further citation after two line breaks with its own
// number; missing citations are skipped but keep their number.
template<typename GetCitation> QString NumberedCitations(int count, GetCitation get)
{
    QString s;
    for (int i = 1; i <= count; ++i) {
        std::unique_ptr<WABSCitation> c = get(i);
        if (!c)
            continue;
        if (!s.isEmpty())
            s += QStringLiteral("\r\n\r\n");
        s += QString::number(i) + QStringLiteral(") ") + c->CitationText();
    }
    return s;
}

} // namespace sx
