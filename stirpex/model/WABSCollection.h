#pragma once

#include "HeaderRec.h"

#include <QChar>
#include <QList>
#include <QString>

#include <memory>

class WABSIndividual;
class WABSLDSEvent;
class WABSMarriage;
class WABSNote;
class WABSRepo;
class WABSSource;
class WABSSubmitter;
class WDate;

// An open family file. Every reader implements it; every view asks it for
// one record object at a time and frees that object at once. Record numbers
// are 1-based per kind and 0 means none: a lookup of 0 answers none, 0 or an
// empty text.
//
// Calling order: create, Load once (false: failed or cancelled, free it),
// AfterLoad once, then any query; record objects must be freed before the
// collection.
class WABSCollection {
public:
    static constexpr int MaxHeaderRecs = 100;

    WABSCollection(QString fileName, quint8 fileKind);
    WABSCollection(const WABSCollection&) = delete;
    WABSCollection& operator=(const WABSCollection&) = delete;
    virtual ~WABSCollection();

    virtual void Close();
    virtual QString FileSizeText() = 0;
    virtual QString FileDateText() = 0;
    virtual void AfterLoad();
    virtual std::unique_ptr<WABSIndividual> Individual(qint32 number) = 0;
    virtual std::unique_ptr<WABSMarriage> Raredo(qint32 number) = 0;
    // The marriage date of family number (none without one), as its object
    // gives it; a reader may read it without making the whole object, as
    // sorting every person's spouse families asks it of every family.
    virtual std::unique_ptr<WDate> MarriageDateOf(qint32 number);
    virtual std::unique_ptr<WABSSubmitter> Submitter() = 0;
    virtual std::unique_ptr<WABSNote> Note(qint32 number) = 0;
    virtual std::unique_ptr<WABSSource> Source(qint32 number) = 0;
    virtual std::unique_ptr<WABSRepo> Repository(qint32 number) = 0;
    virtual qint32 IndividualCount() = 0;
    virtual qint32 RaredoCount() = 0;
    virtual qint32 NoteCount() = 0;
    virtual qint32 SourceCount() = 0;
    // Label/value pairs of the header, at most MaxHeaderRecs.
    virtual QList<HeaderRec> HeaderInfo() = 0;
    virtual QString HeaderText() = 0;
    virtual QString NotAvailableText() = 0;
    virtual qint32 DisplayToRecord(qint32 index);
    virtual qint32 RecordToDisplay(qint32 number);
    virtual bool Load() = 0;
    virtual qint32 FindIndividualById(const QString& id);
    virtual qint32 FindRaredoById(const QString& id);
    virtual qint32 FindNoteById(const QString& id);
    virtual qint32 FindSourceById(const QString& id);
    virtual qint32 FindRepositoryById(const QString& id);
    virtual QString RelationName(int index);
    // The child-side name for a parent-side relation: Son, Daughter or
    // Child with the relation's suffix.
    virtual QString RelationNameBySex(int relation, QChar sex);

    qint32 FatherOf(qint32 individual);
    qint32 MotherOf(qint32 individual);
    bool HasChildren(qint32 individual);
    // Index 1..SpouseRaredoCount: that family; any other index: any family.
    bool HasSealingToSpouse(qint32 individual, qint32 spouseFamilyIndex);
    std::unique_ptr<WABSLDSEvent> SpouseRaredoLDSEvent(qint32 individual, qint32 spouseFamilyIndex, qint32 eventIndex);
    QString NameTextOf(qint32 individual);
    QString DisplayNameOf(qint32 individual);
    // The person's summary lines (name, sex, events, age, parents) and, per
    // spouse family, the spouse, the marriage and the children.
    QString PersonSummary(qint32 individual);
    quint8 FileKind() const { return m_fileKind; }
    quint8 TextEncoding() const { return m_textEncoding; }
    qint32 RecordAtPosition(qint32 position) { return position; }
    qint32 PositionOfRecord(qint32 number) { return number; }
    qint32 PositionCount() { return IndividualCount(); }
    const QString& FileName() const { return m_fileName; }

protected:
    QString m_fileName;
    quint8 m_fileKind;
    quint8 m_textEncoding = 1;
};
