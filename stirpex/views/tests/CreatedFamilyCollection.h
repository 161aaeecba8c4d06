/*
 * Wraps a loaded collection so that tests can present families that have no record of their own.
 * CreatedFamilyCollection owns the inner collection and forwards to it the calls it overrides,
 * apart from Load. Raredo puts the inner family into a CreatedFamily, which owns it in turn,
 * answers true from NoRaredoRecord and takes its other answers from the inner family.
 */
#pragma once

#include "WABSCitation.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSLDSEvent.h"
#include "WABSMarriage.h"
#include "WABSNote.h"
#include "WABSRepo.h"
#include "WABSSource.h"
#include "WABSSubmitter.h"
#include "WDate.h"

#include <memory>

// A GEDCOM collection whose families all count as made up from parent-child
// links only, as readers of other formats report them; everything else is
// the inner collection's.
class CreatedFamily final : public WABSMarriage {
public:
    // The base is initialised before m_inner, so the record number is read while inner still holds
    // the family. In the body inner is already empty, and m_inner has to be used.
    CreatedFamily(WABSCollection* outer, std::unique_ptr<WABSMarriage> inner)
            : WABSMarriage(outer, inner->RecordNumber()), m_inner(std::move(inner))
    {
        // The child count is an inherited field, so it is copied here once, while Child goes to
        // the inner family on each call.
        m_childCount = m_inner->ChildCount();
    }
    void LoadMarriageDate() override
    {
        if (m_marriageDateLoaded)
            return;
        // Set before the lookup, so that a family without a marriage date is not asked again on
        // the next call.
        m_marriageDateLoaded = true;
        // The date is copied because m_marriageDate owns its object, while the inner family keeps
        // its own.
        if (const WDate* d = m_inner->MarriageDate())
            m_marriageDate = std::make_unique<WDate>(*d);
    }
    qint32 HusbandNumber() override { return m_inner->HusbandNumber(); }
    qint32 WifeNumber() override { return m_inner->WifeNumber(); }
    qint32 Child(qint32 index) override { return m_inner->Child(index); }
    qint32 SpouseCount() override { return m_inner->SpouseCount(); }
    bool NoRaredoRecord() override { return true; }
    qint32 LDSEventCount() override { return m_inner->LDSEventCount(); }
    std::unique_ptr<WABSLDSEvent> LDSEvent(qint32 index) override { return m_inner->LDSEvent(index); }
    QString MarriagePlaceText() override { return m_inner->MarriagePlaceText(); }
    QString RecordText() override { return m_inner->RecordText(); }
    std::unique_ptr<WABSCitation> Citation(qint32 index) override { return m_inner->Citation(index); }
    std::unique_ptr<WABSNote> Notes() override { return m_inner->Notes(); }

private:
    std::unique_ptr<WABSMarriage> m_inner;
};

class CreatedFamilyCollection final : public WABSCollection {
public:
    explicit CreatedFamilyCollection(std::unique_ptr<WABSCollection> inner)
            : WABSCollection(inner->FileName(), inner->FileKind()), m_inner(std::move(inner))
    {
    }
    QString FileSizeText() override { return m_inner->FileSizeText(); }
    QString FileDateText() override { return m_inner->FileDateText(); }
    std::unique_ptr<WABSIndividual> Individual(qint32 n) override { return m_inner->Individual(n); }
    // A missing family stays null instead of becoming a wrapper around nothing, whose constructor
    // would dereference it.
    std::unique_ptr<WABSMarriage> Raredo(qint32 n) override
    {
        std::unique_ptr<WABSMarriage> f = m_inner->Raredo(n);
        return f ? std::make_unique<CreatedFamily>(this, std::move(f)) : nullptr;
    }
    std::unique_ptr<WABSSubmitter> Submitter() override { return m_inner->Submitter(); }
    std::unique_ptr<WABSNote> Note(qint32 n) override { return m_inner->Note(n); }
    std::unique_ptr<WABSSource> Source(qint32 n) override { return m_inner->Source(n); }
    std::unique_ptr<WABSRepo> Repository(qint32 n) override { return m_inner->Repository(n); }
    qint32 IndividualCount() override { return m_inner->IndividualCount(); }
    qint32 RaredoCount() override { return m_inner->RaredoCount(); }
    qint32 NoteCount() override { return m_inner->NoteCount(); }
    qint32 SourceCount() override { return m_inner->SourceCount(); }
    QList<HeaderRec> HeaderInfo() override { return m_inner->HeaderInfo(); }
    QString HeaderText() override { return m_inner->HeaderText(); }
    QString NotAvailableText() override { return m_inner->NotAvailableText(); }
    // Reads nothing, so the inner collection has to be loaded before it is handed over.
    bool Load() override { return true; }

private:
    std::unique_ptr<WABSCollection> m_inner;
};
