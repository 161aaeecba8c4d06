// The Chronwell topics: inflating, finding picture elements, decoding their
// hexadecimal bytes, and the preview and import passes into a project.
#include "ChronwellFile.h"
#include "ChronwellImport.h"
#include "DamagedJetFile.h"
#include "Jet4Writer.h"
#include "JetError.h"

#include "FakePrompt.h"
#include "TestEnvironment.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace cv::importers::chronwell;
using cv::testing::ReadBytes;

namespace {

// Topics are built by hand as zlib-packed markup whose pictures are packed a second time and
// spelled out in hex, then sent through the importer one layer at a time. The first two tests call
// the inflating, searching and hex functions directly. The pass tests give one ChronwellImport
// first a preview and then an import, and read its counters and target folder between the two.
// Their topics come from memory, while the last test writes a real Jet 4 file and opens it, so the
// reading of the database is covered too.
QByteArray Pack(const QByteArray& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    // size goes in as the room in the buffer and comes back as the bytes really written. The
    // buffer was made for the worst case, so without the truncate below it would end in stray zero
    // bytes.
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
        static_cast<uLong>(bytes.size()), 9);
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// The picture is packed before it becomes hex, and MakeTopic packs the whole markup again, so a
// picture in a topic has two zlib layers with hex between them. With upper false the digits stay
// lower-case, as toHex gives them.
QString Element(const QString& kind, const QByteArray& picture, bool upper = true)
{
    QString hex = QString::fromLatin1(Pack(picture).toHex());
    if (upper)
        hex = hex.toUpper();
    return "<image name=\"x\" type=\"" + kind + "\" data=\"" + hex + "\" />";
}

// Only the text is packed. An empty title stays an empty string here, which the import treats
// differently from a title that is nullopt.
Topic MakeTopic(const QString& title, const QString& text)
{
    return {title, Pack(text.toLatin1())};
}

struct Project {
    Project()
    {
        dir = cv::testing::MakeTempDir("chronwell");
        project = dir + "/Project";
        QDir().mkpath(project + "/Files");
    }
    // The records of the import's folder: file name -> title.
    QMap<QString, QString> Records(const QString& folder) const
    {
        QMap<QString, QString> r;
        // Items.knvl nests its records: the outer record holds one body of text for each item, and
        // each body has to be parsed again before its fields can be read. Since the map is keyed
        // by file name, two items with the same name would show up as one missing entry.
        const ParsedRecord list
            = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/" + folder + "/Items.knvl"));
        for (const QString& body : list.ObjectBodies) {
            const ParsedRecord item = mdlFileFormat::ParseRecord(body);
            r.insert(mdlFileFormat::GetField(item, "filename", ""), mdlFileFormat::GetField(item, "title", ""));
        }
        return r;
    }
    QString dir, project;
};

} // namespace

TEST(ChronwellInflate, StreamsWithACapAndRefusesDamage)
{
    const QByteArray text(100000, 'a');
    EXPECT_EQ(Inflate(Pack(text), 100000), text);
    // The cap is inclusive: 100000 bytes pass at 100000 and are refused at 99999. Refused means no
    // result at all, not a shortened one.
    EXPECT_FALSE(Inflate(Pack(text), 99999)) << "past the cap";
    // The cap of 1048576 is far above the 100000 bytes of text, so this refusal can only come from
    // the missing end of the stream.
    EXPECT_FALSE(Inflate(Pack(text).left(20), 1 << 20)) << "cut short";
    EXPECT_FALSE(Inflate("not zlib", 1 << 20));
    // Decompress turns the failure into an empty string, where Inflate gives no result.
    EXPECT_EQ(Decompress("not zlib"), QString());
}

TEST(ChronwellElements, KindsDataAndTheClosingMarker)
{
    const QByteArray jpeg = "JPEG-BYTES", bmp = "BMP";
    const QString text = "<p>" + Element("jpeg", jpeg) + Element("png", "PNG") + Element("bitmap", bmp, false)
        + Element("metafile", "WMF") + "<image type=\"jpeg\" data=\"00\"";
    const QList<PictureElement> found = FindPictures(text);
    ASSERT_EQ(found.size(), 3) << "png is skipped; the last element has no closing marker";
    EXPECT_EQ(found[0].extension, "jpg");
    EXPECT_EQ(found[1].extension, "bmp");
    EXPECT_EQ(found[2].extension, "wmf");
    // HexBytes undoes the hex layer only, so the expected value is the picture still packed.
    EXPECT_EQ(HexBytes(found[0].hex), Pack(jpeg));
    EXPECT_EQ(HexBytes(found[1].hex), Pack(bmp)) << "lower-case hex";
    struct Case {
        const char* hex;
        std::optional<QByteArray> bytes;
    };
    // An odd number of digits and a character outside the hex digits give nullopt. No digits at
    // all is valid and gives an empty array, so callers must tell the two apart.
    for (const Case& c : {Case {"0aFF", QByteArray("\x0a\xff", 2)}, Case {"ABC", std::nullopt},
             Case {"0G", std::nullopt}, Case {"", QByteArray()}})
        EXPECT_EQ(HexBytes(c.hex), c.bytes) << c.hex;
    // An element's kind and data are its own, never the next element's.
    EXPECT_TRUE(FindPictures("<image name=\"a\" />" + Element("jpeg", jpeg)).size() == 1);
}

