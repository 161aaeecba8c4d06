/*
 * Pins down the text format of records: fields written as name &{value}&, objects between !~{Name
 * and Name}~! lines, CR LF line ends and tabs for depth. The writer functions share RecordDepth,
 * so tests reset it first and close the objects they open. The parser gives fields and raw object
 * bodies, and GetSubRecord parses such a body when asked. The same objects can also be walked one
 * by one, from a string or from a file read in small pieces. Further tests cover saving, loading
 * and what is rescued from damaged text.
 */
#include "AtomicFile.h"
#include "ErrorReport.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mdlFileFormat;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

using cv::testing::ReportCapture;

namespace {


// Lets test literals use a plain \n where the format needs CR LF. Every LF is replaced, so a
// literal that already holds CR LF would end up with two CRs.
QString Crlf(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }

TEST(RecordWriter, WorkedExampleIsByteExact)
{
    // The depth is shared by the writer calls, so one left over from earlier code would shift the
    // indents below.
    ResetDepth();
    QString text = BeginObject(QStringLiteral("Folder"));
    EXPECT_EQ(RecordDepth, 1);
    text += FieldLine(QStringLiteral("name"), QStringLiteral("F1"));
    text += FieldLine(QStringLiteral("notes"), QStringLiteral("a\r\nb"));
    text += EndObject(QStringLiteral("Folder"));
    EXPECT_EQ(RecordDepth, 0);
    // Fields are written at depth 1 and get one tab. EndObject lowers the depth before it writes,
    // so the closing line stands level with the opening one. The second line of notes gets no tab,
    // because a tab there would become part of the value.
    EXPECT_EQ(text, QStringLiteral("!~{Folder\r\n\tname &{F1}&\r\n\tnotes &{a\r\nb}&\r\nFolder}~!\r\n"));

    // At depth 0 the closing line is not indented and the depth stays 0.
    EXPECT_EQ(EndObject(QStringLiteral("X")), QStringLiteral("X}~!\r\n"));
    EXPECT_EQ(RecordDepth, 0);
}

TEST(RecordWriter, NestedObjectsIndentAndFolderRecord)
{
    ResetDepth();
    QString text = BeginObject(QStringLiteral("Outer"));
    text += BeginObject(QStringLiteral("Inner"));
    text += FieldLine(QStringLiteral("x"), QStringLiteral("1"));
    text += EndObject(QStringLiteral("Inner"));
    text += EndObject(QStringLiteral("Outer"));
    // Inner opens at depth 1 and its field stands at depth 2, hence one tab and then two.
    EXPECT_EQ(text, QStringLiteral("!~{Outer\r\n\t!~{Inner\r\n\t\tx &{1}&\r\n\tInner}~!\r\nOuter}~!\r\n"));

    ResetDepth();
    // Flags are stored as the words True and False; ParseBool reads True back as true.
    EXPECT_EQ(FolderRecordText(QStringLiteral("FILES00000001"), QStringLiteral("Pictures"), QStringLiteral("(root)"),
                               true, false),
              QStringLiteral("!~{Folder\r\n\tname &{FILES00000001}&\r\n\ttitle &{Pictures}&\r\n\tparent &{(root)}&\r\n"
                             "\tdefault opened &{True}&\r\n\tfree &{False}&\r\nFolder}~!\r\n"));
}

TEST(RecordParser, WorkedExample)
{
    const QString text = Crlf("title &{Our family}&\nnotes &{First line\nSecond line}&\n!~{Folder\n"
                              "\tname &{F1}&\n\tdefault opened &{True}&\nFolder}~!\ntitle &{Duplicate}&\n");
    const ParsedRecord r = ParseRecord(text);
    // Both titles count, but the name inside Folder does not: it stays in the object's body until
    // that is parsed.
    ASSERT_EQ(r.FieldCount, 3);
    EXPECT_EQ(r.FieldNames, (QStringList{"title", "notes", "title"}));
    EXPECT_EQ(r.FieldValues, (QStringList{"Our family", "First line\r\nSecond line", "Duplicate"}));
    ASSERT_EQ(r.ObjectCount, 1);
    EXPECT_EQ(r.ObjectNames, QStringList{"Folder"});
    // The body is the raw text between the two marker lines, with its tabs and its last CR LF, so
    // it can be parsed again as a record.
    EXPECT_EQ(r.ObjectBodies[0], QStringLiteral("\tname &{F1}&\r\n\tdefault opened &{True}&\r\n"));
    // Field lookup ignores case and takes the first match, so Duplicate is not returned. Object
    // lookup does heed case: asking for folder further down gives an empty record.
    EXPECT_EQ(GetField(r, QStringLiteral("TITLE"), QStringLiteral("d")), QStringLiteral("Our family"));
    EXPECT_EQ(GetField(r, QStringLiteral("name"), QStringLiteral("d")), QStringLiteral("d"));
    const ParsedRecord folder = GetSubRecord(r, QStringLiteral("Folder"));
    EXPECT_EQ(folder.FieldNames, (QStringList{"name", "default opened"}));
    EXPECT_EQ(folder.FieldValues, (QStringList{"F1", "True"}));
    EXPECT_EQ(GetSubRecord(r, QStringLiteral("folder")).FieldCount, 0);
}

// One input and what the parser must give for it. The objects list holds top-level names only;
// bodies are not spelled out but compared between the readers.
struct ParseCase {
    const char* what;
    const char* text;  // "\n" stands for CR LF
    QStringList names;
    QStringList values;
    QStringList objects;
};

class RecordParserCases : public ::testing::TestWithParam<ParseCase> {};

// Takes each case through three readers that must agree: ParseRecord, ForEachObject on the text,
// and ForEachObjectInFile. The expected lists check ParseRecord, whose objects and bodies then
// serve as the measure for the other two.
TEST_P(RecordParserCases, GiveTheRecordedFields)
{
    const ParseCase& c = GetParam();
    const ParsedRecord r = ParseRecord(Crlf(c.text));
    EXPECT_EQ(r.FieldNames, c.names) << c.what;
    EXPECT_EQ(r.FieldValues, c.values) << c.what;
    EXPECT_EQ(r.ObjectNames, c.objects) << c.what;
    EXPECT_EQ(r.FieldCount, r.FieldNames.size());
    EXPECT_EQ(r.ObjectCount, r.ObjectNames.size());
    // Walking the objects one by one sees what the parsed record lists.
    QStringList names, bodies;
    ForEachObject(Crlf(c.text), [&](const QString& name, QStringView body) {
        names << name;
        // A view owns nothing, and the walked text is a temporary that ends with this statement,
        // so the body is copied before it is kept.
        bodies << body.toString();
    });
    EXPECT_EQ(names, r.ObjectNames) << c.what;
    EXPECT_EQ(bodies, r.ObjectBodies) << c.what;
    // Read from a file a few characters at a time, every cut between lines
    // and inside objects gives the same objects.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/list.knvl");
    ASSERT_TRUE(cv::ReplaceFileContents(path, Crlf(c.text).toUtf8()).ok);
    // A window of 1 cuts between all characters, even inside a marker or between CR and LF; the
    // larger sizes move the cuts to other places.
    for (const qsizetype window : {1, 2, 3, 5, 8, 13}) {
        QStringList fileNames, fileBodies;
        ASSERT_TRUE(ForEachObjectInFile(path, [&](const QString& name, QStringView body) {
            fileNames << name;
            fileBodies << body.toString();
        }, window));
        EXPECT_EQ(fileNames, r.ObjectNames) << c.what << " window " << window;
        EXPECT_EQ(fileBodies, r.ObjectBodies) << c.what << " window " << window;
    }
}

// Some of the odder cases, traced: in a &{x}&y}& the value stops at the first close and the rest
// of the line is dropped. In "stray close line", the finished value v is still remembered, so
// rest}& records a second a with vrest. An open marker met while a value is still open discards
// that value, so a &{one leaves nothing behind. An object that is never closed takes in all the
// text after it and is not listed, so only x remains of three fields. A closing marker with no
// object before it records one with an empty name.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, RecordParserCases,
    ::testing::Values(
        ParseCase{"empty text", "", {}, {}, {}},
        ParseCase{"empty value", "name &{}&", {"name"}, {""}, {}},
        ParseCase{"blanks kept in value", "name &{  a  }&", {"name"}, {"  a  "}, {}},
        ParseCase{"indented name trimmed", "\t\tname  &{x}&", {"name"}, {"x"}, {}},
        ParseCase{"lone LF and CR stay", "a &{x\ry\nz}&", {"a"}, {"x\ry\r\nz"}, {}},
        ParseCase{"value cut at first close", "a &{x}&y}&\nb &{2}&", {"a", "b"}, {"x", "2"}, {}},
        ParseCase{"duplicates kept", "Title &{1}&\ntitle &{2}&", {"Title", "title"}, {"1", "2"}, {}},
        ParseCase{"continuation with a new field drops the open value", "a &{one\nb &{two}&", {"b"}, {"two"}, {}},
        ParseCase{"unclosed object swallows the rest", "x &{1}&\n!~{Obj\ny &{2}&\nz &{3}&", {"x"}, {"1"}, {}},
        ParseCase{"stray close line adds a field", "a &{v}&\nrest}&", {"a", "a"}, {"v", "vrest"}, {}},
        ParseCase{"close marker before any object", "a}~!\nb &{1}&", {"b"}, {"1"}, {""}},
        ParseCase{"close before open on a field line", "a }&{ b}&", {"a }"}, {" b"}, {}},
        ParseCase{"unfinished value is not recorded", "a &{1}&\nb &{open\nmore", {"a"}, {"1"}, {}},
        ParseCase{"lines outside are ignored", "junk\n\na &{1}&\n  \n", {"a"}, {"1"}, {}},
        ParseCase{"an object opened on a closing line is not seen", "!~{A\nx\nA}~! !~{B\ny\nB}~!", {}, {}, {"A"}},
        ParseCase{"nested object seen as one", "!~{Outer\n\t!~{Inner\n\t\tx &{1}&\n\tInner}~!\nOuter}~!",
                  {}, {}, {"Outer"}},
        // Markers on either side of the blocks the line scan reads at once.
        ParseCase{"open at the seventh and eighth place", "abcdefg&{1}&\nabcdefgh&{2}&", {"abcdefg", "abcdefgh"},
                  {"1", "2"}, {}},
        ParseCase{"ampersands and a bang before the open", "R & D! and &more &{x!y}&", {"R & D! and &more"},
                  {"x!y"}, {}},
        ParseCase{"a return at a block edge stays in the value", "name123 &{1234567\r89}&", {"name123"},
                  {"1234567\r89"}, {}},
        ParseCase{"an ampersand ends the text", "a &{1}&\nb &", {"a"}, {"1"}, {}},
        ParseCase{"a stray closing line and the marker again record the object twice",
                  "!~{Obj\nname &{Inner}&\nObj}~!\ntail }&\nObj}~!", {""}, {"name &{Inner}&\r\ntail "},
                  {"Obj", "Obj"}},
        ParseCase{"object name found behind look-alikes", "!~{Item\nItem &{I}&\nItemX}~!\nItem}~!\nz &{9}&",
                  {"z"}, {"9"}, {"Item"}}));

