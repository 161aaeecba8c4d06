/*
 * Drives DownloadThisFile from the request to the landed file: whole or in chunks, over FTP or
 * HTTP, plain or out of a zip archive. Most tests use an in-memory transport that records its
 * requests in order, so they can tell what was fetched and also what was not; the others use a
 * loopback HTTP server, where pacing, cut-offs and the real transport matter. The fixture keeps
 * the served bytes and the update list in step, and a test then breaks one of them to see the item
 * fail without leaving working files or harming an earlier download.
 */
#include "FileSystem.h"
#include "ItemDownload.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "UpdateManifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>

#include <zip.h>

#include <functional>
#include <list>

#include <gtest/gtest.h>

using namespace freshen;

namespace {

// Ends in a slash, because item and chunk addresses are made by appending to it.
const QString kBase = QStringLiteral("https://updates.example/");

// A server in memory: addresses and FTP paths with their bytes; it keeps
// every request in order.
class FakeTransport final : public DownloadTransport {
public:
    bool HttpGet(const QString& url, const QString& file, qint64 maxBytes) override
    {
        requests << QStringLiteral("HTTP ") + url;
        // The request is already recorded, so a failed fetch shows up in the order too. A body
        // above the limit fails as a whole: no file is written, not even a shortened one.
        if (!http.contains(url) || http[url].size() > maxBytes)
            return false;
        return cv::fs::WriteWholeFile(file, http[url]).ok;
    }
    // Hands the answer over in two pieces, as a network delivers it.
    bool HttpStream(const QString& url, qint64 maxBytes, const ByteReceiver& receive) override
    {
        requests << QStringLiteral("HTTP ") + url;
        if (!http.contains(url) || http[url].size() > maxBytes)
            return false;
        const QByteArray& body = http[url];
        // With an odd size the second piece takes the extra byte: 5 bytes arrive as 2 and 3. A
        // receiver that turns down the first piece is not given the second.
        const qint64 half = body.size() / 2;
        return receive(body.constData(), half) && receive(body.constData() + half, body.size() - half);
    }
    // The key is the path after the marker, such as /files/f.bin, not a whole address.
    bool FtpGet(const QString& remote, const QString& file, qint64 maxBytes) override
    {
        requests << QStringLiteral("FTP ") + remote;
        if (!ftp.contains(remote) || ftp[remote].size() > maxBytes)
            return false;
        return cv::fs::WriteWholeFile(file, ftp[remote]).ok;
    }
    QMap<QString, QByteArray> http, ftp;
    QStringList requests;
};

// The pattern repeats every 251 bytes. A chunk of 1048576 bytes leaves a remainder of 149, so the
// second chunk starts at another point of the cycle than the first, and chunks joined in the wrong
// order or twice would not compare equal.
QByteArray Bytes(qint64 size, char seed)
{
    QByteArray b(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        b[i] = char(seed + i * 31 % 251);
    return b;
}

// Builds one line of the update list: the SHA-256 in hex, the size in bytes and the path, parted
// by single spaces. The hash and size come from the contents given here, so a test gets a mismatch
// by serving other bytes afterwards.
QByteArray Line(const QByteArray& contents, const QString& path)
{
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex() + ' '
        + QByteArray::number(contents.size()) + ' ' + path.toUtf8() + '\n';
}

class Downloads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slash belongs to the folder's name here, since paths below it are made by plain
        // appending.
        context.appData = cv::testing::MakeTempDir(QStringLiteral("appdata")) + QStringLiteral("/");
        context.base = kBase;
        // The context points at the member, so a list assigned later in a test takes effect at the
        // next download without setting this again.
        context.manifest = &manifest;
    }
    // An item on the server, named in the update list.
    UpdateItem Offer(const QString& name, const QByteArray& bytes, bool chunks = true, const QString& folder = {})
    {
        UpdateItem item;
        item.name = name;
        item.folder = folder;
        item.size = bytes.size();
        item.url = kBase + QStringLiteral("Kinvale/files/") + name;
        item.canUseChunks = chunks;
        server.http[item.url] = bytes;
        // The chunks are served beside the whole file, so the recorded requests show which way was
        // taken. Numbers start at 1 and the last piece is whatever remains: 1048577 bytes give one
        // full chunk and one of a single byte.
        for (int n = 1; n <= ChunksInFile(bytes.size()); ++n)
            server.http[ChunkAddress(kBase, n, item.url)] = bytes.mid(qint64(n - 1) * kChunkSize, kChunkSize);
        // Lines add up, so items offered earlier stay listed. The folder is part of the listed
        // path although the address does not contain it.
        listed += Line(bytes, folder + name);
        manifest = ParseManifest(listed);
        return item;
    }
    // The archive that carries an item, named by the update list too.
    void ListArchive(const QString& name, const QByteArray& archive)
    {
        // The archive's line is not kept in the gathered lines: a second call replaces the archive
        // listed before, while the items stay. A later Offer would drop it, so the archive is
        // listed last.
        manifest = ParseManifest(listed + Line(archive, name));
    }
    QString Waiting(const QString& relative) const { return context.appData + QStringLiteral("Updates/") + relative; }

