/*
 * Covers the extension table, the signature tests and the opening of GEDCOM, PAF and TMG files
 * through the factory. Each test writes small files holding just the bytes that a decision depends
 * on, then compares the result and the exact message. Failures come in three forms that the tests
 * keep apart: a null reader with a message, an exception while opening, and an exception from Load
 * after the file was accepted.
 */
#include "ReaderFactory.h"
#include "ModelTypes.h"
#include "ViewerError.h"
#include "WABSCollection.h"

#include "TmgProjectWriter.h"
#include "WTMGCollection.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

TEST(ReaderFactory, KindsByExtension)
{
    // The kinds are written as plain numbers, so renumbering the constants fails here. The last
    // three rows all give 0: an unknown extension, an empty one, and one without its dot.
    const std::pair<const char*, int> cases[] = {
        {".ged", 1},
        {".GED", 1},
        {".sub", 1},
        {".Xxx", 1},
        {".paf", 2},
        {".fdb", 3},
        {".ftw", 4},
        {".FBK", 4},
        {".tmg", 5},
        {".txt", 0},
        {"", 0},
        {"ged", 0},
    };
    for (const auto& [ext, kind] : cases)
        EXPECT_EQ(sx::FileKindFromExtension(QString::fromLatin1(ext)), kind) << ext;
}

