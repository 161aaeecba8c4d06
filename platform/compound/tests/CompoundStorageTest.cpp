/*
 * Writes compound files with CompoundWriter and reads them back through Storage, covering nested
 * storages, empty and large streams, refused files and locks. Sample builds the common tree; the
 * tests then compare names, types and bytes with what went in. Both ways of opening are tried, as
 * they differ only when another holder has locked the file.
 */
#include "CompoundStorage.h"
#include "CompoundWriter.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace compound;
using namespace compound::testing;

namespace {

QString Sample()
{
    const QString path = cv::testing::MakeTempDir("compound") + "/sample.ftw";
    QByteArray big(70000, 'x'); // past the small-stream cut-off
    // A different last byte shows that the stream was read to its very end.
    big[69999] = 'z';
    // The tree includes a name that starts with the control character U+0003, a stream without
    // data and a storage without elements, each of which a reader must still find.
    EXPECT_TRUE(WriteCompoundFile(path,
        {Stream("GENERAL.DB", "header"), Stream("Empty", QByteArray()), Stream("BIG", big),
            Dir("F800000000000.FIN", {Stream(QString(QChar(3)) + "IMAGE.DB", "\xff\xd8jpeg"), Dir("Inner", {})})}));
    return path;
}

} // namespace

TEST(CompoundStorage, ListsOpensAndReadsWhatWasWritten)
{
    const QString path = Sample();
    ASSERT_TRUE(Storage::IsCompoundFile(path));
    // Starts with a wrong value, so that None afterwards proves the call wrote it.
    OpenError error = OpenError::Damaged;
    auto root = Storage::OpenRoot(path, &error);
    ASSERT_TRUE(root);
    EXPECT_EQ(error, OpenError::None);
    ASSERT_EQ(root->Count(), 4);
    // A map, because the order of the elements is not what is tested here.
    QMap<QString, ElementType> kinds;
    for (const Element& e : root->Elements())
        kinds.insert(e.name, e.type);
    EXPECT_EQ(kinds.value("GENERAL.DB"), ElementType::Stream);
    EXPECT_EQ(kinds.value("F800000000000.FIN"), ElementType::Storage);
    ElementType t = ElementType::Stream;
    // With four elements, index 4 is the first one past the end.
    EXPECT_EQ(root->Directory(4, &t), QString());
    EXPECT_EQ(t, ElementType::None);

    EXPECT_EQ(root->ReadStream("GENERAL.DB").value(), "header");
    // value() would throw on nullopt, so an empty stream must be reported as present.
    EXPECT_EQ(root->ReadStream("Empty").value(), QByteArray());
    const QByteArray big = root->ReadStream("BIG").value();
    EXPECT_EQ(big.size(), 70000);
    EXPECT_EQ(big.back(), 'z');
    EXPECT_EQ(root->StreamSize("BIG").value(), 70000);
    EXPECT_FALSE(root->ReadStream("nothing"));
    EXPECT_FALSE(root->ReadStream("F800000000000.FIN")) << "a storage is no stream";
    EXPECT_FALSE(root->OpenStorage("GENERAL.DB")) << "a stream is no storage";

    std::unique_ptr<Storage> item = root->OpenStorage("F800000000000.FIN");
    ASSERT_TRUE(item);
    root.reset(); // the sub-storage keeps the file open
    ASSERT_EQ(item->Count(), 2);
    EXPECT_EQ(item->ReadStream(QString(QChar(3)) + "IMAGE.DB").value(), "\xff\xd8jpeg");
    ASSERT_TRUE(item->OpenStorage("Inner"));
    EXPECT_EQ(item->OpenStorage("Inner")->Count(), 0);
}

TEST(CompoundStorage, RefusesOtherFilesAndLockedOnes)
{
    const QString dir = cv::testing::MakeTempDir("compound");
    cv::testing::WriteBytes(dir + "/text.ftw", "just some text, not a compound file");
    // The signature is right but the header after it is nonsense, so the file passes the first
    // check and fails in libgsf.
    QByteArray damaged = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\xff');
    cv::testing::WriteBytes(dir + "/damaged.ftw", damaged);
    struct Case {
        QString file;
        OpenError error;
    } cases[] = {{dir + "/text.ftw", OpenError::NotCompound}, {dir + "/damaged.ftw", OpenError::Damaged},
        {dir + "/missing.ftw", OpenError::Missing}};
    for (const Case& c : cases) {
        EXPECT_FALSE(Storage::IsCompoundFile(c.file)) << c.file.toStdString();
        EXPECT_FALSE(Storage::IsLocalCompoundFile(c.file)) << c.file.toStdString();
        OpenError error = OpenError::None;
        EXPECT_FALSE(Storage::OpenRoot(c.file, &error));
        EXPECT_EQ(error, c.error) << c.file.toStdString();
        error = OpenError::None;
        EXPECT_FALSE(Storage::OpenLocalRoot(c.file, &error));
        EXPECT_EQ(error, c.error) << c.file.toStdString();
    }

    const QString path = Sample();
    // flock belongs to the open file description, so a lock taken through this separate open
    // conflicts with a later one even inside the same process.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    OpenError error = OpenError::None;
    EXPECT_FALSE(Storage::OpenRoot(path, &error));
    EXPECT_EQ(error, OpenError::InUse);
    // Taken as it stands, the file is read whoever holds it.
    auto local = Storage::OpenLocalRoot(path, &error);
    ASSERT_TRUE(local);
    EXPECT_EQ(error, OpenError::None);
    EXPECT_EQ(local->ReadStream("GENERAL.DB").value(), "header");
    local.reset();
    ::close(fd);
    // Closing the only descriptor has released the lock, so the same path opens again.
    EXPECT_TRUE(Storage::OpenRoot(path, &error));
    const QByteArray before = cv::testing::ReadBytes(path);
    { auto root = Storage::OpenRoot(path); root->ReadStream("BIG"); }
    // The bytes are compared after the root has been opened, read and destroyed, so a write at
    // closing would show as well.
    EXPECT_EQ(cv::testing::ReadBytes(path), before) << "opened read-only";
}