TEST(ChronwellPass, PreviewThenImportNamesEveryPicture)
{
    cv::FakePrompt prompt;
    Project p;
    ChronwellHost host;
    ChronwellImport im(host);
    im.projectFolder = p.project;
    const QByteArray a = "first picture", b = "second picture", c = "untitled", d = "untitled again";
    MemoryTopicSource topics;
    // Pictures per topic are 2, 2, 1, 1, 0 and 0: the fifth topic does hold one, but its title is
    // nullopt, so the row is passed over. That makes the 6 expected below.
    topics.topics = {MakeTopic("Aunt Mary's 1930 Wedding!", Element("jpeg", a) + "text" + Element("jpeg", b)),
        MakeTopic("", Element("jpeg", c) + Element("jpeg", d)),
        MakeTopic(QString(200, 'n'), Element("bitmap", "long")),
        MakeTopic("Odd", "<image type=\"jpeg\" data=\"ABC\" />"), Topic {std::nullopt, Pack(Element("jpeg", a).toLatin1())},
        MakeTopic("Nothing", "no pictures here")};
    EXPECT_EQ(im.DoPreview(topics), ChronwellImport::Verdict::Good);
    EXPECT_EQ(im.pictureCount, 6) << "the odd one is counted too; the untitled row is skipped";
    EXPECT_GT(im.estimatedBytes, 0);
    EXPECT_TRUE(im.targetFolder.isEmpty()) << "a preview makes nothing";

    // One picture that can't be decoded doesn't fail the pass. It is reported by its file name,
    // and the others are still written.
    EXPECT_TRUE(im.ProcessEverything(topics));
    ASSERT_FALSE(im.targetFolder.isEmpty());
    EXPECT_EQ(prompt.Texts(), QStringList({"Couldn't write \"Odd.jpg\" for some reason."}));
    const QString folder = p.project + "/Files/" + im.targetFolder;
    const QString longName = QString(150, 'n');
    // The apostrophe and the exclamation mark are dropped from the title, a second picture under
    // the same name gets " 1", an empty title becomes "Picture", and 200 letters are cut to 150.
    // Odd.jpg has no record either.
    EXPECT_EQ(p.Records(im.targetFolder),
        (QMap<QString, QString> {{"Aunt Marys 1930 Wedding.jpg", "Aunt Marys 1930 Wedding"},
            {"Aunt Marys 1930 Wedding 1.jpg", "Aunt Marys 1930 Wedding 1"}, {"Picture.jpg", "Picture"},
            {"Picture 1.jpg", "Picture 1"}, {longName + ".bmp", longName}}));
    EXPECT_EQ(ReadBytes(folder + "/Aunt Marys 1930 Wedding.jpg"), a);
    EXPECT_EQ(ReadBytes(folder + "/Aunt Marys 1930 Wedding 1.jpg"), b);
    EXPECT_EQ(ReadBytes(folder + "/Picture 1.jpg"), d);
    EXPECT_FALSE(QFileInfo::exists(folder + "/Odd.jpg"));
    // The failed picture counts as done, so progress reaches 6 although five files were written.
    EXPECT_EQ(im.progressDone, 6);
}

