#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Small projects of The Master Genealogist for the tests: the project file
// and every table and memo file the reader opens, filled from plain records.
namespace sx::testing {

// A structured 30-character date code: "1", year, month, day, a blank, the
// qualifier, the second date, blanks.
QByteArray TmgDateCode(
    int year, int month = 0, int day = 0, char qualifier = '3', int year2 = 0, int month2 = 0, int day2 = 0);
// A text date code: "0" and the text.
QByteArray TmgTextDate(const QByteArray& text);

class TmgProjectWriter final {
public:
    struct Person {
        qint32 id = 0;
        char sex = 'M';
        QByteArray living = "N";
        QByteArray birth {}; // PBIRTH, a date code
        QByteArray death {}; // PDEATH
        QByteArray reference {};
        QByteArray lastEdit {};
        qint32 father = 0;
        qint32 mother = 0;
        bool deleted = false;
    };
    struct Name {
        qint32 person = 0;
        QByteArray surname {};
        QByteArray given {};
        QByteArray prefix {};
        QByteArray suffix {};
        bool primary = false;
        qint32 tagType = 0;
        QByteArray date {};
        QByteArray note {};
        QByteArray sentence {};
        QByteArray rawName {}; // the NAME memo as it stands, instead of the four pieces
        qint32 recno = 0; // 0: the next number
    };
    struct Event {
        qint32 type = 0;
        qint32 per1 = 0;
        qint32 per2 = 0;
        QByteArray date {}; // EDATE
        QByteArray sortDate {}; // SRTDATE; EDATE when empty
        qint32 place = 0;
        QByteArray memo {}; // EFOOT
        qint32 recno = 0; // 0: the next number
        bool deleted = false;
    };
    struct Relation {
        qint32 child = 0;
        qint32 parent = 0;
        qint32 type = 0;
    };
    struct Witness {
        qint32 person = 0;
        qint32 event = 0; // the event's RECNO
        bool primary = false;
        QByteArray sentence {};
    };
    struct Tag {
        qint32 id = 0;
        QByteArray name {};
        qint32 group = 0;
        QByteArray sentence {};
    };
    struct Place {
        qint32 id = 0;
        QByteArray memo {}; // pieces joined by "$!&"
    };
    struct Source {
        qint32 id = 0;
        qint32 type = 0;
        QByteArray info {};
        QByteArray form {};
        QByteArray title {};
        QByteArray text {};
        QByteArray abbrev {};
    };
    struct Citation {
        char kind = 'E';
        qint32 cited = 0;
        qint32 source = 0;
        QByteArray detail {};
    };
    struct SourceType {
        qint32 type = 0;
        QByteArray footnote {};
    };
    struct Element {
        QByteArray element {};
        qint32 group = 0;
    };

    // The project file is folder/baseName.tmg; the tables take the prefix
    // the reader derives from that name.
    explicit TmgProjectWriter(QString folder, QString baseName = QStringLiteral("family"));

    // The first line of the project file; "TMG Version 4.0d" unless set.
    QByteArray firstLine = "TMG Version 4.0d";
    // Table letters not to write, to test a missing table.
    QString skipTables;

    void Add(const Person& p) { m_people.append(p); }
    qint32 Add(Name n);
    qint32 Add(Event e);
    void Add(const Relation& r) { m_relations.append(r); }
    void Add(const Witness& w) { m_witnesses.append(w); }
    void Add(const Tag& t) { m_tags.append(t); }
    void Add(const Place& p) { m_places.append(p); }
    void Add(const Source& s) { m_sources.append(s); }
    void Add(const Citation& c) { m_citations.append(c); }
    void Add(const SourceType& t) { m_sourceTypes.append(t); }
    void Add(const Element& e) { m_elements.append(e); }
    // Birth 2, Death 3, Marriage 4, Burial 6, Baptism-LDS 16, Christening 20,
    // Engagement 23, Endowment 24, Marriage-like 26-28, Sealing 32 and 33,
    // Residence 40; relationship tags 70 Father-Biological, 71
    // Mother-Biological, 72 Father-Adopted, 73 Mother-Adopted (groups 2, 3).
    void AddStandardTags();

    QString ProjectPath() const;
    QString Prefix() const;
    // Writes every file and answers the project file's path.
    QString Write() const;

private:
    QString m_folder;
    QString m_baseName;
    QList<Person> m_people;
    QList<Name> m_names;
    QList<Event> m_events;
    QList<Relation> m_relations;
    QList<Witness> m_witnesses;
    QList<Tag> m_tags;
    QList<Place> m_places;
    QList<Source> m_sources;
    QList<Citation> m_citations;
    QList<SourceType> m_sourceTypes;
    QList<Element> m_elements;
    qint32 m_nextName = 1;
    qint32 m_nextEvent = 1;
};

} // namespace sx::testing
