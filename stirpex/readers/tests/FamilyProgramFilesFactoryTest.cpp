#include "ModelTypes.h"
#include "ReaderFactory.h"
#include "WABSCollection.h"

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
