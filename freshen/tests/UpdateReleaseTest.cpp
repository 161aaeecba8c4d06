#include "TestEnvironment.h"
#include "UpdateList.h"
#include "UpdateManifest.h"
#include "UpdateRelease.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
namespace release = freshen::release;

namespace {

const QString kReleaseBase = QStringLiteral("https://updates.example.org/software/Updates/");

struct Release {
    QString root = cv::testing::MakeTempDir(QStringLiteral("release"));
    QString keys = root + QStringLiteral("/keys/");
    QString update = root + QStringLiteral("/update/");
    Release()
    {
        QDir().mkpath(keys);
        QDir().mkpath(update + QStringLiteral("prjFiles"));
        WriteBytes(update + QStringLiteral("Playdeck"), "new player");
        WriteBytes(update + QStringLiteral("prjFiles/Playdeck"), "new player");
        WriteBytes(update + QStringLiteral("Read Me.txt"), "notes\r\n");
        const release::Outcome made = release::MakeKeyPair(keys);
        EXPECT_TRUE(made.ok) << made.message.toStdString();
    }
    QString PrivateKey() const { return keys + QLatin1String(release::kPrivateKeyName); }
    QString PublicKey() const { return keys + QLatin1String(freshen::kPublicKeyName); }
};

} // namespace