TEST(ReaderFactory, OpensGedcomWhateverTheCaseOfItsExtension)
{
    const QString path = MakeTempDir() + QStringLiteral("/FAMILY.GED");
    // The smallest useful file: one INDI record between head and trailer, which gives the count of
    // 1 below.
    WriteBytes(path, "0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    QString message;
    std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(path, message);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(message, QString());
    EXPECT_EQ(c->FileKind(), sx::GedcomFile);
    EXPECT_TRUE(c->Load());
    EXPECT_EQ(c->IndividualCount(), 1);
}

TEST(ReaderFactory, RefusesUnicodeGedcomWithThePath)
{
    const QString dir = MakeTempDir();
    for (const QByteArray& bom : {QByteArray("\xFF\xFE", 2), QByteArray("\xFE\xFF", 2)}) {
        const QString path = dir + QStringLiteral("/wide.ged");
        // The lengths are given because the text holds NUL bytes, and a QByteArray made from a
        // plain C string would stop at the first one. Only the two bytes of the mark affect the
        // result, so the same body serves both byte orders.
        WriteBytes(path, bom + QByteArray("0\0 \0H\0E\0A\0D\0", 12));
        EXPECT_EQ(sx::IsUnicodeGedcom(path), 2);
        QString message;
        EXPECT_EQ(sx::OpenGenealogyFile(path, message), nullptr);
        EXPECT_EQ(message, QStringLiteral("Error: Cannot read unicode GEDCOM file\r") + path);
    }
    // Neither a missing file nor one too short to hold a mark counts as Unicode.
    EXPECT_EQ(sx::IsUnicodeGedcom(dir + QStringLiteral("/missing.ged")), 1);
    const QString tiny = dir + QStringLiteral("/tiny.ged");
    WriteBytes(tiny, "0");
    EXPECT_EQ(sx::IsUnicodeGedcom(tiny), 1);
}

TEST(ReaderFactory, PafVersionsFromTheSignature)
{
    const QString dir = MakeTempDir();
    struct Case {
        QByteArray head;
        int version;
    };
    // Each full head is 12 bytes: four that are ignored, then the fields at 4 and 8. The last row
    // ends after the first four, so both fields are empty and the version is unknown.
    const Case cases[] = {
        {QByteArray("xxxx500\0PAF\0", 12), 500},
        {QByteArray("xxxx400\0PAF\0", 12), 1}, // PAF with 400 in front: unknown
        {QByteArray("xxxxzzzz400\0", 12), 400}, // whatever bytes 4-7 hold
        {QByteArray("xxxxzzzz300\0", 12), 300},
        {QByteArray("xxxx", 4), 1},
    };
    for (const Case& k : cases) {
        const QString path = dir + QStringLiteral("/f.paf");
        WriteBytes(path, k.head);
        // Shown as hex on failure, since the heads contain NUL bytes that would cut the text
        // short.
        EXPECT_EQ(sx::PafVersion(path), k.version) << k.head.toHex().constData();
    }
    EXPECT_EQ(sx::PafVersion(dir + QStringLiteral("/none.paf")), 1);

    const QString bad = dir + QStringLiteral("/bad.paf");
    // The second head of the table again, this time through the factory, to check that version 1
    // becomes a refusal with its message.
    WriteBytes(bad, QByteArray("xxxx400\0PAF\0", 12));
    QString message;
    EXPECT_EQ(sx::OpenGenealogyFile(bad, message), nullptr);
    EXPECT_EQ(message, QStringLiteral("Unknown PAF file format"));
}

TEST(ReaderFactory, UnknownFilesAndMappingErrors)
{
    const QString dir = MakeTempDir();
    QString message;
    // This file is never written: the extension alone is enough for the refusal.
    EXPECT_EQ(sx::OpenGenealogyFile(dir + QStringLiteral("/notes.txt"), message), nullptr);
    EXPECT_EQ(message, QStringLiteral("Unknown file format"));
    // A kind given by the caller wins over the extension.
    const QString ged = dir + QStringLiteral("/family.dat");
    WriteBytes(ged, "0 HEAD\n0 TRLR\n");
    // By its extension ".dat" this file would be kind 0 and refused; the given kind skips that
    // lookup.
    EXPECT_NE(sx::OpenGenealogyFile(ged, message, sx::GedcomFile), nullptr);
    // A missing file passes the Unicode test with 1, so the error comes from creating the reader.
    EXPECT_THROW(sx::OpenGenealogyFile(dir + QStringLiteral("/missing.ged"), message), sx::ViewerError);
}

TEST(ReaderFactory, TmgProjectsByTheirVersion)
{
    struct Case {
        const char* firstLine;
        bool opens;
    };
    // Versions must match exactly: "4.0b" is refused although its neighbours "4.0a" and "4.0c" are
    // accepted. The row with two spaces after TMG shows that the words before the version count as
    // well.
    const Case cases[] = {
        {"TMG Version 4.0", true},
        {"TMG Version 4.0a", true},
        {"TMG Version 4.0c", true},
        {"TMG Version 4.0d", true},
        {"TMG Version 4.0b", false},
        {"TMG Version 5.0", false},
        {"TMG  Version 4.0d", false},
        {"The Master Genealogist", false},
    };
    for (const Case& k : cases) {
        sx::testing::TmgProjectWriter w(MakeTempDir(), QStringLiteral("Family"));
        w.firstLine = k.firstLine;
        // The tags and a single person give the accepted projects enough to load and to count one
        // individual.
        w.AddStandardTags();
        w.Add(sx::testing::TmgProjectWriter::Person {.id = 1});
        const QString path = w.Write();
        QString message;
        std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(path, message);
        if (!k.opens) {
            EXPECT_EQ(c, nullptr) << k.firstLine;
            EXPECT_EQ(message, QStringLiteral("Unsupported TMG database version")) << k.firstLine;
            continue;
        }
        ASSERT_NE(c, nullptr) << k.firstLine;
        EXPECT_EQ(message, QString());
        EXPECT_EQ(c->FileKind(), sx::TmgFile);
        ASSERT_TRUE(c->Load());
        EXPECT_EQ(c->IndividualCount(), 1);
    }
    QString message;
    // The upper-case extension still reaches the TMG branch. There a missing file is refused with
    // a message, where a missing GEDCOM file throws.
    EXPECT_EQ(sx::OpenGenealogyFile(MakeTempDir() + QStringLiteral("/none.TMG"), message), nullptr);
    EXPECT_EQ(message, QStringLiteral("Unsupported TMG database version"));
}

TEST(ReaderFactory, TmgProjectWithoutItsTablesFailsWhenLoaded)
{
    const QString dir = MakeTempDir();
    const QString path = dir + QStringLiteral("/lonely.tmg");
    // The first line is all the factory looks at, so the project is accepted and the missing
    // tables show only in Load.
    WriteBytes(path, "TMG Version 4.0d\r\n");
    QString message;
    std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(path, message);
    ASSERT_NE(c, nullptr);
    try {
        c->Load();
        // Without this the test would pass when Load returns normally, because the check of the
        // message is in the catch block.
        ADD_FAILURE() << "loaded without its tables";
    } catch (const sx::ViewerError& e) {
        // Said to be missing, not to be in use by another program.
        EXPECT_EQ(e.message(), WTMGCollection::MissingTableText(dir + QStringLiteral("/lonely_$.dbf")));
    }
}

TEST(ReaderFactory, BrinmoorRefusalText)
{
    // Splitting at the carriage return also catches a change to "\r\n", which would leave a line
    // feed at the start of the next part. The parentheses around the list keep the macro from
    // taking its commas as argument separators.
    EXPECT_EQ(sx::BrinmoorTooOldMessage().split(QLatin1Char('\r')),
        (QStringList {QStringLiteral("Error: The version of this Brinmoor file is too old."),
            QStringLiteral("Please download the latest version of Brinmoor and"),
            QStringLiteral("open this Brinmoor file to update it.")}));
}