    FakeTransport server;
    QByteArray listed;
    Manifest manifest;
    DownloadContext context;
};

TEST(ChunkRules, CountsAddressesAndFtpPaths)
{
    EXPECT_EQ(ChunksInFile(0), 0);
    // A negative size counts as no chunks, just as an empty file does.
    EXPECT_EQ(ChunksInFile(-5), 0);
    EXPECT_EQ(ChunksInFile(1048576), 1);
    EXPECT_EQ(ChunksInFile(1048577), 2);
    // Three full pieces of 3 bytes and one of a single byte: a remainder takes a chunk of its own.
    EXPECT_EQ(ChunksInFile(10, 3), 4);
    // A file that would need 40000 chunks gets -1, which callers can tell from the 0 of an empty
    // file.
    EXPECT_EQ(ChunksInFile(qint64(40000) * 1048576), -1);
    // The file is named relative to the base and encoded as one value: the slash becomes %2F and
    // the & becomes %26, so a name cannot begin another parameter of the query.
    EXPECT_EQ(ChunkAddress(kBase, 3, kBase + QStringLiteral("Kinvale/my file&x.bin")),
        kBase + QStringLiteral("UpdateFileChunk.php?chunk=3&chunksize=1048576&file=Kinvale%2Fmy%20file%26x.bin"));
}

TEST_F(Downloads, OneMebibyteIsFetchedWholeAndOneByteMoreInChunks)
{
    // Chunks are allowed for this item as well; it goes whole because it fills no more than one.
    const UpdateItem one = Offer(QStringLiteral("one.bin"), Bytes(1048576, 'a'));
    const UpdateItem two = Offer(QStringLiteral("two.bin"), Bytes(1048577, 'b'), true, QStringLiteral("lib/"));
    ASSERT_TRUE(DownloadThisFile(one, context, server));
    ASSERT_TRUE(DownloadThisFile(two, context, server)) << context.error.toStdString();
    EXPECT_EQ(server.requests,
        (QStringList {QStringLiteral("HTTP ") + one.url, QStringLiteral("HTTP ") + ChunkAddress(kBase, 1, two.url),
            QStringLiteral("HTTP ") + ChunkAddress(kBase, 2, two.url)}));
    EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("lib/two.bin"))), server.http[two.url]);
    // The count runs on over all items downloaded with the same context.
    EXPECT_EQ(context.bytesDownloaded, 1048576 + 1048577);
    EXPECT_FALSE(cv::fs::IsFile(context.appData + QStringLiteral("update.temp")));
    EXPECT_FALSE(cv::fs::IsFile(context.appData + QStringLiteral("updatechunk1.temp")));
}

TEST_F(Downloads, AFailingThirdChunkFailsTheItemAndKeepsItsBytesCounted)
{
    const UpdateItem big = Offer(QStringLiteral("big.bin"), Bytes(3 * 1048576 + 10, 'c'));
    // The item has four chunks, three full ones and one of ten bytes. Without the third, the
    // fourth is never asked for, which gives three requests and two chunks counted.
    server.http.remove(ChunkAddress(kBase, 3, big.url));
    EXPECT_FALSE(DownloadThisFile(big, context, server));
    EXPECT_FALSE(cv::fs::IsFile(Waiting(QStringLiteral("big.bin"))));
    EXPECT_EQ(context.bytesDownloaded, 2 * 1048576);
    EXPECT_EQ(server.requests.size(), 3);
}