TEST(RecordParser, NestedBodiesKeepTheirTabs)
{
    const ParsedRecord r = ParseRecord(Crlf("!~{Outer\n\t!~{Inner\n\t\tx &{1}&\n\tInner}~!\nOuter}~!\n"));
    const ParsedRecord outer = GetSubRecord(r, QStringLiteral("Outer"));
    ASSERT_EQ(outer.ObjectNames, QStringList{"Inner"});
    // Parsing Outer removes only Inner's own marker lines; the content keeps both tabs. The lookup
    // of X still works, because names are trimmed when the body is parsed in turn.
    EXPECT_EQ(outer.ObjectBodies[0], QStringLiteral("\t\tx &{1}&\r\n"));
    EXPECT_EQ(GetField(GetSubRecord(outer, QStringLiteral("Inner")), QStringLiteral("X"), QString()),
              QStringLiteral("1"));
}

TEST(RecordParser, CountsGoPast32767)
{
    QString text;
    // More fields than a signed 16-bit counter can hold. Finding the one added after the loop
    // shows that the lookup also gets past that limit.
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("f%1 &{%1}&\r\n").arg(i);
    text += QStringLiteral("last &{end}&\r\n");
    const ParsedRecord r = ParseRecord(text);
    EXPECT_EQ(r.FieldCount, 40001);
    EXPECT_EQ(GetField(r, QStringLiteral("LAST"), QString()), QStringLiteral("end"));
    EXPECT_FALSE(GetSearchableText(r).isEmpty());
}

