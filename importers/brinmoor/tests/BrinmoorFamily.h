#pragma once

#include "FileSystem.h"
#include "Jet4Writer.h"
#include "JetTable.h"
#include "MemoryTableSource.h"
#include "TestEnvironment.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// A generated Brinmoor family: its tables (as rows that a test can also hand
// to the database writer) and the media files they reference, under a
// folder that the drive map names "D:", so that logs read the same on every
// machine.
namespace brinmoortest {

struct Table {
    QString name;
    QStringList columns;
    QString types; // one letter a column: L long, I integer, B byte, Y yes/no, T text, M memo, D date
    QList<jet::JetIndex> indexes;
    QList<QVariantList> rows;
};

// Person: IDIR, surname, given name, IDAR, the tag numbers set.
inline QVariantList Person(int id, const QString& surname, const QString& given, int address, QList<int> tags = {})
{
    QVariantList r {id, surname, given, address};
    for (int t = 1; t <= 9; ++t)
        r.append(tags.contains(t));
    return r;
}

// A multimedia row: idbr, owner id, owner kind, order, type, names, folders.
inline QVariantList Media(int idbr, int owner, int ownerKind, int type, const QString& name, int folder,
    const QString& caption = QString(), const QString& description = QString(), const QString& date = QString())
{
    const bool picture = type == 0;
    return {idbr, owner, ownerKind, idbr, type, picture ? QVariant(name) : QVariant(), picture ? folder : 0,
        picture ? QVariant() : QVariant(name), picture ? 0 : folder, caption.isNull() ? QVariant() : QVariant(caption),
        description.isNull() ? QVariant() : QVariant(description), date.isNull() ? QVariant() : QVariant(date)};
}

inline QList<Table> EmptySchema()
{
    using jet::JetIndex;
    QStringList ir {"IDIR", "Surname", "GivenName", "IDAR"};
    QString irTypes = "LTTL";
    for (int t = 1; t <= 9; ++t) {
        ir.append(QStringLiteral("Tag%1").arg(t));
        irTypes += QLatin1Char('Y');
    }
    return {
        {"tblIR", ir, irTypes, {{"IDIR", {"IDIR"}}, {"LastFirst", {"Surname", "GivenName", "IDIR"}}}, {}},
        {"tblMR", {"IDMR", "IDIRHusb", "IDIRWife"}, "LLL",
            {{"IDIRHusbOrder", {"IDIRHusb", "IDMR"}}, {"IDIRWifeOrder", {"IDIRWife", "IDMR"}}}, {}},
        {"tblER", {"IDER", "IDIR", "IDType", "SD"}, "LLIL", {{"IDIREventSD", {"IDType", "IDIR", "SD"}}}, {}},
        {"tblBR",
            {"idbr", "IDIR", "IDTYPE", "SortOrder", "PicType", "PicName", "IDBPPic", "PicSoundName", "IDBPSound",
                "PicCaption", "PicDesc", "PicDate"},
            "LLILBTLTLTMT", {{"IDIROrder", {"IDTYPE", "IDIR", "SortOrder"}}}, {}},
        {"tblBP", {"IDBP", "PicPath"}, "LT", {{"IDBP", {"IDBP"}}}, {}},
        {"tblSX", {"IDSX", "IDIME", "Type", "IDSR"}, "LLIL", {{"IDIMETypeOrder", {"IDIME", "Type", "IDSX"}}}, {}},
        {"tblNX", {"IDNX", "IDIR"}, "LL", {{"IDIROrder", {"IDIR", "IDNX"}}}, {}},
        {"tblCR", {"IDCR", "IDIR"}, "LL", {{"IDIR", {"IDIR"}}}, {}},
        {"tblSR", {"IDSR", "Title"}, "LT", {}, {}},
    };
}

inline Table& TableOf(QList<Table>& tables, const QString& name)
{
    for (Table& t : tables) {
        if (t.name == name)
            return t;
    }
    return tables.front();
}

// The family: John Smith (tag 3) married to Mary Jones, their daughter Ann
// Smith (tag 3) married to a husband missing from the file, and Zed Young
// without media. John has a picture, a birth event with a picture and a
// source citation whose master source has a picture; John and Mary's
// marriage has a picture and a sound; Mary has one picture referenced twice
// and one file that is nowhere; a location has a picture; Ann's marriage
// has a picture.
inline QList<Table> Family()
{
    QList<Table> t = EmptySchema();
    TableOf(t, "tblIR").rows = {Person(1, "Smith", "John", 50, {3}), Person(2, "Jones", "Mary", 0),
        Person(3, "Smith", "Ann", 0, {3}), Person(4, "Young", "Zed", 0)};
    TableOf(t, "tblMR").rows = {{10, 1, 2}, {11, 99, 3}};
    TableOf(t, "tblER").rows = {{100, 1, 0, 18500101}, {101, 10, 20, 18700601}, {102, 2, 0, 18520101}};
    TableOf(t, "tblBP").rows = {{1, "D:\\Pictures"}, {2, "D:\\Other"}};
    TableOf(t, "tblSX").rows = {{300, 1, 0, 400}};
    TableOf(t, "tblSR").rows = {{400, "Parish register"}};
    TableOf(t, "tblBR").rows = {
        Media(1, 1, 0, 0, "skipped.png", 1),
        Media(2, 1, 0, 0, "john.png", 1, "John Smith", "At the farm", "1880"),
        Media(3, 100, 30, 0, "birth.png", 1, "Birth"),
        Media(4, 10, 20, 0, "wedding.png", 1, "Wedding"),
        Media(5, 10, 20, 1, "vows.wav", 2, "Vows"),
        Media(6, 2, 0, 0, "mary.png", 1),
        Media(7, 2, 0, 0, "mary.png", 1),
        Media(8, 2, 0, 0, "lost.png", 1),
        Media(9, 0, 71, 0, "church.png", 2, "The church"),
        Media(10, 11, 20, 0, "ann-wedding.png", 2),
        Media(11, 400, 40, 0, "register.png", 1),
    };
    return t;
}

inline std::unique_ptr<jet::MemoryTableSource> ToSource(const QList<Table>& tables)
{
    auto db = std::make_unique<jet::MemoryTableSource>();
    for (const Table& t : tables) {
        db->AddTable(t.name, t.columns);
        for (const jet::JetIndex& i : t.indexes)
            db->AddIndex(t.name, i.Name, i.Columns);
        for (const QVariantList& r : t.rows)
            db->AddRow(t.name, r);
    }
    return db;
}

// The same tables as a family file on disk.
inline bool WriteFamilyFile(const QString& path, const QList<Table>& tables,
    jet::testing::Jet4Layout layout = jet::testing::Jet4Layout::DefinitionsFirst)
{
    QList<jet::testing::Jet4Table> out;
    for (const Table& t : tables) {
        jet::testing::Jet4Table j {t.name, jet::testing::Jet4Columns(t.columns, t.types), {}, t.rows};
        for (const jet::JetIndex& i : t.indexes)
            j.Indexes.append({i.Name, i.Columns, false});
        out.append(j);
    }
    return jet::testing::WriteJet4(path, out, nullptr, layout);
}

inline void WritePicture(const QString& path, int w, int h, QColor color)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, "PNG");
}