// Past a few mebibytes the join is flushed to the disk while it is fetched
// and hashed; it still lands as the server's bytes, checked by its line.
TEST_F(Downloads, ALargeItemFlushedWhileItComesLandsWhole)
{
    const UpdateItem big = Offer(QStringLiteral("large.bin"), Bytes(9 * 1048576 + 7, 'e'));
    ASSERT_TRUE(DownloadThisFile(big, context, server)) << context.error.toStdString();
    // Nine full chunks and one of seven bytes.
    EXPECT_EQ(server.requests.size(), 10);
    EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("large.bin"))), server.http[big.url]);
    EXPECT_FALSE(cv::fs::IsFile(context.appData + QStringLiteral("update.temp.join")));
}

TEST_F(Downloads, FtpFirstWhenLoggedInThenHttp)
{
    context.ftpLoggedIn = true;
    const QByteArray bytes = Bytes(2 * 1048576, 'd');
    const UpdateItem item = Offer(QStringLiteral("f.bin"), bytes);
    // The item's address continues with /files/f.bin after the marker, and that is the path asked
    // of the FTP server.
    server.ftp[QStringLiteral("/files/f.bin")] = bytes;
    ASSERT_TRUE(DownloadThisFile(item, context, server));
    EXPECT_EQ(server.requests, QStringList {QStringLiteral("FTP /files/f.bin")}) << "FTP even for a chunkable item";

    // One byte short over FTP: over again by HTTP (in chunks).
    server.requests.clear();
    server.ftp[QStringLiteral("/files/f.bin")] = bytes.left(bytes.size() - 1);
    ASSERT_TRUE(DownloadThisFile(item, context, server));
    // One try over FTP and then two chunks, as two mebibytes exactly need no third.
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_EQ(server.requests[0], QStringLiteral("FTP /files/f.bin"));
    EXPECT_TRUE(server.requests[1].contains(QStringLiteral("chunk=1")));

    // No marker in the address: HTTP only.
    server.requests.clear();
    UpdateItem plain = Offer(QStringLiteral("p.bin"), Bytes(100, 'p'));
    // The list knows an item by its path and not by its address, so the item stays listed when its
    // address changes.
    plain.url = kBase + QStringLiteral("other/p.bin");
    server.http[plain.url] = Bytes(100, 'p');
    ASSERT_TRUE(DownloadThisFile(plain, context, server));
    EXPECT_EQ(server.requests, QStringList {QStringLiteral("HTTP ") + plain.url});
}

TEST_F(Downloads, OnlyAFileTheSignedListVouchesForLands)
{
    const UpdateItem good = Offer(QStringLiteral("good.txt"), "good contents");
    UpdateItem tampered = Offer(QStringLiteral("bad.txt"), "bad contents");
    server.http[tampered.url] = "BAD contents"; // same size, other bytes
    // The same bytes as the good item under a name the list does not have: matching contents alone
    // are not enough.
    UpdateItem unlisted = good;
    unlisted.name = QStringLiteral("unlisted.txt");
    unlisted.url = kBase + QStringLiteral("Kinvale/files/unlisted.txt");
    server.http[unlisted.url] = "good contents";
    // Its bytes are the listed ones, but the folder would lead out of the place where downloads
    // wait.
    UpdateItem escaping = good;
    escaping.folder = QStringLiteral("../");

    EXPECT_TRUE(DownloadThisFile(good, context, server));
    EXPECT_FALSE(DownloadThisFile(tampered, context, server));
    EXPECT_FALSE(DownloadThisFile(unlisted, context, server));
    EXPECT_FALSE(DownloadThisFile(escaping, context, server));
    // One file in all, so none of the three refused items left anything beside the good one.
    EXPECT_EQ(cv::fs::List(Waiting(QString()), QStringLiteral("*"), cv::fs::ListFlag::Files).entries.size(), 1);
    EXPECT_TRUE(cv::fs::IsFile(Waiting(QStringLiteral("good.txt"))));

    // The same item landed a moment ago; only the missing list makes it fail now.
    context.manifest = nullptr;
    EXPECT_FALSE(DownloadThisFile(good, context, server)) << "no verified list, nothing lands";
}

