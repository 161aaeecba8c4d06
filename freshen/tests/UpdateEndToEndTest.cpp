// One update from the publisher to an installed program, with nothing faked:
// the release key and the signed update folder are made with
// corvanta-release, the folder is served by Python's http.server on
// 127.0.0.1, and an installation that carries that key and that address
// (a copy of the built program folder) runs Freshen, then Corvanta. The
// refused variants run the update window in this process, so its message can
// be read; each must leave every installed file as it was.
#include "FileSystem.h"
#include "Form1.h"
#include "FakePrompt.h"
#include "FreshHomeProcess.h"
#include "ProgramOnDisplay.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "UpdateRun.h"
#include "mdlCommonToUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/types.h>

using cv::testing::ReadBytes;
using cv::testing::WaitFor;
using cv::testing::WriteBytes;

namespace {

const QString kBin = QStringLiteral(CV_BIN_DIR "/");

// Runs corvanta-release; its output for the failure message.
int Release(const QStringList& args, QString* output = nullptr)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(kBin + "corvanta-release", args);
    if (!tool.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(tool.readAll());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Python's http.server serving one folder on 127.0.0.1, on a port that was
// free a moment before; stopped by its pid.
class WebServer final {
public:
    explicit WebServer(const QString& folder) : m_logFile(folder + "../http-server.log")
    {
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0))
                continue;
            const quint16 port = probe.serverPort();
            probe.close();
            m_process = std::make_unique<QProcess>();
            // Its request lines go to a file, read without an event loop.
            m_process->setStandardErrorFile(m_logFile);
            m_process->start(QStringLiteral("python3"),
                {"-m", "http.server", QString::number(port), "--bind", "127.0.0.1", "--directory", folder});
            if (!m_process->waitForStarted(30000))
                continue;
            const bool up = WaitFor([&] {
                if (m_process->state() != QProcess::Running)
                    return true;
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, port);
                return socket.waitForConnected(1000);
            });
            if (up && m_process->state() == QProcess::Running)
                m_port = port;
            else
                Stop(); // the port was taken in between: another one
        }
    }
    ~WebServer() { Stop(); }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }
    bool Running() const { return m_port != 0; }
    // The request lines served so far.
    QString Log() const { return QString::fromLocal8Bit(ReadBytes(m_logFile)); }
    void Stop()
    {
        if (!m_process)
            return;
        const qint64 pid = m_process->processId();
        if (pid > 0 && m_process->state() == QProcess::Running) {
            ::kill(pid_t(pid), SIGTERM);
            if (!m_process->waitForFinished(30000)) {
                ::kill(pid_t(pid), SIGKILL);
                m_process->waitForFinished(30000);
            }
        }
        m_process.reset();
    }

private:
    QString m_logFile;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
};

// The file holds exactly these bytes (its size looked at first).
bool Holds(const QString& path, const QByteArray& bytes)
{
    return QFileInfo(path).size() == bytes.size() && ReadBytes(path) == bytes;
}

// Every file below the folder with its SHA-256.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        files.insert(QDir(folder).relativeFilePath(path), hash.result());
    }
    return files;
}

// An update that carries a changed help page, a newer player (beside the
// programs and as the disc player's per-user copy) and a newer Freshen,
// which the running Freshen leaves for Corvanta's next start.
struct UpdateFiles {
    QByteArray help = ReadBytes(kBin + "help/index.html") + "<p>What is new in this release.</p>\n";
    QByteArray player = ReadBytes(kBin + "Playdeck") + QByteArray("\n# a newer player\n");
    QByteArray checker = ReadBytes(kBin + "Freshen") + QByteArray("\n# a newer checker\n");

    void WriteInto(const QString& folder) const
    {
        QDir().mkpath(folder + "help");
        QDir().mkpath(folder + "prjFiles");
        WriteBytes(folder + "help/index.html", help);
        WriteBytes(folder + "Playdeck", player);
        WriteBytes(folder + "prjFiles/Playdeck", player);
        WriteBytes(folder + "Freshen", checker);
    }
};

class UpdateEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = cv::testing::MissingTools({"python3", "openssl"}); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        for (const char* built : {"Freshen", "Corvanta", "Playdeck", "corvanta-release", "help/index.html"})
            ASSERT_TRUE(QFileInfo::exists(kBin + built)) << built;
        QDir().mkpath(keys);
        QDir().mkpath(served);
        QString said;
        ASSERT_EQ(Release({"keygen", keys}, &said), 0) << said.toStdString();
        files.WriteInto(served);
        server = std::make_unique<WebServer>(served);
        ASSERT_TRUE(server->Running()) << "http.server did not start";
        ASSERT_EQ(Release({"sign", served, keys + "update-private-key.pem", "--base", server->Base(), "--category",
                              "Corvanta update"},
                      &said),
            0)
            << said.toStdString();
        ASSERT_EQ(Release({"verify", served, keys + "update-public-key.pem"}, &said), 0) << said.toStdString();
        MakeInstallation();
    }
    void TearDown() override
    {
        if (server)
            server->Stop();
    }

    // The built program folder as an installation: its files linked, not
    // copied (the installer replaces a file by renaming a new one over it,
    // so the build's own files are never touched), with this update's key
    // and address in place of the build's.
    void MakeInstallation()
    {
        QProcess copy;
        copy.start("cp", {"-al", kBin, program});
        ASSERT_TRUE(copy.waitForFinished(120000));
        if (copy.exitCode() != 0) {
            QDir(program).removeRecursively();
            copy.start("cp", {"-a", kBin, program});
            ASSERT_TRUE(copy.waitForFinished(300000));
            ASSERT_EQ(copy.exitCode(), 0);
        }
        program += "/";
        QByteArray ini = ReadBytes(program + "install.ini");
        ini.replace(QByteArray("\nUpdateBase=\n"), QByteArray("\nUpdateBase=" + server->Base().toUtf8() + "\n"));
        ASSERT_TRUE(ini.contains(server->Base().toUtf8()));
        for (const auto& [name, bytes] : {std::pair {"install.ini", ini},
                 std::pair {"update-public-key.pem", ReadBytes(keys + "update-public-key.pem")}}) {
            QFile::remove(program + name); // a link to the build's file: never written through
            WriteBytes(program + name, bytes);
        }
    }

    // The update window in this process, the installer as Freshen's: a
    // check, Download, and what the window says at the end.
    std::string CheckInThisProcess(const QString& local, const QString& data, int* installerRuns, const QString& grab)
    {
        FreshenSetup setup;
        setup.folders = {program, local, data};
        setup.updateBase = server->Base();
        setup.askEmail = [] {};
        setup.endProcess = [](int) {};
        setup.openAddress = [](const QString&) {};
        setup.applyUpdates = [&](const QString&) {
            ++*installerRuns;
            mdlCommonToUpdate::ApplyUpdates(InstallerAs("Freshen", local, data));
        };
        Form1 window(setup);
        window.Timer1->stop();
        window.show();
        window.StartItUp();
        EXPECT_TRUE(window.lstUpdateInfo->isVisible()) << window.Label1->text().toStdString();
        EXPECT_EQ(window.lstUpdateInfo->count(), 1);
        if (!window.lstUpdateInfo->isVisible())
            return {};
        window.cmdOK_Click();
        EXPECT_EQ(window.cmdCancel->text(), "&Close");
        window.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/update-e2e-%1.png").arg(grab));
        return window.Label1->text().toStdString();
    }
    mdlCommonToUpdate::UpdateSetup InstallerAs(const char* own, const QString& local, const QString& data) const
    {
        mdlCommonToUpdate::UpdateSetup installer;
        installer.dataFolder = data;
        installer.localDataFolder = local;
        installer.programFolder = program;
        installer.ownProgram = QLatin1String(own);
        return installer;
    }

    QString root = cv::testing::MakeTempDir("update-e2e");
    QString keys = root + "/keys/";
    QString served = root + "/served/";
    QString program = root + "/program";
    QString home = root + "/home";
    UpdateFiles files;
    std::unique_ptr<WebServer> server;
};

// Corvanta started unattended on the home: its start-up installs what waits.
int StartCorvanta(const QString& program, const QProcessEnvironment& base, QString* output)
{
    QProcessEnvironment env = base;
    env.insert("CV_SMOKE_TEST", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess corvanta;
    corvanta.setProcessEnvironment(env);
    corvanta.setProcessChannelMode(QProcess::MergedChannels);
    corvanta.start(program + "Corvanta", {});
    if (!corvanta.waitForFinished(240000)) {
        corvanta.kill();
        corvanta.waitForFinished();
        return -1;
    }
    *output = QString::fromLocal8Bit(corvanta.readAll());
    return corvanta.exitStatus() == QProcess::NormalExit ? corvanta.exitCode() : -1;
}

} // namespace

