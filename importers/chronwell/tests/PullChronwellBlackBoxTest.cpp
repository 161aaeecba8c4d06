// Pull Chronwell as a user meets it: its own process on a virtual X display
// (Xvfb), a fresh home whose settings remember a Chronwell file, the main
// program's hand-off naming a project, and the keyboard (xdotool): Next to
// the preview, Finish, Close. Then what it wrote is checked from the outside.
#include "DamagedJetFile.h"
#include "Jet4Writer.h"

#include "TestEnvironment.h"
#include "VirtualDisplay.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <zlib.h>

using cv::testing::ReadBytes;
using cv::testing::VirtualDisplay;
using cv::testing::WaitFor;
using cv::testing::WaitUntilIdle;
using cv::testing::WriteBytes;

namespace {

// The built importer runs as a separate process that is steered by key presses alone and judged by
// its windows, its files and how it ends. Each test first fills a temporary home with a Jet file,
// the settings that remember it and the hand-off file, because the program must find them when it
// starts. Keys are sent only after the process has gone idle, or they could arrive before the page
// is ready. One test goes through to a finished import; the other stops at a damaged file and
// kills the process at the end.
QByteArray Pack(const QByteArray& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    // compress2 replaces size with the packed length, and the truncate after it removes the unused
    // rest of the buffer.
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
        static_cast<uLong>(bytes.size()), 9);
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// The result is plain markup: only the picture inside it is packed. Callers pass it through Pack
// once more before it goes into the Data column.
QByteArray Element(const QByteArray& kind, const QByteArray& picture)
{
    return "<image name=\"x\" type=\"" + kind + "\" data=\"" + Pack(picture).toHex().toUpper() + "\" />";
}

} // namespace