TEST_F(Downloads, AStaleChunkThatCannotBeDeletedFailsTheItem)
{
    const UpdateItem item = Offer(QStringLiteral("s.bin"), Bytes(1048577, 's'));
    // This is the working file of the item's second and last chunk. Leftovers are cleared before
    // the first request, so a file that cannot go fails the item without any traffic.
    const QString stale = context.appData + QStringLiteral("updatechunk2.temp");
    cv::testing::WriteBytes(stale, "stale");
    cv::fs::SetReadOnly(stale, true);
    EXPECT_FALSE(DownloadThisFile(item, context, server));
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(cv::fs::IsFile(Waiting(QStringLiteral("s.bin"))));
    cv::fs::SetReadOnly(stale, false);
}

TEST_F(Downloads, AfterDownloadADocumentOpensAndAProgramNever)
{
    QStringList opened;
    // Takes the place of opening the file and only notes the path.
    context.opened = [&](const QString& path) { opened << path; };
    UpdateItem doc = Offer(QStringLiteral("notes.txt"), "release notes");
    doc.launchAfterDownload = true;
    UpdateItem program = Offer(QStringLiteral("setup.sh"), "#!/bin/sh\necho hi\n");
    program.launchAfterDownload = true;
    ASSERT_TRUE(DownloadThisFile(doc, context, server));
    ASSERT_TRUE(DownloadThisFile(program, context, server));
    // The program was downloaded as well, with the same launch flag; the kind of file decides, not
    // the flag alone.
    EXPECT_EQ(opened, QStringList {Waiting(QStringLiteral("notes.txt"))});
}

TEST_F(Downloads, OverHttpOnLoopbackWithTheChunkScript)
{
    LoopbackHttpServer http;
    const QByteArray bytes = Bytes(1048576 + 5, 'h');
    const QString base = http.Url("/");
    // Put together by hand, since Offer places its items under the fixed base and this one must
    // point at the loopback server.
    UpdateItem item;
    item.name = QStringLiteral("h.bin");
    item.size = bytes.size();
    item.url = base + QStringLiteral("Kinvale/h.bin");
    item.canUseChunks = true;
    http.Serve("/UpdateFileChunk.php?chunk=1&chunksize=1048576&file=Kinvale%2Fh.bin", 200, bytes.left(1048576));
    http.Serve("/UpdateFileChunk.php?chunk=2&chunksize=1048576&file=Kinvale%2Fh.bin", 200, bytes.mid(1048576));
    listed = Line(bytes, QStringLiteral("h.bin"));
    manifest = ParseManifest(listed);
    context.base = base;
    NetTransport transport;
    ASSERT_TRUE(DownloadThisFile(item, context, transport)) << context.error.toStdString();
    EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("h.bin"))), bytes);

    // A chunk longer than it may be is cut off and fails the item.
    http.Serve("/UpdateFileChunk.php?chunk=2&chunksize=1048576&file=Kinvale%2Fh.bin", 200, bytes.mid(1048576) + "xx");
    EXPECT_FALSE(DownloadThisFile(item, context, transport));
}

} // namespace

namespace {

QByteArray MakeZip(const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    const QString path = cv::testing::MakeTempDir(QStringLiteral("zip")) + QStringLiteral("/a.zip");
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    std::list<QByteArray> keep; // the sources read them at close
    for (const auto& [name, bytes] : entries) {
        keep.push_back(bytes);
        // A list does not move its elements when it grows, so the pointer stays good while further
        // entries are added. The final 0 tells libzip not to free the buffer, which remains owned
        // by the list.
        zip_source_t* source = zip_source_buffer(zip, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8);
    }
    // libzip writes the archive only here, so the file can be read back no earlier.
    zip_close(zip);
    return cv::testing::ReadBytes(path);
}

} // namespace

