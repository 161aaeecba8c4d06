#pragma once

#include "DbaseHooks.h"
#include "WDBFFile.h"
#include "WTMGIDtoIndex.h"

#include <QChar>

#include <memory>
#include <vector>

// A table of a genealogy project, named from the project's folder, prefix
// and table letter. BuildIndex lists the live (not deleted) records and,
// given an id field, indexes them by id. A live position p (1-based) names
// the p-th live record; the value readers of this class take live positions.
class WTMGDBF : public WDBFFile {
public:
    // Raises dbase::OpenError when the table cannot be opened.
    WTMGDBF(const QString& folder, QChar letter, const QString& prefix);

    // An empty or unknown id field name builds the live list alone. Lets the
    // hooks run once first and every 5000 records; the id index is not
    // sorted once the user has cancelled.
    void BuildIndex(QByteArrayView idField, const dbase::LoopHooks& hooks = {});
    qint32 LiveCount() const { return static_cast<qint32>(m_live.size()); }
    bool HasIdIndex() const { return m_idIndex != nullptr; }
    const WTMGIDtoIndex* IdIndex() const { return m_idIndex.get(); }
    // The raw record number of live position p: p itself before BuildIndex,
    // 0 for a position outside the live list.
    qint64 RecordOf(qint32 position) const;

    QByteArray FieldValue(qint32 position, qint32 index) const;
    QByteArray FieldValueByName(qint32 position, QByteArrayView name) const;
    qint32 FieldInteger(qint32 position, qint32 index) const;
    qint32 FieldIntegerByName(qint32 position, QByteArrayView name) const;
    char FieldFirstChar(qint32 position, qint32 index) const;

    // The live position of a record with that id; 0 for id <= 0, without an
    // id index, or when absent.
    qint32 NumberOfId(qint32 id) const;
    // The live position at place k of the id order (0 outside it): walking
    // k = 1, 2, ... visits the records in id order.
    qint32 PositionAt(qint32 place) const;
    // The id of live position p, 0 without an id field.
    qint32 IdOf(qint32 position) const;

private:
    std::vector<quint32> m_live;
    bool m_hasLiveList = false;
    std::unique_ptr<std::vector<qint32>> m_ids;
    std::unique_ptr<WTMGIDtoIndex> m_idIndex;
};
