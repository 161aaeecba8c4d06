#pragma once

#include "WABSSource.h"

#include <QStringList>

class WTMGCollection;

// A source row. Its information memo holds the pieces that its footnote
// template names; the template is the source's own ("FFORM") or that of its
// source type.
class WTMGSource final : public WABSSource {
public:
    WTMGSource(WTMGCollection* collection, qint32 sourcePosition);
    // The source with that number ("MAJNUM"), or none.
    static std::unique_ptr<WTMGSource> FromId(WTMGCollection* collection, qint32 sourceId);

    qint32 RepositoryNumber() override;
    QString Author() override;
    QString Title() override;
    QString Publication() override;
    QString CallNumber() override;
    QString Abbreviation() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSNote> Text() override;
    QString RecordText() override;
    std::unique_ptr<WABSNote> DisplayNote() override;
    bool HasNote() override;
    bool HasText() override;
    bool HasRepository() override;
    // The footnote template expanded with the information pieces.
    QString DescriptionText() override;

    qint32 SourceId() const { return m_id; }
    const QString& FootnoteTemplate() const { return m_template; }

private:
    QString Piece(int n) const;
    QString TextMemo() const;

    WTMGCollection* m_tmg;
    qint32 m_position;
    qint32 m_id = 0;
    QStringList m_pieces;
    QString m_information;
    QString m_template;
};
