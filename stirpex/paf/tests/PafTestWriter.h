#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <map>
#include <optional>

// Writes PAF 3, 4 and 5 databases, and Lindmark databases of both record
// layouts, from the record layouts, for the readers' tests, fuzz seeds and
// benchmarks. Describe the records, call Build, change
// bytes where a test needs a damaged file, then Write or Bytes.
//
// Numbers are 1-based as in the file: person i of people is RIN i, family i
// is MRIN i, notes, sources, citations, repositories and event types are
// numbered by their position in their lists.
namespace paftest {

// PAF 3/4 date: 6 bytes. Qualifier codes as stored: 1 after, 2 before,
// 3 about, 4 calculated, 6 estimated.
QByteArray Date34(int year, int month, int day, int qualifier = 0, int dualOffset = 0);
QByteArray Status34(quint32 code);
// PAF 5 date of one Julian-day part (kind 2, form 1); flags 128 year, 64
// month, 32 day unknown. Qualifier codes: 1 about, 2 after, 3 before, 4
// estimated, 5 calculated.
QByteArray Date5(qint32 julianDay, int qualifier = 0, quint8 flags = 0);
QByteArray Status5(quint8 code);
// The Julian day number of a Gregorian date.
qint32 JulianDay(int year, int month, int day);

struct Event {
    QByteArray date; // raw date field, empty for none
    QByteArray dateText; // PAF 5: a text date (form 2) naming this text
    QList<QByteArray> place; // PAF 3/4: up to four parts; PAF 5: joined with ", "
    std::optional<QList<qint32>> rawPlaceFields; // PAF 3/4: the four fields as given
    qint32 citation = 0;
};

struct Lds {
    QByteArray date; // raw date field
    QByteArray dateText; // PAF 3/4: a text date (bytes 0-1 = 1)
    QByteArray temple;
    qint32 citation = 0;
    qint32 note = 0; // PAF 3/4
    bool templeFlag = false; // PAF 5
    bool present() const { return !date.isEmpty() || !dateText.isEmpty(); }
};

struct OtherEvent {
    qint32 type = 0; // event type number
    QByteArray description;
    Event event;
};

// A media file of a person: PAF 5 and Lindmark only.
struct Media {
    QByteArray path;
    QByteArray title;
    QByteArray description;
    char kind = 'P';
};

struct Person {
    char sex = 'M';
    QList<QByteArray> given; // PAF 3/4: parts 1-3, an empty part is absent
    QByteArray surname;
    QByteArray suffix;
    QByteArray prefix; // PAF 4 extension
    std::optional<QByteArray> nameText; // PAF 5: the whole name text as stored
    QByteArray ref;
    QByteArray afn;
    quint32 created = 0;
    quint32 changed = 0;
    qint32 note = 0;
    qint32 citation = 0;
    Event birth;
    Event christening;
    Event death;
    Event burial;
    Lds baptism;
    Lds endowment;
    QList<OtherEvent> others;
    QList<QByteArray> ldsPlace; // PAF 4 extension place parts
    bool extension = true; // PAF 4: an extension record for this RIN
    bool deleted = false;
    QList<Media> media; // PAF 5 and Lindmark: chained in this order
};

struct Family {
    qint32 husband = 0;
    qint32 wife = 0;
    QList<qint32> children;
    QMap<int, Lds> childSealings; // by child position from 0
    Event marriage;
    Lds sealing;
    qint32 note = 0;
    qint32 citation = 0;
    bool deleted = false;
};

struct Source {
    QByteArray author;
    QByteArray title;
    QByteArray publication;
    QByteArray callNumber;
    qint32 note = 0;
    qint32 repository = 0;
    qint32 textNote = 0; // PAF 4 extension, PAF 5 field 488
};

struct Citation {
    QByteArray detail;
    qint32 note = 0;
    qint32 source = 0;
    qint32 next = 0;
};

struct Repository {
    QByteArray name;
    QByteArray addressText;
    QByteArray line1;
    QByteArray line2;
    QByteArray phone;
};

struct Header {
    QByteArray version; // PAF 5 text at 0; PAF 3/4 signature at 8 is fixed
    QByteArray oldestVersion;
    QByteArray title;
    QByteArray submitterName1;
    QByteArray submitterName2; // PAF 3/4 only
    QByteArray address1;
    QByteArray address2;
    QByteArray address3;
    QByteArray country;
    QByteArray phone;
    QByteArray email;
    char printIdentifier = 'R';
    quint8 options[5] = {1, 0, 1, 0, 1}; // verify, exact, LDS, uppercase, auto cap
};

class Writer {
public:
    // 3, 4 or 5 for PAF; a four-digit Lindmark format version ("3000" to
    // below "3500" the older record layout, from "3500" the newer one).
    explicit Writer(int version);