TEST(ChronwellPass, VerdictsAndNoFolderWithoutPictures)
{
    cv::FakePrompt prompt;
    Project p;
    ChronwellHost host;
    ChronwellImport im(host);
    im.projectFolder = p.project;
    MemoryTopicSource none;
    none.topics = {MakeTopic("Plain", "<p>no pictures</p>"), MakeTopic("Png", Element("png", "x"))};
    EXPECT_EQ(im.DoPreview(none), ChronwellImport::Verdict::NoPictures);
    EXPECT_TRUE(im.ProcessEverything(none));
    EXPECT_TRUE(im.targetFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(p.project + "/Files/Folders.knvl"));
    MemoryTopicSource empty;
    // An element with empty data is still counted as a picture, which is why the verdict is
    // NotValid and not NoPictures.
    empty.topics = {MakeTopic("Empty", "<image type=\"jpeg\" data=\"\" />")};
    EXPECT_EQ(im.DoPreview(empty), ChronwellImport::Verdict::NotValid);
    EXPECT_EQ(im.pictureCount, 1);
    EXPECT_EQ(ChronwellImport::VerdictText(ChronwellImport::Verdict::NoPictures),
        "No pictures found to import.  Click the \"Back\" button to try a different file, or click \"Cancel\".");
}

TEST(ChronwellFile, TopicsAreReadFromTheJetFileAndOtherFilesAreRefused)
{
    cv::FakePrompt prompt;
    Project p;
    const QByteArray picture = "\xff\xd8 a jpeg \xff\xd9";
    jet::testing::Jet4Table topics;
    topics.Name = "Topics";
    // One letter for each column, in order: ID holds numbers, Title text and Data the packed
    // bytes.
    topics.Columns = jet::testing::Jet4Columns({"ID", "Title", "Data"}, "LTO");
    // The second row's Data is null and must simply yield no pictures. With the large one added
    // below, the count is 1 + 0 + 1 + 1 = 3, as the png is left out.
    topics.Rows = {{1, QString("Aunt Mary's 1930 Wedding!"), Pack(Element("jpeg", picture).toLatin1())},
        {2, QString("Empty"), QVariant()}, {3, QString("Two"), Pack((Element("bitmap", "B") + Element("png", "x")).toLatin1())}};
    // A picture of real size: its topic spans several long-value pages.
    QByteArray large = "\xff\xd8";
    // A fixed seed gives the same noise on each run, and noise hardly shrinks under zlib. Repeated
    // bytes would pack so small that the topic would no longer fill several pages.
    for (quint32 i = 0, x = 12345; i < 40000; ++i)
        large += char((x = x * 1103515245u + 12345u) >> 24);
    topics.Rows.append({4, QString("Large"), Pack(Element("jpeg", large).toLatin1())});
    ASSERT_GT(topics.Rows.last()[2].toByteArray().size(), 3 * 4096);
    const QString file = p.dir + "/family.cwst";
    QString error;
    ASSERT_TRUE(jet::testing::WriteJet4(file, {topics}, &error)) << error.toStdString();
    cv::importers::chronwell::ChronwellFile cw(file);
    ChronwellHost host;
    ChronwellImport im(host);
    im.projectFolder = p.project;
    // The same open file serves the preview and then the import, so its topics must be readable
    // more than once.
    EXPECT_EQ(im.DoPreview(cw), ChronwellImport::Verdict::Good);
    EXPECT_EQ(im.pictureCount, 3);
    EXPECT_TRUE(im.ProcessEverything(cw));
    EXPECT_EQ(ReadBytes(p.project + "/Files/" + im.targetFolder + "/Large.jpg"), large);
    EXPECT_EQ(ReadBytes(p.project + "/Files/" + im.targetFolder + "/Aunt Marys 1930 Wedding.jpg"), picture);
    EXPECT_EQ(ReadBytes(p.project + "/Files/" + im.targetFolder + "/Two.bmp"), "B");

    // Other files are refused with what they are: no database, a damaged
    // one, an Access database of another program.
    const QString other = p.dir + "/not.cwst";
    cv::testing::WriteBytes(other, "not a database at all");
    const QString orders = p.dir + "/orders.cwst";
    jet::testing::Jet4Table table {
        "Orders", jet::testing::Jet4Columns({"ID", "Item"}, "LT"), {}, {{1, QString("tea")}}};
    ASSERT_TRUE(jet::testing::WriteJet4(orders, {table}));
    const std::pair<QString, jet::JetError::Kind> refused[] = {{other, jet::JetError::Kind::NotJet},
        {jet::testing::DamagedJetFile(), jet::JetError::Kind::Damaged}, {orders, jet::JetError::Kind::OtherProgram}};
    for (const auto& [path, kind] : refused) {
        // The constructor itself has to throw. Getting past it is recorded as a failure, and the
        // loop goes on to the next file.
        try {
            cv::importers::chronwell::ChronwellFile refusedFile(path);
            ADD_FAILURE() << path.toStdString() << " opened";
        } catch (const jet::JetError& e) {
            EXPECT_EQ(e.kind(), kind) << path.toStdString();
        }
    }
}
