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
    char type = 'C'; // C text (left-aligned), N number (right-aligned), L, D, M memo block (right-aligned),
                     // I binary whole number (length 4, the value given as decimal text); a memo field of
                     // length 4 holds its block number in binary
    int length = 10;
};

class TableWriter final {
public:
    // version is the first byte (0xF5 FoxPro with memo, 0x03 dBase III,
    // 0x30 Visual FoxPro, ...); backLink the bytes kept after the
    // descriptors' terminator (263 in a Visual FoxPro table), counted in the
    // header length the file states.
    explicit TableWriter(std::vector<FieldDef> fields, quint8 version = 0xF5, int backLink = 0);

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
    quint8 m_version;
    int m_backLink;
    QList<QByteArray> m_records;
};

// Memos in 33-byte blocks after a header of 16 blocks; or in blocks of the
// given size after a header of headerBytes (rounded up to whole blocks), the
// size stated in the header.
class MemoWriter final {
public:
    MemoWriter();
    MemoWriter(int blockSize, int headerBytes);
    // The block number of the new memo; 0 (no memo) for an empty text.
    qint32 Add(const QByteArray& text);
    QByteArray Bytes() const;
    void Save(const QString& path) const;

private:
    int m_blockSize;
    QByteArray m_bytes;
};

} // namespace dbase::testing
