// Freshen as a user meets it: its own process from a program folder that
// holds the test's public key and the address of a loopback update server,
// a home that has never run it, a virtual X display (Xvfb) and the keyboard
// (xdotool). The server offers two files under a signed list; one of them is
// served tampered. After Download nothing may have arrived: a server that
// sends one file that is not what the list signs is trusted with none.
#include "FreshHomeProcess.h"
#include "LoopbackHttpServer.h"
#include "ProgramOnDisplay.h"
#include "TestEnvironment.h"
#include "UpdateSigningKey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::VirtualDisplay;
using cv::testing::WaitFor;
using cv::testing::WriteBytes;

namespace {

QByteArray Field(const char* name, const QByteArray& value)
{
    return QByteArray("\t") + name + " &{" + value + "}&\r\n";
}

// Every file below the folder, by its path there.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

TEST(FreshenProgram, OnAFreshHomeATamperedFileRefusesTheWholeUpdate)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString built = QStringLiteral(CV_BIN_DIR) + "/Freshen";
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << built.toStdString();

    const QString root = cv::testing::MakeTempDir("freshen-blackbox");
    const QString program = root + "/program/";
    const QString home = root + "/home";
    QDir().mkpath(program);
    QDir().mkpath(home);
    ASSERT_TRUE(QFile::copy(built, program + "Freshen"));
    QFile::setPermissions(program + "Freshen", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    LoopbackHttpServer server;
    cv::testing::UpdateSigningKey signer;
    WriteBytes(program + "update-public-key.pem", signer.PublicPem());
    WriteBytes(program + "install.ini", "[Update]\nUpdateBase=" + server.Url("/u/").toUtf8() + "\n");

    const QByteArray good = "the signed file's bytes\n";
    const QByteArray tampered = "bytes someone changed\n";
    QByteArray manifest;
    QByteArray answer;
    for (const auto& [name, listed, served] :
        {std::tuple {"good.txt", good, good}, std::tuple {"bad.txt", QByteArray("bytes as signed\n"), tampered}}) {
        const QByteArray path = QByteArray("/u/Kinvale/") + name;
        server.Serve(path, 200, served);
        answer += "!~{File\r\n" + Field("name", name) + Field("size", QByteArray::number(served.size()))
            + Field("category", "Program update") + Field("url", server.Url(path).toUtf8()) + "File}~!\r\n";
        manifest += QCryptographicHash::hash(listed, QCryptographicHash::Sha256).toHex() + ' '
            + QByteArray::number(listed.size()) + ' ' + name + '\n';
    }
    server.Serve("/u/update-manifest.txt", 200, manifest);
    server.Serve("/u/update-manifest.sig", 200, signer.Sign(manifest));

    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QProcessEnvironment env = display.Environment(home);
    const cv::testing::Desktop desk(env, QStringLiteral(CV_BIN_DIR "/../screenshots"));
    auto xdo = [&](const QStringList& args) { return desk.Run(args); };
    auto findWindow = [&](const QString& title) { return desk.Windows(title).value(0); };
    // A first start on a fresh home asks for an e-mail address; the user
    // says no thanks.
    auto declineEmail = [&](QProcess& freshen, const std::function<bool()>& then) {
        return WaitFor([&] {
            if (freshen.state() != QProcess::Running)
                return true;
            const QString email = findWindow("e-mail");
            if (!email.isEmpty()) {
                xdo({"windowfocus", "--sync", email});
                xdo({"key", "alt+n"});
            }
            return then();
        });
    };

    // The first start shows the query it sends; it is then answered.
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program + "Freshen", {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(declineEmail(first, [&] { return !server.Targets().isEmpty(); })) << "no query came";
    const QByteArray query = server.Targets().front();
    ASSERT_TRUE(query.startsWith("/u/UpdateFile.php?")) << query.toStdString();
    first.kill();
    first.waitForFinished(10000);
    server.Serve(query, 200, answer);

    QProcess freshen;
    freshen.setProcessEnvironment(env);
    freshen.setProcessChannelMode(QProcess::MergedChannels);
    freshen.start(program + "Freshen", {});
    ASSERT_TRUE(freshen.waitForStarted());
    const int asked = int(server.Targets().size());
    ASSERT_TRUE(declineEmail(freshen, [&] { return server.Targets().size() > asked; })) << "no second query";
    QString window;
    ASSERT_TRUE(WaitFor([&] { return !(window = findWindow("Check for Updates")).isEmpty(); })) << "no window";
    xdo({"windowfocus", "--sync", window});
    xdo({"key", "alt+d"});
    // The list, its signature and both files are fetched; then the report.
    ASSERT_TRUE(WaitFor([&] {
        const QByteArrayList t = server.Targets();
        return t.contains("/u/Kinvale/good.txt") && t.contains("/u/Kinvale/bad.txt");
    })) << "the files were not fetched";
    // Done when nothing has changed on disk for a while (a loaded machine
    // takes longer; no fixed pause is enough).
    QElapsedTimer quiet;
    quiet.start();
    QStringList last = FilesBelow(home) + FilesBelow(program);
    ASSERT_TRUE(WaitFor([&] {
        const QStringList now = FilesBelow(home) + FilesBelow(program);
        if (now != last) {
            last = now;
            quiet.restart();
        }
        return quiet.elapsed() > 1500;
    }));
    desk.Grab(window, "freshen-blackbox-report");

    // Neither file arrived anywhere, and no list waits for an installer.
    for (const QString& f : FilesBelow(home) + FilesBelow(program)) {
        EXPECT_FALSE(f.endsWith("bad.txt")) << f.toStdString();
        EXPECT_FALSE(f.endsWith("good.txt")) << f.toStdString();
        EXPECT_FALSE(f.endsWith("/Updates/update-manifest.txt")) << f.toStdString();
    }

    xdo({"windowfocus", "--sync", window});
    xdo({"key", "alt+c"});
    ASSERT_TRUE(freshen.waitForFinished(cv::testing::kStepLimitMs)) << "Close did not end the program";
    EXPECT_EQ(freshen.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(freshen.exitCode(), 0) << freshen.readAll().toStdString();
}