TEST_F(UpdateEndToEnd, FreshenFetchesAndInstallsItAndCorvantaInstallsWhatWasLeft)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QProcessEnvironment fresh = cv::testing::FreshHomeEnvironment(home);
    const QString local = fresh.value("XDG_STATE_HOME") + "/Corvanta/";
    const QString data = fresh.value("XDG_DATA_HOME") + "/Corvanta/";

    // A first start makes the per-user folders and the disc player's copy.
    QString said;
    ASSERT_EQ(StartCorvanta(program, fresh, &said), 0) << said.toStdString();
    ASSERT_TRUE(QFileInfo::exists(local + "prjFiles/Playdeck")) << "no disc player copy after the first start";
    // The disc's copy is the stripped one of the program folder's PrjFiles.
    const QString discPlayer =
        QFileInfo(kBin + "PrjFiles/Playdeck").isFile() ? QString(kBin + "PrjFiles/Playdeck") : QString(kBin + "Playdeck");
    EXPECT_EQ(ReadBytes(local + "prjFiles/Playdeck"), ReadBytes(discPlayer));
    const QMap<QString, QByteArray> before = Snapshot(program);

    cv::testing::VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QProcessEnvironment env = display.Environment(fresh);
    const cv::testing::Desktop desk(env, QStringLiteral(CV_BIN_DIR "/../screenshots"));

    // The manual check, as from Corvanta's Help menu.
    QProcess freshen;
    freshen.setProcessEnvironment(env);
    freshen.setProcessChannelMode(QProcess::MergedChannels);
    freshen.start(program + "Freshen", {});
    ASSERT_TRUE(freshen.waitForStarted());
    // A first check asks for an e-mail address; the user says no thanks.
    ASSERT_TRUE(WaitFor([&] {
        if (freshen.state() != QProcess::Running)
            return true;
        const QString email = desk.Windows("e-mail").value(0);
        if (!email.isEmpty()) {
            desk.Focus(email);
            desk.Run({"key", "alt+n"});
        }
        return server->Log().contains("GET /UpdateFile.php?type=");
    })) << "no update query came: " << server->Log().toStdString();
    const QString window = desk.WaitForWindow("Check for Updates");
    ASSERT_FALSE(window.isEmpty()) << "no update window";
    // The answer lists the update; Download.
    ASSERT_TRUE(WaitFor([&] { return server->Log().count("GET /UpdateFile.php?type=") == 1; }));
    cv::testing::WaitUntilIdle(freshen.processId()); // what the answer lists is drawn
    desk.Grab(window, "update-e2e-offering");
    ASSERT_TRUE(WaitFor([&] {
        desk.Focus(window);
        desk.Run({"key", "alt+d"});
        return server->Log().contains("GET /update-manifest.sig");
    })) << "Download fetched no signed list";
    // Freshen verifies and installs what is not its own program file.
    ASSERT_TRUE(WaitFor(
        [&] {
            return Holds(program + "Playdeck", files.player) && Holds(program + "help/index.html", files.help)
                && Holds(local + "prjFiles/Playdeck", files.player) && QFileInfo::exists(data + "Updates/Freshen");
        },
        240000))
        << "the update was not installed: " << server->Log().toStdString();
    desk.Grab(window, "update-e2e-installed");
    for (const char* fetched : {"GET /Playdeck ", "GET /prjFiles/Playdeck ", "GET /help/index.html ", "GET /Freshen "})
        EXPECT_TRUE(server->Log().contains(QLatin1String(fetched))) << fetched;
    EXPECT_EQ(ReadBytes(program + "Freshen"), ReadBytes(kBin + "Freshen")) << "Freshen replaced itself";
    ASSERT_TRUE(WaitFor([&] {
        desk.Focus(window);
        desk.Run({"key", "alt+c"});
        return freshen.waitForFinished(2000);
    })) << "Close did not end Freshen";
    EXPECT_EQ(freshen.exitCode(), 0) << freshen.readAll().toStdString();

    // The next start of Corvanta installs the newer Freshen.
    ASSERT_EQ(StartCorvanta(program, fresh, &said), 0) << said.toStdString();
    EXPECT_EQ(ReadBytes(program + "Freshen"), files.checker);
    EXPECT_TRUE(QFileInfo(program + "Freshen").isExecutable());
    EXPECT_TRUE(QFileInfo(program + "Playdeck").isExecutable());
    EXPECT_TRUE(freshen::WaitingFiles(data + "Updates/").isEmpty());
    // Byte for byte: the update's files are new, every other file as it was.
    QMap<QString, QByteArray> expected = before;
    for (const auto& [name, bytes] : {std::pair {"Playdeck", files.player}, std::pair {"help/index.html", files.help},
             std::pair {"Freshen", files.checker}})
        expected[name] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // ... and the installation keeps the number of the release it took.
    const QByteArray record = ReadBytes(program + freshen::kInstalledReleaseName);
    EXPECT_EQ(record,
        "release 1\nlist "
            + QCryptographicHash::hash(ReadBytes(served + "update-manifest.txt"), QCryptographicHash::Sha256).toHex()
            + "\n");
    expected[freshen::kInstalledReleaseName] = QCryptographicHash::hash(record, QCryptographicHash::Sha256);
    EXPECT_EQ(Snapshot(program), expected);
    EXPECT_EQ(ReadBytes(local + "prjFiles/Playdeck"), files.player);
    server->Stop();
}

