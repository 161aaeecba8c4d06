/*
 * Runs the factory on files that the tests write themselves and checks whether a reader comes
 * back, the exact message, and that accepted files have the right kind or load. Damaged files are
 * made from the bytes of a whole one, so each differs from a readable file only by its damage. The
 * version tests skip the file system: they hand CheckBrinmoorVersion a reader built over tables in
 * memory.
 */
#include "FtmFileWriter.h"
#include "Jet4Writer.h"
#include "MemoryTableSource.h"
#include "ModelTypes.h"
#include "ReaderFactory.h"
#include "ViewerError.h"
#include "WABSCollection.h"
#include "WBRNCollection.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

TEST(ReaderFactory, OpensRaredoTreeMakerFilesByEitherExtension)
{
    ftmtest::FtmFileBuilder family;
    family.people = {ftmtest::Named(QStringLiteral("Ann Lee"))};
    // The second name tests two things at once: the other extension and upper case.
    for (const char* name : {"/tree.ftw", "/TREE.FBK"}) {
        const QString path = MakeTempDir() + QLatin1String(name);
        ASSERT_TRUE(family.Write(path));
        QString message;
        std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(path, message);
        // An ASSERT, because the lines below dereference the reader and a null one would crash the
        // test run.
        ASSERT_NE(c, nullptr) << name;
        // A reader alone does not show that the file was found whole, since a damaged file gets
        // one too; the empty message does.
        EXPECT_EQ(message, QString());
        EXPECT_EQ(c->FileKind(), sx::RaredoTreeMakerFile);
        EXPECT_TRUE(c->Load());
    }
}

// The checks Pull Raredo Tree Maker makes: another program's file is refused
// as not being one; a damaged one is read as far as it goes, with the damage
// named.
TEST(ReaderFactory, RaredoTreeMakerFilesAreCheckedAsTheImporterChecksThem)
{
    const QString dir = MakeTempDir();
    ftmtest::FtmFileBuilder family;
    family.people = {ftmtest::Named(QStringLiteral("Ann Lee")), ftmtest::Named(QStringLiteral("Bob Lee"))};
    ASSERT_TRUE(family.Write(dir + QStringLiteral("/whole.ftw")));
    const QByteArray whole = cv::testing::ReadBytes(dir + QStringLiteral("/whole.ftw"));
    // Two kinds of foreign file: plain text, and below it a real Jet 4 database with a table of
    // people, which must be refused although it is a database.
    WriteBytes(dir + QStringLiteral("/letter.ftw"), "{\\rtf1\\ansi Dear all\\par}");
    const QString access = dir + QStringLiteral("/access.ftw");
    ASSERT_TRUE(jet::testing::WriteJet4(access,
        {{QStringLiteral("People"),
            jet::testing::Jet4Columns({QStringLiteral("ID"), QStringLiteral("Name")}, QStringLiteral("LT")), {},
            {{1, QStringLiteral("Ann Lee")}}}}));
    // Two ways to damage the file, each meant to reach its own reason: cutting it breaks the
    // layout, while changing the directory entry of GENERAL.DB makes only the file information
    // unreadable.
    WriteBytes(dir + QStringLiteral("/half.ftw"), ftmtest::CutInHalf(whole));
    WriteBytes(dir + QStringLiteral("/changed.ftw"),
        ftmtest::ChangeBytes(whole, ftmtest::DirectoryEntryOf(whole, QStringLiteral("GENERAL.DB"))));

    const QString cutShort = QStringLiteral("it is cut short or its layout is broken");
    const QString noInformation = QStringLiteral("its file information (GENERAL.DB) cannot be read");
    for (const char* name : {"/letter.ftw", "/access.ftw"}) {
        const QString path = dir + QLatin1String(name);
        QString message;
        EXPECT_EQ(sx::OpenGenealogyFile(path, message), nullptr) << name;
        EXPECT_EQ(message, QStringLiteral("The file %1 is not a Raredo Tree Maker file.").arg(path));
    }
    const std::pair<const char*, QString> damaged[] = {{"/half.ftw", cutShort}, {"/changed.ftw", noInformation}};
    for (const auto& [name, what] : damaged) {
        const QString path = dir + QLatin1String(name);
        QString message;
        std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(path, message);
        ASSERT_NE(c, nullptr) << name;
        // The expected text joins two sources: the sentence from ftw::DamagedText and the closing
        // sentence added by the factory. Changing the wording of either one fails here.
        EXPECT_EQ(message,
            QStringLiteral("The Raredo Tree Maker file %1 is damaged: %2. What could be read of it is shown.")
                .arg(path, what));
        // Loading has to succeed despite the damage, as the message promises that something is
        // shown.
        EXPECT_TRUE(c->Load()) << name;
    }
}

namespace {

// Makes a reader whose only table is TBLHR with one row, Item "Version" and Setting the given
// text. The path is just a name, as no such file is written, and the reader takes over the table
// source.
std::unique_ptr<WBRNCollection> BrinmoorOfVersion(const QString& version)
{
    auto db = std::make_unique<jet::MemoryTableSource>();
    db->AddTable(QStringLiteral("TBLHR"), {QStringLiteral("Item"), QStringLiteral("Setting")});
    db->AddIndex(QStringLiteral("TBLHR"), QStringLiteral("Item"), {QStringLiteral("Item")});
    db->AddRow(QStringLiteral("TBLHR"), {QStringLiteral("Version"), version});
    return std::make_unique<WBRNCollection>(QStringLiteral("family.fdb"), std::move(db));
}

} // namespace

TEST(ReaderFactory, RefusesBrinmoorFilesOlderThan3iWithTheUpdateMessage)
{
    const QString refusal = QStringLiteral("Error: The version of this Brinmoor file is too old.\r"
                                           "Please download the latest version of Brinmoor and\r"
                                           "open this Brinmoor file to update it.");
    // The versions compare as texts, so "10" is older than "3i".
    for (const char* version : {"3h", "10", ""}) {
        // "3h" loses to "3i" at the second character and "10" at the first, while the empty text
        // sorts before both.
        QString message;
        EXPECT_EQ(sx::CheckBrinmoorVersion(BrinmoorOfVersion(QLatin1String(version)), message), nullptr) << version;
        EXPECT_EQ(message, refusal) << version;
    }
    for (const char* version : {"3i", "3s", "4"}) {
        // "3i" is the oldest version accepted, so the limit itself is tested; "3s" is later by its
        // second character and "4" by its first.
        QString message;
        std::unique_ptr<WABSCollection> c
            = sx::CheckBrinmoorVersion(BrinmoorOfVersion(QLatin1String(version)), message);
        ASSERT_NE(c, nullptr) << version;
        EXPECT_EQ(message, QString());
        EXPECT_EQ(c->FileKind(), sx::BrinmoorFile);
    }
}

TEST(ReaderFactory, ABrinmoorFileThatIsNoDatabaseRaisesItsError)
{
    const QString path = MakeTempDir() + QStringLiteral("/family.fdb");
    // The extension alone selects the branch, so these bytes reach the database reader. Its error
    // must come through as an exception, unlike a version that is too old, which is a null reader
    // with a message.
    WriteBytes(path, QByteArray(4096, 'x'));
    QString message;
    EXPECT_THROW(sx::OpenGenealogyFile(path, message), sx::ViewerError);
}
