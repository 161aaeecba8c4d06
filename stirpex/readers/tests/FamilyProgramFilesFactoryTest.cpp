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
    for (const char* name : {"/tree.ftw", "/TREE.FBK"}) {
        const QString path = MakeTempDir() + QLatin1String(name);
        WriteBytes(path, QByteArray(4096, '\0'));
        QString message;
        std::unique_ptr<WABSCollection> c = sx::OpenGenealogyFile(path, message);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(message, QString());
        EXPECT_EQ(c->FileKind(), sx::RaredoTreeMakerFile);
        EXPECT_TRUE(c->Load());
        EXPECT_EQ(c->IndividualCount(), 0);
    }
}

namespace {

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
        QString message;
        EXPECT_EQ(sx::CheckBrinmoorVersion(BrinmoorOfVersion(QLatin1String(version)), message), nullptr) << version;
        EXPECT_EQ(message, refusal) << version;
    }
    for (const char* version : {"3i", "3s", "4"}) {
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
    WriteBytes(path, QByteArray(4096, 'x'));
    QString message;
    EXPECT_THROW(sx::OpenGenealogyFile(path, message), sx::ViewerError);
}
