/*
 * Checks the import from the raw database bytes up to the files and records left in a project. The
 * FtmReader tests fill an FtmDatabase by hand from built streams and call its readers directly.
 * The FtmTest ones work on tree files in a temporary folder: they open one with LoadStuff, run
 * DoPreview with false to count or true to import, and compare the outcome and what lies on disk.
 * Each test that runs a pass opens its file first.
 */
#include "FakePrompt.h"
#include "FileSystem.h"
#include "FtmFixture.h"
#include "FtmImport.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "mdlFileFormat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace cv::importers::ftm;
using namespace ftmtest;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Counts a preview only if its picture file exists at the moment of the call, so a positive count
// shows that DisplayThumb was handed a real file and not just a name.
struct Host final : FtmHost {
    int thumbs = 0;
    void DisplayThumb(const QString& path) override { thumbs += QFileInfo::exists(path) ? 1 : 0; }
};

// Gives each test its own importer, in-memory settings and an empty project. The helpers read
// through project, so a test that moves on to another project has to change both this member and
// the importer's projectFolder.
class FtmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        cv::fs::SetDriveMap({});
        dir = cv::testing::MakeTempDir("ftm");
        project = dir + "/Project";
        QDir().mkpath(project + "/Files");
        imp.projectFolder = project;
    }
    void TearDown() override
    {
        // TempFolder does not depend on the importer instance, so files left behind here could be
        // met by the next test.
        imp.RemoveTempFiles();
        cv::SetSettingsStore(nullptr);
    }
    bool Load(const FtmFileBuilder& b, QString* error = nullptr)
    {
        // The path is the same on each call and stays in imp.ftwPath for the test to compare with.
        // A failed write is only recorded, so LoadStuff still runs after it.
        imp.ftwPath = dir + "/tree.ftw";
        EXPECT_TRUE(b.Write(imp.ftwPath));
        return imp.LoadStuff(host, error);
    }
    QString Items(const QString& folder) { return QString::fromUtf8(ReadBytes(project + "/Files/" + folder + "/Items.knvl")); }
    // Title -> folder name, from the project's folder list.
    QMap<QString, QStringList> Folders()
    {
        // Several folders can share a title, so each title maps to a list. Tests take the first
        // with value(0), which gives an empty string when the title is not there.
        QMap<QString, QStringList> byTitle;
        const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
        for (const QString& body : list.ObjectBodies) {
            const ParsedRecord f = mdlFileFormat::ParseRecord(body);
            byTitle[mdlFileFormat::GetField(f, "title", "")].append(mdlFileFormat::GetField(f, "name", ""));
        }
        return byTitle;
    }
    cv::FakePrompt prompt;
    QString dir, project;
    FtmImport imp;
    Host host;
};

QByteArray Record(const QString& object, const QString& file, const QString& title, const QString& desc,
    const QString& date = QString())
{
    return ("!~{" + object + "\r\n\tfilename &{" + file + "}&\r\n\ttitle &{" + title + "}&\r\n\tdescription &{" + desc
        + "}&\r\n\tdate &{" + date + "}&\r\n" + object + "}~!\r\n\r\n")
        .toUtf8();
}

} // namespace

