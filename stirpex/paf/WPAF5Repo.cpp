/*
 * Reads a repository's name and address from its record, which is located once in the constructor.
 * A null collection or a number below 1 leaves no record; the name is then empty, and Address
 * still returns an object, built over a null record.
 */
#include "WPAF5Repo.h"

#include "TextHelpers.h"
#include "WABSNote.h"
#include "WPAF5Address.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"
#include "paf5dbd.h"

using namespace paf5dbd;

WPAF5Repo::WPAF5Repo(WPAFCollection* collection, qint32 number)
{
    if (collection && number > 0)
        m_record = collection->Mapping()->RecordAt(collection->RepositoryAddress(number), paf5dbd::Repository.bytes);
}

QString WPAF5Repo::Name()
{
    return m_record ? sx::Utf8ToAnsi(sx::PafField(m_record + Repository5::Name, Repository5::Width)) : QString();
}

std::unique_ptr<WABSAddress> WPAF5Repo::Address()
{
    return std::make_unique<WPAF5Address>(m_record);
}

std::unique_ptr<WABSNote> WPAF5Repo::ExtraInfo()
{
    return nullptr;
}