TEST_F(Downloads, AZippedItemYieldsOnlyItsOwnEntry)
{
    const QByteArray program = Bytes(5000, 'z');
    UpdateItem item = Offer(QStringLiteral("tool.bin"), program);
    item.zipFile = QStringLiteral("tool.zip");
    item.zipurl = kBase + QStringLiteral("Kinvale/files/tool.zip");
    // Beside the wanted entry stand a stranger and one whose path ends in the same name but climbs
    // out of the folder. Matching on the last part of the path alone could pick the wrong bytes.
    const QByteArray archive = MakeZip({{"readme.txt", "other"}, {"tool.bin", program}, {"../tool.bin", "evil"}});
    item.zipFileSize = archive.size();
    server.http[item.zipurl] = archive;
    ListArchive(item.zipFile, archive);
    ASSERT_TRUE(DownloadThisFile(item, context, server)) << context.error.toStdString();
    EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("tool.bin"))), program);
    EXPECT_EQ(server.requests, QStringList {QStringLiteral("HTTP ") + item.zipurl});
    EXPECT_FALSE(cv::fs::IsFile(context.appData + QStringLiteral("readme.txt")));

    // notZip: the item's own file from its own address.
    server.requests.clear();
    ASSERT_TRUE(DownloadThisFile(item, context, server, true));
    EXPECT_EQ(server.requests, QStringList {QStringLiteral("HTTP ") + item.url});

    // An archive without the item's name: over HTTP the message with 17.
    QStringList messages;
    context.message = [&](const QString& text) { messages << text; };
    const QByteArray wrong = MakeZip({{"other.bin", program}});
    // Size, served bytes and list line change together, so the archive passes its check and fails
    // only for want of the entry.
    item.zipFileSize = wrong.size();
    server.http[item.zipurl] = wrong;
    ListArchive(item.zipFile, wrong);
    EXPECT_FALSE(DownloadThisFile(item, context, server));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("(tracking #: 17)")));

    // ... and from FTP it starts over by HTTP.
    context.ftpLoggedIn = true;
    server.ftp[QStringLiteral("/files/tool.zip")] = wrong;
    server.requests.clear();
    EXPECT_FALSE(DownloadThisFile(item, context, server));
    EXPECT_EQ(server.requests,
        (QStringList {QStringLiteral("FTP /files/tool.zip"), QStringLiteral("HTTP ") + item.zipurl}));

    // An entry bigger than the item's size is never written out whole.
    context.ftpLoggedIn = false;
    // The entry holds 105000 bytes where the item's size says 5000. The archive itself is listed
    // properly, so it does reach the unpacker, and the limit has to hold there.
    const QByteArray swollen = MakeZip({{"tool.bin", program + QByteArray(100000, '\0')}});
    item.zipFileSize = swollen.size();
    server.http[item.zipurl] = swollen;
    ListArchive(item.zipFile, swollen);
    EXPECT_FALSE(DownloadThisFile(item, context, server));
    EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("tool.bin"))), program) << "the earlier download stays";
    EXPECT_FALSE(context.refused) << "a signed archive that does not unpack is a failed item, not a refused update";
}

TEST_F(Downloads, AnArchiveTheSignedListDoesNotNameIsNeverUnpacked)
{
    const QByteArray program = Bytes(5000, 'z');
    UpdateItem item = Offer(QStringLiteral("tool.bin"), program);
    item.zipFile = QStringLiteral("tool.zip");
    item.zipurl = kBase + QStringLiteral("Kinvale/files/tool.zip");
    const QByteArray archive = MakeZip({{"tool.bin", program}});
    item.zipFileSize = archive.size();
    QStringList messages;
    context.message = [&](const QString& text) { messages << text; };
    // Damaged bytes of the listed size would make the unpacker speak: it
    // never sees them.
    const struct {
        const char* what;
        QByteArray listed; // "" : the list does not name the archive
        QByteArray served;
        const char* says;
    } cases[] = {
        {"not listed", {}, archive, "tool.zip is not in the signed update list."},
        {"other bytes", archive, QByteArray(archive.size(), 'P'), "tool.zip does not match the signed update list."},
        {"a changed byte", archive, QByteArray(archive).replace(40, 1, "#"), "tool.zip does not match the signed update list."},
    };
    for (const auto& c : cases) {
        // The item's own line stays in the list either way, so the only thing unknown in this case
        // is the archive.
        if (c.listed.isEmpty())
            manifest = ParseManifest(listed);
        else
            ListArchive(item.zipFile, c.listed);
        server.http[item.zipurl] = c.served;
        // The context serves all the cases; without this a refusal from the case before could pass
        // for one of this case.
        context.refused = false;
        EXPECT_FALSE(DownloadThisFile(item, context, server)) << c.what;
        EXPECT_TRUE(context.refused) << c.what;
        EXPECT_EQ(context.error.toStdString(), c.says) << c.what;
        EXPECT_TRUE(messages.isEmpty()) << c.what << ": " << messages.value(0).toStdString();
        EXPECT_FALSE(cv::fs::IsFile(Waiting(QStringLiteral("tool.bin")))) << c.what;
        // Nothing at this path shows that unpacking did not leave even a partial file.
        EXPECT_FALSE(cv::fs::IsFile(context.appData + QStringLiteral("ziptemp/unpacked.temp"))) << c.what;
    }
}