TEST(FtmReader, RecordsChainsNamesAndDates)
{
    FtmDatabase db;
    db.report = [](const QString&, const QString&) {};
    FtmFileBuilder::Aux aux;
    // Text chain: "A", "BC".
    const qint32 text = aux.TextChain({"A", "BC"});
    // A chain of 56 data bytes over two blocks, byte i holding i.
    QByteArray data;
    for (int i = 0; i < 56; ++i)
        data.append(char(i));
    // A block is 64 bytes long and carries 50 bytes of data, so bytes 0 to 49 lie in the first
    // block and 50 to 55 in the second. Offset 52 is therefore index 2 of the second block, and
    // the bytes 52 to 55 read there are 34 to 37 in hex.
    const qint32 bytes = aux.Chain(data);
    const qint32 refused = aux.Chain("xyz", 113);
    db.aux = aux.Bytes();
    EXPECT_EQ(db.ChainRead2(text, 1), "A");
    EXPECT_EQ(db.ChainRead2(text, 2), "BC");
    EXPECT_EQ(db.ChainRead2(text, 3), "");
    EXPECT_EQ(db.ChainRead2(refused, 1), "");
    EXPECT_EQ(db.ChainRead2(9999, 1), "") << "a slot outside AUX.DB";
    QByteArray buffer(4, '\0');
    EXPECT_EQ(db.DBChainRead(bytes, buffer, 52, 4), 4);
    EXPECT_EQ(buffer, QByteArray::fromHex("34353637")) << "data bytes 2 to 5 of the second block";
    // Bytes 54 to 57 would run past the 56 there are. The read then gives 0, not the two bytes
    // that are left.
    EXPECT_EQ(db.DBChainRead(bytes, buffer, 54, 4), 0);
    EXPECT_EQ(db.DBChainLength(refused), 0);

    // A chain whose second block points back at the first ends there.
    QByteArray loop = db.aux;
    // The first write turns the second block's link back to the first block, and the next one
    // raises the stored length to 200. Offset 150 is then within the stated length but beyond the
    // two real blocks. A reader that followed the loop would come round to the second block again
    // and return its bytes; the expected result is 0.
    qToLittleEndian<qint32>(bytes, loop.data() + (bytes + 1) * 64);
    qToLittleEndian<qint32>(200, loop.data() + bytes * 64 + 4);
    db.aux = loop;
    EXPECT_EQ(db.DBChainRead(bytes, buffer, 150, 4), 0);

    // The first digit after the F comes from the lowest four bits: 1 gives 8, 2 gives 4 and 3
    // gives C. 5 gives 6, where plainly reversing the bits would give A, so keep to the table and
    // not to such a rule. 65536 is bit 16, the start of the fifth group of four, and its 8 stands
    // in the fifth digit. A zero id gives no name.
    struct IdCase {
        quint16 high;
        quint32 low;
        const char* name;
    } ids[] = {{0, 1, "F800000000000.FIN"}, {0, 2, "F400000000000.FIN"}, {0, 3, "FC00000000000.FIN"},
        {0, 5, "F600000000000.FIN"}, {0, 65536, "F000080000000.FIN"}, {0, 0, ""}};
    for (const IdCase& c : ids)
        EXPECT_EQ(GetFileidName(c.high, c.low), c.name) << c.low;

    // Date packs a kind, day, month and year. The 1901 case has a month but no day, and the month
    // is dropped too; kind 2 without a year gives no text. Kind 4 holds two years in one value,
    // the later from bit 4 and the earlier from bit 20. In the kind 7 case the second date has
    // only a year, and takes 09 Apr from the first.
    struct DateCase {
        qint32 d1, d2;
        const char* text;
    } dates[] = {{2, 0, ""}, {Date(1, 5, 3, 1890), 0, "Abt 05 Mar 1890"}, {Date(2, 0, 6, 1901), 0, "1901"},
        {Date(0, 1, 2, 1800), 0, "Before 01 Feb 1800"}, {Date(3, 0, 0, 1750), 0, "After 1750"},
        {4 | 1860 << 4 | 1850 << 20, 0, "Between 1850 and 1860"},
        {Date(6, 1, 1, 1900), Date(0, 31, 12, 1905), "01 Jan 1900 - 31 Dec 1905"},
        {Date(7, 9, 4, 1900), Date(0, 0, 0, 1902), "09 Apr 1900 - 09 Apr 1902"}};
    for (const DateCase& c : dates)
        EXPECT_EQ(DateText(c.d1, c.d2), c.text) << c.text;
    EXPECT_EQ(ShowHex(255, 4), "00FF");
    // The width is a minimum: -1 keeps all its eight digits in spite of the 4.
    EXPECT_EQ(ShowHex(-1, 4), "FFFFFFFF");
    // The shift keeps the sign and rounds down: -5 by one bit is -3, where dividing by 2 would
    // give -2.
    EXPECT_EQ(ShiftBitsRight(-5, 1), -3);
    EXPECT_EQ(NoNulls("a\tb\r\nc"), "abc");
    EXPECT_EQ(AddS(1), "");
    EXPECT_EQ(AddS(0) + AddS(2), "ss");
}