    QList<Person> people;
    QList<Family> families;
    QList<QByteArray> notes;
    QList<Source> sources;
    QList<Citation> citations;
    QList<Repository> repositories;
    QList<QByteArray> eventTypes;
    Header header;

    // Blocks of the type are placed from block `block` of map `map` on,
    // continuing into the next map when one fills up.
    void Place(quint8 type, int map, int block);
    // Lays the file out; the accessors and pokes below work after it.
    void Build();

    bool IsBuilt() const { return m_built; }
    int Version() const { return m_version; }
    bool IsLindmark() const { return m_version >= 1000; }
    bool OlderLindmark() const { return IsLindmark() && m_version < 3500; }
    // The Lindmark and PAF 5 record types of the records the importers read.
    quint8 MediaType() const { return IsLindmark() ? 17 : 20; }
    static constexpr quint8 IndexType = 10;
    // The media record number of a person's media (positions from 0).
    qint32 MediaNumberOf(qint32 rin, int position) const;
    // PAF 5: the index root and the name area's bounds written in the header.
    qint32 IndexRoot() const { return m_indexRoot; }
    qint64 NameAreaLow() const { return m_nameLow; }
    qint64 NameAreaHigh() const { return m_nameHigh; }
    // Where the text of a text record starts, from its start.
    int TextStart() const;
    qint64 FirstMap() const;
    int PerBlock(quint8 type) const;
    int RecordBytes(quint8 type) const;
    // Where record n of a type was written.
    qint64 AddressOf(quint8 type, qint32 n) const;
    // The child-link number of a family's child (positions from 0).
    qint32 ChildLinkOf(qint32 family, int position) const;
    qint64 TextAddressOf(const QByteArray& text);

    void PokeI32(qint64 offset, qint32 value);
    void PokeI16(qint64 offset, qint16 value);
    void PokeByte(qint64 offset, quint8 value);
    void PokeBytes(qint64 offset, const QByteArray& bytes);
    qint32 PeekI32(qint64 offset) const;

    // The whole file (holes as zeros), or written sparsely to path.
    QByteArray Bytes() const;
    bool Write(const QString& path) const;

private:
    struct Position {
        int map;
        int block;
    };

    char* At(qint64 offset, int length);
    qint64 BlockOffset(int map, int block) const;
    void AllocateBlocks(quint8 type, int count);
    Position NextFree(Position from);
    qint64 Text(const QByteArray& text);
    qint64 NameRecord(quint8 type, const QByteArray& text, qint64 next);
    qint64 Reserve(int length);
    void PutText(char* field, const QByteArray& text, int width);
    void PutDate(char* field, const QByteArray& date, const QByteArray& dateText);
    void WriteVital34(char* block, const Event& e);
    void WriteLds34(char* block, const Lds& l);
    void WriteEvent5(char* block, const Event& e);
    void WriteLds5(char* block, const Lds& l);
    void WriteRecords34();
    void WriteRecords5();
    void WriteRecordsLindmark();
    void WriteMedia();
    void WriteIndex();
    void WriteNotes(int textOffset, int textMax);
    void WriteMapsAndTotals();
    void WriteHeader();
    void NumberChildLinks();

    int m_version;
    std::map<qint64, QByteArray> m_segments;
    QMap<quint8, QList<Position>> m_blocks;
    QMap<quint8, Position> m_placements;
    std::map<std::pair<int, int>, quint8> m_typeOf;
    Position m_cursor {0, 1};
    qint64 m_textOffset = 0;
    int m_textRoom = 0;
    QMap<QByteArray, qint64> m_texts;
    QList<QList<qint32>> m_childLinks;
    QList<qint32> m_noteHeads;
    qint32 m_totalsBlockNumber = 0;
    std::pair<qint32, qint32> m_firstDeleted {0, 0}; // individual, family
    int m_mapCount = 1;
    bool m_built = false;
    QList<QList<qint32>> m_mediaNumbers;
    qint32 m_indexRoot = 0;
    qint64 m_nameLow = 0;
    qint64 m_nameHigh = 0;
};

} // namespace paftest
