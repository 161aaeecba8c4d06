#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The database streams of a Raredo Tree Maker file, as extracted: the header
// (GENERAL.DB), the person records of 128 bytes (IND.DB) and the 64-byte
// slots of AUX.DB that hold families, attachments and the blocks of record
// chains. Every read is bounded by the bytes there are: a record past the
// end reads as zeros, and a chain ends at its end, at a refused block, at a
// slot outside AUX.DB or at a block it met before.
namespace cv::importers::ftm {

struct PersonEntry {
    qint32 recordNumber = 0;
    QString fullName;
    QString namePart1, namePart2, namePart3, namePart4;
    qint32 motherId = 0;
    qint32 fatherId = 0;
    QString noteText;
    QString itemList; // entries joined by "~!@~"
    bool vacant = false;
    // For the people grid.
    QString displayName;
    QString birthText;
    int scrapbookCount = 0; // the person's own chain only
};

struct AttachmentRecord {
    qint32 textChain = 0;
    qint32 date1 = 0;
    qint16 kind = 0;
    quint16 idHigh = 0;
    quint32 idLow = 0;
    qint32 date2 = 0;
};

struct FamilyRecord {
    qint32 husband = 0;
    qint32 wife = 0;
    qint32 attachmentChain = 0;
};

inline const QString kFieldSeparator = QStringLiteral("~#$~");
inline const QString kEntrySeparator = QStringLiteral("~!@~");

// A reporter for the reader's own errors (procedure, description); the
// importer's LogError by default.
using ErrorSink = std::function<void(const QString& procedure, const QString& description)>;
// Reads one stream of the file's root storage (the notes).
using StreamReader = std::function<std::optional<QByteArray>(const QString& name)>;

class FtmDatabase final {
public:
    QByteArray general;
    QByteArray ind;
    QByteArray aux;
    ErrorSink report;
    StreamReader readStream;

    // The header's person count, capped by the person records there are.
    qint32 PersonCount() const;

    // Slot n of AUX.DB; nullopt outside the file.
    std::optional<QByteArray> Slot(qint64 n) const;
    FamilyRecord Family(qint64 slot) const;
    std::optional<AttachmentRecord> Attachment(qint64 slot) const;

    qint32 DBChainLength(qint32 chain) const;
    // Copies size bytes from data position src into buffer; size, or 0.
    int DBChainRead(qint32 chain, QByteArray& buffer, int src, int size) const;
    // Line lineNo (from 1) of a text chain.
    QString ChainRead2(qint32 chain, int lineNo) const;
    qint64 EntryCount(qint32 chain) const;
    // Entry nth (from 1) of a list chain; 0 past the last.
    quint32 DBGetAttch(qint32 chain, qint64 nth) const;

    // Appends the chain's scrapbook entries to list; their number.
    int GetScrapbookItems(qint32 chain, QString& list) const;

    // Person n's record (zeros past the end) and what it gives.
    QByteArray PersonRecord(qint32 n) const;
    PersonEntry ReadPerson(qint32 n) const;
    QString GetTheName(const QByteArray& record, QString parts[4]) const;
    QString GetNote(const QByteArray& record) const;

    // The whole people table, index 0 unused. progress(n) is called for
    // each person; false from it stops the reading.
    std::vector<PersonEntry> ReadPeople(const std::function<bool(qint32 n)>& progress = {}) const;

private:
    void Report(const QString& procedure, const QString& description) const;
};

// Helpers of the reader, free of any file.
QString DateText(qint32 d1, qint32 d2);
QString NormalDateText(qint32 day, qint32 month, qint32 year);
QString ShowHex(qint64 l, int digits);
qint32 ShiftBitsRight(qint32 value, int bits);
QString NoNulls(const QString& s);
QString StopAtFirstNull(const QString& s);
quint32 FourBytesToCurrency(quint8 b1, quint8 b2, quint8 b3, quint8 b4);
// "F" + twelve hex digits + ".FIN"; "" for the id 0.
QString GetFileidName(quint16 high, quint32 low);
// "Smith, John Henry" from the four name parts.
QString DisplayName(const QString parts[4]);
QString AddS(qint64 n);

} // namespace cv::importers::ftm