namespace {

// Bytes that do not compress, so an archive of them is as large as they are.
QByteArray Noise(qint64 size, quint32 seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The top byte is
        // used because the low byte of such a sequence depends only on itself and repeats within
        // 256 steps, which would compress well.
        seed = seed * 1664525u + 1013904223u;
        b[i] = char(seed >> 24);
    }
    return b;
}

// Names the files directly in the folder, hidden ones too, so a leftover shows whatever it is
// called. Finished downloads lie in a folder below and are not counted, which lets a test expect
// an empty result while an item has landed.
QStringList WorkingFiles(const QString& folder)
{
    QStringList names;
    const cv::fs::ListFlags flags = cv::fs::ListFlags(cv::fs::ListFlag::Files) | cv::fs::ListFlag::Hidden;
    for (const cv::fs::Entry& e : cv::fs::List(folder, QStringLiteral("*"), flags).entries)
        names << e.name;
    return names;
}

} // namespace

TEST_F(Downloads, ADamagedChunkNeverLandsAndTheEarlierDownloadStays)
{
    const QByteArray bytes = Noise(3 * 1048576 + 100, 7);
    const UpdateItem item = Offer(QStringLiteral("k.bin"), bytes);
    // This good copy is the earlier download that every failing case below has to leave alone.
    ASSERT_TRUE(DownloadThisFile(item, context, server)) << context.error.toStdString();
    const QString second = ChunkAddress(kBase, 2, item.url);
    const QByteArray good = server.http[second];
    QByteArray flipped = good;
    // One bit changes and the length does not, so only the hash can tell.
    flipped[700000] = char(flipped[700000] ^ 0x20);
    // The item has four chunks. Wrong or missing bytes within a chunk do not stop the fetching:
    // all four are requested and the joined file is judged at the end. A chunk that is too long or
    // not served ends the item at once, after two requests. Only a file of the right length with
    // the wrong hash counts as refused.
    const struct {
        const char* what;
        bool served;
        QByteArray bytes;
        bool refused; // the bytes arrived whole but are not the signed ones
        int requests;
    } cases[] = {
        {"a changed byte", true, flipped, true, 4},
        {"one byte short", true, good.left(good.size() - 1), false, 4},
        {"one byte more", true, good + "x", false, 2},
        {"not served", false, {}, false, 2},
    };
    for (const auto& c : cases) {
        if (c.served)
            server.http[second] = c.bytes;
        else
            server.http.remove(second);
        server.requests.clear();
        context.refused = false;
        EXPECT_FALSE(DownloadThisFile(item, context, server)) << c.what;
        EXPECT_EQ(context.refused, c.refused) << c.what;
        EXPECT_EQ(server.requests.size(), c.requests) << c.what;
        EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("k.bin"))), bytes) << c.what;
        EXPECT_EQ(WorkingFiles(context.appData), QStringList()) << c.what;
    }
    // With the chunk restored the same item downloads again, so the failures left nothing behind
    // that blocks a new try.
    server.http[second] = good;
    EXPECT_TRUE(DownloadThisFile(item, context, server));
}