TEST_F(UpdateEndToEnd, ATamperedFileAnotherKeyOrAnUnsafeLineIsRefusedAndNothingIsReplaced)
{
    // A signature over served bytes with a private key file (the tool refuses
    // to sign an unsafe path, so the variant is signed by hand).
    const auto signByHand = [&](const QString& key) {
        QProcess openssl;
        openssl.start("openssl", {"pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", served + "update-manifest.txt",
                                     "-out", served + "update-manifest.sig"});
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    };
    const QString other = root + "/other-keys/";
    QDir().mkpath(other);
    ASSERT_EQ(Release({"keygen", other}), 0);
    const QByteArray manifest = ReadBytes(served + "update-manifest.txt");
    const QByteArray signature = ReadBytes(served + "update-manifest.sig");
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* says;
    } cases[] = {
        {"one byte changed in a served file",
            [&] {
                QByteArray help = files.help;
                help[help.size() - 5] = 'X';
                WriteBytes(served + "help/index.html", help);
            },
            "The update was refused, so nothing was installed.  Try again later.\r\n"
            "help/index.html does not match the signed update list."},
        {"a signature by another key",
            [&] {
                ASSERT_EQ(Release({"sign", served, other + "update-private-key.pem", "--base", server->Base()}), 0);
            },
            "The update could not be verified, so nothing was downloaded.  Try again later.\r\n"
            "The update list's signature does not match: the update was refused."},
        {"a manifest line naming ../x",
            [&] {
                WriteBytes(served + "update-manifest.txt",
                    manifest + QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex() + " 1 ../x\n");
                ASSERT_TRUE(signByHand(keys + "update-private-key.pem"));
            },
            "The update could not be verified, so nothing was downloaded.  Try again later.\r\n"
            "Line 6 of the update list names an unsafe path."},
    };
    const QString local = root + "/local/";
    const QString data = root + "/data/";
    QDir().mkpath(local + "prjFiles");
    ASSERT_TRUE(QFile::copy(kBin + "Playdeck", local + "prjFiles/Playdeck"));
    const QMap<QString, QByteArray> installed = Snapshot(program);
    const QMap<QString, QByteArray> perUser = Snapshot(local);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The served folder as signed, then spoiled.
        files.WriteInto(served);
        WriteBytes(served + "update-manifest.txt", manifest);
        WriteBytes(served + "update-manifest.sig", signature);
        c.spoil();

        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        cv::FakePrompt prompt;
        int installerRuns = 0;
        EXPECT_EQ(
            CheckInThisProcess(local, data, &installerRuns, QStringLiteral("refused-%1").arg(int(&c - cases))), c.says);
        EXPECT_EQ(installerRuns, 0);
        EXPECT_TRUE(freshen::WaitingFiles(data + "Updates/").isEmpty()) << "something waits for the next start";
        // The next start of either program would find nothing to install.
        mdlCommonToUpdate::ApplyUpdates(InstallerAs("Corvanta", local, data));
        EXPECT_EQ(Snapshot(program), installed);
        EXPECT_EQ(Snapshot(local), perUser);
        EXPECT_TRUE(prompt.Requests().isEmpty());
        cv::SetSettingsStore(nullptr);
    }
}