TEST(FtmReader, PeopleNamesParentsNotesAndScrapbooks)
{
    FtmFileBuilder b;
    Person john;
    john.name = "John Henry Smith";
    john.birth1 = Date(1, 5, 3, 1890);
    john.note = "A short note";
    john.items = {Picture("C:\\a.jpg", "One")};
    john.marriageItems = {Picture("C:\\b.jpg", "Wedding")};
    Person wife;
    wife.name = "Mary Smith";
    Person vacant;
    vacant.vacant = true;
    Person longName;
    longName.name = "Maximiliana Josephine Featherstonehaugh"; // past the 19 inline characters
    longName.father = 1;
    longName.mother = 2;
    Person noSurname;
    noSurname.name = "John Henry Smith";
    noSurname.explicitParts = true;
    // Each part packs the index of its first character from bit 0 and of its last from bit 6: 0 to
    // 3 is John, 5 to 9 is Henry. A last before the first, as in 11 and 10, marks an empty part.
    // Smith is then still in the text but is no surname, so the display name is John Henry without
    // a comma.
    noSurname.parts[0] = 0 | 3 << 6;
    noSurname.parts[1] = 5 | 9 << 6;
    noSurname.parts[2] = 11 | 10 << 6; // empty
    noSurname.parts[3] = 16 | 15 << 6;
    Person pictureFirst;
    pictureFirst.name = "Ann Lee";
    pictureFirst.items = {Picture("C:\\c.jpg")};
    b.people = {john, wife, vacant, longName, noSurname, pictureFirst};
    const QString path = cv::testing::MakeTempDir("ftm") + "/t.ftw";
    ASSERT_TRUE(b.Write(path));

    FtmDatabase db;
    for (const auto& n : b.Nodes()) {
        if (n.name == "GENERAL.DB")
            db.general = n.data;
        if (n.name == "IND.DB")
            db.ind = n.data;
        if (n.name == "AUX.DB")
            db.aux = n.data;
    }
    const auto nodes = b.Nodes();
    // Three databases are set as members above; other streams are asked for by name through this
    // callback. It refers to the local nodes instead of copying them, so nodes has to live until
    // ReadPeople is done.
    db.readStream = [&](const QString& name) -> std::optional<QByteArray> {
        for (const auto& n : nodes)
            if (n.name == name && !n.storage)
                return n.data;
        return std::nullopt;
    };
    const auto people = db.ReadPeople();
    // Index 0 is no person, so six people give seven entries. An index is thus a record number,
    // and a fatherId can be used as one directly.
    ASSERT_EQ(people.size(), 7u);
    EXPECT_EQ(people[1].displayName, "Smith, John Henry");
    EXPECT_EQ(people[1].birthText, "Abt 05 Mar 1890");
    EXPECT_EQ(people[1].noteText, "A short note");
    EXPECT_EQ(people[1].scrapbookCount, 1) << "the marriage's items are not counted";
    EXPECT_EQ(people[1].itemList.split(kEntrySeparator).size(), 2) << "but listed";
    EXPECT_TRUE(people[1].itemList.contains("Wedding"));
    EXPECT_EQ(people[2].itemList, "") << "the wife's list does not hold them";
    // A vacant record keeps its place in the list. Dropping it would shift the later records away
    // from the numbers that fatherId and motherId refer to.
    EXPECT_TRUE(people[3].vacant);
    EXPECT_EQ(people[3].recordNumber, 3);
    EXPECT_EQ(people[3].fullName, "");
    EXPECT_EQ(people[4].fullName, "Maximiliana Josephine Featherstonehaugh");
    EXPECT_EQ(people[4].fatherId, 1);
    EXPECT_EQ(people[4].motherId, 2);
    EXPECT_EQ(people[5].displayName, "John Henry");
    EXPECT_EQ(people[6].noteText, "") << "entry 1 is no note";
    // The first entry is John's own picture, ahead of the wedding one. Of its six fields the first
    // three are the .FIN name, the kind and the title.
    const QStringList fields = people[1].itemList.split(kEntrySeparator).first().split(kFieldSeparator);
    ASSERT_EQ(fields.size(), 6);
    EXPECT_TRUE(fields[0].startsWith('F') && fields[0].endsWith(".FIN"));
    EXPECT_EQ(fields[1], "3");
    EXPECT_EQ(fields[2], "One");

    // The header's count is capped by the person records there are.
    db.general = QByteArray(1024, '\0');
    qToLittleEndian<qint32>(2000000000, db.general.data() + 620);
    EXPECT_EQ(db.PersonCount(), 7);
}

