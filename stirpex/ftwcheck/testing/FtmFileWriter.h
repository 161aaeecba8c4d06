#pragma once

#include "CompoundWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Writes Raredo Tree Maker files for tests: the database streams GENERAL.DB,
// IND.DB and AUX.DB at the top of a compound file, the notes as streams and
// every scrapbook item as a storage of its own, all laid out the way the
// importer reads them.
namespace ftmtest {

struct Item {
    int kind = 3; // 1 an embedded object, 3 a picture (4 and 7 too), 2 a note, others skipped
    QString title;
    QString description; // the third text line
    qint32 date1 = 2; // no date
    qint32 date2 = 0;
    bool noObject = false; // object id 0: ends the scrapbook
    // A picture's streams.
    QString sourcePath; // as the adding computer knew it
    QByteArray image;
    QByteArray thumbnail;
    // An embedded object's OLE 1.0 native data.
    QString label;
    QByteArray embedded;
    bool truncated = false; // without the two closing bytes
    // Streams beside the usual ones.
    QList<compound::testing::Node> extraStreams;
};

struct Person {
    QString name; // "Given Middle Surname": part 1, part 2, part 3
    bool vacant = false;
    qint32 birth1 = 2;
    qint32 birth2 = 0;
    int father = 0; // person numbers
    int mother = 0;
    QString note;
    QList<Item> items;
    QList<Item> marriageItems; // of a family in which the person is the husband
    bool explicitParts = false;
    quint16 parts[4] = {0, 0, 0, 0};
};

inline Person Named(const QString& name)
{
    Person p;
    p.name = name;
    return p;
}

// A date word: qualifier, day, month, year.
inline qint32 Date(int qualifier, int day, int month, int year)
{
    return qint32(quint32(qualifier) | quint32(day) << 3 | quint32(month) << 9 | quint32(year) << 16);
}

// The storage name of an object id.
QString ObjectName(quint64 id);

// Builds the three database streams and the object storages.
class FtmFileBuilder {
public:
    QList<Person> people; // person n is people[n - 1]
    QList<compound::testing::Node> extraTop;
    qint32 personCountOverride = -1;

    QList<compound::testing::Node> Nodes() const;
    bool Write(const QString& path) const;

    // The lower layer, for cases the people above do not reach.
    struct Aux {
        QList<QByteArray> slots {QByteArray(64, '\0')};
        qint32 Add(const QByteArray& slot);
        // A chain of 50-byte blocks; its slot.
        qint32 Chain(const QByteArray& data, quint8 marker = 1);
        qint32 TextChain(const QStringList& lines);
        QByteArray Bytes() const;
    };
};

QByteArray Utf16(const QString& text);

// A whole file's bytes damaged as such files are met: cut to half their
// length, or count bytes changed from a place on (each byte turned into
// another).
QByteArray CutInHalf(const QByteArray& whole);
QByteArray ChangeBytes(const QByteArray& whole, qsizetype at, int count = 200);
// Where the compound file's directory names a stream (its entry starts
// there); -1 when it does not.
qsizetype DirectoryEntryOf(const QByteArray& file, const QString& name);

} // namespace ftmtest
