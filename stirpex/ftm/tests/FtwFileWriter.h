#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// Writes Raredo Tree Maker files for tests, from the page, chain and record
// layouts the reader expects: a header with the page-link table, chains of
// 512-byte pages, the record store of 64-byte records, individual slots,
// notes in blocks or pages, the source list, the file information and the
// submitter records.
class FtwFileWriter {
public:
    struct Chain {
        qint32 First = 0;
        qint32 Last = 0;
        qint32 Count = 0;
    };
    struct Citation {
        QString Note;
        QString Detail;
        qint32 Source = 0;
    };
    static constexpr quint32 NoDate = 0x02000000u;

    FtwFileWriter();

    static quint32 FullDate(int day, int month, int year, int qualifier = 2);
    static quint32 YearRange(int first, int second);

    qint32 NewPage();
    char* Page(qint32 page);
    void Link(qint32 page, qint32 next);
    qint32 AppendPage(Chain& chain);
    void SetHeader(int entry, qint32 value);
    // Without the flag every chain is its first page.
    void SetLinkTableFlag(bool on) { SetHeader(11, on ? 1 : 0); }

    // Record store: records count from 1, the very first slot is skipped.
    qint32 AddRecord();
    char* Record(qint32 record);
    qint32 RecordCount() const { return m_recordCount; }
    qint32 AddText(const QString& text);
    qint32 AddRawText(const QByteArray& bytes);
    qint32 AddFactLabel(quint16 tag, const QString& name);

    // Individual slots count from 1; sexNibble 2 male, 4 female, 0 no one.
    qint32 AddSlot(quint8 sexNibble, const QString& name = QString());
    char* Slot(qint32 slot);
    qint32 AddFamily(qint32 husbandSlot, qint32 wifeSlot);
    void AddParentFamily(qint32 slot, qint32 familyRecord);
    void AddSpouseFamily(qint32 slot, qint32 familyRecord);
    // An event record in the person's event list; answers its record number.
    qint32 AddEvent(
        qint32 slot, quint16 tag, quint32 first, quint32 second = 0, qint32 place = 0, qint32 citations = 0);
    void SetSecondDates(qint32 slot, quint32 birth, quint32 death);
    qint32 AddNote(const QString& text);
    qint32 AddNoteReference(qint32 note);
    qint32 AddCitations(const QList<Citation>& items);
    // The record whose field 52 names a citation chain (an individual's
    // citation reference).
    qint32 AddCitationReference(qint32 citations);
    qint32 AddSource(const QStringList& texts);
    void SetFileIndividualCount(qint32 count) { m_fileCount = count; }
    void SetSubmitterField(int position, quint8 tag, const QString& text);

    QByteArray Bytes();
    void Save(const QString& path);

    static void PutI32(char* p, qint32 v);
    static void PutU16(char* p, quint16 v);
    static void PutBE(char* p, quint32 v);
    static QByteArray Utf16(const QString& text);

private:
    qint32 EventAnchor(qint32 slot);
    void BuildFileInfo();

    QByteArray m_header;
    std::vector<QByteArray> m_pages;
    std::map<qint32, qint32> m_linkPages;
    Chain m_store;
    Chain m_individuals;
    Chain m_notePages;
    Chain m_noteRecords;
    Chain m_successors;
    qint32 m_recordCount = 0;
    qint32 m_slotCount = 0;
    qint32 m_blockCount = 0;
    qint32 m_noteCount = 0;
    qint32 m_fileCount = -1;
    std::map<qint32, qint32> m_lastEventList;
    std::map<qint32, int> m_eventListFill;
    QList<qint32> m_sources;
    std::map<int, std::pair<quint8, qint32>> m_submitter;
};