TEST(FtmReader, ScrapbookListEndsAtObjectZeroAndSkipsOtherKinds)
{
    FtmFileBuilder b;
    Person p;
    p.name = "Ann Lee";
    Item note;
    note.kind = 2;
    Item end;
    end.noObject = true;
    Item later = Picture("C:\\later.jpg");
    // The kind 2 and kind 5 entries are passed over and the first picture counts. The entry
    // without an object ends the list, so later.jpg is not reached and the count is 1, not 2.
    p.items = {note, Picture("C:\\one.jpg"), Item {}, end, later};
    p.items[2].kind = 5;
    Person few; // fewer than ten entries: only the note
    few.name = "Bo Lee";
    few.note = "n";
    b.people = {p, few};
    FtmDatabase db;
    for (const auto& n : b.Nodes()) {
        if (n.name == "IND.DB")
            db.ind = n.data;
        if (n.name == "AUX.DB")
            db.aux = n.data;
        if (n.name == "GENERAL.DB")
            db.general = n.data;
    }
    const auto people = db.ReadPeople();
    EXPECT_EQ(people[1].scrapbookCount, 1);
    EXPECT_TRUE(people[1].itemList.contains(QString("~#$~3~#$~")));
    EXPECT_EQ(people[2].scrapbookCount, 0) << "a short chain does not read slot 0 over and over";
    EXPECT_EQ(people[2].itemList, "");
}

TEST_F(FtmTest, OpeningExtractsTheDatabaseStreams)
{
    FtmFileBuilder b = Family();
    // Only NAMES.NDX is extracted of these. SOME.DB is a folder inside the file in spite of its
    // ending, and the last name holds a path. With the three databases that makes four files, each
    // written with 1_ before its name.
    b.extraTop = {compound::testing::Stream("NAMES.NDX", "index"), compound::testing::Dir("SOME.DB", {}),
        compound::testing::Stream("../EVIL.DB", "x")};
    QString error;
    ASSERT_TRUE(Load(b, &error)) << error.toStdString();
    QStringList names;
    for (const QString& p : imp.tempFiles)
        names.append(QFileInfo(p).fileName());
    names.sort();
    EXPECT_EQ(names, QStringList({"1_AUX.DB", "1_GENERAL.DB", "1_IND.DB", "1_NAMES.NDX"}));
    EXPECT_NEAR(imp.analysisProgress, 100.0, 0.01) << "the people read paint on to the end";
    EXPECT_EQ(ReadBytes(FtmImport::TempFolder() + "1_NAMES.NDX"), "index");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(FtmImport::TempFolder()).dir().path() + "/EVIL.DB"));
    EXPECT_EQ(imp.personCount, 9);
    EXPECT_EQ(FtmImport::RememberedFile(), imp.ftwPath);

    // The extraction alone, counted by steps of 8.3.
    FtmImport only;
    // A second importer runs just the extraction, so that reading the people cannot move the
    // figure: four files at 8.3 each give 33.2.
    only.ftwPath = imp.ftwPath;
    ASSERT_TRUE(only.GrabDBFiles(host));
    EXPECT_NEAR(only.analysisProgress, 33.2, 0.001);
    // Both importers extracted into the same folder, so both clear up before it is expected to be
    // gone.
    imp.RemoveTempFiles();
    only.RemoveTempFiles();
    EXPECT_FALSE(QFileInfo::exists(FtmImport::TempFolder()));
}