TEST(PullChronwellProgram, RememberedFilePreviewFinishAndClose)
{
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    // Missing tools skip the test, while a missing importer a few lines below fails it.
    if (xdotool.isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian xvfb, xdotool)";
    const QString program = QStringLiteral(CV_BIN_DIR) + "/Pull Chronwell";
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    const QString home = cv::testing::MakeTempDir("blackbox-cw");
    const QString data = home + "/.local/share";
    const QString project = home + "/Corvanta Projects/Family";
    QDir().mkpath(project + "/Files");
    // Two pictures, one of them large enough to span long-value pages, and a
    // topic of words only.
    const QByteArray porch = "\xff\xd8 the porch in 1931 \xff\xd9";
    QByteArray wedding = "\xff\xd8";
    // The noise comes from a fixed seed, so it is the same on each run, and it barely compresses,
    // which keeps the topic large.
    for (quint32 i = 0, x = 777; i < 20000; ++i)
        wedding += char((x = x * 1103515245u + 12345u) >> 24);
    jet::testing::Jet4Table topics;
    topics.Name = "Topics";
    topics.Columns = jet::testing::Jet4Columns({"ID", "Title", "Data"}, "LTO");
    topics.Rows = {{1, QString("The Porch"), Pack(Element("jpeg", porch))},
        {2, QString("Notes"), Pack("<p>just words</p>")},
        {3, QString("Aunt Mary's 1930 Wedding!"), Pack(Element("jpeg", wedding))}};
    QDir().mkpath(home + "/Documents");
    const QString file = home + "/Documents/family.cwst";
    QString error;
    ASSERT_TRUE(jet::testing::WriteJet4(file, {topics}, &error)) << error.toStdString();
    {
        const QString ini = home + "/.config/Corvanta/Corvanta.ini";
        QDir().mkpath(QFileInfo(ini).absolutePath());
        // QSettings writes its file at the latest when it is destroyed, so the braces make sure
        // the ini file is on disk before the importer starts. The part of the key before the slash
        // becomes the group in the file.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("Chronwell Import/CW File", file);
    }
    QDir().mkpath(data + "/Corvanta");
    WriteBytes(data + "/Corvanta/Pull Chronwell.knvl", ("ProjectFolder &{" + project + "}&\r\n").toUtf8());

    // Declared before the importer, the display is destroyed after it, so the process doesn't lose
    // its X server while it still runs.
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QProcessEnvironment env = display.Environment(home);

    QProcess importer;
    importer.setProcessEnvironment(env);
    importer.start(program, {});
    ASSERT_TRUE(importer.waitForStarted());
    auto xdo = [&](const QStringList& args) { return cv::testing::RunXdotool(env, args); };
    // The search waits until a visible window with exactly this title exists. It prints one id a
    // line, and the first is taken.
    const QString window
        = xdo({"search", "--sync", "--onlyvisible", "--name", "^Chronwell Import$"}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "the window did not come up";
    WaitUntilIdle(importer.processId());
    // xdotool sends keys to whichever window has the focus, so the wizard must have it before the
    // first key.
    xdo({"windowfocus", "--sync", window});
    // Next works at once because the remembered file is already filled in; no file dialog is used
    // in this test.
    xdo({"key", "alt+n"});
    WaitUntilIdle(importer.processId());
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/Folders.knvl")) << "a preview writes nothing";
    // The screenshot is for people to look at. Its result isn't checked, so the test goes on even
    // if the import command can't run.
    QProcess::execute("import", {"-display", display.Name(), "-window", "root", CV_GRAB_DIR "/PullChronwell-preview.png"});
    xdo({"key", "alt+f"});
    // reload.txt serves as the sign that the import is through. The idle wait after it gives the
    // page time to offer Close before alt+c is sent.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(project + "/reload.txt"); })) << "no import";
    WaitUntilIdle(importer.processId());
    xdo({"key", "alt+c"});
    ASSERT_TRUE(importer.waitForFinished(cv::testing::kStepLimitMs)) << "Close did not end the program";
    // An exit code means something only after a normal exit, so the status is checked first.
    EXPECT_EQ(importer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(importer.exitCode(), 0) << importer.readAllStandardError().toStdString();

    const ParsedRecord folders = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
    // One import makes one folder. This must stop the test on failure, because the next statement
    // takes element 0.
    ASSERT_EQ(folders.ObjectBodies.size(), 1);
    const QString folder
        = project + "/Files/" + mdlFileFormat::GetField(mdlFileFormat::ParseRecord(folders.ObjectBodies[0]), "name", "");
    QMap<QString, QByteArray> copies;
    for (const QString& body : mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(folder + "/Items.knvl")).ObjectBodies) {
        const ParsedRecord item = mdlFileFormat::ParseRecord(body);
        copies.insert(mdlFileFormat::GetField(item, "title", ""),
            ReadBytes(folder + "/" + mdlFileFormat::GetField(item, "filename", "")));
    }
    // QMap sorts its keys, so the wedding comes before the porch although its row is later in the
    // table. The Notes topic has no picture and leaves no item.
    EXPECT_EQ(copies.keys(), QStringList({"Aunt Marys 1930 Wedding", "The Porch"}));
    EXPECT_EQ(copies.value("The Porch"), porch);
    EXPECT_EQ(copies.value("Aunt Marys 1930 Wedding"), wedding);
    EXPECT_EQ(ReadBytes(project + "/reload.txt"), "CW\r\n");
}

TEST(PullChronwellProgram, ADamagedFileIsRefusedWithAMessageAndTheWizardGoesOn)
{
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian xvfb, xdotool)";
    const QString program = QStringLiteral(CV_BIN_DIR) + "/Pull Chronwell";
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    // The remembered file is a Jet file whose catalog crashed libmdb.
    const QString home = cv::testing::MakeTempDir("blackbox-cw-damaged");
    const QString project = home + "/Corvanta Projects/Family";
    QDir().mkpath(project + "/Files");
    QDir().mkpath(home + "/Documents");
    const QString file = home + "/Documents/family.cwst";
    // The importer gets a copy under its own home, so the shared sample file isn't the one it
    // opens.
    ASSERT_TRUE(QFile::copy(jet::testing::DamagedJetFile(), file));
    {
        const QString ini = home + "/.config/Corvanta/Corvanta.ini";
        QDir().mkpath(QFileInfo(ini).absolutePath());
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("Chronwell Import/CW File", file);
    }
    QDir().mkpath(home + "/.local/share/Corvanta");
    WriteBytes(home + "/.local/share/Corvanta/Pull Chronwell.knvl", ("ProjectFolder &{" + project + "}&\r\n").toUtf8());

    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QProcessEnvironment env = display.Environment(home);
    QProcess importer;
    importer.setProcessEnvironment(env);
    importer.start(program, {});
    ASSERT_TRUE(importer.waitForStarted());
    auto xdo = [&](const QStringList& args) { return cv::testing::RunXdotool(env, args); };
    const QString window
        = xdo({"search", "--sync", "--onlyvisible", "--name", "^Chronwell Import$"}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "the window did not come up";
    WaitUntilIdle(importer.processId());
    xdo({"windowfocus", "--sync", window});
    xdo({"key", "alt+n"});
    // The message box takes the focus from the wizard.
    ASSERT_TRUE(WaitFor([&] { return xdo({"getwindowfocus"}).trimmed() != window.trimmed(); })) << "no message";
    WaitUntilIdle(importer.processId());
    QProcess::execute("import", {"-display", display.Name(), "-window", "root", CV_GRAB_DIR "/PullChronwell-damaged.png"});
    // A crash would take the focus away from the wizard too, so a process that still runs shows
    // that the change came from a message.
    EXPECT_EQ(importer.state(), QProcess::Running);
    // Return dismisses the message box, and the checks below then look at the wizard behind it.
    xdo({"key", "Return"});
    WaitUntilIdle(importer.processId());
    // There is no --sync here: the search has to answer at once, with nothing if the window is
    // gone, instead of waiting for one to appear.
    EXPECT_FALSE(xdo({"search", "--onlyvisible", "--name", "^Chronwell Import$"}).trimmed().isEmpty())
        << "the wizard is gone";
    EXPECT_EQ(importer.state(), QProcess::Running) << importer.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(project + "/reload.txt"));
    // The wizard is still open at this point, so the process is ended by force and its exit code
    // isn't looked at.
    importer.kill();
    importer.waitForFinished(cv::testing::kStepLimitMs);
}