// A marker left in a value would end its field or open an object on reading. So each value is
// written between known neighbours, and the structure around it must come back whole: one object
// with two fields, and one field after it.
TEST(RecordWriter, MarkersInValuesNeverReachTheFile)
{
    // The last value imitates a whole closing line followed by a new field. Written unchanged, it
    // would end Folder early, and the after field would no longer be found inside it.
    const QStringList hostile = {"a}&b", "x &{y", "!~{Folder", "Folder}~!", "}&{", "&{}&!~{}~!",
                                 "line1\r\nFolder}~!\r\nname &{evil}&"};
    for (const QString& v : hostile) {
        ResetDepth();
        QString text = BeginObject(QStringLiteral("Folder"));
        text += FieldLine(QStringLiteral("title"), v);
        text += FieldLine(QStringLiteral("after"), QStringLiteral("kept"));
        text += EndObject(QStringLiteral("Folder"));
        // A field behind the object shows that the parser has left the object again.
        text += FieldLine(QStringLiteral("top"), QStringLiteral("t"));
        const ParsedRecord r = ParseRecord(text);
        ASSERT_EQ(r.ObjectCount, 1) << v.toStdString();
        EXPECT_EQ(GetField(r, QStringLiteral("top"), QString()), QStringLiteral("t"));
        const ParsedRecord f = GetSubRecord(r, QStringLiteral("Folder"));
        EXPECT_EQ(f.FieldCount, 2) << v.toStdString();
        EXPECT_EQ(GetField(f, QStringLiteral("after"), QString()), QStringLiteral("kept"));
        const QString stored = GetField(f, QStringLiteral("title"), QString());
        // How a marker is broken up is left open here; the check is only that none of the four
        // survives in the stored value.
        EXPECT_FALSE(stored.contains(QStringLiteral("}&")) || stored.contains(QStringLiteral("&{")) ||
                     stored.contains(QStringLiteral("!~{")) || stored.contains(QStringLiteral("}~!")));
    }
    // Values without markers are written as they stand; one-line fields drop CR and LF.
    ResetDepth();
    EXPECT_EQ(FieldLine(QStringLiteral("n"), QStringLiteral("a & { } ~ ! b\r\nc")), QStringLiteral("n &{a & { } ~ ! b\r\nc}&\r\n"));
    // Line ends are removed with nothing put in their place, so three lines become abc.
    EXPECT_EQ(FieldLine(QStringLiteral("n"), QStringLiteral("a\r\nb\nc"), LineMode::OneLine), QStringLiteral("n &{abc}&\r\n"));
}