TEST_F(FtmTest, OpeningRefusesTextFilesMissingStreamsAndLockedFiles)
{
    imp.ftwPath = dir + "/notes.ftw";
    WriteBytes(imp.ftwPath, "plain text\r\n");
    QString error;
    EXPECT_FALSE(imp.LoadStuff(host, &error));
    EXPECT_EQ(error, "This doesn't appear to be a valid Raredo Tree Maker file.");
    EXPECT_EQ(FtmImport::RememberedFile(), imp.ftwPath) << "remembered before it was checked";

    // A damaged file is named, with what is damaged in it and what to do,
    // and no message of the procedure that met it comes before.
    FtmFileBuilder b = Family();
    QList<compound::testing::Node> nodes = b.Nodes();
    // This file is still a well-formed container that just lacks one stream. The half file breaks
    // the container itself, and the changed one spoils the directory entry of GENERAL.DB, so the
    // three lead to three different texts.
    nodes.removeIf([](const compound::testing::Node& n) { return n.name == "IND.DB"; });
    ASSERT_TRUE(compound::testing::WriteCompoundFile(dir + "/noind.ftw", nodes));
    ASSERT_TRUE(b.Write(dir + "/tree.ftw"));
    const QByteArray whole = ReadBytes(dir + "/tree.ftw");
    WriteBytes(dir + "/half.ftw", CutInHalf(whole));
    WriteBytes(dir + "/changed.ftw", ChangeBytes(whole, DirectoryEntryOf(whole, "GENERAL.DB")));
    const std::pair<const char*, const char*> damaged[] = {
        {"/noind.ftw", "its list of people (IND.DB) cannot be read"},
        {"/half.ftw", "it is cut short or its layout is broken"},
        {"/changed.ftw", "its file information (GENERAL.DB) cannot be read"},
    };
    for (const auto& [name, what] : damaged) {
        imp.ftwPath = dir + name;
        // The prompt is shared by the loop's rounds; the reset makes the empty list below speak
        // for this file alone.
        prompt.Reset();
        EXPECT_FALSE(imp.LoadStuff(host, &error));
        EXPECT_EQ(prompt.Texts(), QStringList()) << name;
        EXPECT_EQ(error,
            "The Raredo Tree Maker file " + imp.ftwPath + " is damaged: " + what
                + ". Open it in Raredo Tree Maker, or use a backup copy of it.");
    }

    imp.ftwPath = dir + "/tree.ftw";
    // A flock lock belongs to this one opening of the file, so it also conflicts with another
    // opening in the same process. Keep fd open until LoadStuff has returned, as closing it drops
    // the lock.
    const int fd = ::open(QFile::encodeName(imp.ftwPath).constData(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(imp.LoadStuff(host, &error));
    EXPECT_EQ(error, "This file is in use by another program.  Please close that and try again.");
    ::close(fd);
}

TEST_F(FtmTest, LastUsedFileComesFromTheNewestIni)
{
    const QString a = dir + "/a", c = dir + "/c", target = dir + "/used.ftw", other = dir + "/other.ftw";
    WriteBytes(target, "x");
    WriteBytes(other, "x");
    QDir().mkpath(a + "/FTW");
    QDir().mkpath(c + "/FTW");
    WriteBytes(a + "/FTW/FTW.ini", ("[FTW]\r\nLASTFILE=" + other + "\r\nX=1\r\n").toUtf8());
    WriteBytes(c + "/FTW/FTW.ini", ("[FTW]\r\nLASTFILE=" + target + "\r\n").toUtf8());
    const QDateTime now = QDateTime::currentDateTime();
    // The time is taken once and copied in, so two files touched with the same age get exactly
    // equal times, which the tie below depends on. setFileTime needs the file to be open.
    auto touch = [now](const QString& path, int secondsAgo) {
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(now.addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    };
    touch(a + "/FTW/FTW.ini", 100);
    touch(c + "/FTW/FTW.ini", 10);
    EXPECT_EQ(FtmImport::GrabLastUsedFTWFile({a, dir + "/none", c}), target) << "newest wins";
    touch(c + "/FTW/FTW.ini", 100);
    EXPECT_EQ(FtmImport::GrabLastUsedFTWFile({a, dir + "/none", c}), other) << "equal times keep the first";
    // Here LASTFILE stands at the very start, with no line break before it, and is not recognised.
    // The older ini in a still names other.ftw, which exists, but it does not step in: the newest
    // ini alone decides.
    WriteBytes(c + "/FTW/FTW.ini", ("LASTFILE=" + target + "\r\n").toUtf8());
    touch(c + "/FTW/FTW.ini", 1);
    EXPECT_EQ(FtmImport::GrabLastUsedFTWFile({a, c}), "") << "a first line is not found";
    // The line break written next makes the entry readable again, so this time the empty result
    // comes from the missing target.
    QFile::remove(target);
    WriteBytes(c + "/FTW/FTW.ini", ("\r\nLASTFILE=" + target + "\r\n").toUtf8());
    touch(c + "/FTW/FTW.ini", 1);
    EXPECT_EQ(FtmImport::GrabLastUsedFTWFile({a, c}), "") << "the newest names a deleted file";
}

TEST_F(FtmTest, ItemsBecomeFilesWithRecords)
{
    const QString existing = dir + "/Grandpa's photo.TIF";
    QByteArray tiff = ImageBytes("TIFF");
    WriteBytes(existing, tiff);
    FtmFileBuilder b;
    Person p;
    p.name = "Ann Lee";
    p.note = "short note";
    // This source path is no file on disk, so the JPEG stored in the tree file is written: the
    // apostrophe goes, and .TIF becomes .jpg to suit the data. The next item's path does exist, so
    // that file's own bytes are copied and the stored JPEG is not used.
    Item fromStream = Picture("C:\\My Pictures\\Grandpa's photo.TIF", "", "");
    Item fromDisk = Picture(existing, "Grandpa", "On the porch");
    Item plain = Picture("C:\\x\\Name.jpg");
    Item noExt = Picture("C:\\x\\Scan");
    // The data is no JPEG and the path has no extension, so nothing supplies one and the file is
    // named with a bare dot at its end.
    noExt.image = "GIF89a-not-jpeg";
    Item other = Picture("C:\\x\\Odd.jpg");
    // This item and the next two are the ones that fail: one has an extra stream, one has its data
    // cut off, and one has a label that climbs out of the folder. The other nine of the twelve are
    // written.
    other.extraStreams = {compound::testing::Stream(QString(QChar(3)) + "EXTRA.DB", "?")};
    Item cut = Embedded("cut.doc", "data");
    cut.truncated = true;
    Item escape = Embedded("../up.txt", "data");
    p.items = {fromStream, fromDisk, plain, plain, plain, noExt, Embedded("notes.txt", "Some notes"),
        Embedded("README", "r"), Embedded("", "e"), other, cut, escape};
    p.items[6].date1 = Date(2, 1, 2, 1999);
    b.people = {p};
    ASSERT_TRUE(Load(b));
    FtmChoices ch;
    ch.rows = {{1, false, 12}};
    // The preview reads the items as the import will, so it already knows the three failures while
    // the project is still untouched.
    const PassOutcome preview = imp.DoPreview(false, ch, host);
    EXPECT_TRUE(preview.ended);
    EXPECT_EQ(imp.itemsFound, 9) << "every readable item is counted";
    EXPECT_EQ(imp.failedCount, 3) << imp.errorLogText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/Folders.knvl")) << "a preview writes nothing";

    const PassOutcome done = imp.DoPreview(true, ch, host);
    ASSERT_TRUE(done.ended);
    // The import counts afresh: 3 failures, not 6 together with the preview's.
    EXPECT_EQ(done.errorProcessing, "Can't import 3 scrapbook items.");
    const QString person = Folders().value("Ann Lee").value(0);
    ASSERT_FALSE(person.isEmpty());
    const QString folder = project + "/Files/" + person;
    EXPECT_EQ(ReadBytes(folder + "/Grandpas photo.jpg"), fromStream.image);
    EXPECT_EQ(ReadBytes(folder + "/Grandpas photo.tif"), tiff) << "a copy keeps its source's extension";
    EXPECT_TRUE(QFileInfo::exists(folder + "/THUMBS/Grandpas photo.jpg.KNVL_LargeThumb.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/THUMBS/Grandpas photo.jpg.KNVL_SmallThumb.jpg"));
    for (const char* name : {"Name.jpg", "Name 1.jpg", "Name 2.jpg", "Scan.", "notes.txt", "README.dat", "Scrapbook Item.dat"})
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + name)) << name;
    EXPECT_EQ(ReadBytes(folder + "/notes.txt"), "Some notes");
    EXPECT_FALSE(QFileInfo::exists(folder + "/Odd.jpg"));
    const QString items = Items(person);
    // The first picture has no title or description, so it takes the person's name and short note,
    // while the second keeps its own. An embedded file takes its label without the extension as
    // title, so notes.txt becomes notes.
    EXPECT_TRUE(items.startsWith(Record("Picture", "Grandpas photo.jpg", "Ann Lee", "short note")));
    EXPECT_TRUE(items.contains(Record("Picture", "Grandpas photo.tif", "Grandpa", "On the porch")));
    EXPECT_TRUE(items.contains(Record("File", "notes.txt", "notes", "short note", "01 Feb 1999")));
    EXPECT_TRUE(items.contains(Record("File", "Scrapbook Item.dat", "Scrapbook Item", "short note")));
    EXPECT_TRUE(imp.errorLogText.startsWith("Started "));
    EXPECT_TRUE(imp.errorLogText.contains("Couldn't ProcessOle10Native"));
    EXPECT_TRUE(imp.errorLogText.contains("Corvanta not able to import this item."));
    EXPECT_TRUE(imp.errorLogText.contains("Error trying to add scrapbook item for Ann Lee: \r\n     "));
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/up.txt"));
    EXPECT_FALSE(QFileInfo::exists(project + "/up.txt"));
    EXPECT_GT(host.thumbs, 0);

    const QString log = imp.WriteErrorLog();
    EXPECT_EQ(log, Module3::GetDataFolder(1) + "FTM_error.txt");
    EXPECT_EQ(QString::fromUtf8(ReadBytes(log)), imp.errorLogText + "\r\n");
}

TEST_F(FtmTest, DataFileAloneAndEveryonePerPerson)
{
    FtmFileBuilder b = Family();
    // A note of 30 characters still fits the item's description, and one of 31 does not. Evan's
    // note therefore becomes Note.txt and his description stays empty, while Fay's goes into the
    // description and no file is made.
    b.people[4].note = Chars(31);
    b.people[5].note = Chars(30);
    ASSERT_TRUE(Load(b));
    FtmChoices ch;
    ch.items = false;
    imp.DoPreview(true, ch, host);
    EXPECT_EQ(imp.dataRecordText, "FTWFile &{FILES00000001\\tree.ftw}&\r\n");
    EXPECT_EQ(ReadBytes(project + "/Files/FILES00000001/tree.ftw"), ReadBytes(imp.ftwPath));
    EXPECT_EQ(Items("FILES00000001"), "!~{File\r\n\tfilename &{tree.ftw}&\r\n\ttitle &{tree}&\r\nFile}~!\r\n\r\n");
    EXPECT_EQ(Folders().size(), 1) << "no Scrapbook folder";

    FtmImport again;
    // New settings and a new importer keep anything remembered from the first import out of the
    // second. project is changed along with projectFolder because Folders and Items read through
    // it.
    cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
    again.projectFolder = project = cv::testing::MakeTempDir("ftm") + "/P2";
    QDir().mkpath(project + "/Files");
    again.ftwPath = imp.ftwPath;
    ASSERT_TRUE(again.LoadStuff(host, nullptr));
    FtmChoices all;
    // The vacant ninth record gets no row. Row 7 has the same last value, 1, as the others, yet
    // both of Gus's items are found: eight pictures and one letter make 9.
    for (int n = 1; n <= 8; ++n)
        all.rows.append({n, false, 1});
    const PassOutcome preview = again.DoPreview(false, all, host);
    EXPECT_EQ(preview.previewMessage, "Click \"Finish\" to actually perform the import.");
    EXPECT_EQ(again.itemsFound, 9);
    again.DoPreview(true, all, host);
    const auto folders = Folders();
    EXPECT_EQ(folders.value("Raredo Tree Maker Import"), QStringList({"FILES00000001"}));
    EXPECT_EQ(folders.value("Scrapbook"), QStringList({"FILES00000002"}));
    EXPECT_EQ(again.dataRecordText, "FTWFile &{FILES00000001\\tree.ftw}&\r\nScrapbookFolder &{FILES00000002}&\r\n");
    // Eight people, the folder of the tree file and Scrapbook.
    EXPECT_EQ(folders.size(), 10);
    const QString evan = folders.value("Evan Smith").value(0), fay = folders.value("Fay Jones").value(0);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(project + "/Files/" + evan + "/Note.txt")), Chars(31) + "\r\n");
    EXPECT_TRUE(Items(evan).endsWith("!~{File\r\n\tfilename &{Note.txt}&\r\n\ttitle &{Note}&\r\n\tdescription "
                                     "&{Automatically extracted from Raredo Tree Maker file}&\r\nFile}~!\r\n\r\n"));
    EXPECT_TRUE(Items(evan).contains("description &{}&")) << "the item keeps an empty description";
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/" + fay + "/Note.txt"));
    EXPECT_TRUE(Items(fay).contains("description &{" + Chars(30) + "}&"));
    EXPECT_EQ(again.failedCount, 0);
    ASSERT_TRUE(again.WriteResults());
    EXPECT_EQ(ReadBytes(project + "/FTM_data.knvl"),
        "FTWFile &{FILES00000001\\tree.ftw}&\r\nScrapbookFolder &{FILES00000002}&\r\n");
    EXPECT_EQ(ReadBytes(project + "/reload.txt"), "FTM\r\n");
    // TearDown clears up for imp only, so this importer has to do it here.
    again.RemoveTempFiles();
}