TEST_F(UpdateEndToEnd, AShortFileALongFileOrAnOlderReleaseLeavesEveryInstalledFileAsItWas)
{
    const QString local = root + "/local/";
    const QString data = root + "/data/";
    QDir().mkpath(local + "prjFiles");
    ASSERT_TRUE(QFile::copy(kBin + "Playdeck", local + "prjFiles/Playdeck"));
    // Release 1 as signed and served, kept for the replay.
    const QString releaseOne = root + "/release-1/";
    ASSERT_EQ(QProcess::execute("cp", {"-a", served, releaseOne}), 0);
    const auto serve = [&](const QString& release) {
        QDir(served).removeRecursively();
        ASSERT_EQ(QProcess::execute("cp", {"-a", release, served}), 0);
    };
    const auto check = [&](const char* grab, const std::string& says) {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        cv::FakePrompt prompt;
        const QMap<QString, QByteArray> installed = Snapshot(program);
        const QMap<QString, QByteArray> perUser = Snapshot(local);
        int installerRuns = 0;
        EXPECT_EQ(CheckInThisProcess(local, data, &installerRuns, QLatin1String(grab)), says);
        EXPECT_EQ(installerRuns, 0);
        EXPECT_TRUE(freshen::WaitingFiles(data + "Updates/").isEmpty()) << "something waits for the next start";
        mdlCommonToUpdate::ApplyUpdates(InstallerAs("Corvanta", local, data));
        EXPECT_EQ(Snapshot(program), installed) << "byte for byte as it was";
        EXPECT_EQ(Snapshot(local), perUser);
        EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join('|').toStdString();
        cv::SetSettingsStore(nullptr);
    };
    const std::string refused = "The update was refused, so nothing was installed.  Try again later.\r\n";
    {
        SCOPED_TRACE("the player served one byte short");
        WriteBytes(served + "Playdeck", files.player.chopped(1));
        check("short-file", refused + "Playdeck arrived shorter than the signed update list says.");
    }
    {
        SCOPED_TRACE("the player served six bytes long");
        WriteBytes(served + "Playdeck", files.player + "123456");
        check("long-file", refused + "Playdeck arrived longer than the signed update list says.");
    }

    // Release 2 goes in whole (Freshen's own file at Corvanta's next start).
    serve(releaseOne);
    WriteBytes(served + "help/index.html", files.help + "<p>Release 2.</p>\n");
    QString said;
    ASSERT_EQ(Release({"sign", served, keys + "update-private-key.pem", "--base", server->Base(), "--category",
                          "Corvanta update"},
                  &said),
        0)
        << said.toStdString();
    EXPECT_TRUE(said.contains("as release 2")) << said.toStdString();
    {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        cv::FakePrompt prompt;
        int installerRuns = 0;
        EXPECT_EQ(CheckInThisProcess(local, data, &installerRuns, QStringLiteral("release-2")),
            "3 of 4 updated files were installed; 1 still waits to be installed.");
        mdlCommonToUpdate::ApplyUpdates(InstallerAs("Corvanta", local, data));
        EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join('|').toStdString();
        cv::SetSettingsStore(nullptr);
    }
    ASSERT_EQ(ReadBytes(program + "help/index.html"), files.help + "<p>Release 2.</p>\n");
    ASSERT_EQ(ReadBytes(program + "Freshen"), files.checker);
    ASSERT_TRUE(ReadBytes(program + freshen::kInstalledReleaseName).startsWith("release 2\n"));

    // Release 1 again, as signed then, at the update address.
    serve(releaseOne);
    SCOPED_TRACE("release 1 replayed");
    const qsizetype fetchedBefore = server->Log().count("GET /Playdeck ");
    check("older-release",
        "The update was refused, so nothing was downloaded.  Try again later.\r\n"
        "The update is release 1, but release 2 is installed: an update never goes back.");
    EXPECT_EQ(server->Log().count("GET /Playdeck "), fetchedBefore) << "no file of it was fetched";
    server->Stop();
}
