#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Writes small Jet 4 (Access 2000) database files for tests, so that the
// readers meet real files made from generated data: the definition page,
// the catalog table, one table definition per table with its columns and
// indexes, data pages and their usage maps. Index pages are written empty:
// readers here take an index's definition and order the rows themselves.
namespace jet::testing {

enum class Jet4Type {
    YesNo = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    LongInteger = 0x04,
    DateTime = 0x08,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C
}; // memo and OLE values (a QByteArray) of more than 2000 bytes go to long-value pages

struct Jet4Column {
    QString Name;
    Jet4Type Type = Jet4Type::LongInteger;
    int TextLength = 255; // characters, for Text
    // Text values of characters below U+0100 written in Jet 4's compressed
    // form (one byte a character after FF FE), as Access writes them.
    bool Compressed = false;
};

struct Jet4Index {
    QString Name;
    QStringList Columns;
    bool Primary = false;
};

struct Jet4Table {
    QString Name;
    QList<Jet4Column> Columns;
    QList<Jet4Index> Indexes;
    // Values by column position; an invalid QVariant is NULL. Yes/No takes a
    // bool, Date/Time a QDateTime, the numbers anything that converts.
    QList<QVariantList> Rows;
};

// Column types from one letter each: L long, I integer, B byte, Y yes/no,
// T text, C text written compressed, M memo, D date/time, O OLE.
QList<Jet4Column> Jet4Columns(const QStringList& names, const QString& typeLetters);

// Where the pages go: every table's definition after the catalog's, then
// all the data; or table by table after the catalog's data, as in a file whose
// tables were made one after another (so that a file cut short loses the last
// tables' definitions while its catalog still names them).
enum class Jet4Layout { DefinitionsFirst, TableByTable };

// False, with the reason, when the tables cannot be written (a row too long
// for a page, an index naming a column the table lacks, a file that cannot be
// written).
bool WriteJet4(const QString& path, const QList<Jet4Table>& tables, QString* error = nullptr,
    Jet4Layout layout = Jet4Layout::DefinitionsFirst);

} // namespace jet::testing