TEST_F(FtmTest, StartingPersonWalksGenerations)
{
    ASSERT_TRUE(Load(Family()));
    // Gus has two parents and four grandparents, which makes 6. Adam has one child, Evan, and two
    // grandchildren, Gus and Hal, which makes 3.
    EXPECT_EQ(imp.FindNumAncestors(7), 6);
    EXPECT_EQ(imp.FindNumDescendants(1), 3);
    EXPECT_EQ(imp.FindNumAncestors(1), 0);
    // Choice 2 takes the number of generations from the text: 1 stops at the parents, and 2 adds
    // the four grandparents. Choice 1 takes no ancestors, and the 4 beside it has no effect.
    struct Case {
        int choice;
        QString text;
        QStringList folders; // people with a folder
    } cases[] = {{2, "1", {"Gus Smith", "Evan Smith", "Fay Jones"}},
        {2, "2", {"Gus Smith", "Evan Smith", "Fay Jones", "Adam Smith", "Beth Smith", "Carl Jones", "Dora Jones"}},
        {1, "4", {"Gus Smith"}}};
    for (const Case& c : cases) {
        project = cv::testing::MakeTempDir("walk") + "/P";
        QDir().mkpath(project + "/Files");
        imp.projectFolder = project;
        // One importer serves all the cases, so what ties it to the previous project is set anew
        // before each pass.
        imp.pullFolder.clear();
        FtmChoices ch;
        ch.dataFile = false;
        ch.who = 2;
        ch.currentPerson = 7;
        ch.ancestorsChoice = c.choice;
        ch.ancestorsText = c.text;
        ch.descendantsChoice = 1;
        // The test sets both counts itself before the pass. Gus has no children, hence 0
        // descendants.
        imp.ancestorCount = imp.FindNumAncestors(7);
        imp.descendantCount = 0;
        imp.DoPreview(true, ch, host);
        const auto folders = Folders();
        QStringList people;
        // The map gives its keys in sorted order, so sorting want is enough to compare the two
        // lists. The folders that stand for no person are left out.
        for (const QString& t : folders.keys())
            if (t != "Raredo Tree Maker Import" && t != "Scrapbook" && t != "Ancestors")
                people.append(t);
        QStringList want = c.folders;
        want.sort();
        EXPECT_EQ(people, want) << c.text.toStdString();
        EXPECT_EQ(folders.contains("Ancestors"), c.choice != 1);
        EXPECT_FALSE(folders.contains("Descendants"));
    }
}