TEST(RecordHelpers, SmallProcedures)
{
    for (const char* t : {" yes ", "True", "1", "TRUE", "Yes"})
        EXPECT_TRUE(ParseBool(QString::fromUtf8(t))) << t;
    // Only a few words count as true: 1 and yes do, but -1 and a bare y do not.
    for (const char* t : {"0", "no", "", "-1", "y"})
        EXPECT_FALSE(ParseBool(QString::fromUtf8(t))) << t;
    // Matches do not overlap: aaaa holds aa at places 0 and 2, and the one at place 1 is not
    // counted. An empty search text gives 0.
    EXPECT_EQ(CountOccurrences(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("abc"), QString()), 0);
    EXPECT_EQ(CountOccurrences(QStringLiteral("a"), QStringLiteral("ab")), 0);
    // Control characters such as \x01 are trimmed from the ends along with blanks, tabs and line
    // ends; the blank inside stays.
    EXPECT_EQ(TrimWS(QString::fromUtf8("\t\r\n \x01x y\x0d ")), QStringLiteral("x y"));
    EXPECT_EQ(TrimWS(QStringLiteral(" \t ")), QString());
}

TEST(RecordHelpers, SearchableTextSkipsLayoutFields)
{
    const QString text = Crlf("title &{Grandma}&\nFileName &{a.jpg}&\ndesktop &{no}&\nFont Color &{red}&\n"
                              "!~{Face Labels\n\t!~{Face Label\n\t\ttext &{Uncle Bob}&\n\t\tleft &{0.1}&\n"
                              "\tFace Label}~!\nFace Labels}~!\ndescription &{At the lake}&\n");
    // Each value is followed by one blank, and a record's own fields come before those of its
    // objects. That is why At the lake, written last, stands before Uncle Bob. FileName, desktop,
    // Font Color and left add nothing.
    EXPECT_EQ(GetSearchableText(ParseRecord(text)), QStringLiteral("Grandma At the lake Uncle Bob "));
}

