/*
 * Looks up the repository record once, in the constructor, and reads its fields from that pointer.
 * The pointer stays null without a collection or for a number below 1.
 */
#include "WPAF34Repo.h"

#include "PAFdbd.h"
#include "TextHelpers.h"
#include "WABSNote.h"
#include "WPAF34Address.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

WPAF34Repo::WPAF34Repo(WPAFCollection* collection, qint32 number)
{
    if (collection && number > 0)
        m_record = collection->Mapping()->RecordAt(collection->RepositoryAddress(number), Repository34::Bytes);
}

QString WPAF34Repo::Name()
{
    return m_record ? sx::Utf8ToAnsi(sx::PafField(m_record + Repository34::Name, Repository34::NameWidth)) : QString();
}

std::unique_ptr<WABSAddress> WPAF34Repo::Address()
{
    // An address object is returned even without a record; its texts are then empty.
    return std::make_unique<WPAF34Address>(m_record);
}

std::unique_ptr<WABSNote> WPAF34Repo::ExtraInfo()
{
    return nullptr;
}