TEST_F(FtmTest, ParentCycleEndsTheWalksAndCounts)
{
    FtmFileBuilder b;
    Person a, c;
    a.name = "Ann Loop";
    a.father = 2;
    c.name = "Cal Loop";
    c.father = 1;
    a.items = c.items = {Picture("C:\\x.jpg")};
    b.people = {a, c};
    ASSERT_TRUE(Load(b));
    // Ann's father is Cal and Cal's father is Ann. Each walk takes one step to Cal and ends on
    // coming back to Ann, so both counts are 1 and neither includes her.
    EXPECT_EQ(imp.FindNumAncestors(1), 1);
    EXPECT_EQ(imp.FindNumDescendants(1), 1);
    FtmChoices ch;
    ch.who = 2;
    ch.currentPerson = 1;
    ch.oneFolder = true;
    imp.ancestorCount = imp.descendantCount = 1;
    // Each of the two has one picture. Cal is met once in each direction and counted both times,
    // so the total is 1 + 1 + 1.
    imp.DoPreview(false, ch, host);
    EXPECT_EQ(imp.itemsFound, 3) << "the person, her father as ancestor and as descendant";
}

TEST_F(FtmTest, NoItemsFoundKeepsNextDisabled)
{
    FtmFileBuilder b = Family();
    for (Person& p : b.people)
        p.items.clear();
    ASSERT_TRUE(Load(b));
    FtmChoices ch;
    // Finding nothing is an ordinary outcome: the pass returns with Next off and a message that
    // says why.
    const PassOutcome o = imp.DoPreview(false, ch, host);
    EXPECT_FALSE(o.nextEnabled);
    EXPECT_TRUE(o.previewMessage.startsWith("No scrapbook items found to import.  Click"));
}
