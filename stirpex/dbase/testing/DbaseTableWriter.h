#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// Small dBase tables and FoxPro memo files for the tests' fixtures, written
// the way the reader expects them. Never used by the programs.
namespace dbase::testing {

struct FieldDef {
    QByteArray name;
    char type = 'C'; // C text (left-aligned), N number (right-aligned), L, D, M memo block (right-aligned)
    int length = 10;
};

class TableWriter final {
public:
    explicit TableWriter(std::vector<FieldDef> fields);

    // One value per field, in field order; missing values are blank. Values
    // longer than their field are cut.
    void Add(const QList<QByteArray>& values, bool deleted = false);
    // The same by field name; unnamed fields are blank.
    void AddNamed(const QList<std::pair<QByteArray, QByteArray>>& values, bool deleted = false);
    qsizetype RecordCount() const { return m_records.size(); }
    int RecordLength() const;
    QByteArray Bytes() const;
    void Save(const QString& path) const;

private:
    std::vector<FieldDef> m_fields;
    QList<QByteArray> m_records;
};

// Memos in 33-byte blocks after a header of 16 blocks.
class MemoWriter final {
public:
    MemoWriter();
    // The block number of the new memo; 0 (no memo) for an empty text.
    qint32 Add(const QByteArray& text);
    QByteArray Bytes() const;
    void Save(const QString& path) const;

private:
    QByteArray m_bytes;
};

} // namespace dbase::testing
