/*
 * Checks the functions that decide whether an update list, a file or a release may be accepted.
 * VerifiedManifest checks the signature over the list's bytes, and ParseManifest turns such bytes
 * into entries and a release number. FileMatches, DigestMatches and FileOnDiskMatches hold a file
 * against its entry, and ReleaseRefusal compares the list with the record that
 * KeepInstalledRelease wrote and ReadInstalledRelease reads back. Most tests parse unsigned lists
 * directly, so that a refusal comes from the rule under test and not from a signature.
 */
#include "TestEnvironment.h"
#include "UpdateSigningKey.h"
#include "UpdateManifest.h"

#include <QCryptographicHash>


#include <gtest/gtest.h>

using namespace freshen;

namespace {

// Builds a list line with Qt's own SHA-256, independent of the Sha256 class tested below. It ends
// in a carriage return and line feed, so the parser has to drop the carriage return from the path.
QByteArray Line(const QByteArray& contents, const QByteArray& path)
{
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex() + ' '
        + QByteArray::number(contents.size()) + ' ' + path + "\r\n";
}

} // namespace

TEST(UpdateManifest, OnlyASignatureOfTheTrustedKeyOverTheseBytesIsAccepted)
{
    const cv::testing::UpdateSigningKey key;
    const cv::testing::UpdateSigningKey other;
    const QByteArray manifest = Line("program", "Corvanta") + Line("help", "help/index.html");
    const QByteArray signature = key.Sign(manifest);

    const Manifest good = VerifiedManifest(manifest, signature, key.PublicPem());
    ASSERT_TRUE(good.ok) << good.error.toStdString();
    EXPECT_EQ(good.entries.size(), 2);

    QByteArray tampered = manifest;
    // Swaps one hex digit of the first hash for another valid one. The list still has the right
    // form, so only the signature can refuse it.
    tampered[3] = tampered[3] == 'a' ? 'b' : 'a';
    QByteArray flipped = signature;
    // Flips a single bit and keeps the length at 64 bytes, unlike the missing and the 63-byte
    // signature below.
    flipped[10] = char(flipped[10] ^ 1);
    const struct {
        const char* what;
        QByteArray bytes, signature, key;
    } refused[] = {
        {"tampered list", tampered, signature, key.PublicPem()},
        {"damaged signature", manifest, flipped, key.PublicPem()},
        {"missing signature", manifest, QByteArray(), key.PublicPem()},
        {"short signature", manifest, signature.left(63), key.PublicPem()},
        {"another key", manifest, signature, other.PublicPem()},
        {"no key", manifest, signature, QByteArray()},
        {"garbage key", manifest, signature, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"},
    };
    for (const auto& r : refused) {
        const Manifest m = VerifiedManifest(r.bytes, r.signature, r.key);
        EXPECT_FALSE(m.ok) << r.what;
        EXPECT_FALSE(m.error.isEmpty()) << r.what;
        // A refused list hands out no entries, so no file can be matched against it even by a
        // caller that overlooks ok.
        EXPECT_TRUE(m.entries.isEmpty()) << r.what;
    }
}

// One bad line refuses the whole list; it is not skipped. The table covers the hash, the size and
// the path in turn.
TEST(UpdateManifest, MalformedOrUnsafeLinesRefuseTheWholeList)
{
    const QByteArray good = Line("x", "Corvanta");
    EXPECT_TRUE(ParseManifest(good).ok);
    EXPECT_TRUE(ParseManifest(QByteArray()).ok) << "an empty update";
    const QByteArray hash(64, 'a');
    const char* bad[] = {
        " 1 a", // no hash
        "zz 1 a",
        "aaaa 1 a", // short hash
        "@ 1 Corvanta", // placeholder for a non-hex hash of the right length
        "H -1 a",
        "H 1x a",
        "H 1 ",
        "H 1 ../evil",
        "H 1 /etc/passwd",
        "H 1 a/../../b",
        "H 1 C:\\x",
        "H 1 a\\b",
        "H 1 a//b",
        "H 1 ./a",
        "H 99999999999999999999 a",
    };
    for (const char* text : bad) {
        QByteArray line(text);
        // "H " stands for a valid hash of 64 digits, so those lines fail by their size or path
        // alone. "@ " becomes 63 digits and a "g", which has the right length but is not hex. The
        // size of twenty nines does not fit into 64 bits.
        line.replace("H ", QByteArray(hash + ' '));
        line.replace("@ ", QByteArray(QByteArray(63, 'a') + "g "));
        EXPECT_FALSE(ParseManifest(line + "\n").ok) << text;
    }
    // Paths are compared without regard to case, so these two lines would name the same file.
    EXPECT_FALSE(ParseManifest(good + Line("y", "corvanta")).ok) << "a path named twice";
    EXPECT_FALSE(ParseManifest(QByteArray(kManifestCap + 1, 'a')).ok);
}

TEST(UpdateManifest, AFileEntersOnlyWithItsLinesSizeAndHash)
{
    const Manifest m = ParseManifest(Line("program bytes", "bin/Corvanta"));
    ASSERT_TRUE(m.ok);
    QString why;
    EXPECT_TRUE(FileMatches(m, QStringLiteral("bin/Corvanta"), "program bytes", &why));
    // Both texts are 13 bytes long, so only the hash can tell them apart; the next one has 14
    // bytes and fails by its size.
    EXPECT_FALSE(FileMatches(m, QStringLiteral("bin/Corvanta"), "program byteS", &why)) << "same size, other bytes";
    EXPECT_FALSE(FileMatches(m, QStringLiteral("bin/Corvanta"), "program bytes!", &why)) << "one byte more";
    EXPECT_FALSE(FileMatches(m, QStringLiteral("bin/Other"), "program bytes", &why)) << "no line names it";
    // Reads the reason left by the call just above, so the two lines must stay together.
    EXPECT_TRUE(why.contains(QStringLiteral("bin/Other")));
    EXPECT_FALSE(FileMatches(Manifest {}, QStringLiteral("bin/Corvanta"), "program bytes")) << "an unverified list";

    const QString folder = cv::testing::MakeTempDir(QStringLiteral("upd"));
    cv::testing::WriteBytes(folder + QStringLiteral("/ok"), "program bytes");
    cv::testing::WriteBytes(folder + QStringLiteral("/long"), "program bytes and more");
    EXPECT_TRUE(FileOnDiskMatches(m, QStringLiteral("bin/Corvanta"), folder + QStringLiteral("/ok")));
    // This file begins with the 13 expected bytes but is 22 bytes long; hashing just the listed
    // size would let it through.
    EXPECT_FALSE(FileOnDiskMatches(m, QStringLiteral("bin/Corvanta"), folder + QStringLiteral("/long")));
    EXPECT_FALSE(FileOnDiskMatches(m, QStringLiteral("bin/Corvanta"), folder + QStringLiteral("/missing")));
}

TEST(UpdateManifest, HashesFedInPiecesOrReadInBlocksMatchTheListsLine)
{
    // More than one read block, so a fault at a block or piece border shows.
    QByteArray big(3 * 1048576 + 17, Qt::Uninitialized);
    // Fills the buffer with varied bytes, starting 0, 60, 120, so that a block that is skipped,
    // repeated or out of place changes the hash.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 2654435761u) >> 23);
    const Manifest m = ParseManifest(Line(big, "lib/big.bin"));
    ASSERT_TRUE(m.ok);
    const QByteArray reference = QCryptographicHash::hash(big, QCryptographicHash::Sha256);
    // The sizes 4095 and 1048577 lie one byte beside a power of two, so the borders fall at
    // shifting places. With 1048577 the 3145745 bytes go in as three full pieces and a last one of
    // 14.
    for (const qint64 piece : {qint64(1), qint64(4095), qint64(65536), qint64(1048577), qint64(big.size())}) {
        Sha256 hash;
        for (qint64 at = 0; at < big.size(); at += piece)
            hash.Add(big.constData() + at, std::min<qint64>(piece, big.size() - at));
        EXPECT_EQ(hash.Result(), reference) << "pieces of " << piece;
    }
    // The well-known SHA-256 of empty input.
    EXPECT_EQ(Sha256::Of(QByteArray()).toHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    const QString lib = QStringLiteral("lib/big.bin");
    QByteArray lastByte = big;
    // The changed byte lies in the 17 bytes after the third full mebibyte, where a reader that
    // stops at whole blocks would miss it.
    lastByte[lastByte.size() - 1] = char(lastByte.back() ^ 1);
    // Size and digest are passed in separately, so each can be wrong on its own: one byte short is
    // refused although the digest is right, and an empty digest never counts as a match.
    const struct {
        const char* what;
        qint64 size;
        QByteArray digest;
        QString path;
        bool matches;
    } cases[] = {
        {"its own size and hash", big.size(), reference, lib, true},
        {"the path in another case", big.size(), reference, QStringLiteral("LIB/Big.bin"), true},
        {"the last byte changed", big.size(), QCryptographicHash::hash(lastByte, QCryptographicHash::Sha256), lib, false},
        {"one byte short", big.size() - 1, reference, lib, false},
        {"no digest", big.size(), QByteArray(), lib, false},
        {"no line names it", big.size(), reference, QStringLiteral("lib/other.bin"), false},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(DigestMatches(m, c.path, c.size, c.digest, &why), c.matches) << c.what;
        // The reason starts empty for each case; a match leaves it so, and a refusal must fill it.
        EXPECT_EQ(why.isEmpty(), c.matches) << c.what;
    }
    EXPECT_FALSE(DigestMatches(Manifest {}, lib, big.size(), reference)) << "an unverified list";

    const QString folder = cv::testing::MakeTempDir(QStringLiteral("upd"));
    cv::testing::WriteBytes(folder + QStringLiteral("/big"), big);
    cv::testing::WriteBytes(folder + QStringLiteral("/last"), lastByte);
    EXPECT_TRUE(FileOnDiskMatches(m, lib, folder + QStringLiteral("/big")));
    EXPECT_FALSE(FileOnDiskMatches(m, lib, folder + QStringLiteral("/last"))) << "a change in the last block";
}

TEST(UpdateManifest, AReleaseNumberMayLeadTheListAndOnlyThere)
{
    const QByteArray file = Line("x", "Corvanta");
    // A number has to be plain digits without a leading zero, from 1 up to 999999999999999. Zero
    // cannot be written out because it is the value for a list without a release line. The line
    // counts only at the very top and only once.
    const struct {
        QByteArray text;
        bool ok;
        qint64 release;
    } cases[] = {
        {"release 3\n" + file, true, 3},
        {"release 3\r\n" + file, true, 3},
        {"release 999999999999999\n", true, 999999999999999},
        {file, true, 0},
        {"release 0\n" + file, false, 0},
        {"release 03\n" + file, false, 0},
        {"release -1\n" + file, false, 0},
        {"release 3x\n" + file, false, 0},
        {"release \n" + file, false, 0},
        {"release 1000000000000000\n" + file, false, 0},
        {file + "release 3\n", false, 0},
        {"release 3\nrelease 4\n" + file, false, 0},
        {"release 3\n" + Line("x", "Update-Release.TXT"), false, 0},
    };
    for (const auto& c : cases) {
        const Manifest m = ParseManifest(c.text);
        EXPECT_EQ(m.ok, c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(m.release, c.release) << c.text.toStdString();
            // The list that holds nothing but a release line is valid and has no entry to find.
            EXPECT_EQ(m.Find(QStringLiteral("Corvanta")) != nullptr, c.text.contains("Corvanta"));
        }
    }
}

TEST(UpdateManifest, AnInstallationTakesOnlyANewerReleaseOrTheListItInstalledLast)
{
    const QString program = cv::testing::MakeTempDir(QStringLiteral("program")) + QStringLiteral("/");
    EXPECT_EQ(ReadInstalledRelease(program).release, 0) << "nothing installed yet";
    const QByteArray unnumbered = Line("one", "Playdeck");
    const QByteArray one = "release 1\n" + unnumbered;
    const QByteArray two = "release 2\n" + Line("two", "Playdeck");
    // The same number as the list before but with another hash, to tell a repeated list from a
    // different one that reuses its number.
    const QByteArray twoAgain = "release 2\n" + Line("two, other", "Playdeck");
    const QByteArray three = "release 3\n" + Line("three", "Playdeck");
    // With no number installed, any verified list goes in.
    for (const QByteArray& list : {unnumbered, one, three})
        EXPECT_EQ(ReleaseRefusal(ParseManifest(list), list, ReadInstalledRelease(program)), QString());
    // A list without a number leaves no record.
    ASSERT_TRUE(KeepInstalledRelease(program, ParseManifest(unnumbered), unnumbered));
    EXPECT_EQ(ReadInstalledRelease(program).release, 0);

    ASSERT_TRUE(KeepInstalledRelease(program, ParseManifest(two), two));
    // Read back from disk, so the cases below also test what the record keeps.
    const InstalledRelease installed = ReadInstalledRelease(program);
    EXPECT_EQ(installed.release, 2);
    // The identical list of release 2 is still taken, which lets the second program install a file
    // that the first one left waiting. The same number with other contents is refused.
    const struct {
        const QByteArray& list;
        const char* says; // "" : taken
    } cases[] = {
        {three, ""},
        {two, ""},
        {twoAgain, "The update is release 2, which is installed already, but with other files."},
        {one, "The update is release 1, but release 2 is installed: an update never goes back."},
        {unnumbered, "The update list has no release number, but release 2 is installed: an update never goes back."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReleaseRefusal(ParseManifest(c.list), c.list, installed).toStdString(), c.says);

    // A record that cannot be read is no record.
    cv::testing::WriteBytes(program + QLatin1String(kInstalledReleaseName), "release two\n");
    // An unreadable record counts as release 0, the same as a folder where nothing was installed.
    EXPECT_EQ(ReadInstalledRelease(program).release, 0);
}