// Nested objects are read in place; a value over several lines, and an
// object recorded again from a text that was joined, must read the same.
TEST(RecordHelpers, SearchableTextOfNestedAndJoinedTexts)
{
    // The order holds at each level. In the last case y of A gives 2 first, and the x two levels
    // down gives 1 after it. In the joined case the top-level field comes first with its raw text,
    // then one Inner for each of the two recorded Obj objects.
    const struct {
        const char* text;
        const char* searchable;
    } cases[] = {
        {"!~{A\nnote &{line one\nline two}&\n!~{B\ntext &{deep}&\nB}~!\nA}~!\ntitle &{top}&\n",
         "top line one\r\nline two deep "},
        // The stray closing line adds to the body; the repeated marker records it once more.
        {"!~{Obj\nname &{Inner}&\nObj}~!\ntail }&\nObj}~!\n", "name &{Inner}&\r\ntail  Inner Inner "},
        {"!~{A\n!~{B\n!~{C\nx &{1}&\nC}~!\nB}~!\ny &{2}&\nA}~!\n", "2 1 "},
    };
    for (const auto& c : cases) {
        const QString text = Crlf(c.text);
        EXPECT_EQ(GetSearchableText(ParseRecord(text)), QString::fromUtf8(c.searchable)) << c.text;
    }
}

TEST(RecordFiles, LoadFileDecodesStoredBytes)
{
    const QString dir = cv::testing::MakeTempDir();
    // Windows-1252: e acute, euro sign, curly quote.
    WriteBytes(dir + "/old.knvl", QByteArray("t &{Ren\xE9 \x80 \x96}&\r\n"));
    // These bytes do not form valid UTF-8 and are read as Windows-1252, where E9 is é, 80 is the
    // euro sign and 96 is an en dash.
    EXPECT_EQ(LoadFile(dir + "/old.knvl"), QString::fromUtf8("t &{René € –}&\r\n"));
    // UTF-8 round trip.
    const QString text = QString::fromUtf8("t &{Zoë 日本 ✓}&\r\n");
    ASSERT_TRUE(SaveFile(dir + "/new.knvl", text));
    // SaveFile adds a CR LF of its own after the text, so a saved record ends with an empty line,
    // and loading gives that line back as well.
    EXPECT_EQ(ReadBytes(dir + "/new.knvl"), (text + "\r\n").toUtf8());
    EXPECT_EQ(LoadFile(dir + "/new.knvl"), text + "\r\n");
    // A byte 26 sends the file through the byte-wise reading: bytes 0-5 go, 26 stays.
    WriteBytes(dir + "/ctl.knvl", QByteArray("a\x00\x01\x02\x03\x04\x05\x06\x1A" "b", 10));
    // The bytes were written with an explicit length of 10, since the zero after a would otherwise
    // end the string there.
    EXPECT_EQ(LoadFile(dir + "/ctl.knvl"), QString::fromUtf8("a\x06\x1A" "b"));
}

TEST(RecordFiles, LoadFileOfMissingOrOddFileIsEmptyAndLogged)
{
    ReportCapture capture;
    const QString dir = cv::testing::MakeTempDir();
    EXPECT_EQ(LoadFile(dir + "/nothing.knvl"), QString());
    EXPECT_EQ(LoadFile(dir), QString());  // a folder is not a file
    // Both failures return the same empty string that an empty file gives, so only the reports
    // tell them apart.
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.reports[0].procedure, QStringLiteral("LoadFile"));
    EXPECT_EQ(capture.reports[0].number, cv::ErrFileNotFound);
    EXPECT_EQ(capture.reports[0].extra, "filename: " + dir + "/nothing.knvl");
    EXPECT_FALSE(capture.reports[0].silent);
    // An empty file is an empty record.
    WriteBytes(dir + "/empty.knvl", QByteArray());
    EXPECT_EQ(ParseRecord(LoadFile(dir + "/empty.knvl")).FieldCount, 0);
}