TEST(UpdateRelease, KeygenKeepsThePrivateHalfToItsOwnerAndIsDoneOnce)
{
    const Release r;
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(r.PrivateKey()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray privatePem = ReadBytes(r.PrivateKey());
    EXPECT_TRUE(privatePem.startsWith("-----BEGIN PRIVATE KEY-----"));
    EXPECT_TRUE(ReadBytes(r.PublicKey()).startsWith("-----BEGIN PUBLIC KEY-----"));

    const release::Outcome again = release::MakeKeyPair(r.keys);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(ReadBytes(r.PrivateKey()), privatePem) << "a release key is never replaced";
    EXPECT_FALSE(again.message.toUtf8().contains(privatePem.mid(28, 20)));
    EXPECT_FALSE(release::MakeKeyPair(r.root + QStringLiteral("/missing")).ok);
}

TEST(UpdateRelease, ASignedFolderIsWhatTheCheckerAndTheInstallerAccept)
{
    Release r;
    const release::Outcome signedUpdate = release::SignUpdate(r.update, r.PrivateKey(), kReleaseBase, QStringLiteral("Player"));
    ASSERT_TRUE(signedUpdate.ok) << signedUpdate.message.toStdString();
    EXPECT_FALSE(signedUpdate.message.contains(QStringLiteral("PRIVATE")));

    // The same manifest code as the programs reads what the tool wrote.
    const freshen::Manifest manifest
        = freshen::VerifiedManifest(ReadBytes(r.update + QLatin1String(freshen::kManifestName)),
            ReadBytes(r.update + QLatin1String(freshen::kSignatureName)), ReadBytes(r.PublicKey()));
    ASSERT_TRUE(manifest.ok) << manifest.error.toStdString();
    ASSERT_EQ(manifest.entries.size(), 3);
    for (const char* path : {"Playdeck", "prjFiles/Playdeck", "Read Me.txt"}) {
        QString why;
        EXPECT_TRUE(freshen::FileOnDiskMatches(manifest, QLatin1String(path), r.update + QLatin1String(path), &why))
            << path << ": " << why.toStdString();
    }

    // The update list offers each file at its place below the address.
    const QString root = cv::testing::MakeTempDir(QStringLiteral("installed"));
    freshen::AnswerContext context;
    context.folders = {root + QStringLiteral("/program/"), root + QStringLiteral("/local/"), root + QStringLiteral("/data/")};
    const freshen::UpdateAnswer answer = freshen::ProcessUpdateInfo(
        QString::fromUtf8(ReadBytes(r.update + QLatin1String(release::kUpdateListName))), context);
    ASSERT_EQ(answer.outcome, freshen::AnswerOutcome::Offering);
    QStringList offered;
    for (const freshen::UpdateItem& item : answer.items) {
        offered << item.folder + item.name + QLatin1Char('=') + item.url + QLatin1Char('/') + QString::number(item.size);
        EXPECT_EQ(item.category, QStringLiteral("Player"));
        EXPECT_FALSE(item.canUseChunks) << "a plain web server has no chunk script";
    }
    EXPECT_EQ(offered,
        QStringList({QStringLiteral("Playdeck=") + kReleaseBase + QStringLiteral("Playdeck/10"),
            QStringLiteral("Read Me.txt=") + kReleaseBase + QStringLiteral("Read%20Me.txt/7"),
            QStringLiteral("prjFiles/Playdeck=") + kReleaseBase + QStringLiteral("prjFiles/Playdeck/10")}));

    EXPECT_TRUE(release::VerifyUpdate(r.update, r.PublicKey()).ok);
    // Signing again gives the same list as the next release: the published
    // files are not listed.
    const QByteArray before = ReadBytes(r.update + QLatin1String(freshen::kManifestName));
    ASSERT_TRUE(before.startsWith("release 1\n"));
    ASSERT_TRUE(release::SignUpdate(r.update, r.PrivateKey(), kReleaseBase, QStringLiteral("Player")).ok);
    EXPECT_EQ(ReadBytes(r.update + QLatin1String(freshen::kManifestName)), "release 2\n" + before.mid(10));
}

TEST(UpdateRelease, EachSigningIsANewerReleaseOfItsKey)
{
    Release r;
    const auto sign = [&](qint64 number) {
        return release::SignUpdate(r.update, r.PrivateKey(), kReleaseBase, QStringLiteral("Player"), number);
    };
    const auto signedRelease = [&] {
        return freshen::VerifiedManifest(ReadBytes(r.update + QLatin1String(freshen::kManifestName)),
            ReadBytes(r.update + QLatin1String(freshen::kSignatureName)), ReadBytes(r.PublicKey()))
            .release;
    };
    const QString counter = r.keys + QLatin1String(release::kLastReleaseName);
    const struct {
        qint64 asked; // 0: the next one
        bool ok;
        qint64 release; // what the folder is signed as afterwards
        const char* says;
    } steps[] = {
        {0, true, 1, "Signed 3 files as release 1; "},
        {0, true, 2, "Signed 3 files as release 2; "},
        {7, true, 7, "Signed 3 files as release 7; "},
        {7, false, 7, "Release 7 is not above release 7, the last one signed with this key."},
        {3, false, 7, "Release 3 is not above release 7, the last one signed with this key."},
        {0, true, 8, "Signed 3 files as release 8; "},
    };
    for (const auto& step : steps) {
        const release::Outcome outcome = sign(step.asked);
        EXPECT_EQ(outcome.ok, step.ok) << step.asked;
        EXPECT_TRUE(outcome.message.startsWith(QLatin1String(step.says))) << outcome.message.toStdString();
        EXPECT_EQ(signedRelease(), step.release) << step.asked;
    }
    EXPECT_EQ(ReadBytes(counter), "8\n");
    EXPECT_TRUE(release::VerifyUpdate(r.update, r.PublicKey()).message.contains(QLatin1String("of release 8")));

    // A counter that cannot be read signs nothing rather than guess.
    WriteBytes(counter, "eight\n");
    EXPECT_FALSE(sign(0).ok);
    EXPECT_EQ(signedRelease(), 8);
    // Another key counts its own releases.
    Release other;
    ASSERT_TRUE(release::SignUpdate(other.update, other.PrivateKey(), kReleaseBase, QStringLiteral("Player")).ok);
    EXPECT_TRUE(ReadBytes(other.update + QLatin1String(freshen::kManifestName)).startsWith("release 1\n"));
}

TEST(UpdateRelease, VerifyFindsAChangedAnUnlistedOrAnotherKeysUpdate)
{
    const struct {
        const char* what;
        std::function<void(Release&)> spoil;
        const char* says;
    } cases[] = {
        {"a changed byte", [](Release& r) { WriteBytes(r.update + "Playdeck", "new playeR"); },
            "Playdeck does not match the signed update list."},
        {"a file added later", [](Release& r) { WriteBytes(r.update + "extra.txt", "x"); },
            "extra.txt is not in the signed update list."},
        {"a listed file removed", [](Release& r) { QFile::remove(r.update + "Read Me.txt"); },
            "Read Me.txt does not match the signed update list."},
        {"another key's signature",
            [](Release& r) {
                const QString other = r.root + "/other/";
                QDir().mkpath(other);
                ASSERT_TRUE(release::MakeKeyPair(other).ok);
                ASSERT_TRUE(release::SignUpdate(r.update, other + release::kPrivateKeyName, kReleaseBase, "x").ok);
            },
            "The update list's signature does not match: the update was refused."},
    };
    for (const auto& c : cases) {
        Release r;
        ASSERT_TRUE(release::SignUpdate(r.update, r.PrivateKey(), kReleaseBase, QStringLiteral("Player")).ok);
        c.spoil(r);
        const release::Outcome verdict = release::VerifyUpdate(r.update, r.PublicKey());
        EXPECT_FALSE(verdict.ok) << c.what;
        EXPECT_EQ(verdict.message.toStdString(), c.says) << c.what;
    }
}

TEST(UpdateRelease, SigningRefusesWhatCouldReachOutsideTheFolderOrNeverInstall)
{
    const struct {
        const char* what;
        std::function<void(Release&)> spoil;
        QString base = kReleaseBase;
        QString category = QStringLiteral("Player");
    } cases[] = {
        {"a link to a file outside",
            [](Release& r) {
                WriteBytes(r.root + "/secret", "x");
                ASSERT_EQ(::symlink(QFile::encodeName(r.root + "/secret").constData(),
                              QFile::encodeName(r.update + "Corvanta").constData()),
                    0);
            }},
        {"a linked folder",
            [](Release& r) {
                ASSERT_EQ(::symlink(QFile::encodeName(r.keys).constData(),
                              QFile::encodeName(r.update + "prjFiles/keys").constData()),
                    0);
            }},
        {"a dangling link",
            [](Release& r) {
                ASSERT_EQ(::symlink("../../x", QFile::encodeName(r.update + "prjFiles/x").constData()), 0);
            }},
        {"a name with a backslash", [](Release& r) { WriteBytes(r.update + "..\\x", "x"); }},
        {"a name with a line break", [](Release& r) { WriteBytes(r.update + "a\nb", "x"); }},
        {"a hidden file", [](Release& r) { WriteBytes(r.update + "prjFiles/.htaccess", "x"); }},
        {"a pipe", [](Release& r) { ASSERT_EQ(::mkfifo(QFile::encodeName(r.update + "pipe").constData(), 0600), 0); }},
        {"names that differ only in capitals", [](Release& r) { WriteBytes(r.update + "PLAYDECK", "x"); }},
        {"a record marker in a name", [](Release& r) { WriteBytes(r.update + "a}&b", "x"); }},
        {"the installation's release record", [](Release& r) { WriteBytes(r.update + "Update-Release.txt", "x"); }},
        {"the private key in the folder",
            [](Release& r) {
                ASSERT_TRUE(QFile::rename(r.PrivateKey(), r.update + "prjFiles/key.pem"));
                WriteBytes(r.keys + "moved", r.update.toUtf8() + "prjFiles/key.pem");
            }},
        {"an address without a scheme", [](Release&) {}, QStringLiteral("updates.example.org/u/")},
        {"an address with a query", [](Release&) {}, QStringLiteral("https://updates.example.org/u/?a=1")},
        {"an address not ending with a slash", [](Release&) {}, QStringLiteral("https://updates.example.org/u")},
        {"a category with a marker", [](Release&) {}, kReleaseBase, QStringLiteral("a!~{b")},
    };
    for (const auto& c : cases) {
        Release r;
        c.spoil(r);
        const QString key = QFileInfo::exists(r.keys + "moved") ? QString::fromUtf8(ReadBytes(r.keys + "moved"))
                                                                 : r.PrivateKey();
        const release::Outcome verdict = release::SignUpdate(r.update, key, c.base, c.category);
        EXPECT_FALSE(verdict.ok) << c.what;
        EXPECT_FALSE(verdict.message.isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(r.update + freshen::kManifestName)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(r.update + freshen::kSignatureName)) << c.what;
    }
    // An empty folder has nothing to sign.
    Release empty;
    QDir(empty.update).removeRecursively();
    QDir().mkpath(empty.update);
    EXPECT_FALSE(release::SignUpdate(empty.update, empty.PrivateKey(), kReleaseBase, QStringLiteral("Player")).ok);
}
