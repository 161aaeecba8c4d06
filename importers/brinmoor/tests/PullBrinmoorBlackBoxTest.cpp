// Pull Brinmoor as a user meets it: its own process on a virtual X display
// (Xvfb), a fresh home, the main program's hand-off naming a project and a
// family file, and the keyboard (xdotool) taking it through the preview, the
// import and Close. Then everything it wrote is checked from the outside.
#include "BrinmoorFamily.h"
#include "mdlFileFormat.h"
#include "VirtualDisplay.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
using namespace brinmoortest;

using cv::testing::VirtualDisplay;
using cv::testing::WaitFor;

namespace {


// The digest is taken over the whole content as lowercase hex, so two files can be compared by a
// short string that is readable when a check fails.
QString Sha(const QString& path)
{
    return QString::fromLatin1(QCryptographicHash::hash(ReadBytes(path), QCryptographicHash::Sha256).toHex());
}

} // namespace

TEST(PullBrinmoorProgram, KeysThroughPreviewImportAndClose)
{
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    // A machine without these tools skips the test instead of failing it.
    if (xdotool.isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian xvfb, xdotool)";
    const QString program = QStringLiteral(CV_BIN_DIR) + "/Pull Brinmoor";
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    // A fresh home: the media, the family file naming them by their real
    // folders, a project and the hand-off.
    const QString home = cv::testing::MakeTempDir("blackbox-home");
    const QString data = home + "/.local/share";
    const QString project = home + "/Corvanta Projects/Family";
    QDir().mkpath(project + "/Files");
    const QString media = MakeMediaDrive();
    // From here on real paths are used: the tblBP rows below name folders under media, which the
    // importer can open from its own process without a drive map.
    cv::fs::SetDriveMap({});
    QList<Table> tables = Family();
    TableOf(tables, "tblBP").rows
        = {QVariantList {1, QString(media + "/Pictures")}, QVariantList {2, QString(media + "/Other")}};
    const QString family = media + "/Family/smith.fdb";
    ASSERT_TRUE(WriteFamilyFile(family, tables));
    // Taken before the importer runs, to be held against both the imported copy and the source
    // file at the end.
    const QString familySha = Sha(family);
    QDir().mkpath(data + "/Corvanta");
    // The hand-off has to be in place before the program starts. Each line is a name, then the
    // value between &{ and }&, ended by CRLF.
    WriteBytes(data + "/Corvanta/Pull Brinmoor.knvl",
        ("ProjectFolder &{" + project + "}&\r\ntheFile &{" + family + "}&\r\n").toUtf8());

    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QProcessEnvironment env = display.Environment(home);

    QProcess importer;
    importer.setProcessEnvironment(env);
    importer.start(program, {});
    ASSERT_TRUE(importer.waitForStarted());

    // xdotool gets the same environment as the importer, so its keys go to the virtual display and
    // not to the desktop of whoever runs the test.
    auto xdo = [&](const QStringList& args) { return cv::testing::RunXdotool(env, args); };
    // With --sync the search waits until a window matches. It prints one id per line, and the
    // first is taken.
    const QString window
        = xdo({"search", "--sync", "--onlyvisible", "--name", "^Brinmoor Import$"}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "the window did not come up";
    // Keys sent without a window id go to whichever window has the focus, so the focus must be set
    // before the first key.
    xdo({"windowfocus", "--sync", window});
    // The handed file moved the wizard to its second page by itself.
    xdo({"key", "--delay", "300", "alt+n", "alt+n", "alt+n"});
    const QString log = data + "/Corvanta/ImportLog.txt";
    // The log is the sign of progress that can be read from outside. This text may appear while
    // the preview is still working, hence the wait for idle after it.
    ASSERT_TRUE(WaitFor([&] { return ReadBytes(log).contains("Zed Young..."); })) << "no preview";
    cv::testing::WaitUntilIdle(importer.processId());
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/Folders.knvl")) << "a preview writes nothing";
    xdo({"key", "alt+f"});
    // reload.txt is taken as the mark that the import is through; its time is compared with the
    // item lists further down.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(project + "/reload.txt"); })) << "no import";
    cv::testing::WaitUntilIdle(importer.processId());
    xdo({"key", "alt+c"});
    ASSERT_TRUE(importer.waitForFinished(cv::testing::kStepLimitMs)) << "Close did not end the program";
    // The exit code means something only after a normal exit, so the kind of exit is checked
    // first.
    EXPECT_EQ(importer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(importer.exitCode(), 0) << importer.readAllStandardError().toStdString();

    // Every folder and item record parses, every recorded file is there,
    // byte for byte, pictures with their thumbnails.
    const ParsedRecord folders = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
    ASSERT_EQ(folders.ObjectBodies.size(), 7);
    // Starts out invalid, which Qt orders before any valid time, so the first folder's list
    // replaces it.
    QDateTime newest;
    int items = 0;
    for (const QString& body : folders.ObjectBodies) {
        const QString name = mdlFileFormat::GetField(mdlFileFormat::ParseRecord(body), "name", "");
        const QString folder = project + "/Files/" + name;
        ASSERT_TRUE(QFileInfo(folder).isDir()) << name.toStdString();
        const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(folder + "/Items.knvl"));
        EXPECT_FALSE(list.ObjectBodies.isEmpty()) << name.toStdString();
        newest = std::max(newest, QFileInfo(folder + "/Items.knvl").lastModified());
        // Records nest: each body in a folder's list is itself a record text and has to be parsed
        // before its fields can be read.
        for (const QString& itemBody : list.ObjectBodies) {
            const ParsedRecord item = mdlFileFormat::ParseRecord(itemBody);
            const QString file = folder + "/" + mdlFileFormat::GetField(item, "filename", "");
            // The record keeps the source path with backslashes; a\b.png has to become a/b.png
            // before it can be opened here.
            const QString original = mdlFileFormat::GetField(item, "original filename", "").replace('\\', '/');
            EXPECT_EQ(ReadBytes(file), ReadBytes(original)) << file.toStdString();
            if (file.endsWith(".png")) {
                // A thumbnail keeps the full file name, extension included: x.png has
                // THUMBS/x.png.KNVL_LargeThumb.jpg beside its small one.
                const QString thumbs = folder + "/THUMBS/" + QFileInfo(file).fileName();
                EXPECT_TRUE(QFileInfo::exists(thumbs + ".KNVL_LargeThumb.jpg")) << file.toStdString();
                EXPECT_TRUE(QFileInfo::exists(thumbs + ".KNVL_SmallThumb.jpg")) << file.toStdString();
            }
            ++items;
        }
    }
    // Counted over all seven folders, so an item lost or imported twice shows up here even if
    // every remaining file matches its source.
    EXPECT_EQ(items, 9);
    EXPECT_EQ(Sha(project + "/Files/FILES00000001/smith.fdb"), familySha);
    // Compared byte for byte, so the CRLF endings and the single backslash in the path are part of
    // what is expected.
    EXPECT_EQ(ReadBytes(project + "/Brinmoor_data.knvl"),
        "DataFile &{FILES00000001\\smith.fdb}&\r\nScrapbookFolder &{FILES00000001}&\r\n");
    EXPECT_EQ(ReadBytes(project + "/reload.txt"), "Brinmoor\r\n");
    // Equal times are allowed, because files written in quick succession can carry the same time
    // stamp.
    EXPECT_GE(QFileInfo(project + "/reload.txt").lastModified(), newest) << "reload.txt came last";
    EXPECT_EQ(Sha(family), familySha) << "the family file is never changed";
    EXPECT_FALSE(QFileInfo::exists(data + "/Corvanta/Pull Brinmoor.knvl")) << "the hand-off is used once";
}