TEST(RecordFiles, SaveFileReplacesReadOnlyAndKeepsOldOnFailure)
{
    ReportCapture capture;
    const QString dir = cv::testing::MakeTempDir();
    const QString path = dir + "/Items.knvl";
    WriteBytes(path, "old contents");
    // Read-only for its owner, the file normally cannot be opened for writing. Saving must replace
    // it instead, and the result is writable again.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    ASSERT_TRUE(SaveFile(path, QStringLiteral("a &{1}&\r\n")));
    EXPECT_EQ(ReadBytes(path), QByteArray("a &{1}&\r\n\r\n"));
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);

    // The fault stays set until it is cleared by hand; without the reset below, later writes in
    // this test program would fail too.
    cv::SetWriteFaultForTesting([](const QString&) { return true; });
    EXPECT_FALSE(SaveFile(path, QStringLiteral("b &{2}&\r\n").repeated(1000)));
    cv::SetWriteFaultForTesting({});
    EXPECT_EQ(ReadBytes(path), QByteArray("a &{1}&\r\n\r\n"));
    // One report in all, from the failed save: replacing the read-only file logged nothing.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].procedure, QStringLiteral("SaveFile"));
    EXPECT_EQ(capture.reports[0].extra, path);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"Items.knvl"});

    // A folder that does not exist is reported, not created.
    EXPECT_FALSE(SaveFile(dir + "/missing/x.knvl", QStringLiteral("x")));
    EXPECT_EQ(capture.reports.size(), 2u);
}

TEST(RecordFiles, FolderSignatureFollowsTheFiles)
{
    const QString dir = cv::testing::MakeTempDir();
    // An empty path and a folder without files both give an empty signature, so the result does
    // not tell the two apart.
    EXPECT_EQ(GetFolderSignature(QString()), QString());
    EXPECT_EQ(GetFolderSignature(dir), QString());
    WriteBytes(dir + "/b.jpg", "12345");
    WriteBytes(dir + "/A.jpg", "1");
    WriteBytes(dir + "/.hidden", "1");
    QDir(dir).mkdir("sub");
    const QString first = GetFolderSignature(dir);
    // Each file adds its name, its size and more, with a * between files. A.jpg was written second
    // but comes first, so the order does not follow creation. Hidden files and subfolders are left
    // out.
    EXPECT_TRUE(first.startsWith("A.jpg|1|")) << first.toStdString();
    EXPECT_TRUE(first.contains("*b.jpg|5|"));
    EXPECT_FALSE(first.contains("hidden") || first.contains("sub"));
    // The size goes from 5 to 6, so the signature must change even if the clock is too coarse to
    // show a new file time.
    WriteBytes(dir + "/b.jpg", "123456");
    EXPECT_NE(GetFolderSignature(dir), first);
}

}  // namespace

namespace {
TEST(RecordParser, LoneLineFeedsAndReturnsDoNotSplit)
{
    // Only CR and LF together end a line. Each alone is part of the value, which therefore passes
    // through writer and parser unchanged.
    const QString value = QStringLiteral("x\ny\rz");
    ResetDepth();
    const ParsedRecord r = ParseRecord(FieldLine(QStringLiteral("a"), value));
    EXPECT_EQ(r.FieldValues, QStringList{value});
}
}  // namespace