TEST_F(Downloads, AnInterruptedItemStartsAgainFromItsFirstChunk)
{
    LoopbackHttpServer http;
    const QByteArray bytes = Noise(2 * 1048576 + 3000, 11);
    const QString base = http.Url("/");
    UpdateItem item;
    item.name = QStringLiteral("i.bin");
    item.size = bytes.size();
    item.url = base + QStringLiteral("Kinvale/i.bin");
    item.canUseChunks = true;
    // %1 is filled with the chunk number in a copy each time, while %2F is the encoded slash and
    // has to stay as it is.
    const QByteArray script = "/UpdateFileChunk.php?chunk=%1&chunksize=1048576&file=Kinvale%2Fi.bin";
    http.Serve(QByteArray(script).replace("%1", "1"), 200, bytes.left(1048576));
    // The second chunk comes slowly, so Cancel meets it on the way.
    http.ServePaced(QByteArray(script).replace("%1", "2"), 200, bytes.mid(1048576, 1048576), 65536, 2);
    http.Serve(QByteArray(script).replace("%1", "3"), 200, bytes.mid(2 * 1048576));
    listed = Line(bytes, QStringLiteral("i.bin"));
    manifest = ParseManifest(listed);
    context.base = base;
    bool cancel = true;
    // Answering false cancels the transfer. That happens once the server has seen two requests, so
    // the first chunk arrives whole and the second is stopped on its way. The flag is read by
    // reference, which lets the same transport run freely on the second try.
    NetTransport transport(nullptr, [&](qint64, const QString&) { return !(cancel && http.Requests() >= 2); });

    EXPECT_FALSE(DownloadThisFile(item, context, transport));
    EXPECT_FALSE(cv::fs::IsFile(Waiting(QStringLiteral("i.bin"))));
    EXPECT_EQ(WorkingFiles(context.appData), QStringList());
    EXPECT_EQ(context.bytesDownloaded, 1048576) << "the first chunk stays counted";
    EXPECT_EQ(http.Targets().size(), 2);

    cancel = false;
    // The count would otherwise go on from the first chunk of the cancelled try.
    context.bytesDownloaded = 0;
    ASSERT_TRUE(DownloadThisFile(item, context, transport)) << context.error.toStdString();
    const QByteArrayList targets = http.Targets();
    ASSERT_EQ(targets.size(), 5);
    // The first two targets belong to the cancelled try, so chunk 1 of the new one is at index 2.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(targets[1 + n], QByteArray(script).replace("%1", QByteArray::number(n))) << "every chunk again, in order";
    EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("i.bin"))), bytes);
    EXPECT_EQ(context.bytesDownloaded, bytes.size());
    EXPECT_EQ(WorkingFiles(context.appData), QStringList());
}

TEST_F(Downloads, AChunkedArchiveIsCheckedBeforeItIsUnpacked)
{
    // Bytes that do not compress keep the archive above one chunk; a repeating pattern would
    // shrink it until it was fetched whole.
    const QByteArray program = Noise(1048576 + 50000, 3);
    UpdateItem item = Offer(QStringLiteral("tool.bin"), program);
    item.zipFile = QStringLiteral("tool.zip");
    item.zipurl = kBase + QStringLiteral("Kinvale/files/tool.zip");
    const QByteArray archive = MakeZip({{"tool.bin", program}});
    ASSERT_GT(archive.size(), kChunkSize);
    item.zipFileSize = archive.size();
    // Offer served the chunks of the item, not those of its archive. The archive is available in
    // pieces only, so fetching it whole would fail.
    for (int n = 1; n <= ChunksInFile(archive.size()); ++n)
        server.http[ChunkAddress(kBase, n, item.zipurl)] = archive.mid(qint64(n - 1) * kChunkSize, kChunkSize);
    ListArchive(item.zipFile, archive);
    ASSERT_TRUE(DownloadThisFile(item, context, server)) << context.error.toStdString();
    EXPECT_EQ(server.requests,
        (QStringList {QStringLiteral("HTTP ") + ChunkAddress(kBase, 1, item.zipurl),
            QStringLiteral("HTTP ") + ChunkAddress(kBase, 2, item.zipurl)}));
    EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("tool.bin"))), program);

    // A changed byte in the archive's second chunk: the update is refused and
    // the unpacker never sees it.
    QStringList messages;
    context.message = [&](const QString& text) { messages << text; };
    // A reference into the server's map: the change below alters what is served next, while the
    // list keeps the hash of the good archive.
    QByteArray& tail = server.http[ChunkAddress(kBase, 2, item.zipurl)];
    tail[10] = char(tail[10] ^ 1);
    EXPECT_FALSE(DownloadThisFile(item, context, server));
    EXPECT_TRUE(context.refused);
    EXPECT_EQ(context.error, QStringLiteral("tool.zip does not match the signed update list."));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(cv::fs::IsFile(context.appData + QStringLiteral("ziptemp/unpacked.temp")));
    EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("tool.bin"))), program) << "the earlier download stays";
}