// The media on "D:": every referenced file but lost.png. Returns the
// folder the drive stands for.
inline QString MakeMediaDrive()
{
    const QString root = cv::testing::MakeTempDir(QStringLiteral("drive"));
    const QString pics = root + "/Pictures/";
    WritePicture(pics + "skipped.png", 8, 8, Qt::gray);
    WritePicture(pics + "john.png", 400, 300, Qt::red);
    WritePicture(pics + "birth.png", 100, 50, Qt::green);
    WritePicture(pics + "wedding.png", 60, 40, Qt::blue);
    cv::testing::WriteBytes(root + "/Other/vows.wav", QByteArray(3000, 'w'));
    WritePicture(pics + "mary.png", 30, 30, Qt::yellow);
    WritePicture(root + "/Other/church.png", 20, 20, Qt::cyan);
    WritePicture(root + "/Other/ann-wedding.png", 20, 10, Qt::magenta);
    WritePicture(pics + "register.png", 10, 10, Qt::black);
    cv::testing::WriteBytes(root + "/Family/smith.fdb", QByteArray(2048, 'f'));
    cv::fs::SetDriveMap({{QLatin1Char('D'), root}});
    return root;
}

inline QString MakeProject()
{
    const QString project = cv::testing::MakeTempDir(QStringLiteral("project"));
    QDir().mkpath(project + "/Files");
    return project;
}

} // namespace brinmoortest