namespace {

// ParseReadablePart keeps what a cut left open, where ParseRecord drops it. For a text ending in
// author &{Gran, ParseRecord would give only the title, but here author is listed with Gran. An
// object that was never closed is listed too.
TEST(RecordFiles, DamagedTextsAreToldApartAndWhatCanBeReadIsKept)
{
    struct Case {
        const char* name;
        const char* text;
        bool damaged;
        QStringList names;
        QStringList values;
        QStringList objects;
    };
    // A text without any field or object counts as damaged, even when it is empty or holds only
    // blank lines.
    const QList<Case> cases {
        {"whole", "title &{Trip}&\nnotes &{a\nb}&\n!~{Folder\n\tname &{F}&\nFolder}~!\n\n", false, {"title", "notes"},
         {"Trip", "a\r\nb"}, {"Folder"}},
        {"blank lines only", "\n\n", true, {}, {}, {}},
        {"empty", "", true, {}, {}, {}},
        {"cut in a one-line field", "title &{Trip}&\nauthor &{Gran", true, {"title", "author"}, {"Trip", "Gran"}, {}},
        {"cut in the notes", "title &{Trip}&\nnotes &{line one\nline tw", true, {"title", "notes"},
         {"Trip", "line one\r\nline tw"}, {}},
        {"cut inside an object", "title &{T}&\n!~{Folder\n\tname &{FILES0", true, {"title"}, {"T"}, {"Folder"}},
        {"junk after the fields", "title &{Trip}&\n\x7f" "ELF garbage\n", true, {"title"}, {"Trip"}, {}},
        {"junk only", "PK\x03\x04 binary stuff", true, {}, {}, {}},
        {"a stray close", "title &{T}&\nx}&\n", true, {"title", "title"}, {"T", "Tx"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = Crlf(c.text);
        EXPECT_EQ(IsDamagedRecordText(text), c.damaged);
        const ParsedRecord r = ParseReadablePart(text);
        EXPECT_EQ(r.FieldNames, c.names);
        EXPECT_EQ(r.FieldValues, c.values);
        EXPECT_EQ(r.ObjectNames, c.objects);
    }
}

TEST(RecordFiles, AListReadObjectByObjectTellsHowItEnded)
{
    // openObject and openBody name the top-level object still open at the end and give its raw
    // text so far. Both stay empty when the text ended outside an object, whether or not it is
    // damaged.
    struct Case {
        const char* name;
        const char* text;
        bool damaged;
        const char* openObject;
        const char* openBody;
        QStringList objects; // the whole objects visited
    };
    // Unlike a single record, a list may be empty without being damaged. An object that was cut is
    // not visited but handed over through the end value, so the second Picture is missing from the
    // visited names. When the cut falls in a nested object, the outer one is named and the inner
    // opening line is part of its body. Junk between records marks the list as damaged, yet the
    // objects after it are still visited.
    const QList<Case> cases {
        {"whole", "!~{Picture\n\tfilename &{a.jpg}&\nPicture}~!\n\n", false, "", "", {"Picture"}},
        {"an empty list", "\n", false, "", "", {}},
        {"an empty file", "", false, "", "", {}},
        {"cut inside the second record",
         "!~{Picture\n\tfilename &{a.jpg}&\nPicture}~!\n!~{Picture\n\tfilename &{b.jpg}&\n\ttitle &{Cl", true,
         "Picture", "\tfilename &{b.jpg}&\n\ttitle &{Cl", {"Picture"}},
        {"cut after an opening line", "!~{Folder\n", true, "Folder", "", {}},
        {"cut inside a nested object", "!~{Picture\n\ttitle &{T}&\n\t!~{Face Labels\n\t\tstyle &{1", true, "Picture",
         "\ttitle &{T}&\n\t!~{Face Labels\n\t\tstyle &{1", {}},
        {"junk between records", "!~{File\nFile}~!\n\x01\x02 garbage\n!~{File\nFile}~!\n", true, "", "",
         {"File", "File"}},
        {"a top-level value left open", "!~{File\nFile}~!\nnote &{abc", true, "", "", {"File"}},
        {"a stray close", "!~{File\nFile}~!\nx}&\n", true, "", "", {"File"}},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/list.knvl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = Crlf(c.text);
        QStringList objects;
        ObjectsEnd end;
        ForEachObject(text, [&](const QString& name, QStringView) { objects << name; }, &end);
        EXPECT_EQ(end.damaged, c.damaged);
        EXPECT_EQ(end.openObject, QString::fromLatin1(c.openObject));
        EXPECT_EQ(end.openBody, Crlf(c.openBody));
        EXPECT_EQ(objects, c.objects);
        // A file read a few characters at a time ends the same way.
        ASSERT_TRUE(cv::ReplaceFileContents(path, text.toUtf8()).ok);
        for (const qsizetype window : {1, 3, 8}) {
            ObjectsEnd fileEnd;
            QStringList fileObjects;
            // True means that the file could be read, not that its text was whole; damage shows
            // only in fileEnd.
            ASSERT_TRUE(ForEachObjectInFile(path, [&](const QString& name, QStringView) { fileObjects << name; },
                                            window, &fileEnd));
            EXPECT_EQ(fileEnd.damaged, c.damaged) << window;
            EXPECT_EQ(fileEnd.openObject, end.openObject) << window;
            EXPECT_EQ(fileEnd.openBody, end.openBody) << window;
            EXPECT_EQ(fileObjects, c.objects) << window;
        }
    }
}

TEST(RecordFiles, ACutBodyGivesItsFieldsAndOnlyItsWholeSubObjects)
{
    // The cut lies two objects deep. Face Labels was never closed, so it is left out, and the
    // half-written name inside it must not turn up among the outer fields.
    const ParsedRecord cutInLabels = ReadableCutBody(
        Crlf("\tfilename &{clara.jpg}&\n\ttitle &{Clara}&\n\t!~{Face Labels\n\t\t!~{Face Label\n\t\t\tname &{Jo"));
    EXPECT_EQ(cutInLabels.FieldNames, (QStringList {"filename", "title"}));
    EXPECT_EQ(cutInLabels.FieldValues, (QStringList {"clara.jpg", "Clara"}));
    EXPECT_EQ(cutInLabels.ObjectCount, 0);
    // Here the object was closed before the cut and is kept whole, while the date that was cut
    // keeps the part that was there.
    const ParsedRecord cutAfterLabels
        = ReadableCutBody(Crlf("\t!~{Face Labels\nbody\n\tFace Labels}~!\n\tdate &{about 19"));
    EXPECT_EQ(cutAfterLabels.FieldNames, QStringList {"date"});
    EXPECT_EQ(cutAfterLabels.FieldValues, QStringList {"about 19"});
    EXPECT_EQ(cutAfterLabels.ObjectNames, QStringList {"Face Labels"});
    EXPECT_EQ(cutAfterLabels.ObjectBodies, QStringList {"body\r\n"});
}

TEST(RecordFiles, ADamagedFileIsKeptBesideUnderAFreeName)
{
    const QString dir = cv::testing::MakeTempDir();
    const QString path = dir + "/project.knvl";
    const QByteArray cut = "title &{Trip}&\r\nnotes &{Grandma's sto";
    WriteBytes(path, cut);
    const RecordFileReading reading = ReadRecordFile(path);
    EXPECT_TRUE(reading.found);
    EXPECT_TRUE(reading.damaged);
    // The bytes are those of the file as stored, so the copy made from them keeps the damaged
    // original and not a text rebuilt from the rescued fields.
    EXPECT_EQ(reading.bytes, cut);
    EXPECT_EQ(GetField(reading.record, "notes", ""), QStringLiteral("Grandma's sto"));
    EXPECT_EQ(KeepDamagedCopy(path, reading.bytes), path + ".damaged");
    // An earlier copy is not overwritten: .damaged is taken by now, so the next one gets
    // .damaged.1.
    EXPECT_EQ(KeepDamagedCopy(path, "second"), path + ".damaged.1");
    EXPECT_EQ(ReadBytes(path + ".damaged"), cut);
    EXPECT_EQ(ReadBytes(path + ".damaged.1"), "second");

    WriteBytes(path, "title &{Trip}&\r\n\r\n");
    EXPECT_FALSE(ReadRecordFile(path).damaged);
    ReportCapture capture;
    EXPECT_FALSE(ReadRecordFile(dir + "/missing.knvl").found);
    cv::SetWriteFaultForTesting([](const QString&) { return true; });
    // An empty result says that no copy was made; overwriting the file after that would lose the
    // damaged bytes.
    EXPECT_EQ(KeepDamagedCopy(path, cut), QString());
    cv::SetWriteFaultForTesting({});
}


TEST(RecordFiles, ControlBytesNeverJoinAMarkerOnTheWayBack)
{
    // The reader drops bytes 0-5 from a file holding a byte 26; the writer
    // drops them (and 26) first, so what it writes reads back as written.
    const QString dir = cv::testing::MakeTempDir();
    struct Case {
        QString value;
        QString written;
    };
    // In the first value, dropping byte 1 alone would bring } and & together as a closing marker,
    // so a blank is left between them; the third does the same for & and {. The second has no such
    // neighbours and simply becomes abc. Byte 6 stays, as it does on reading.
    const Case cases[] = {
        {QStringLiteral("x}\u0001&y\u001A"), QStringLiteral("x} &y")},
        {QStringLiteral("a\u0000b\u0005c"), QStringLiteral("abc")},
        {QStringLiteral("&\u0002{kept\u0006"), QStringLiteral("& {kept\u0006")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const Case& c : cases) {
        ResetDepth();
        // The field b behind the value shows that nothing of the first field spilled over or ended
        // it early.
        const QString line = FieldLine(QStringLiteral("a"), c.value) + FieldLine(QStringLiteral("b"), QStringLiteral("z"));
        ASSERT_TRUE(SaveFile(dir + "/f.knvl", line));
        const ParsedRecord r = ParseRecord(LoadFile(dir + "/f.knvl"));
        EXPECT_EQ(r.FieldValues, (QStringList{c.written, QStringLiteral("z")})) << c.value.toStdString();
    }
}
}  // namespace