TEST_F(Downloads, OnTheLoopbackServerAFileNotAsSignedNamesItselfAndHowItFellShort)
{
    LoopbackHttpServer http;
    const QByteArray bytes = Noise(1048576 + 5000, 5);
    QByteArray flipped = bytes;
    // Lies in the second chunk, at its index 10, so the same body serves for both the whole and
    // the chunked run.
    flipped[1048576 + 10] = char(flipped[1048576 + 10] ^ 1);
    const QString base = http.Url("/");
    listed = Line(bytes, QStringLiteral("p.bin"));
    manifest = ParseManifest(listed);
    context.base = base;
    NetTransport transport(nullptr, {}, 1);
    // Widened before the shift, since 2 shifted by 30 does not fit a 32-bit int.
    const qint64 twoGigabytes = qint64(2) << 30;
    const struct {
        const char* what;
        // Each case decides how the answer goes wrong; the loop below decides what it is applied
        // to.
        std::function<void(const QByteArray& path, const QByteArray& body)> serve; // the whole file, or its last chunk
        QByteArray body;
        qint64 claimed; // the size the update's answer gives; 0: the signed one
        // The whole error text, which has to name the file and be the same whether it came whole
        // or in chunks.
        const char* says;
    } cases[] = {
        {"six bytes longer", [&](auto& p, auto& b) { http.Serve(p, 200, b); }, bytes + "123456", 0,
            "p.bin arrived longer than the signed update list says."},
        {"longer, the answer claiming 2 GB", [&](auto& p, auto& b) { http.Serve(p, 200, b); },
            bytes + QByteArray(1048576, 'x'), twoGigabytes, "p.bin arrived longer than the signed update list says."},
        {"one byte shorter", [&](auto& p, auto& b) { http.Serve(p, 200, b); }, bytes.left(bytes.size() - 1), 0,
            "p.bin arrived shorter than the signed update list says."},
        {"cut mid-body", [&](auto& p, auto& b) { http.ServeCut(p, 200, b, 3000); }, bytes, 0,
            "The download of p.bin was cut off."},
        {"stalled mid-body", [&](auto& p, auto& b) { http.ServeStalled(p, 200, b, 3000); }, bytes, 0,
            "The download of p.bin stalled: nothing more came."},
        {"a changed byte", [&](auto& p, auto& b) { http.Serve(p, 200, b); }, flipped, 0,
            "p.bin does not match the signed update list."},
        {"not served", [&](auto& p, auto&) { http.Serve(p, 404, "no"); }, bytes, 0, "The download of p.bin failed."},
    };
    const QByteArray whole = "/Kinvale/p.bin";
    const QByteArray script = "/UpdateFileChunk.php?chunk=%1&chunksize=1048576&file=Kinvale%2Fp.bin";
    for (const bool chunks : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (chunks ? ", in chunks" : ", whole"));
            UpdateItem item;
            item.name = QStringLiteral("p.bin");
            // The claim goes into the item only. The list keeps the signed size, and the expected
            // messages measure against that one.
            item.size = c.claimed ? c.claimed : bytes.size();
            item.url = base + QStringLiteral("Kinvale/p.bin");
            item.canUseChunks = chunks;
            if (chunks) {
                // The first chunk is served in full in each case, so the trouble always comes with
                // the second, after part of the file has been fetched.
                http.Serve(QByteArray(script).replace("%1", "1"), 200, c.body.left(1048576));
                c.serve(QByteArray(script).replace("%1", "2"), c.body.mid(1048576));
            } else {
                c.serve(whole, c.body);
            }
            EXPECT_FALSE(DownloadThisFile(item, context, transport));
            EXPECT_EQ(context.error.toStdString(), c.says);
            EXPECT_FALSE(cv::fs::IsFile(Waiting(QStringLiteral("p.bin"))));
            EXPECT_EQ(WorkingFiles(context.appData), QStringList());
        }
        // Served as signed, it lands, whatever size the answer claims.
        http.Serve(whole, 200, bytes);
        // The first chunk is still there from the last case, whose body is the unchanged file. A
        // size of 2 GB would make 2048 chunks, yet the item lands with two served, so the signed
        // size sets how many are fetched.
        http.Serve(QByteArray(script).replace("%1", "2"), 200, bytes.mid(1048576));
        UpdateItem item;
        item.name = QStringLiteral("p.bin");
        item.size = twoGigabytes;
        item.url = base + QStringLiteral("Kinvale/p.bin");
        item.canUseChunks = chunks;
        ASSERT_TRUE(DownloadThisFile(item, context, transport)) << context.error.toStdString();
        EXPECT_EQ(cv::testing::ReadBytes(Waiting(QStringLiteral("p.bin"))), bytes);
        // Clears the way for the chunked run, whose cases expect that no such file has landed.
        QFile::remove(Waiting(QStringLiteral("p.bin")));
    }
}
