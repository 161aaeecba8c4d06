/*
 * Writes one invented family to disk in two storage formats, so that the same expectations can be
 * run against both. The SQLite side goes through a small writer class that creates empty tables
 * when constructed, takes one row per call and closes the file when destroyed; the importer should
 * open it only after that. The FoxPro side collects rows in table writers and saves each table
 * under a shared name prefix. Neither side creates the media files its rows point to, so a test
 * has to write them. A change to one sample belongs in the other and in the expected counts.
 */
#pragma once

// Small Fennick databases written for the tests: the newer generation as an
// SQLite file with the tables and columns the importer reads.
#include <QFile>
#include <QString>
#include <QVariant>

#include "DbaseTableWriter.h"

#include <sqlite3.h>

#include <initializer_list>
#include <stdexcept>

namespace cv::testing {

class FnkcWriter {
public:
    // A file left at this path is removed first, because the CREATE TABLE statements fail when
    // their tables already exist.
    explicit FnkcWriter(const QString& path)
    {
        QFile::remove(path);
        if (sqlite3_open_v2(
                QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            throw std::runtime_error("cannot create the test database");
        // ParentID and SpouseID hold family ids, not person ids. Person(1, 10, 20) is a child in
        // family 10 and a partner in family 20; 0 stands for no family.
        Exec("CREATE TABLE PersonTable (PersonID INTEGER PRIMARY KEY, ParentID INTEGER, SpouseID INTEGER)");
        Exec("CREATE TABLE NameTable (NameID INTEGER PRIMARY KEY, OwnerID INTEGER, IsPrimary INTEGER, Surname TEXT, "
             "Given TEXT, Prefix TEXT, Suffix TEXT, Nickname TEXT)");
        // FamilyID is a plain column beside a separate key, so it may repeat. With FamilyID as the
        // primary key, the second row of family 40 would be refused.
        Exec("CREATE TABLE FamilyTable (RowID INTEGER PRIMARY KEY, FamilyID INTEGER, FatherID INTEGER, MotherID "
             "INTEGER)");
        Exec("CREATE TABLE ChildTable (RecID INTEGER PRIMARY KEY, FamilyID INTEGER, ChildID INTEGER, ChildOrder "
             "INTEGER)");
        Exec("CREATE TABLE EventTable (EventID INTEGER PRIMARY KEY, OwnerType INTEGER, OwnerID INTEGER)");
        Exec("CREATE TABLE MultimediaTable (MediaID INTEGER PRIMARY KEY, MediaType INTEGER, MediaPath TEXT, "
             "MediaFile TEXT, Caption TEXT, Date TEXT, Description TEXT)");
        Exec("CREATE TABLE MediaLinkTable (LinkID INTEGER PRIMARY KEY, MediaID INTEGER, OwnerType INTEGER, "
             "OwnerID INTEGER, SortOrder INTEGER)");
    }
    // Insert has finalized its statement by the time it ends, so no open statement keeps this
    // close from succeeding.
    ~FnkcWriter() { sqlite3_close(m_db); }

    void Person(int id, int parent, int spouse)
    {
        Insert("INSERT INTO PersonTable VALUES (?,?,?)", {id, parent, spouse});
    }
    // The parameters run suffix, nickname, prefix, while the columns run Prefix, Suffix, Nickname.
    // Name(1, true, "Smith", "John", "Jr", "Jack") therefore stores Jr as the suffix and Jack as
    // the nickname. NameID is left out of the INSERT, so SQLite assigns it and an owner may have
    // several names.
    void Name(int owner, bool primary, const QString& surname, const QString& given, const QString& suffix = {},
        const QString& nickname = {}, const QString& prefix = {})
    {
        Insert("INSERT INTO NameTable (OwnerID, IsPrimary, Surname, Given, Prefix, Suffix, Nickname) "
               "VALUES (?,?,?,?,?,?,?)",
            {owner, primary ? 1 : 0, surname, given, prefix, suffix, nickname});
    }
    void Family(int id, int father, int mother)
    {
        Insert("INSERT INTO FamilyTable (FamilyID, FatherID, MotherID) VALUES (?,?,?)", {id, father, mother});
    }
    void Child(int family, int child, int order)
    {
        Insert("INSERT INTO ChildTable (FamilyID, ChildID, ChildOrder) VALUES (?,?,?)", {family, child, order});
    }
    void Event(int id, int ownerType, int owner)
    {
        Insert("INSERT INTO EventTable VALUES (?,?,?)", {id, ownerType, owner});
    }
    // The folder and the file name go into separate columns. The sample passes the folder with its
    // closing slash.
    void Media(int id, int kind, const QString& path, const QString& file, const QString& caption,
        const QString& date = {}, const QString& description = {})
    {
        Insert(
            "INSERT INTO MultimediaTable VALUES (?,?,?,?,?,?,?)", {id, kind, path, file, caption, date, description});
    }
    // The meaning of owner depends on ownerType. In the sample 0 is a person, 1 a family, 2 an
    // event, 3 a source and 5 a place. EventTable has the same 0 and 1 for the owner of an event.
    void Link(int media, int ownerType, int owner, int sortOrder)
    {
        Insert("INSERT INTO MediaLinkTable (MediaID, OwnerType, OwnerID, SortOrder) VALUES (?,?,?,?)",
            {media, ownerType, owner, sortOrder});
    }

private:
    void Exec(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    // Binds the values to the question marks in the order given. Only an int is bound as a number
    // and everything else becomes UTF-8 text, so a bool would be stored as the word "true"; that
    // is why Name passes 1 or 0.
    void Insert(const char* sql, std::initializer_list<QVariant> values)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        int i = 1;
        for (const QVariant& v : values) {
            if (v.typeId() == QMetaType::Int)
                sqlite3_bind_int64(stmt, i, v.toInt());
            else {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy. The byte array dies at the end
                // of this block, before sqlite3_step reads the value.
                sqlite3_bind_text(stmt, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            ++i;
        }
        // An INSERT returns no row, so success is SQLITE_DONE and not SQLITE_OK. The result is
        // kept while the statement is finalized, which frees it on the failing path too. A
        // repeated primary key, such as a second Person(1, ...), ends in the exception.
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

    sqlite3* m_db = nullptr;
};

// The sample family every back end is asked about:
//  1 John Smith Jr "Jack", child of family 10 (2 Robert and 3 Mary),
//    partner in family 20 with 4 Anne; children 6 (order 1) and 5 (order 2);
//  4 Anne names a parent family 99 that has no row; 7 has no primary name
//  and is a partner in family 40, which has two rows (8/9, then 8/0).
//  Media: 1's own sound (order 1) and picture (order 2), a picture of 1's
//  event 100, one of family 20's event 200, one of family 20, one of a
//  source and one of a place.
inline void WriteSampleFnkc(const QString& path, const QString& mediaFolder)
{
    FnkcWriter w(path);
    w.Person(1, 10, 20);
    w.Person(2, 0, 10);
    w.Person(3, 0, 10);
    w.Person(4, 99, 20);
    w.Person(5, 20, 0);
    w.Person(6, 20, 0);
    w.Person(7, 0, 40);
    w.Name(1, true, "Smith", "John", "Jr", "Jack");
    // A second name that is not primary. The names list must still have one entry for person 1,
    // the one with "Smith".
    w.Name(1, false, "Smyth", "Johnny");
    w.Name(2, true, "Smith", "Robert");
    w.Name(3, true, "Jones", "Mary");
    w.Name(4, true, "Brown", "Anne");
    w.Name(5, true, "Smith", "Paul");
    w.Name(6, true, "Smith", "Ruth");
    w.Name(7, false, "Nobody", "Not");
    w.Family(10, 2, 3);
    w.Family(20, 1, 4);
    w.Family(40, 8, 9);
    w.Family(40, 8, 0); // a second row of the same family
    // Insertion order and id order both put 5 first, but ChildOrder puts 6 first. A reader that
    // ignores ChildOrder therefore shows up as a wrong order.
    w.Child(20, 5, 2);
    w.Child(20, 6, 1);
    w.Event(100, 0, 1);
    w.Event(200, 1, 20);
    const QString folder = mediaFolder + '/';
    w.Media(1, 1, folder, "john.jpg", "John", "DA+19000303..+00000000..", "John at ten");
    w.Media(2, 7, folder, "john.wav", "John's voice");
    w.Media(3, 1, folder, "christening.jpg", "Christening");
    w.Media(4, 1, folder, "wedding.jpg", "Wedding");
    w.Media(5, 1, folder, "family.jpg", "Family");
    w.Media(6, 5, folder, "census.pdf", "Census");
    w.Media(7, 1, folder, "church.jpg", "Church");
    // The picture has the lower media id but the higher sort order, so sorting by id would wrongly
    // put it before the sound. Each of the seven media rows has exactly one link, which makes the
    // expected total 7.
    w.Link(1, 0, 1, 2);
    w.Link(2, 0, 1, 1);
    w.Link(3, 2, 100, 1);
    w.Link(4, 2, 200, 1);
    w.Link(5, 1, 20, 1);
    w.Link(6, 3, 1, 1);
    w.Link(7, 5, 1, 1);
}

// The same sample as the older generation's FoxPro tables prefix_I ... _M in
// folder: binary whole numbers, the media details in a memo file of 64-byte
// blocks, column names in mixed case. Person 7's name is a column of its row
// like everyone's. Visual FoxPro tables keep a 263-byte back-link after their
// field lists.
inline void WriteSampleFoxPro(
    const QString& folder, const QString& prefix, const QString& mediaFolder, bool visualFoxPro = false)
{
    using dbase::testing::FieldDef;
    using dbase::testing::MemoWriter;
    const auto I = [](const char* name) { return FieldDef {name, 'I', 4}; };
    const auto C = [](const char* name, int length) { return FieldDef {name, 'C', length}; };
    // Rows are handed to the table writer as bytes, so numbers go in as decimal digits even for
    // binary columns.
    const auto n = [](int v) { return QByteArray::number(v); };
    const auto TableWriter = [visualFoxPro](std::vector<FieldDef> fields) {
        return visualFoxPro ? dbase::testing::TableWriter(std::move(fields), 0x30, 263)
                            : dbase::testing::TableWriter(std::move(fields));
    };
    const QString base = folder + '/' + prefix;

    auto people = TableWriter({I("PersonID"), I("ParentID"), I("SPOUSEID"), C("surname", 20), C("Given", 20),
        C("SUFFIX", 6), C("NickName", 12)});
    people.Add({n(1), n(10), n(20), "Smith", "John", "Jr", "Jack"});
    people.Add({n(2), n(0), n(10), "Smith", "Robert"});
    people.Add({n(3), n(0), n(10), "Jones", "Mary"});
    people.Add({n(4), n(99), n(20), "Brown", "Anne"});
    // The flag marks this row as deleted. It sits between persons 4 and 5, so a reader has to skip
    // it and go on; the tests expect seven names, without "Gone".
    people.Add({n(9), n(0), n(0), "Gone", "Deleted"}, true);
    people.Add({n(5), n(20), n(0), "Smith", "Paul"});
    people.Add({n(6), n(20), n(0), "Smith", "Ruth"});
    people.Add({n(7), n(0), n(40), "Nobody", "Not"});
    people.Save(base + "_I.dbf");

    auto families = TableWriter({I("FamilyID"), I("FATHERID"), I("MOTHERID")});
    families.Add({n(10), n(2), n(3)});
    families.Add({n(20), n(1), n(4)});
    families.Add({n(40), n(8), n(9)});
    families.Add({n(40), n(8), n(0)});
    families.Save(base + "_F.dbf");

    auto children = TableWriter({I("FAMILYID"), I("ChildID"), I("CHILDORDER")});
    children.Add({n(20), n(5), n(2)});
    children.Add({n(20), n(6), n(1)});
    children.Save(base + "_C.dbf");

    // Owners are marked by letters here, not by the numbers of the SQLite tables: P for a person
    // and F for a family, and in the media table also E, S and L.
    auto events = TableWriter({I("EVENTID"), C("OWNERTYPE", 1), I("OWNERID")});
    events.Add({n(100), "P", n(1)});
    events.Add({n(200), "F", n(20)});
    events.Save(base + "_E.dbf");

    MemoWriter memo(64, 512);
    // There is no link table in this format. Each media row names its owner and sort order itself,
    // and DETAILS refers to the memo text.
    auto media = TableWriter({C("OwnerType", 1), I("OWNERID"), I("SortOrder"), I("MEDIATYPE"),
        FieldDef {"DETAILS", 'M', 4}, C("CAPTION", 40), C("DATE", 22)});
    const QString f = mediaFolder + '/';
    // Adds the path to the memo and returns what Add gives back as the DETAILS value. A
    // description follows after a form feed with a blank on each side; the tests expect "John at
    // ten" without those blanks. The text is stored as Latin-1, so the folder path has to fit that
    // character set.
    const auto details = [&](const char* file, const QByteArray& description = {}) {
        QByteArray text = (f + file).toLatin1();
        if (!description.isEmpty())
            text += '\f' + QByteArray(" ") + description + ' ';
        return n(memo.Add(text));
    };
    media.Add({"P", n(1), n(2), n(1), details("john.jpg", "John at ten"), "John", "D119000303810000000000"});
    media.Add({"P", n(1), n(1), n(7), details("john.wav"), "John's voice"});
    media.Add({"E", n(100), n(1), n(1), details("christening.jpg"), "Christening"});
    media.Add({"E", n(200), n(1), n(1), details("wedding.jpg"), "Wedding"});
    media.Add({"F", n(20), n(1), n(1), details("family.jpg"), "Family"});
    media.Add({"S", n(1), n(1), n(5), details("census.pdf"), "Census"});
    media.Add({"L", n(1), n(1), n(1), details("church.jpg"), "Church"});
    media.Save(base + "_M.dbf");
    // The memo can be saved only after the last media row, since building the rows is what fills
    // it.
    memo.Save(base + "_M.fpt");
    // This file is what a test opens, while the data lies in the tables that share its base name.
    // Opening it for writing is enough to create it, empty.
    QFile tree(base + ".fnk");
    tree.open(QIODevice::WriteOnly);
}

} // namespace cv::testing
