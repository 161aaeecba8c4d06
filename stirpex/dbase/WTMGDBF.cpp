/*
 * Opens a project table by its derived name and presents it as a list of live records. BuildIndex
 * scans the records once and fills the live list, the ids and the id index in step, so one
 * position fits all three. The readers translate a position with RecordOf and pass the raw record
 * number to WDBFFile. Until BuildIndex has run, positions are raw record numbers and id lookups
 * return 0.
 */
#include "WTMGDBF.h"

#include "TableFileName.h"

#include <limits>

namespace {
constexpr qint64 kPumpEvery = 5000;
}

WTMGDBF::WTMGDBF(const QString& folder, QChar letter, const QString& prefix)
        : WDBFFile(dbase::TableFileName(folder, letter, prefix, QStringLiteral(".dbf")))
{
}

void WTMGDBF::BuildIndex(QByteArrayView idField, const dbase::LoopHooks& hooks)
{
    const qint32 idIndex = idField.isEmpty() ? 0 : FieldIndex(idField);
    m_live.clear();
    m_hasLiveList = true;
    m_ids.reset();
    m_idIndex.reset();
    if (idIndex > 0) {
        m_ids = std::make_unique<std::vector<qint32>>();
        m_idIndex = std::make_unique<WTMGIDtoIndex>();
    }
    hooks.LetMessagesRun();
    // Positions are 32-bit, so the scan goes no further than the largest one.
    const qint64 count = std::min<qint64>(RecordCount(), std::numeric_limits<qint32>::max());
    for (qint64 r = 1; r <= count; ++r) {
        if (r % kPumpEvery == 0)
            hooks.LetMessagesRun();
        if (IsDeleted(r))
            continue;
        m_live.push_back(static_cast<quint32>(r));
        if (idIndex > 0) {
            const qint32 id = WDBFFile::FieldInteger(r, idIndex);
            m_ids->push_back(id);
            // LiveCount() is already this record's 1-based position, because the record was
            // appended above.
            m_idIndex->Add(id, LiveCount());
        }
    }
    // Searches by id rely on this order, so Sort has to follow the last Add.
    if (m_idIndex && !hooks.CancelRequested())
        m_idIndex->Sort();
}

qint64 WTMGDBF::RecordOf(qint32 position) const
{
    if (!m_hasLiveList)
        return position;
    if (position < 1 || position > LiveCount())
        return 0;
    // If record 2 of 4 is deleted, position 2 gives record 3.
    return m_live[static_cast<size_t>(position - 1)];
}

QByteArray WTMGDBF::FieldValue(qint32 position, qint32 index) const
{
    // The WDBFFile:: qualifier is needed: this class's readers hide the base ones, and an
    // unqualified call would come back here with a record number taken as a position. Inherited
    // readers not redefined here, such as FieldWholeNumber, still expect raw record numbers.
    return WDBFFile::FieldValue(RecordOf(position), index);
}

QByteArray WTMGDBF::FieldValueByName(qint32 position, QByteArrayView name) const
{
    return WDBFFile::FieldValue(RecordOf(position), FieldIndex(name));
}

qint32 WTMGDBF::FieldInteger(qint32 position, qint32 index) const
{
    return WDBFFile::FieldInteger(RecordOf(position), index);
}

qint32 WTMGDBF::FieldIntegerByName(qint32 position, QByteArrayView name) const
{
    return WDBFFile::FieldInteger(RecordOf(position), FieldIndex(name));
}

char WTMGDBF::FieldFirstChar(qint32 position, qint32 index) const
{
    return WDBFFile::FieldFirstChar(RecordOf(position), index);
}

qint32 WTMGDBF::NumberOfId(qint32 id) const
{
    if (id <= 0 || !m_idIndex)
        return 0;
    return m_idIndex->PositionOfId(id);
}

qint32 WTMGDBF::PositionAt(qint32 place) const
{
    return m_idIndex ? m_idIndex->PositionAt(place) : 0;
}

qint32 WTMGDBF::IdOf(qint32 position) const
{
    if (position < 1 || !m_ids || position > static_cast<qint32>(m_ids->size()))
        return 0;
    return (*m_ids)[static_cast<size_t>(position - 1)];
}
